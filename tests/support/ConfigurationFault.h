#pragma once
// A program folder whose Haldrix.ini takes no write, the two ways a user
// meets it: the folder read-only (ReadOnlyFolder.h) or the disk under it
// full (FullMount.h, filled to the last byte). Where this machine allows
// neither, ready() is false and the test skips that way. Declare it after
// the TempFolder that holds `folder`.

#include "support/FullMount.h"
#include "support/ReadOnlyFolder.h"

#include "common/ProgramFolder.h"
#include "common/ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

namespace testsupport {

class ConfigurationFault
{
public:
    enum class Way { ReadOnlyFolder, FullDisk };

    ConfigurationFault(Way way, const std::string& folder, std::string ini)
        : path_(folder + "/Haldrix.ini"), ini_(std::move(ini))
    {
        if (way == Way::ReadOnlyFolder) {
            readOnly_.emplace(folder, "Haldrix.ini", ini_);
            ready_ = readOnly_->ready();
            return;
        }
        disk_.emplace(folder);
        if (!disk_->mounted())
            return;
        std::ofstream(path_, std::ios::binary) << ini_;
        ready_ = disk_->fill();
    }

    static const char* name(Way way)
    {
        return way == Way::ReadOnlyFolder ? "read-only folder" : "full disk";
    }

    bool ready() const { return ready_; }
    const std::string& iniPath() const { return path_; }
    // Haldrix.ini holds what it held, byte for byte.
    bool keptIni() const
    {
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {}) == ini_;
    }

private:
    std::string path_;
    std::string ini_;
    std::optional<UserFileInReadOnlyFolder> readOnly_;
    std::optional<FullMount> disk_;
    bool ready_ = false;
};

// Runs `test` with each way this machine can give, the program folder set to
// base/locked (read-only) or base/full (full disk) holding `ini`, then back
// to `base`. Returns how many ways ran.
template <class Test>
int forEachConfigurationFault(const std::string& base, const std::string& ini, Test test)
{
    int ran = 0;
    for (const auto way :
         {ConfigurationFault::Way::ReadOnlyFolder, ConfigurationFault::Way::FullDisk}) {
        SCOPED_TRACE(ConfigurationFault::name(way));
        const std::string programFolder =
            base + (way == ConfigurationFault::Way::ReadOnlyFolder ? "/locked" : "/full");
        const ConfigurationFault fault(way, programFolder, ini);
        if (!fault.ready())
            continue; // not to be had on this machine (a mount refused)
        ++ran;
        common::setProgramFolder(programFolder);
        test(fault);
        common::setProgramFolder(base);
    }
    return ran;
}

// A scripted dialog service that runs `onMessage` as each message box is
// shown, to look at the windows at that moment.
class WatchingDialogService : public common::ScriptedDialogService
{
public:
    using ScriptedDialogService::ScriptedDialogService;
    std::function<void(const common::MessageRequest&)> onMessage;

protected:
    common::Answer doMessage(const common::MessageRequest& request) override
    {
        if (onMessage)
            onMessage(request);
        return ScriptedDialogService::doMessage(request);
    }
};

} // namespace testsupport
