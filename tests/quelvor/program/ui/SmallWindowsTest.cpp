// The release notes, help screen, feature list and bar debugging windows on
// their own.

#include "quelvor/program/ui/HelpForm.h"
#include "quelvor/program/ui/formDebugVerticalBars.h"
#include "quelvor/program/ui/formQuelvorPro.h"
#include "quelvor/program/ui/formReleaseNotes.h"

#include "common/ModUtilLib.h"
#include "common/ScriptedDialogService.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"
#include "common/ui/WidgetPlacement.h"

#include "support/WindowTestFolder.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

using quelvor::program::ui::formDebugVerticalBars;
using quelvor::program::ui::formQuelvorPro;
using quelvor::program::ui::formReleaseNotes;
using quelvor::program::ui::HelpForm;

namespace {

// Builds each small window directly, without the main window, and checks its texts, size, place
// and reaction to input. The fixture supplies a program folder and scripted dialogs, so a test
// first writes the file a window reads and then constructs the window. Expected sizes are given in
// twips and converted to pixels here, the unit Qt reports. After a resize the tests run the event
// loop before they look at the controls inside.
int px(double twips)
{
    return common::ui::ScreenMetrics::twipsToPixels(twips);
}

// GoogleTest builds a new fixture for each test, so no file or recorded message carries over from
// one test to the next.
struct SmallWindows : ::testing::Test
{
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
};

// sendEvent delivers at once and does not take ownership, so the events can live on the stack and
// their effect is there on return. Keys that produce no character, such as Backspace, leave the
// text empty.
void type(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

} // namespace

TEST_F(SmallWindows, ReleaseNotesShowTheFileLineByLine)
{
    // CR LF, a lone LF and a lone CR each end a line, and each line is shown with CR LF, the last
    // one too when the file does not end it. An empty file shows nothing but does not count as
    // missing.
    const struct
    {
        const char* bytes;
        const char* shown;
    } cases[] = {
        {"one\r\ntwo\r\nthree\r\n", "one\r\ntwo\r\nthree\r\n"},
        {"one\ntwo\rthree", "one\r\ntwo\r\nthree\r\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The file must be in place first: the notes are already there to compare once the
        // constructor returns.
        window.folder.write("ReadMe.txt", c.bytes);
        formReleaseNotes notes(dialogs);
        EXPECT_FALSE(notes.ReleaseNotesMissing);
        EXPECT_EQ(notes.shownText(), c.shown);
    }
    EXPECT_TRUE(dialogs.shown().empty());

    window.folder.write("ReadMe.txt", "one\r\ntwo\r\n");
    formReleaseNotes notes(dialogs);
    EXPECT_EQ(notes.windowTitle().toStdString(), "Haldrix Release Notes");
    EXPECT_EQ(notes.size(), QSize(px(8520), px(5505)));
    EXPECT_EQ(notes.cmdDone->text().toStdString(), "&Done");
    // Centred: across, and a quarter of the free height from the top.
    EXPECT_EQ(notes.pos(), QPoint(px((15360 - 8520) / 2.0), px((11520 - 5505) / 4.0)));
    notes.show();
    EXPECT_EQ(notes.focusWidget(), notes.cmdDone);
    // Typing changes nothing, Backspace and Delete included.
    notes.txtReleaseNotes->setFocus();
    // The cursor goes to the end so that Backspace has a character to its left, and later to the
    // start so that Delete has one to its right. Elsewhere those keys could do nothing even in a
    // box that allows editing.
    notes.txtReleaseNotes->moveCursor(QTextCursor::End);
    type(notes.txtReleaseNotes, Qt::Key_X, "x");
    type(notes.txtReleaseNotes, Qt::Key_Backspace);
    notes.txtReleaseNotes->moveCursor(QTextCursor::Start);
    type(notes.txtReleaseNotes, Qt::Key_Delete);
    type(notes.txtReleaseNotes, Qt::Key_Return, "\r");
    EXPECT_EQ(notes.shownText(), "one\r\ntwo\r\n");
    EXPECT_EQ(window.folder.read("ReadMe.txt"), "one\r\ntwo\r\n");
    notes.cmdDone->click();
    EXPECT_FALSE(notes.isVisible());
}

TEST_F(SmallWindows, ReleaseNotesShippedWithTheProgramsRead)
{
    // copy_file throws if the target exists, so the folder must not hold a ReadMe.txt yet.
    std::filesystem::copy_file(std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "ReadMe.txt",
                               window.folder.file("ReadMe.txt"));
    formReleaseNotes notes(dialogs);
    const std::string text = notes.shownText();
    EXPECT_TRUE(text.starts_with("Quelvor32, Dandrix32 and Tembrak32 - Release Notes\r\n"));
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 10);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(SmallWindows, ReleaseNotesThatCannotBeReadAreToldAndNotShown)
{
    // A file whose every read fails, whoever runs the test.
    std::filesystem::create_symlink("/proc/self/mem", window.folder.file("ReadMe.txt"));
    // Linux lets a process open its own memory file, but nothing is mapped at offset 0, so the
    // open succeeds and the first read fails. The constructor itself reports this, in one message.
    formReleaseNotes notes(dialogs);
    EXPECT_TRUE(notes.ReleaseNotesMissing);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.last().message.text.starts_with(
        "There was an error trying to open the File.\r\nError number: "));
    EXPECT_EQ(notes.shownText(), "");

    // Shown anyway, it goes at once.
    notes.show();
    // Gives a close that waits in the event queue its turn before the window is looked at.
    QCoreApplication::processEvents();
    EXPECT_FALSE(notes.isVisible());
}

TEST_F(SmallWindows, HelpScreenTakesThreeQuartersOfTheScreenAndKeepsItsTextBoxFitted)
{
    common::ModUtilLib config(dialogs);
    // Held by pointer so that a second window can later take its place on the same config.
    auto help = std::make_unique<HelpForm>(config);
    EXPECT_EQ(help->windowTitle().toStdString(), "HELP SCREEN");
    EXPECT_EQ(help->Text1->toPlainText().toStdString(), "Help Screen");
    common::ui::WidgetPlacement placement(*help);
    // No placement saved: centred.
    EXPECT_EQ(placement.width(), 11520);
    // On a screen of 15360 x 11520 twips three quarters are 11520 x 8640. That leaves (15360 -
    // 11520) / 2 = 1920 at the left and (11520 - 8640) / 4 = 720 at the top.
    EXPECT_EQ(placement.height(), 8640);
    EXPECT_EQ(placement.left(), 1920);
    EXPECT_EQ(placement.top(), 720);
    // The box is smaller than the window by 192 twips across and 640 down: 11520 - 192 = 11328 and
    // 8640 - 640 = 8000.
    EXPECT_EQ(help->Text1->geometry(), QRect(0, 0, px(11328), px(8000)));

    help->show();
    help->resize(px(150), px(300)); // below the margins: an empty box
    QCoreApplication::processEvents();
    // 150 - 192 and 300 - 640 are both negative, and the size stops at 0.
    EXPECT_EQ(help->Text1->size(), QSize(0, 0));
    help->resize(px(6000), px(4500));
    QCoreApplication::processEvents();
    EXPECT_EQ(help->Text1->size(), QSize(px(6000 - 192), px(4500 - 640)));
    help->move(px(300), px(450));

    // Closing saves the place; the next window comes back there.
    help->Close_Help_Form();
    EXPECT_EQ(window.key("Quelvor", "HelpScreenMode"), "0");
    // The new window is built before the assignment destroys the old one, so the place it takes
    // must have been saved by the close, not by the destructor. The first placement refers to the
    // old window and must not be used after this line.
    help = std::make_unique<HelpForm>(config);
    common::ui::WidgetPlacement again(*help);
    EXPECT_EQ(again.width(), 6000);
    EXPECT_EQ(again.left(), 300);
    EXPECT_EQ(help->Text1->size(), QSize(px(6000 - 192), px(4500 - 640)));
}

TEST_F(SmallWindows, FeatureListIsPrintedAfreshOnEveryActivation)
{
    formQuelvorPro pro;
    EXPECT_EQ(pro.windowTitle().toStdString(), "Quelvor Pro Features");
    EXPECT_EQ(pro.Frame1->title().toStdString(), "QUELVOR PRO features include:");
    pro.Form_Activate();
    // A deep copy, so that the second activation cannot paint into the image kept for comparison.
    // Printing below or over the first text without clearing would make the two differ.
    const QImage once = pro.picFeatures->surface().image().copy();
    pro.Form_Activate();
    EXPECT_EQ(pro.picFeatures->surface().image(), once);
    // Something was printed: not every pixel is the background's.
    bool ink = false;
    // Both loops stop at the first pixel that differs from the top left corner.
    for (int y = 0; y < once.height() && !ink; ++y)
        for (int x = 0; x < once.width() && !ink; ++x)
            ink = once.pixel(x, y) != once.pixel(0, 0);
    EXPECT_TRUE(ink);
    EXPECT_EQ(pro.Label1->text().toStdString(),
              "QUELVOR PRO extends the features of QUELVOR\n"
              "with more fault analysis and presentation capabilites\n"
              "It is designed for the professional fault analysist.");
    pro.show();
    pro.Command1->click();
    EXPECT_FALSE(pro.isVisible());
}

TEST_F(SmallWindows, DebugWindowsTextBoxFillsItAtAnySize)
{
    formDebugVerticalBars debug;
    EXPECT_EQ(debug.windowTitle().toStdString(), "Form2");
    EXPECT_EQ(debug.size(), QSize(px(5475), px(4995)));
    debug.show();
    // The sizes go down to a single pixel and up again, so the box has to follow the window both
    // ways.
    for (QSize size : {QSize(200, 100), QSize(1, 1), QSize(900, 700)}) {
        debug.resize(size);
        QCoreApplication::processEvents();
        // The box's geometry is relative to the window, so equality with rect() means it starts at
        // 0, 0 and leaves no margin.
        EXPECT_EQ(debug.txtDebug->geometry(), debug.rect()) << size.width();
    }
}
