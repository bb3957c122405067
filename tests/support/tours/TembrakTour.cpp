#include "support/tours/TembrakTour.h"

#include "tembrak/editor/ui/formKrv710OptionsTembrak.h"

#include "common/ui/formHomeDir.h"

#include <QAction>

#include <filesystem>
#include <utility>

namespace testsupport {

TembrakTour::TembrakTour(TembrakWindow& test, WindowLook look) : test_(test), look_(std::move(look))
{
}

tembrak::editor::ui::formPLG& TembrakTour::start()
{
    test_.writeDatabase("1.20", 5);
    return test_.start({test_.writeSample()});
}

void TembrakTour::lookAtAll(const std::string& what)
{
    lookAtOthers(look_, *test_.form, what);
    lookAt(look_, {*test_.form, what});
}

void TembrakTour::lookAtDialogs()
{
    test_.onDialog = [this](QDialog& d) {
        d.show();
        lookAtAll("dialog");
        d.hide();
    };
}

void TembrakTour::run()
{
    auto& form = *test_.form;
    form.show();
    lookAtDialogs();
    lookAtAll("start");
    form.mnuTimerLatch_Click(7); // a latch
    form.mnuShowNumbers_Click();
    lookAtAll("latch");
    form.mnuShowNumbers_Click();
    form.mnuTimerLatch_Click(1);
    for (int i = 0; i < static_cast<int>(form.mnuLogicCategoriesCategory.size()); ++i)
        if (form.mnuLogicCategoriesCategory[static_cast<size_t>(i)]->isVisible()) {
            form.mnuLogicCategoriesCategory_Click(i);
            lookAtAll("category");
        }
    form.mnuGroupEditingFunctions_Click();
    lookAtAll("groups");
    form.mnuPrint_Click();
    lookAtAll("print");
    form.mnuAbout_Click();
    lookAtAll("about");
    common::ui::formHomeDir home(test_.dialogs, test_.folder.path(), {}, "Tembrak", &form);
    home.show();
    lookAtAll("home");
    // Help without a browser: the page in a window of the program's own.
    test_.openerSucceeds = false;
    if (!std::filesystem::exists(test_.folder.file("Tembrk32.htm")))
        std::filesystem::copy_file(std::filesystem::path(SUITE_SOURCE_DIR) / "data" /
                                       "Tembrk32.htm",
                                   test_.folder.file("Tembrk32.htm"));
    form.mnuHelpHelp_Click();
    lookAtAll("help");
    // A new KRV710 logic: the dialog chooses, the window shows its parts.
    test_.onDialog = [this](QDialog& d) {
        d.show();
        lookAtAll("dialog");
        dynamic_cast<tembrak::editor::ui::formKrv710OptionsTembrak&>(d).cmdDone_Click();
    };
    form.mnuFileNewKrv710_Click();
    lookAtDialogs();
    lookAtAll("krv710");
    form.mnuTimerLatch_Click(7);
    lookAtAll("krv710-latch");
}

} // namespace testsupport
