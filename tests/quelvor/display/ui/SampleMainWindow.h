#pragma once
// Quelvor32's main window, shown, with copies of the sample record opened
// from the command line: one copy per name, in the test's folder (the
// first is the reference, a second the secondary record). The dialogs of
// the start-up are cleared. beforeLoad runs between making the window and
// its start-up; options carry the test's own services.

#include "quelvor/display/ui/ControlForm.h"

#include "common/ScriptedDialogService.h"

#include "support/WindowTestFolder.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

inline std::unique_ptr<quelvor::display::ui::ControlForm>
openSampleMainWindow(WindowTestFolder& window, common::ScriptedDialogService& dialogs,
                     const std::vector<std::string>& names = {"Sample.krv"},
                     const std::function<void(quelvor::display::ui::ControlForm&)>& beforeLoad = {},
                     quelvor::display::ui::ControlForm::Options options = {})
{
    const auto sample = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv";
    for (const std::string& name : names) {
        std::filesystem::copy_file(sample, window.folder.file(name));
        options.arguments.push_back(window.folder.file(name));
    }
    options.dialogs = &dialogs;
    auto form = std::make_unique<quelvor::display::ui::ControlForm>(options);
    if (beforeLoad)
        beforeLoad(*form);
    form->Form_Load();
    form->show();
    dialogs.clear();
    return form;
}

} // namespace testsupport
