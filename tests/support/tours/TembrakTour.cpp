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
    // Timer 2 of group 1 holds the version's longest labels in its inputs on
    // view, one of them negated.
    auto logic = TembrakWindow::sampleLogic();
    const int codes[] = {15, 74, 75, 82, 256 - 83, 84, 39, 47};
    for (int i = 5; i <= 12; ++i)
        logic.LogicData.group(1).input(i, 2) = codes[i - 5];
    const std::string path = test_.folder.file("Tour.pl");
    tembrak::logic::writeLogicFile(path, logic);
    return test_.start({path});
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
    form.mnuTimerLatch_Click(2);
    lookAtAll("long labels");
    form.mnuShowNumbers_Click();
    form.mnuTimerLatch_Click(2);
    lookAtAll("long labels with numbers");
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
    // A logic of version 1.00, opened as a user opens it: sixteen inputs on
    // view with that version's longest labels, one negated.
    auto logic = TembrakWindow::sampleLogic(1.0f);
    const int codes[] = {256 - 27, 80, 53, 54, 15, 16, 52, 74, 82, 83, 84, 26, 75, 32, 37, 70};
    for (int i = 1; i <= 16; ++i)
        logic.LogicData.group(1).input(i, 3) = codes[i - 1];
    tembrak::logic::writeLogicFile(test_.folder.file("Tour100.pl"), logic);
    test_.dialogs.answerOpen(test_.folder.file("Tour100.pl"));
    form.mnuOpenBin_Click();
    form.mnuTimerLatch_Click(3);
    lookAtAll("version 1.00 long labels");
    form.mnuShowNumbers_Click();
    form.mnuTimerLatch_Click(3);
    lookAtAll("version 1.00 long labels with numbers");
    form.mnuShowNumbers_Click();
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
