#pragma once
// Quelvor32's open command as its main window runs it, on the scripted dialog
// service, with the program folder pointed at a test's folder while it lives.

#include "common/ModUtilLib.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogService.h"
#include "quelvor/record/OpenDataFile.h"

#include "support/FakeOpenHost.h"

#include <string>

namespace testsupport {

struct OpenCommand
{
    explicit OpenCommand(const std::string& programFolder)
    {
        common::setProgramFolder(programFolder);
    }
    ~OpenCommand() { common::setProgramFolder(""); }
    OpenCommand(const OpenCommand&) = delete;
    OpenCommand& operator=(const OpenCommand&) = delete;

    // Opens path into the slot without the dialog; whether it opened.
    bool open(quelvor::record::RecordState& state, const std::string& path, int slot = 0)
    {
        state.SelectedFilePath = path;
        quelvor::record::OpenServices services{dialogs, handOff};
        return Open_Data_File(state, host, services, {.slot = slot}).opened;
    }

    common::ScriptedDialogService dialogs{"Quelvor32"};
    common::ModUtilLib config{dialogs};
    quelvor::record::SettingsHandOff handOff{dialogs, config};
    FakeOpenHost host;
};

} // namespace testsupport
