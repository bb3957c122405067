// Every window of Tembrak32 as a user opens it, on a KRV720 logic and on a
// new KRV710 one, on a common screen and on the small one that scales the
// main window: each caption, button, tick box, option and read-out shows
// whole in the font the control really uses and reads against what it is
// drawn on.

#include "tembrak/editor/ui/formKrv710OptionsTembrak.h"

#include "TembrakWindow.h"
#include "common/ui/formHomeDir.h"
#include "support/Artefacts.h"
#include "support/DarkDesktop.h"
#include "support/Settle.h"
#include "support/TextFit.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>

#include <filesystem>
#include <string>

namespace {

struct TembrakTexts : testsupport::TembrakWindow
{
    testsupport::TextFindings found;
    std::string screen;
    // On the small screen each window, frame included, must lie on it.
    bool smallScreen = false;
    static constexpr QMargins kFrame{4, 24, 4, 4};
    std::string offScreen;

    static void settle() { testsupport::settle(); }
    // Every window on show, the main window's others hidden afterwards.
    void look(const std::string& grabName = {})
    {
        settle();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            found.check(*w, screen);
            if (smallScreen &&
                !QRect(0, 0, 640, 480).contains(QRect(w->pos(), w->size().grownBy(kFrame))))
                offScreen += std::string(w->metaObject()->className()) + " at " +
                             std::to_string(w->x()) + "," + std::to_string(w->y()) + " " +
                             std::to_string(w->width()) + "x" + std::to_string(w->height()) + "\n";
            if (!grabName.empty())
                w->grab().save(QString::fromStdString(testsupport::artefactPath(
                    "tembrak-" + std::string(screen.empty() ? "" : "640-") + grabName + "-" +
                    w->metaObject()->className() + ".png")));
            if (w != form)
                w->hide();
        }
    }
    // The modal windows run through the test: shown, looked at, closed.
    void lookAtDialogs()
    {
        onDialog = [this](QDialog& d) {
            d.show();
            look("dialog");
            d.hide();
        };
    }
    // The main window, its units, its category windows and its dialogs.
    void lookAtEveryWindow()
    {
        lookAtDialogs();
        look("new");
        form->mnuTimerLatch_Click(7); // a latch
        form->mnuShowNumbers_Click();
        look("latch");
        form->mnuShowNumbers_Click();
        form->mnuTimerLatch_Click(1);
        for (int i = 0; i < static_cast<int>(form->mnuLogicCategoriesCategory.size()); ++i)
            if (form->mnuLogicCategoriesCategory[static_cast<size_t>(i)]->isVisible())
                form->mnuLogicCategoriesCategory_Click(i);
        look("categories");
        form->mnuGroupEditingFunctions_Click();
        form->mnuPrint_Click();
        form->mnuAbout_Click();
        look("about");
        common::ui::formHomeDir home(dialogs, folder.path(), {}, "Tembrak", form);
        home.show();
        look("home");
        // Help without a browser: the page in a window of the program's own.
        openerSucceeds = false;
        if (!std::filesystem::exists(folder.file("Tembrk32.htm")))
            std::filesystem::copy_file(std::filesystem::path(SUITE_SOURCE_DIR) / "data" /
                                           "Tembrk32.htm",
                                       folder.file("Tembrk32.htm"));
        form->mnuHelpHelp_Click();
        look("help");
        // A new KRV710 logic: the dialog chooses, the window shows its parts.
        onDialog = [this](QDialog& d) {
            d.show();
            look("dialog");
            dynamic_cast<tembrak::editor::ui::formKrv710OptionsTembrak&>(d).cmdDone_Click();
        };
        form->mnuFileNewKrv710_Click();
        lookAtDialogs();
        look("krv710");
        form->mnuTimerLatch_Click(7);
        look();
    }
};

} // namespace

TEST_F(TembrakTexts, EveryWindowShowsItsTextsWhole)
{
    writeDatabase("1.20", 5);
    start({writeSample()});
    form->show();
    lookAtEveryWindow();
    EXPECT_EQ(found.report(), "");
}

// On a dark desktop theme every text still reads: the signal and timer
// boxes' fixed white has its own text colour, and so has the window's grey.
TEST_F(TembrakTexts, EveryWindowReadsOnADarkDesktop)
{
    testsupport::DarkDesktop dark;
    writeDatabase("1.20", 5);
    start({writeSample()});
    form->show();
    lookAtEveryWindow();
    EXPECT_EQ(found.report(), "");
}

// On the small screen each window also lies on it, frame included.
TEST_F(TembrakTexts, EveryWindowShowsItsTextsWholeOnTheSmallScreen)
{
    common::ui::ScreenMetrics::setScreenSizeOverride(QSize(640, 480));
    common::ui::ScreenMetrics::setFrameMarginsOverride(kFrame);
    smallScreen = true;
    screen = "640: ";
    writeDatabase("1.20", 5);
    start({writeSample()});
    ASSERT_FLOAT_EQ(form->scaleFactor(), 0.8f);
    form->show();
    lookAtEveryWindow();
    EXPECT_EQ(offScreen, "");
    EXPECT_EQ(found.report(), "");
}
