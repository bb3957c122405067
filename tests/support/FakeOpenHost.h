#pragma once
// Quelvor32's main window as the open command sees it while it works: every
// call is logged ("busy", "idle", "prompt notes").

#include "quelvor/record/OpenHost.h"

#include <string>
#include <vector>

namespace testsupport {

struct FakeOpenHost : quelvor::record::OpenHost
{
    std::vector<std::string> log;

    void setBusy(bool busy) override { log.push_back(busy ? "busy" : "idle"); }
    void Prompt_Save_Notes() override { log.push_back("prompt notes"); }
};

} // namespace testsupport
