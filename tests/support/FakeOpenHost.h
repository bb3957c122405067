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
    // What the save prompt answers: false as when the notes' save failed.
    bool goOnAfterNotes = true;

    void setBusy(bool busy) override { log.push_back(busy ? "busy" : "idle"); }
    bool Prompt_Save_Notes() override
    {
        log.push_back("prompt notes");
        return goOnAfterNotes;
    }
};

} // namespace testsupport
