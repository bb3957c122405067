#pragma once
// Quelvor32 as the program builds it, held by its main window: window tests
// reach the main window through it as through a pointer, and the program's
// other windows through program(). openSampleMainWindow: shown, with copies
// of the sample record opened from the command line: one copy per name, in
// the test's folder (the first is the reference, a second the secondary
// record). The dialogs of the start-up are cleared. beforeLoad runs between
// building the program and its start-up; options carry the test's own
// services.

#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/QuelvorProgram.h"

#include "common/ScriptedDialogService.h"

#include "support/WindowTestFolder.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class MainWindowUnderTest
{
public:
    MainWindowUnderTest() = default;
    explicit MainWindowUnderTest(quelvor::program::ui::ControlForm::Options options)
        : program_(std::make_unique<quelvor::program::ui::QuelvorProgram>(std::move(options)))
    {
    }

    quelvor::program::ui::ControlForm* get() const
    {
        return program_ ? &program_->mainWindow() : nullptr;
    }
    quelvor::program::ui::ControlForm* operator->() const { return get(); }
    quelvor::program::ui::ControlForm& operator*() const { return *get(); }
    explicit operator bool() const { return program_ != nullptr; }
    // The program ends: every window goes.
    void reset() { program_.reset(); }
    quelvor::program::ui::QuelvorProgram& program() const { return *program_; }

private:
    std::unique_ptr<quelvor::program::ui::QuelvorProgram> program_;
};

inline MainWindowUnderTest openSampleMainWindow(
    WindowTestFolder& window, common::ScriptedDialogService& dialogs,
    const std::vector<std::string>& names = {"Sample.krv"},
    const std::function<void(quelvor::program::ui::QuelvorProgram&)>& beforeLoad = {},
    quelvor::program::ui::ControlForm::Options options = {})
{
    const auto sample = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv";
    for (const std::string& name : names) {
        std::filesystem::copy_file(sample, window.folder.file(name));
        options.arguments.push_back(window.folder.file(name));
    }
    options.dialogs = &dialogs;
    MainWindowUnderTest form(options);
    if (beforeLoad)
        beforeLoad(form.program());
    form->Form_Load();
    form->show();
    dialogs.clear();
    return form;
}

} // namespace testsupport
