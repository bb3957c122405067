// Tembrak32's windows on a real screen with a window manager (run by
// tools/xvfb-screen.sh at 1024 x 768 and at 640 x 480): each caption and
// read-out shows whole on the screen's image, inside its window, on the
// screen and readable. The main window on a KRV720 logic (a timer, a latch
// with its numbers), its category windows, the group editing, print and
// about windows, the home folder, and a new KRV710 logic with its option
// dialog.

#include "tembrak/editor/ui/formKrv710OptionsTembrak.h"

#include "common/ui/ScreenMetrics.h"
#include "common/ui/formHomeDir.h"
#include "support/Artefacts.h"
#include "support/ScreenText.h"
#include "support/Settle.h"
#include "tembrak/editor/ui/TembrakWindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include <string>

namespace {

struct TembrakScreen : testsupport::TembrakWindow
{
    testsupport::ScreenTextFindings found;
    std::string screen;
    int grabs = 0;

    TembrakScreen()
    {
        common::ui::ScreenMetrics::setScreenSizeOverride(std::nullopt);
        found.saveGrab_ = [](const QImage& image, const std::string& name) {
            image.save(QString::fromStdString(testsupport::artefactPath(name)));
        };
        const QSize s = QGuiApplication::primaryScreen()->size();
        screen = std::to_string(s.width()) + "x" + std::to_string(s.height());
    }
    void SetUp() override
    {
        if (qEnvironmentVariable("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs a display with a window manager (tools/xvfb-screen.sh)";
    }
    // Every window on show, each on top; the main window's others hidden
    // afterwards.
    void look(const std::string& what)
    {
        testsupport::settle();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w == form)
                continue;
            found.check(*w, screen + ": ",
                        screen + "-" + std::to_string(++grabs) + "-" + what + "-" +
                            testsupport::shortClassName(*w) + ".png");
            w->hide();
        }
        found.check(*form, screen + ": ",
                    screen + "-" + std::to_string(++grabs) + "-" + what + "-formPLG.png");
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
};

} // namespace

TEST_F(TembrakScreen, EveryWindowShowsItsTextsWhole)
{
    writeDatabase("1.20", 5);
    start({writeSample()});
    form->show();
    lookAtDialogs();
    look("start");
    form->mnuTimerLatch_Click(7); // a latch
    form->mnuShowNumbers_Click();
    look("latch");
    form->mnuShowNumbers_Click();
    form->mnuTimerLatch_Click(1);
    for (int i = 0; i < static_cast<int>(form->mnuLogicCategoriesCategory.size()); ++i)
        if (form->mnuLogicCategoriesCategory[static_cast<size_t>(i)]->isVisible()) {
            form->mnuLogicCategoriesCategory_Click(i);
            look("category");
        }
    form->mnuGroupEditingFunctions_Click();
    look("groups");
    form->mnuPrint_Click();
    look("print");
    form->mnuAbout_Click();
    look("about");
    common::ui::formHomeDir home(dialogs, folder.path(), {}, "Tembrak", form);
    home.show();
    look("home");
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
    look("krv710-latch");
    EXPECT_GE(found.windows(), 12);
    EXPECT_EQ(found.report(), "");
}
