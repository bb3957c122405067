#include "quelvor/program/ui/ControlForm.h"
#include "common/FileIo.h"
#include "common/IniFile.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogService.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"
#include "quelvor/display/MainWindowLayout.h"
#include "quelvor/program/ui/DataForm.h"
#include "quelvor/program/ui/SampleMainWindow.h"

#include "support/Artefacts.h"
#include "support/ConfigurationFault.h"
#include "support/TempFolder.h"
#include "support/WindowTestFolder.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMoveEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using quelvor::program::ui::ControlForm;
using quelvor::program::ui::DataForm;
using testsupport::TempFolder;

namespace {
struct QuelvorMainWindow : ::testing::Test
{
    testsupport::WindowTestFolder window;
    TempFolder& folder = window.folder;
    common::ScriptedDialogService dialogs{"Quelvor32"};

    std::string key(const std::string& section, const std::string& name) const
    {
        return window.key(section, name);
    }
    std::string sample() const
    {
        const std::string path = folder.file("Sample.krv");
        std::filesystem::copy_file(std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv",
                                   path, std::filesystem::copy_options::overwrite_existing);
        return path;
    }
};
} // namespace

TEST_F(QuelvorMainWindow, FirstRunWritesItsKeysAndOpensTheCommandLineRecord)
{
    ControlForm::Options options;
    options.arguments = {sample()};
    options.dialogs = &dialogs;
    testsupport::MainWindowUnderTest program(options);
    ControlForm& form = *program;
    form.Form_Load();

    EXPECT_EQ(key("Quelvor", "QuelvorVersion"), "3.040000");
    EXPECT_EQ(key("Quelvor", "Revision"), "2");
    EXPECT_EQ(key("Quelvor", "HSLogicTraces"), "FALSE");
    EXPECT_EQ(key("Quelvor", "HomeDir"), folder.path());
    EXPECT_EQ(key("Quelvor", "WinScale"), "100");
    for (const char* k : {"ScreenMode", "WindowTop", "WindowLeft", "WindowHeight", "WindowWidth"})
        EXPECT_NE(key("Quelvor", k), "<none>") << k;
    EXPECT_EQ(key("Quelvor", "ScreenMode"), "0");
    EXPECT_TRUE(form.mnuPercentFullScreen[5]->isChecked());

    const auto& state = form.session().records();
    EXPECT_EQ(state.SampleCount, 340);
    EXPECT_EQ(state.OscFile[0].FileType, "KRV");
    EXPECT_EQ(form.session().display().PlotEndSample, 340);
    EXPECT_TRUE(form.mnuPrint->isEnabled());
    EXPECT_TRUE(form.mnuOpenOsc2->isEnabled());
    EXPECT_TRUE(form.CommandPlot->isEnabled());
    EXPECT_TRUE(form.ZoomIn->isEnabled());
    EXPECT_FALSE(form.ZoomOut->isEnabled());
    EXPECT_EQ(key("Quelvor Recent", "Recent0"), folder.file("Sample.krv") + ",Sample.krv,1");
    EXPECT_EQ(form.windowTitle().toStdString(), "Quelvor - Fault Analysis Program");
    // The record carries its relay's settings; without Dandrix32 in the
    // program folder the only box is the search for it.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().file.title, "Locate Dandrix32.exe");
    // The plot ran: one figure per ticked channel (Ia Ib Ic 3Io Va Vb Vc 3Vo).
    EXPECT_EQ(form.session().display().AnalogPlotCount, 8);
    EXPECT_GT(form.session().display().CurrentGain, 0);
    EXPECT_GT(form.session().display().VoltageGain, 0);

    form.show();
    // Kept in the build folder's artefacts/ for a look at the window.
    form.grab().save(QString::fromStdString(testsupport::artefactPath("ControlForm.png")));
    form.close();
    EXPECT_EQ(key("Quelvor", "WinScale"), "100");
}

// The window comes back where it was, start after start, on a screen whose
// width scales the window: its place is not scaled again at each start.
TEST_F(QuelvorMainWindow, ThePlaceComesBackUnscaledStartAfterStart)
{
    common::ui::ScreenMetrics::setScreenSizeOverride(QSize(1600, 1200));
    common::IniFile ini(folder.file("Haldrix.ini"));
    ini.write("Quelvor", "QuelvorVersion", "3.040000");
    ini.write("Quelvor", "ScreenMode", "0");
    ini.write("Quelvor", "WinScale", "50"); // half the screen: room to be placed
    ini.write("Quelvor", "WindowTop", "240");
    ini.write("Quelvor", "WindowLeft", "300");
    for (int start = 1; start <= 3; ++start) {
        ControlForm::Options options;
        options.dialogs = &dialogs;
        testsupport::MainWindowUnderTest program(options);
        program->Form_Load();
        program->show();
        QCoreApplication::processEvents();
        program->close();
        EXPECT_EQ(key("Quelvor", "WindowTop"), "240") << start;
        EXPECT_EQ(key("Quelvor", "WindowLeft"), "300") << start;
    }
    // Saved far out on that screen, started on a smaller one: wholly on it.
    ini.write("Quelvor", "WindowTop", "14000");
    ini.write("Quelvor", "WindowLeft", "20000");
    common::ui::ScreenMetrics::setScreenSizeOverride(QSize(1024, 768));
    ControlForm::Options options;
    options.dialogs = &dialogs;
    testsupport::MainWindowUnderTest program(options);
    program->Form_Load();
    const QRect frame = program->frameGeometry();
    EXPECT_GE(frame.left(), 0);
    EXPECT_GE(frame.top(), 0);
    EXPECT_LE(frame.right(), 1024);
    EXPECT_LE(frame.bottom(), 768);
    program->close();
}

// Before any record the scroll bars do nothing: no "Plot range input
// incorrect" box for each step of a repeating arrow.
TEST_F(QuelvorMainWindow, ScrollBarsDoNothingBeforeAnyRecord)
{
    ControlForm::Options options;
    options.dialogs = &dialogs;
    testsupport::MainWindowUnderTest program(options);
    program->Form_Load();
    program->show();
    dialogs.clear();
    for (QScrollBar* bar : {program->HScroll1, program->AVScroll, program->VScroll2})
        for (int i = 0; i < 5; ++i) {
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        }
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.messageTexts().front();
    program->close();
}

// A first name on the command line that names no file, or a record that does
// not open: the second record opens as the reference, not refused as a
// secondary against nothing. A message of the open shows over the window.
TEST_F(QuelvorMainWindow, WithoutTheFirstRecordTheSecondOpensAsTheReference)
{
    std::ofstream(folder.file("Broken.krv"), std::ios::binary) << "not a record";
    for (const std::string first : {"nothere.krv", "Broken.krv"}) {
        dialogs.clear();
        ControlForm::Options options;
        options.arguments = {folder.file(first), sample()};
        options.dialogs = &dialogs;
        testsupport::MainWindowUnderTest program(options);
        program->Form_Load();
        EXPECT_TRUE(program->isVisible()) << first;
        for (const auto& text : dialogs.messageTexts())
            EXPECT_EQ(text.find("1Amp or 5Amp"), std::string::npos) << first;
        EXPECT_EQ(program->session().records().OscFile[0].FileName, "Sample.KRV") << first;
        EXPECT_EQ(program->session().records().OscFile[1].FileName, "") << first;
        EXPECT_FALSE(program->session().secondaryFileOpen()) << first;
        program->close();
    }
}

// Recorders write records far longer than a relay's: one opens whole and
// plots, each trace drawn per pixel column.
TEST_F(QuelvorMainWindow, LongComtradeRecordOpensAndPlots)
{
    constexpr int kSamples = 200000;
    fixtures::writeGeneratedComtrade(folder.path(), "Long", 6, 8, kSamples, true);
    ControlForm::Options options;
    options.arguments = {folder.file("Long.cfg")};
    options.dialogs = &dialogs;
    testsupport::MainWindowUnderTest program(options);
    ControlForm& form = *program;
    form.Form_Load();

    EXPECT_TRUE(dialogs.shown().empty());
    const auto& state = form.session().records();
    EXPECT_EQ(state.OscFile[0].FileType, "CFG");
    EXPECT_EQ(state.SampleCount, kSamples);
    EXPECT_EQ(form.session().display().PlotEndSample, kSamples);
    EXPECT_EQ(form.session().display().AnalogPlotCount, 6);
    EXPECT_EQ(key("Quelvor Recent", "Recent0"), folder.file("Long.cfg") + ",Long.cfg,3");

    form.show();
    form.grab().save(QString::fromStdString(testsupport::artefactPath("ControlFormComtrade.png")));
    form.close();
}

// "cd records; Quelvor32 Fault1.cfg Fault2.cfg": the start-up makes the home
// folder current, yet the names are those of the folder it was started in.
TEST_F(QuelvorMainWindow, RelativeCommandLineNamesOpenFromTheStartingFolder)
{
    const std::string records = folder.file("records");
    std::filesystem::create_directory(records);
    fixtures::writeGeneratedComtrade(records, "Fault1", 3, 2, 200, false);
    fixtures::writeGeneratedComtrade(records, "Fault2", 3, 2, 200, false);
    std::filesystem::current_path(records);
    ControlForm::Options options;
    options.arguments = {"Fault1.cfg", "./Fault2.cfg"};
    options.dialogs = &dialogs;
    testsupport::MainWindowUnderTest program(options);
    ControlForm& form = *program;
    form.Form_Load();

    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder.path()));
    EXPECT_TRUE(dialogs.shown().empty());
    const auto& state = form.session().records();
    EXPECT_EQ(state.OscFile[0].FileType, "CFG");
    EXPECT_EQ(state.OscFile[1].FileType, "CFG");
    EXPECT_EQ(state.SampleCount, 200);
    // The recent list holds names that open from anywhere.
    EXPECT_EQ(key("Quelvor Recent", "Recent0"), records + "/Fault2.cfg,Fault2.cfg,3");
    EXPECT_EQ(key("Quelvor Recent", "Recent1"), records + "/Fault1.cfg,Fault1.cfg,3");
}

TEST_F(QuelvorMainWindow, EmptyCommandLineLeavesOnlyOpenAndExit)
{
    ControlForm::Options options;
    options.dialogs = &dialogs;
    testsupport::MainWindowUnderTest program(options);
    ControlForm& form = *program;
    form.Form_Load();
    EXPECT_TRUE(form.CommandSet->isEnabled());
    EXPECT_TRUE(form.CommandQuit->isEnabled());
    for (QPushButton* b : {form.CommandPlot, form.CommandInit, form.CommandVector,
                           form.CommandPrint, form.CommandText, form.cmdHarmonics,
                           form.cmdPlotImpedance, form.CommandCopy, form.ZoomIn, form.ZoomOut})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_FALSE(form.mnuOpenOsc2->isEnabled());
    EXPECT_FALSE(form.mnuDisplayOsc1->isVisible());
    EXPECT_EQ(form.session().records().FileTypeCode, -1);
}

TEST_F(QuelvorMainWindow, BadHomeFolderIsRepairedWithItsWarning)
{
    folder.write("Haldrix.ini", "[Quelvor]\r\nQuelvorVersion=3.040000\r\nHomeDir=/no/such\r\n");
    ControlForm::Options options;
    options.dialogs = &dialogs;
    testsupport::MainWindowUnderTest program(options);
    ControlForm& form = *program;
    form.Form_Load();
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown()[0].message.text,
              "The Home directory path in the Haldrix.ini file is invalid.  It has been changed to "
              "the directory where Quelvor was installed.");
    EXPECT_EQ(form.homeDirectory(), folder.path());
}

// A program folder the user may not write (a system-wide install): the first
// start tells of the failure once, not once per key, and goes on with the
// defaults.
TEST_F(QuelvorMainWindow, UnwritableConfigurationIsToldOnceAtStartAndTheDefaultsApply)
{
    window.blockConfigurationFile();
    ControlForm::Options options;
    options.dialogs = &dialogs;
    options.arguments = {sample()};
    testsupport::MainWindowUnderTest program(options);
    ControlForm& form = *program;
    form.Form_Load();
    EXPECT_EQ(form.homeDirectory(), folder.path());
    EXPECT_EQ(form.session().records().SampleCount, 340);
    const std::string text =
        "There was an error saving the window position information for Quelvor";
    EXPECT_EQ(dialogs.messageTexts(),
              (std::vector<std::string>{text, text + " Recent"})); // its key, its recent list
}

// Haldrix.ini that takes no write (a read-only program folder, a full disk):
// the start-up tells of the key it could not write back, once the main
// window shows to own the box, and the Exit tells of each thing it could not
// keep: the scale, the main window's place and the analog set-up window's
// place, each while the main window still shows. The file stays as it was.
TEST_F(QuelvorMainWindow, FailedConfigurationWritesAreToldAtStartAndAtExit)
{
    {
        ControlForm::Options options;
        options.dialogs = &dialogs;
        testsupport::MainWindowUnderTest program(options);
        program->Form_Load();
        program->close();
    }
    // As a user has it, less one key the start-up writes back.
    std::string ini = common::readFileText(folder.file("Haldrix.ini"));
    const size_t line = ini.find("HSLogicTraces=FALSE\r\n");
    ASSERT_NE(line, std::string::npos);
    ini.erase(line, std::string("HSLogicTraces=FALSE\r\n").size());

    const int ran = testsupport::forEachConfigurationFault(
        folder.path(), ini, [&](const testsupport::ConfigurationFault& fault) {
            testsupport::WatchingDialogService watching{"Quelvor32"};
            ControlForm::Options options;
            options.dialogs = &watching;
            testsupport::MainWindowUnderTest program(options);
            ControlForm& form = *program;
            std::vector<bool> mainShown;
            watching.onMessage = [&](const common::MessageRequest&) {
                mainShown.push_back(form.isVisible());
            };
            form.Form_Load();
            form.show();
            form.mnuPercentFullScreen_Click(3); // 80 %: a scale the run would keep
            form.CommandQuit_Click();
            EXPECT_FALSE(form.isVisible());

            const std::string text =
                "There was an error saving the window position information for Quelvor";
            EXPECT_EQ(watching.messageTexts(), std::vector<std::string>(4, text));
            for (const auto& shown : watching.shown()) {
                EXPECT_EQ(shown.message.title, "Quelvor32");
                EXPECT_EQ(shown.message.icon, common::Icon::Exclamation);
                EXPECT_EQ(shown.message.buttons, common::Buttons::Ok);
            }
            EXPECT_EQ(mainShown, std::vector<bool>(4, true));
            EXPECT_TRUE(fault.keptIni());
            program.reset();
        });
    if (ran == 0)
        GTEST_SKIP() << "this machine gives the test no such folder";
}

TEST_F(QuelvorMainWindow, RecentFileEntryOpensTheReference)
{
    const std::string path = sample();
    {
        ControlForm::Options options;
        options.dialogs = &dialogs;
        options.arguments = {path};
        testsupport::MainWindowUnderTest program(options);
        ControlForm& form = *program;
        form.Form_Load();
        form.close();
    }
    ControlForm::Options options;
    options.dialogs = &dialogs;
    testsupport::MainWindowUnderTest program(options);
    ControlForm& form = *program;
    form.Form_Load();
    ASSERT_EQ(form.session().records().SampleCount, 0);
    form.mnuFileRecentFiles_Click(0);
    EXPECT_EQ(form.session().records().SampleCount, 340);
}

// A record whose name is no UTF-8 (from a Latin-1 folder) reopens from the
// list of the next run, and its entry reads as text.
TEST_F(QuelvorMainWindow, RecentFileEntryOpensARecordWhateverBytesItsNameHolds)
{
    const std::string path = folder.file("good\xE9name.krv");
    std::filesystem::copy_file(sample(), path);
    {
        ControlForm::Options options;
        options.dialogs = &dialogs;
        options.arguments = {path};
        testsupport::MainWindowUnderTest program(options);
        program->Form_Load();
        ASSERT_EQ(program->session().records().SampleCount, 340);
        program->close();
    }
    // What the list stored before stays as every reader of it knows it.
    EXPECT_EQ(key("Quelvor Recent", "Recent0"),
              folder.file("good\u00E9name.krv") + ",good\u00E9name.krv,1");
    ControlForm::Options options;
    options.dialogs = &dialogs;
    testsupport::MainWindowUnderTest program(options);
    ControlForm& form = *program;
    form.Form_Load();
    ASSERT_EQ(form.session().records().SampleCount, 0);
    const QAction* entry = form.findChild<QAction*>("mnuFileRecentFiles_0");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QString::fromUtf8("good\u00E9name.krv"));
    dialogs.clear();
    form.mnuFileRecentFiles_Click(0);
    EXPECT_TRUE(dialogs.messageTexts().empty()) << dialogs.messageTexts().front();
    EXPECT_EQ(form.session().records().SampleCount, 340);
}

TEST_F(QuelvorMainWindow, DigitalAreaTakesItsStoredShareAndTheDragIsRemembered)
{
    ControlForm::Options options;
    options.dialogs = &dialogs;
    options.arguments = {sample()};
    testsupport::MainWindowUnderTest program(options);
    ControlForm& form = *program;
    form.Form_Load();
    form.mnuShowDigitalPlots->setChecked(true);
    form.Setup_Display();
    EXPECT_EQ(key("Quelvor", "AnalogPlotWinProportion"), "0.666666666666667");
    EXPECT_FALSE(form.PicturePlot[1]->isHidden());
    const int analogHeight = form.PicturePlot[0]->height();
    // Shift and the left button drag the time scale 300 twips down.
    form.PictureHScale_MouseMove(1, 1, 0, 300);
    form.PictureHScale_MouseUp(1, 1, 0, 300);
    EXPECT_GT(form.PicturePlot[0]->height(), analogHeight);
    EXPECT_NE(key("Quelvor", "AnalogPlotWinProportion"), "0.666666666666667");
    form.mnuShowDigitalPlots->setChecked(false);
    form.Setup_Display();
    EXPECT_TRUE(form.PicturePlot[1]->isHidden());
}

TEST_F(QuelvorMainWindow, ScreenSizeMenuScalesTheWindowAndIsKeptAtShutdown)
{
    ControlForm::Options options;
    options.dialogs = &dialogs;
    testsupport::MainWindowUnderTest program(options);
    ControlForm& form = *program;
    form.Form_Load();
    EXPECT_FALSE(form.OptionMarker->isEnabled());
    const int fullWidth = form.width();
    form.mnuPercentFullScreen_Click(0); // 50 %, no record yet: nothing to plot
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_NEAR(form.width(), fullWidth / 2, 2);
    EXPECT_TRUE(form.mnuPercentFullScreen[0]->isChecked());
    EXPECT_FALSE(form.mnuPercentFullScreen[5]->isChecked());
    form.close();
    EXPECT_EQ(key("Quelvor", "WinScale"), "50");
}

// At 100 % on a 4:3 screen the window, frame and title bar included, is as
// large as the screen: all of it lies on the screen, and the plots and scroll
// bars inside its client area. The frame is known only once the window
// manager has put it round the window; the size follows when it comes or
// changes.
TEST_F(QuelvorMainWindow, AtFullSizeTheWindowAndItsFrameFillTheSmallScreen)
{
    common::ui::ScreenMetrics::setScreenSizeOverride(QSize(640, 480));
    ControlForm::Options options;
    options.arguments = {sample()};
    options.dialogs = &dialogs;
    testsupport::MainWindowUnderTest program(options);
    ControlForm& form = *program;
    form.Form_Load();
    form.show();
    QCoreApplication::processEvents();
    form.mnuShowDigitalPlots->trigger();
    for (const QMargins frame : {QMargins(4, 24, 4, 4), QMargins(1, 30, 1, 1)}) {
        common::ui::ScreenMetrics::setFrameMarginsOverride(frame);
        QMoveEvent moved(form.pos(), form.pos());
        QCoreApplication::sendEvent(&form, &moved);
        const QRect outer(form.pos(), form.size().grownBy(frame));
        EXPECT_EQ(outer, QRect(0, 0, 640, 480));
        const QRect client = form.centralWidget()->rect();
        const std::pair<const char*, QWidget*> parts[] = {
            {"panel", form.PictureControl},   {"analog", form.PicturePlot[0]},
            {"digital", form.PicturePlot[1]}, {"time scale", form.PictureHScale},
            {"HScroll1", form.HScroll1},      {"AVScroll", form.AVScroll},
            {"VScroll2", form.VScroll2}};
        for (const auto& [name, part] : parts)
            EXPECT_TRUE(client.contains(part->geometry())) << name << ", title bar " << frame.top();
    }
    // Options > Change Screen Size keeps the frame on the screen too.
    common::ui::ScreenMetrics::setScreenSizeOverride(QSize(1024, 768));
    form.mnuPercentFullScreen_Click(4); // 90 %
    form.move(0, 100);                  // the client area would fit below it, the frame not
    form.mnuPercentFullScreen_Click(4);
    EXPECT_TRUE(QRect(0, 0, 1024, 768)
                    .contains(QRect(form.pos(), form.size().grownBy(QMargins(1, 30, 1, 1)))))
        << form.x() << "," << form.y() << " " << form.width() << "x" << form.height();
    form.close();
}

// A window manager's title bar and borders and the menu bar keep their
// height whatever the window's scale: at every size Options > Change Screen
// Size offers, on a small and a common screen, every control of the window
// (the panel's, the scroll step's row under it, the pictures and scroll
// bars) lies inside the client area below the menu bar. The frame comes
// after the record is plotted, as a window manager puts it round the window.
TEST_F(QuelvorMainWindow, EveryControlLiesInTheClientAreaAtEveryScreenSize)
{
    common::ui::ScreenMetrics::setScreenSizeOverride(QSize(640, 480));
    ControlForm::Options options;
    options.arguments = {sample()};
    options.dialogs = &dialogs;
    testsupport::MainWindowUnderTest program(options);
    ControlForm& form = *program;
    form.Form_Load();
    form.show();
    QCoreApplication::processEvents();
    form.mnuShowDigitalPlots->trigger();
    QWidget& client = *form.centralWidget();
    auto outside = [&] {
        std::string found;
        for (const QWidget* w : client.findChildren<QWidget*>()) {
            if (w->isWindow() || !w->isVisibleTo(&client))
                continue;
            const QRect at(w->mapTo(&client, QPoint(0, 0)), w->size());
            if (!client.rect().contains(at))
                found += " " +
                         (w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                                    : w->objectName().toStdString()) +
                         " to " + std::to_string(at.bottom());
        }
        return found;
    };
    auto frameComes = [&](QMargins frame) {
        common::ui::ScreenMetrics::setFrameMarginsOverride(frame);
        QMoveEvent moved(form.pos(), form.pos());
        QCoreApplication::sendEvent(&form, &moved);
        QCoreApplication::processEvents();
    };
    // At 100 % on the small screen, framed after the plot.
    frameComes(QMargins(4, 30, 4, 4));
    EXPECT_EQ(outside(), "") << "framed after the plot";
    // Openbox's frame, and a thicker one.
    for (const QMargins frame : {QMargins(1, 20, 1, 1), QMargins(4, 30, 4, 4)}) {
        frameComes(frame);
        for (const QSize screen : {QSize(640, 480), QSize(1024, 768)}) {
            common::ui::ScreenMetrics::setScreenSizeOverride(screen);
            for (int item = 5; item >= 0; --item) {
                if (!quelvor::display::percentFullScreenItemEnabled(item, screen.width() * 15.0))
                    continue;
                form.mnuPercentFullScreen_Click(item);
                QCoreApplication::processEvents();
                EXPECT_EQ(outside(), "")
                    << screen.width() << " at " << 50 + 10 * item << " %, title bar " << frame.top()
                    << ": client area " << client.width() << "x" << client.height();
            }
        }
    }
    form.grab().save(QString::fromStdString(testsupport::artefactPath("ControlFormFramed.png")));
    form.close();
}

TEST_F(QuelvorMainWindow, AnalogSetupKeepsThePlotOrder)
{
    ControlForm::Options options;
    options.dialogs = &dialogs;
    options.arguments = {sample()};
    testsupport::MainWindowUnderTest program(options);
    ControlForm& form = *program;
    form.Form_Load();
    auto& list = form.session().records().AnalogPlotList;
    const std::vector<int16_t> channelOrder = {0, 1, 2, 4, 6, 7, 8, 10};
    EXPECT_EQ(std::vector<int16_t>(list.begin(), list.begin() + 8), channelOrder);
    auto* dataForm = form.findChild<DataForm*>();
    DataForm* setup = dataForm ? dataForm : nullptr;
    if (!setup)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<DataForm*>(w))
                setup = d;
    ASSERT_NE(setup, nullptr);
    setup->setBox(1, 0); // Ib off, then on again: plotted last
    setup->setBox(1, 1);
    const std::vector<int16_t> ibLast = {0, 2, 4, 6, 7, 8, 10, 1};
    EXPECT_EQ(std::vector<int16_t>(list.begin(), list.begin() + 8), ibLast);
    setup->Command1_Click(); // Initialize: channel order again
    EXPECT_EQ(std::vector<int16_t>(list.begin(), list.begin() + 8), channelOrder);
    EXPECT_FALSE(setup->AnalogCheckBox[9]->isEnabled());
}

// 3I2a and 3V2a (boxes 5 and 11) keep the user's ticks from one relay record
// to the next; the ticks a COMTRADE record gives its own channels 5 and 11
// do not pass for them when a relay record follows.
TEST_F(QuelvorMainWindow, NegativeSequenceTicksAreTheUsersNotAComtradeRecords)
{
    fixtures::writeGeneratedComtrade(folder.path(), "rec", 12, 3, 600, false, true);
    ControlForm::Options options;
    options.dialogs = &dialogs;
    options.arguments = {sample()};
    testsupport::MainWindowUnderTest program(options);
    ControlForm& form = *program;
    form.Form_Load();
    const auto& ticks = form.session().setupChoices().AnalogCheckBox;
    const auto openReference = [&](const std::string& path) {
        dialogs.answerOpen(path);
        form.OpenFileMenu->trigger();
    };
    struct Case
    {
        const char* what;
        int userTick; // the user's tick of boxes 5 and 11 under the relay record
    };
    for (const Case& c : {Case{"unticked", 0}, Case{"ticked", 1}}) {
        SCOPED_TRACE(c.what);
        openReference(folder.file("Sample.krv"));
        auto* setup = form.findChild<DataForm*>();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (setup == nullptr)
                setup = qobject_cast<DataForm*>(w);
        ASSERT_NE(setup, nullptr);
        setup->setBox(5, c.userTick);
        setup->setBox(11, c.userTick);
        openReference(folder.file("Sample.krv"));
        EXPECT_EQ(ticks[5], c.userTick) << "a relay record after a relay record";
        EXPECT_EQ(ticks[11], c.userTick);
        openReference(folder.file("rec.cfg"));
        EXPECT_EQ(ticks[5], 1) << "the COMTRADE record's own channel 5";
        EXPECT_EQ(ticks[11], 1);
        openReference(folder.file("rec.cfg"));
        openReference(folder.file("Sample.krv"));
        EXPECT_EQ(ticks[5], c.userTick) << "a relay record after COMTRADE records";
        EXPECT_EQ(ticks[11], c.userTick);
    }
}

// Two COMTRADE records of twelve and eight channels, both ways round: the
// analog set-up window shows a box for every channel of either record, named
// after the reference's channel and the secondary's too where that names
// the channel otherwise ("IP / IN"), or the secondary's alone where the
// reference has none there. Closing the secondary leaves the reference's
// boxes under its own names, the boxes it added hidden and unticked.
TEST_F(QuelvorMainWindow, AnalogSetupNamesTheChannelsOfBothRecords)
{
    using Channels = std::vector<fixtures::SlotChannel>;
    const Channels twelve{{"IA", true},  {"IB", true},  {"IC", true},  {"IP", true},
                          {"I0", true},  {"I2", true},  {"VA", false}, {"VB", false},
                          {"VC", false}, {"VS", false}, {"V0", false}, {"V2", false}};
    const Channels eight{{"IA", true},  {"IB", true},  {"IC", true},  {"IN", true},
                         {"VA", false}, {"VB", false}, {"VC", false}, {"VN", false}};
    for (const bool twelveFirst : {true, false}) {
        SCOPED_TRACE(twelveFirst ? "twelve beside eight" : "eight beside twelve");
        const Channels& ref = twelveFirst ? twelve : eight;
        const Channels& sec = twelveFirst ? eight : twelve;
        ControlForm::Options options;
        options.dialogs = &dialogs;
        const std::string base = twelveFirst ? "TwelveFirst" : "EightFirst";
        options.arguments = {
            fixtures::writeChannelSlotRecord(folder.path(), base + "Ref", ref, {}),
            fixtures::writeChannelSlotRecord(folder.path(), base + "Sec", sec, {})};
        testsupport::MainWindowUnderTest program(options);
        ControlForm& form = *program;
        form.Form_Load();
        ASSERT_TRUE(form.session().secondaryFileOpen());
        auto* setup = form.findChild<DataForm*>();
        ASSERT_NE(setup, nullptr);
        const auto shownBoxes = [&] {
            setup->show();
            std::vector<std::string> captions;
            for (int i = 0; i < 12; ++i) {
                QCheckBox* box = setup->AnalogCheckBox[static_cast<std::size_t>(i)];
                if (box->isVisibleTo(setup))
                    captions.push_back(box->text().toStdString() +
                                       (box->isChecked() ? "" : " (unticked)"));
            }
            setup->hide();
            return captions;
        };
        std::vector<std::string> both;
        for (std::size_t k = 0; k < 12; ++k) {
            const std::string r = k < ref.size() ? ref[k].name : "";
            const std::string s = k < sec.size() ? sec[k].name : "";
            both.push_back(r.empty() ? s : s.empty() || s == r ? r : r + " / " + s);
        }
        EXPECT_EQ(shownBoxes(), both);

        form.mnuCloseOsc2_Click();
        std::vector<std::string> alone;
        for (const auto& channel : ref)
            alone.push_back(channel.name);
        EXPECT_EQ(shownBoxes(), alone);
        int ticked = 0;
        for (int i = 0; i < 20; ++i)
            ticked += setup->boxValue(i);
        EXPECT_EQ(ticked, static_cast<int>(ref.size()));
        form.close();
    }
}

// A plot pass that fails before its first label tells the error and takes
// down the hourglass it put up, and only that one: the hourglass of the
// command that asked for the plot stays until that command ends.
TEST_F(QuelvorMainWindow, AFailedPlotPassTakesDownOnlyItsOwnHourglass)
{
    auto form = testsupport::openSampleMainWindow(window, dialogs);
    form->session().records().AnalogPlotList[0] = 25; // the first figure names no channel
    for (const bool commandBusy : {false, true}) {
        SCOPED_TRACE(commandBusy ? "inside a busy command" : "alone");
        dialogs.clear();
        if (commandBusy)
            form->setBusy(true);
        form->plotAll();
        ASSERT_EQ(dialogs.messageTexts().size(), 1u);
        EXPECT_EQ(dialogs.messageTexts()[0].rfind("Run-time error '", 0), 0u)
            << dialogs.messageTexts()[0];
        EXPECT_EQ(QApplication::overrideCursor() != nullptr, commandBusy);
        if (commandBusy)
            form->setBusy(false);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    form->close();
}
