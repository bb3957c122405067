// Window placement over real widgets, and the recent-files entries of a File menu.

#include "common/ModUtilLib.h"
#include "common/RecentFilesHandler.h"
#include "common/ScriptedDialogService.h"
#include "common/UtilLib.h"
#include "common/ui/RecentFilesMenu.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/WidgetPlacement.h"

#include "support/TempFolder.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using common::IniFile;
using common::ui::RecentFilesMenu;
using common::ui::ScreenMetrics;
using common::ui::WidgetPlacement;
using testsupport::TempFolder;

namespace {

// Every placement test sees a 1024 x 768 screen: 15360 x 11520 twips.
class Placement : public ::testing::Test
{
protected:
    void SetUp() override { ScreenMetrics::setScreenSizeOverride(QSize(1024, 768)); }
    // The override is static and would otherwise carry over into the tests that follow.
    void TearDown() override { ScreenMetrics::setScreenSizeOverride(std::nullopt); }

    TempFolder folder;
    std::string iniPath = folder.file("Haldrix.ini");
    common::ScriptedDialogService dialogs{"Quelvor32"};
};

} // namespace

TEST_F(Placement, ScreenSizeComesFromTheOverrideInTwips)
{
    QWidget w;
    const auto screen = ScreenMetrics::screenSizeTwips(&w);
    // One pixel is 15 twips in both directions, so 1024 x 15 = 15360 and 768 x 15 = 11520. The
    // other numbers in these tests use the same factor.
    EXPECT_EQ(screen.width, 15360);
    EXPECT_EQ(screen.height, 11520);
    WidgetPlacement p(w);
    EXPECT_EQ(p.screenWidth(), 15360);
    EXPECT_EQ(p.screenHeight(), 11520);
}

TEST_F(Placement, QuelvorWindowCentresFirstThenRoundTrips)
{
    common::ModUtilLib lib(dialogs, iniPath);
    const auto keys = common::quelvorkeys::DataForm();

    QWidget first;
    first.resize(400, 300); // 6000 x 4500 twips
    // The placement works on the widget it is given and keeps no copy of the geometry, so the
    // later move and resize of first are seen through p1 when it is saved.
    WidgetPlacement p1(first);
    lib.Restore_Window_Position(p1, keys);
    // Nothing stored: centred across, a quarter of the free height down.
    EXPECT_EQ(first.pos(), QPoint(312, 117));
    EXPECT_EQ(p1.left(), 4680);
    EXPECT_EQ(p1.top(), 1755);
    EXPECT_EQ(first.size(), QSize(400, 300));

    first.move(100, 50);
    first.resize(500, 350);
    lib.Save_Window_Position(p1, keys);
    const IniFile ini(iniPath);
    // State 0 is a normal window. The rest is the new geometry in twips: 50 x 15 = 750, 100 x 15 =
    // 1500, 350 x 15 = 5250 and 500 x 15 = 7500.
    EXPECT_EQ(ini.readString("Quelvor", "ADScreenMode", ""), "0");
    EXPECT_EQ(ini.readString("Quelvor", "ADWinTop", ""), "750");
    EXPECT_EQ(ini.readString("Quelvor", "ADWinLeft", ""), "1500");
    EXPECT_EQ(ini.readString("Quelvor", "ADWinHeight", ""), "5250");
    EXPECT_EQ(ini.readString("Quelvor", "ADWinWidth", ""), "7500");

    QWidget second;
    WidgetPlacement p2(second);
    lib.Restore_Window_Position(p2, keys);
    EXPECT_EQ(second.pos(), QPoint(100, 50));
    EXPECT_EQ(second.size(), QSize(500, 350));
    EXPECT_FALSE(second.isMaximized());

    // A fixed dialog takes the stored place but keeps its designed size.
    QDialog fixed;
    // Equal minimum and maximum sizes make the dialog fixed, so the stored 500 x 350 is passed
    // over while the stored position is still used.
    fixed.setFixedSize(300, 200);
    WidgetPlacement p3(fixed);
    lib.Restore_Window_Position(p3, keys);
    EXPECT_EQ(fixed.pos(), QPoint(100, 50));
    EXPECT_EQ(fixed.size(), QSize(300, 200));
}

TEST_F(Placement, ShownWindowSavesWhatItRestored)
{
    // Showing must not shift the stored values: a window opened and closed
    // again without being touched writes back what it read.
    common::ModUtilLib lib(dialogs, iniPath);
    const auto keys = common::quelvorkeys::FaultForm();
    IniFile ini(iniPath);
    // All four lengths are multiples of 15, so turning them into pixels (60, 80, 300, 400) and
    // back loses nothing. Any difference after the save comes from a shift of the window.
    ini.write("Quelvor", keys.state, "0");
    ini.write("Quelvor", keys.top, "900");
    ini.write("Quelvor", keys.left, "1200");
    ini.write("Quelvor", keys.height, "4500");
    ini.write("Quelvor", keys.width, "6000");

    QWidget w;
    WidgetPlacement p(w);
    lib.Restore_Window_Position(p, keys);
    w.show();
    lib.Save_Window_Position(p, keys);
    EXPECT_EQ(ini.readString("Quelvor", keys.top, ""), "900");
    EXPECT_EQ(ini.readString("Quelvor", keys.left, ""), "1200");
    EXPECT_EQ(ini.readString("Quelvor", keys.height, ""), "4500");
    EXPECT_EQ(ini.readString("Quelvor", keys.width, ""), "6000");
}

// A place saved on a 1024 x 768 screen wholly off a 640 x 480 one, which
// brings the window back onto it: closed without a move the window writes back
// the place it read, so a larger screen shows it there again; moved, where it
// was put.
// Both kinds of keys, Quelvor32's and those of Dandrix32 and Tembrak32.
TEST_F(Placement, ASmallScreenDoesNotTakeTheSavedPlace)
{
    struct Case
    {
        const char* name;
        bool quelvor; // Quelvor32's keys, else Dandrix32's
        std::optional<QPoint> moveTo;
        const char* top;
        const char* left;
    };
    // Not moved, the stored 500 x 15 = 7500 and 700 x 15 = 10500 must come back. Moved to (100,
    // 50), the place becomes 50 x 15 = 750 from the top and 100 x 15 = 1500 from the left.
    const Case cases[] = {{"Quelvor32, not moved", true, std::nullopt, "7500", "10500"},
                          {"Quelvor32, moved", true, QPoint(100, 50), "750", "1500"},
                          {"Dandrix32, not moved", false, std::nullopt, "7500", "10500"},
                          {"Dandrix32, moved", false, QPoint(100, 50), "750", "1500"}};
    const auto quelvorKeys = common::quelvorkeys::FaultForm();
    const auto dandrixKeys = common::dandrixkeys::EditSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string section = c.quelvor ? "Quelvor" : "Dandrix";
        // Refers to one of the two key sets made before the loop, which outlive each turn of it.
        const common::WindowKeys& keys = c.quelvor ? quelvorKeys : dandrixKeys;
        {
            IniFile ini(iniPath);
            // Written anew for each case, since a moved case leaves its own place in the file.
            ini.write(section, keys.state, "0");
            ini.write(section, keys.top, "7500");   // 500 pixels
            ini.write(section, keys.left, "10500"); // 700 pixels
            ini.write(section, keys.height, "4500");
            ini.write(section, keys.width, "6000");
        }
        // At 640 x 480 the stored left of 700 and top of 500 both lie past the edge, so no part of
        // the window would show.
        ScreenMetrics::setScreenSizeOverride(QSize(640, 480));
        common::ModUtilLib quelvorLib(dialogs, iniPath);
        common::UtilLib dandrixLib(dialogs, iniPath);
        QWidget w;
        // Quelvor32's overload takes no section, while the one for UtilLib has to be told which
        // program's section to use. The save below must use the same library and keys as the
        // restore.
        if (c.quelvor)
            common::ui::restorePlacement(w, quelvorLib, quelvorKeys);
        else
            common::ui::restorePlacement(w, dandrixLib, section, dandrixKeys);
        w.show();
        // Lets the events that showing has posted arrive before the geometry is read.
        QCoreApplication::processEvents();
        ASSERT_EQ(w.size(), QSize(400, 300));
        // Brought back onto the small screen, frame and all.
        EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(0, 0));
        if (c.moveTo) {
            w.move(*c.moveTo);
            QCoreApplication::processEvents();
        }
        if (c.quelvor)
            common::ui::savePlacement(w, quelvorLib, quelvorKeys);
        else
            common::ui::savePlacement(w, dandrixLib, section, dandrixKeys);
        const IniFile ini(iniPath);
        // In the cases without a move the window stands at the corner, yet the file must still
        // hold the far place. Saving the plain geometry would put about 0 here.
        EXPECT_EQ(ini.readString(section, keys.top, ""), c.top);
        EXPECT_EQ(ini.readString(section, keys.left, ""), c.left);
        EXPECT_EQ(ini.readString(section, keys.height, ""), "4500");
        EXPECT_EQ(ini.readString(section, keys.width, ""), "6000");
    }
}

TEST_F(Placement, UtilLibFirstRunCentresAndStoresThenRestores)
{
    common::UtilLib lib(dialogs, iniPath);
    const auto keys = common::dandrixkeys::EditSettings();
    // Made before anything is stored and read after each step below: an IniFile gives what the
    // file holds at the time of the call, including what the library has written since.
    const IniFile ini(iniPath);

    QWidget first;
    first.resize(400, 300);
    WidgetPlacement p1(first);
    lib.Restore_Window_Placement("Dandrix", p1, keys);
    EXPECT_EQ(first.pos(), QPoint(312, 117));
    // The first restore finds nothing, centres the window and stores that place at once, before
    // any save: 117 x 15 = 1755 and 312 x 15 = 4680.
    EXPECT_EQ(ini.readString("Dandrix", "EditSettingsWinTop", ""), "1755");
    EXPECT_EQ(ini.readString("Dandrix", "EditSettingsWinLeft", ""), "4680");
    EXPECT_EQ(ini.readString("Dandrix", "EditSettingsWinWidth", ""), "6000");

    first.move(20, 30);
    first.resize(640, 480);
    lib.Save_Window_Placement("Dandrix", p1, keys);

    QWidget second;
    WidgetPlacement p2(second);
    lib.Restore_Window_Placement("Dandrix", p2, keys);
    EXPECT_EQ(second.geometry(), QRect(20, 30, 640, 480));

    // Closed maximised: only the state is written, and the next window opens maximised.
    second.setWindowState(Qt::WindowMaximized);
    lib.Save_Window_Placement("Dandrix", p2, keys);
    EXPECT_EQ(ini.readString("Dandrix", "EditSettingsWinScreenMode", ""), "2");
    // Still 30 x 15 = 450 from the normal window saved before. Keeping it means the size of the
    // full screen never replaces the place to go back to.
    EXPECT_EQ(ini.readString("Dandrix", "EditSettingsWinTop", ""), "450");
    QWidget third;
    WidgetPlacement p3(third);
    lib.Restore_Window_Placement("Dandrix", p3, keys);
    // windowState is a set of flags that may hold others too, so only the maximised one is tested.
    EXPECT_TRUE(third.windowState() & Qt::WindowMaximized);
}

TEST_F(Placement, WindowStatesMapBothWays)
{
    using common::WindowState;
    QWidget w;
    WidgetPlacement p(w);
    // Normal comes last on purpose: the whole set of flags is compared, so it passes only if the
    // maximised and minimised flags have been cleared.
    const std::pair<WindowState, Qt::WindowState> cases[] = {
        {WindowState::Maximized, Qt::WindowMaximized},
        {WindowState::Minimized, Qt::WindowMinimized},
        {WindowState::Normal, Qt::WindowNoState},
    };
    for (auto [state, qt] : cases) {
        p.setWindowState(state);
        EXPECT_EQ(w.windowState(), Qt::WindowStates(qt)) << static_cast<int>(state);
        EXPECT_EQ(p.windowState(), state);
    }
    // Works in one direction only: WindowState is read as Maximized for a full-screen window, but
    // setting Maximized gives Qt's maximised state, as the first case shows.
    w.setWindowState(Qt::WindowFullScreen);
    EXPECT_EQ(p.windowState(), WindowState::Maximized);
}

TEST_F(Placement, OnlyResizableWindowsHaveASizableBorder)
{
    struct Case
    {
        const char* what;
        // A function rather than a widget, so that each window is made when its turn comes and is
        // gone before the next one.
        std::function<std::unique_ptr<QWidget>()> make;
        bool sizable;
    };
    const Case cases[] = {
        {"plain window", [] { return std::make_unique<QWidget>(); }, true},
        {"dialog with limits",
         [] {
             auto d = std::make_unique<QDialog>();
             d->setMinimumSize(100, 100);
             // The limits differ from each other, so the user can still resize within them. Only
             // equal limits fix the size.
             d->setMaximumSize(800, 600);
             return d;
         },
         true},
        {"fixed size",
         [] {
             auto d = std::make_unique<QDialog>();
             d->setFixedSize(300, 200);
             return d;
         },
         false},
        {"fixed-size layout, not yet shown",
         [] {
             auto d = std::make_unique<QDialog>();
             new QVBoxLayout(d.get());
             // The constraint reaches the dialog's own minimum and maximum size only when the
             // layout is activated. Before that the size limits alone would make the dialog look
             // resizable.
             d->layout()->setSizeConstraint(QLayout::SetFixedSize);
             return d;
         },
         false},
        {"fixed-size dialog hint",
         [] {
             auto d = std::make_unique<QDialog>();
             // This flag leaves the size limits open, so it has to be looked at by itself.
             d->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
             return d;
         },
         false},
        {"tool window", [] { return std::make_unique<QWidget>(nullptr, Qt::Tool); }, false},
    };
    for (const auto& c : cases) {
        auto w = c.make();
        EXPECT_EQ(WidgetPlacement(*w).hasSizableBorder(), c.sizable) << c.what;
    }
}

namespace {

class RecentMenu : public ::testing::Test
{
protected:
    // File menu: Open, [recent items], mnuFileBar4, Exit.
    QMenu menu;
    QAction* open = menu.addAction("&Open");
    QAction* bar4 = menu.addSeparator();
    QAction* exit = menu.addAction("E&xit");

    QList<QAction*> actions() const { return menu.actions(); }
};

} // namespace

TEST_F(RecentMenu, ItemsAreCreatedOnDemandInOrderAboveTheSeparator)
{
    RecentFilesMenu recent(menu, bar4);
    EXPECT_EQ(recent.item(0), nullptr);

    // Set in the order 2, 0, 1 to show that an item's place follows its index and not the time it
    // was made. The two flags are enabled and then visible, so item 1 exists but is hidden.
    recent.setRecentItem(2, "c.krv", true, true);
    recent.setRecentItem(0, "a.krv", true, true);
    recent.setRecentItem(1, "EMPTY", true, false);

    ASSERT_NE(recent.item(0), nullptr);
    ASSERT_NE(recent.item(1), nullptr);
    ASSERT_NE(recent.item(2), nullptr);
    EXPECT_EQ(actions(),
              (QList<QAction*>{open, recent.item(0), recent.item(1), recent.item(2), bar4, exit}));
    EXPECT_EQ(recent.item(0)->objectName(), "mnuFileRecentFiles_0");
    EXPECT_EQ(recent.item(2)->data().toInt(), 2);
    EXPECT_EQ(recent.item(0)->text(), "a.krv");
    EXPECT_TRUE(recent.item(0)->isVisible());
    EXPECT_FALSE(recent.item(1)->isVisible());

    // Setting an item again changes it in place.
    recent.setRecentItem(0, "z.krv", false, true);
    // Open, three recent items, the separator and Exit make 6; a seventh would mean that setting
    // item 0 again had added a new action.
    EXPECT_EQ(actions().size(), 6);
    EXPECT_EQ(recent.item(0)->text(), "z.krv");
    EXPECT_FALSE(recent.item(0)->isEnabled());
    // A hidden item (Qt reports it disabled) comes back enabled when shown.
    recent.setRecentItem(1, "b.krv", true, true);
    EXPECT_TRUE(recent.item(1)->isEnabled());

    recent.setRecentSeparatorVisible(false);
    EXPECT_FALSE(bar4->isVisible());
    recent.setRecentSeparatorVisible(true);
    EXPECT_TRUE(bar4->isVisible());

    // Indices outside the list are ignored.
    recent.setRecentItem(10, "x", true, true);
    recent.setRecentItem(-1, "x", true, true);
    EXPECT_EQ(actions().size(), 6);
}

TEST_F(RecentMenu, AmpersandInAFileNameIsShownLiterally)
{
    RecentFilesMenu recent(menu, bar4);
    recent.setRecentItem(0, "R&D line 4.krv", true, true);
    // A single ampersand in an action's text marks the next letter as the shortcut and is not
    // drawn, so it is doubled. iconText is the text with that marking removed, which gives the
    // file name back.
    EXPECT_EQ(recent.item(0)->text(), "R&&D line 4.krv");
    EXPECT_EQ(recent.item(0)->iconText(), "R&D line 4.krv");
}

TEST_F(RecentMenu, ChoosingAnItemReportsItsIndex)
{
    RecentFilesMenu recent(menu, bar4);
    std::vector<int> chosen;
    QObject::connect(&recent, &RecentFilesMenu::recentFileChosen,
                     [&](int index) { chosen.push_back(index); });
    for (int i = 0; i < 4; ++i)
        recent.setRecentItem(i, "f" + std::to_string(i) + ".krv", true, true);
    // Triggered out of order, so that the reported numbers must come from the items and not from
    // the order in which they were made.
    recent.item(3)->trigger();
    recent.item(0)->trigger();
    EXPECT_EQ(chosen, (std::vector<int>{3, 0}));
}

TEST_F(RecentMenu, MakesItsOwnSeparatorWhenNoneIsGiven)
{
    QMenu bare;
    QAction* first = bare.addAction("&Open");
    auto* recent = new RecentFilesMenu(bare); // owned by the menu
    recent->setRecentItem(0, "a.krv", true, true);
    ASSERT_NE(recent->separator(), nullptr);
    EXPECT_TRUE(recent->separator()->isSeparator());
    EXPECT_EQ(recent->separator()->objectName(), "mnuFileBar4");
    // With no separator given, the menu makes one of its own after the existing entries, and the
    // items still go above it.
    EXPECT_EQ(bare.actions(), (QList<QAction*>{first, recent->item(0), recent->separator()}));
}

TEST_F(RecentMenu, HandlerFillsTenItemsAndHidesTheSeparatorWhenEmpty)
{
    TempFolder folder;
    common::ScriptedDialogService dialogs("Quelvor32");
    common::RecentFilesHandler handler(dialogs, folder.file("Haldrix.ini"),
                                       common::RecentFilesHandler::Splitter::SplitFilePath,
                                       nullptr);
    RecentFilesMenu recent(menu, bar4);

    // With no files on record all ten items are made but hidden, and the separator goes with them,
    // so that no stray line is left above Exit.
    handler.Update_Recent_Files_Menu(recent);
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(recent.item(i), nullptr) << i;
        EXPECT_FALSE(recent.item(i)->isVisible()) << i;
    }
    EXPECT_FALSE(bar4->isVisible());
    // Three fixed entries and ten recent items, hidden ones included.
    EXPECT_EQ(actions().size(), 13);

    // Only the fifth entry is filled. It must appear as item 4, without moving up into the empty
    // places before it, and the menu shows the short name, not the full path.
    handler.RecentFiles[4] = {"/rec/line4.krv", "line4.krv", 1};
    handler.Update_Recent_Files_Menu(recent);
    EXPECT_TRUE(recent.item(4)->isVisible());
    EXPECT_EQ(recent.item(4)->text(), "line4.krv");
    EXPECT_TRUE(bar4->isVisible());
    // The second update changes the items it finds and adds none.
    EXPECT_EQ(actions().size(), 13);
}
