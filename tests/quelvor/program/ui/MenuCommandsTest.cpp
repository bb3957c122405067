// The main window's menus and the buttons V, H, Print and Ohm: captions and
// start states, the enabling as records open and analysis windows come and
// go, the printer check, and the windows and exports that other parts of
// the program provide.

#include "quelvor/display/PlotComposer.h"
#include "quelvor/display/PlotInteraction.h"
#include "quelvor/display/ProgramWindows.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/record/RecordModel.h"

#include "common/ScriptedDialogService.h"

#include "support/WindowTestFolder.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"
#include "tools/fixtures/quelvor/KrvFixture.h"

#include "SampleMainWindow.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using quelvor::display::ComtradeFormat;
using quelvor::program::ui::ControlForm;

namespace {

// Every window there; each call is logged.
struct FakeWindows : quelvor::display::ProgramWindows, quelvor::display::OutputCommands
{
    // One log serves both interfaces, in the order the calls arrive. The tests compare its entries
    // word for word, so changing a text in an override below means changing the expectations too.
    std::vector<std::string> calls;
    void log(const std::string& call) { calls.push_back(call); }
    void showVectorForm() override { log("vector"); }
    void showHarmonicForm() override { log("harmonic"); }
    void showImpedanceForm() override { log("impedance"); }
    void showRelayTargetData() override { log("targets"); }
    // Unloading is logged like showing, so a test that opens a record can tell whether the program
    // asked for the target window to go.
    void unloadRelayTargetData() override { log("unload targets"); }
    void showFrequencyTestPlot() override { log("frequency test"); }
    void showImpedanceTestPlot() override { log("impedance test"); }
    void showPrintWindow() override { log("print"); }
    void saveComtrade(ComtradeFormat format) override
    {
        // The format goes into the log as its enumerator's number, so the routes test expects
        // "comtrade 0" to "comtrade 3". Reordering the enumerators would change these texts.
        log("comtrade " + std::to_string(static_cast<int>(format)));
    }
    void saveText() override { log("text"); }
    void saveOsc() override { log("osc"); }
    void saveKrv() override { log("krv"); }
};

// Holds one main window with its scripted dialogs, a fake for the windows and exports, and a
// switchable printer. A test calls open() first, works the form's items and then reads what
// reached the fake through takeCalls(). Tests that need their own command line build their program
// themselves and leave form empty.
struct MenuCommands : ::testing::Test
{
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    FakeWindows windows;
    bool printerReady = true;
    // Declared last so that it is destroyed first: the window's options point at windows and its
    // printer check reads printerReady, and both must outlive it.
    testsupport::MainWindowUnderTest form;

    // Without an argument the sample record is open afterwards; an empty list gives the window as
    // it is before any record is open.
    void open(const std::vector<std::string>& names = {"Sample.krv"})
    {
        ControlForm::Options options;
        // The flag is read at each check and not copied here, so a test can take the printer away
        // or give it back after the window is open.
        options.printerReady = [this] { return printerReady; };
        options.programWindows = &windows;
        // The same object as for the windows, so exports and windows land in one log and their
        // order can be compared.
        options.outputCommands = &windows;
        form = testsupport::openSampleMainWindow(window, dialogs, names, {}, options);
    }
    void TearDown() override
    {
        // form is still empty in a test that never called open(), so it must be checked before the
        // window is closed.
        if (form)
            form->close();
    }
    // Hands over the log and leaves it empty, so each expectation covers just the calls made since
    // the last one. An expected empty list therefore also proves that nothing was asked for in
    // between.
    std::vector<std::string> takeCalls() { return std::exchange(windows.calls, {}); }
};

// What the user must find in the menus before any record is open.
TEST_F(MenuCommands, MenusHaveTheirCaptionsAndStartStates)
{
    open({});
    ControlForm& f = *form;
    EXPECT_EQ(f.FileMenu->title(), "&File");
    EXPECT_EQ(f.mnuEdit->title(), "&Edit");
    EXPECT_EQ(f.AnalogMenu->title(), "&Analog");
    EXPECT_EQ(f.DigitalMenu->title(), "&Digital");
    EXPECT_EQ(f.mnuOptions->title(), "&Options");
    EXPECT_EQ(f.HelpMenu->title(), "&Help");

    // Bits that an entry combines. Shown | Disabled is 9: 9 & 2 is 0, so the item must be visible;
    // 9 & 4 is 0, so unchecked; 9 & 8 is not 0, so it must be disabled. Shown itself is not
    // tested; it stands for the absence of Hidden.
    enum State { Shown = 1, Hidden = 2, Checked = 4, Disabled = 8 };
    struct Item
    {
        QAction* action;
        const char* caption;
        int state;
    };
    // Submenus are entered through menuAction(), the action that carries a menu's caption,
    // visibility and enabling, so that one loop can check them like plain items.
    const Item items[] = {
        {f.OpenFileMenu, "&Open", Shown},
        {f.mnuOpenOsc2, "Ope&n Secondary Data File", Shown | Disabled},
        {f.mnuOpenCOMTRADE, "Open COMTRADE", Hidden | Disabled},
        {f.mnuSaveBMP, "&Save BMP", Shown | Disabled},
        {f.mnuSaveKRV, "Save as &KRV", Hidden | Disabled},
        {f.mnuSaveOSC, "Sa&ve OSC", Hidden | Disabled},
        {f.mnuSaveCOMTRADE91->menuAction(), "Save &COMTRADE 1991 spec.", Shown | Disabled},
        {f.mnuComtradeAsciiData91, "Save as &ASCII Data file", Shown},
        {f.mnuComtradeBinaryData91, "Save as &Binary Data File", Hidden},
        {f.mnuSaveCOMTRADE98->menuAction(), "Save CO&MTRADE 1998 spec.", Shown | Disabled},
        {f.mnuComtradeAsciiData98, "Save as &ASCII Data File", Shown},
        {f.mnuComtradeBinaryData98, "Save as &Binary Data File", Shown},
        {f.mnuSaveText, "Save &Text", Shown | Disabled},
        {f.mnuCloseOsc2, "&Close Secondary Data File", Shown | Disabled},
        {f.mnuHomeDir, "&Home Directory", Shown},
        {f.mnuPrint, "&Print", Shown | Disabled},
        {f.mnuFileFrequency, "Freguency", Hidden},
        {f.mnuFileImpedance, "Impedance", Hidden},
        {f.mnuExit, "E&xit", Shown},
        {f.mnuCopyToClipBoard, "&Copy to Clip Board", Shown | Disabled},
        {f.mnuDeleteMarkers, "&Delete Markers", Shown | Disabled},
        {f.mnuNotes, "&Notes", Shown},
        {f.mnuPhasorPlot, "Phasor &Plot", Shown | Disabled},
        {f.mnuRefreshPlot, "&Refresh Plot", Shown | Disabled},
        {f.mnuRemoveVBars, "Re&move Vertical Bars", Shown | Disabled},
        {f.mnuResetDefaultAnalogPlotOrder, "Reset Default &Analog Plot Order", Shown},
        {f.mnuDefaultFaultLoc, "Set Default &Fault Location", Shown | Disabled},
        {f.mnuNewFaultLoc, "&Set New Fault Location", Shown | Disabled},
        {f.mnuShiftOsc2->menuAction(), "Shift &Osc2 relative to Osc1", Shown | Disabled},
        {f.mnuShiftOsc2Default, "&Default (No Alignment)", Shown},
        {f.mnuShiftOsc2ToSelectedPoint, "&Shift selected point to fault inception point", Shown},
        {f.mnuTask->menuAction(), "&Task", Shown},
        {f.DeltaTaskMenu, "&Delta", Shown | Checked},
        {f.FaultTaskMenu, "&Fault", Shown},
        {f.MarkerTaskMenu, "&Marker", Shown},
        {f.mnuEditChangeIONames->menuAction(), "Change IO &Names", Hidden},
        {f.mnuEditChangeIONamesInput, "&Input", Shown},
        {f.mnuEditChangeIONamesOutput, "&Output", Shown},
        {f.AnalogMenuMenu, "&Menu", Shown | Disabled},
        {f.mnuAnalyzeImpedance, "Analyze &Impedance", Shown | Disabled},
        {f.mnuAnalyzeHarmonicContent, "Analyze &Harmonic Content", Shown | Disabled},
        {f.mnuDisplayOsc1, "Display &Primary Oscillographic Data", Hidden | Checked},
        {f.mnuDisplayOsc2, "Display &Secondary Oscillographic Data", Hidden},
        {f.mnuDetectActiveDigitalChannels, "&Detect Active Digital Channels when opening a file",
         Shown | Checked},
        {f.DigitalMenuMenu, "&Menu", Shown | Disabled},
        {f.mnuShowDigitalPlots, "&Show Digital Plots", Shown | Disabled},
        {f.mnuChangeScreenSize->menuAction(), "Change Screen &Size", Shown},
        {f.mnuPercentFullScreen[0], "50%", Shown},
        {f.mnuDeleteMarkersWhenOpeningFiles, "&Delete Markers when opening a new File",
         Shown | Checked},
        {f.mnuGraphOptions->menuAction(), "&Graph Options", Shown},
        {f.mnuShowDataPoints, "Show Data Points", Shown},
        {f.mnuInterpolateDataSamples, "Interpolate Data Samples When Opening Files", Shown},
        {f.mnuBarColor, "Select Bar's &Color", Shown},
        {f.mnuRelayTargetData, "&View Relay &Target Data", Shown | Disabled},
        {f.mnuHelp, "&Help", Shown},
        {f.mnuReleaseNotes, "Release &Notes", Hidden},
        {f.mnuQORontheWeb->menuAction(), "QOR on the &Web", Shown},
        {f.mnuQORHomePage, "QOR USA Home Page", Hidden | Disabled},
        {f.mnuSoftwareFTPsite, "&Software FTP site", Hidden},
        {f.mnuAbout, "&About", Shown},
    };
    for (const Item& i : items) {
        // Names the failing entry by its caption. Some captions occur twice, such as "&Menu" under
        // Analog and Digital, so the trace alone may not tell which of the two it was.
        SCOPED_TRACE(i.caption);
        EXPECT_EQ(i.action->text().toStdString(), i.caption);
        EXPECT_EQ(i.action->isVisible(), (i.state & Hidden) == 0);
        EXPECT_EQ(i.action->isChecked(), (i.state & Checked) != 0);
        // Qt disables what it hides: only shown items tell their own state.
        if ((i.state & Hidden) == 0) {
            // For an entry such as Hidden | Disabled, which is 10, the test above is false because
            // 10 & 2 is not 0. Its Disabled bit is thus not compared with anything.
            EXPECT_EQ(i.action->isEnabled(), (i.state & Disabled) == 0);
        }
    }
    // Both items are hidden at the start, as the table says; here just the keys assigned to them
    // are compared.
    EXPECT_EQ(f.mnuFileFrequency->shortcut(), QKeySequence("Ctrl+F"));
    EXPECT_EQ(f.mnuFileImpedance->shortcut(), QKeySequence("Ctrl+I"));
}

// A KRV record enables the record's items, relay targets included; a
// COMTRADE record alone disables View Relay Target Data and unloads its
// window.
TEST_F(MenuCommands, OpeningARecordEnablesItsItems)
{
    open();
    ControlForm& f = *form;
    for (QAction* a : {f.mnuOpenOsc2, f.mnuShiftOsc2->menuAction(), f.mnuPrint, f.mnuSaveBMP,
                       f.mnuSaveText, f.mnuCopyToClipBoard, f.mnuDeleteMarkers, f.mnuPhasorPlot,
                       f.mnuRefreshPlot, f.mnuRemoveVBars, f.mnuDefaultFaultLoc, f.mnuNewFaultLoc,
                       f.AnalogMenuMenu, f.mnuAnalyzeImpedance, f.mnuAnalyzeHarmonicContent,
                       f.DigitalMenuMenu, f.mnuShowDigitalPlots, f.mnuRelayTargetData})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    // One record is open and no secondary, so there is nothing to close yet.
    EXPECT_FALSE(f.mnuCloseOsc2->isEnabled());
    EXPECT_FALSE(f.mnuSaveOSC->isEnabled());
    for (QPushButton* b : {f.CommandVector, f.cmdHarmonics, f.CommandPrint, f.cmdPlotImpedance})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    // Opening the KRV record must neither show a window nor unload the target window. Taking the
    // log here also leaves it empty for the COMTRADE program below, which writes to the same one.
    EXPECT_EQ(takeCalls(), std::vector<std::string>{});

    fixtures::writeGeneratedComtrade(window.folder.path(), "Feeder", 4, 3, 600, true);
    // A second program beside the first, which stays open. It gets the COMTRADE record as a
    // command line argument, so that Form_Load() opens it as the reference with no KRV record
    // before it.
    ControlForm::Options options;
    options.dialogs = &dialogs;
    options.arguments = {window.folder.file("Feeder.cfg")};
    options.programWindows = &windows;
    testsupport::MainWindowUnderTest comtradeProgram(options);
    ControlForm& comtrade = *comtradeProgram;
    comtrade.Form_Load();
    EXPECT_EQ(comtrade.session().records().OscFile[0].FileType, "CFG");
    EXPECT_FALSE(comtrade.mnuRelayTargetData->isEnabled());
    EXPECT_TRUE(comtrade.mnuAnalyzeHarmonicContent->isEnabled());
    // The whole log is compared: exactly one unload, and no window shown on the way.
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"unload targets"});
    // TearDown() closes just form, so this second window has to be closed here.
    comtrade.close();
}

// The harmonic and impedance windows take their items until their Close
// button gives them back; every plot pass gives back the buttons, Ohm too.
// The harmonic window takes Analyze Impedance, not Ohm.
TEST_F(MenuCommands, AnalysisWindowsHoldTheirItemsUntilTheirCloseButton)
{
    open();
    ControlForm& f = *form;
    // The first click must do three things: ask for the window once, and disable both the menu
    // item and the button itself.
    f.cmdPlotImpedance->click();
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"impedance"});
    EXPECT_FALSE(f.mnuAnalyzeImpedance->isEnabled());
    EXPECT_FALSE(f.cmdPlotImpedance->isEnabled());
    // The plot pass separates the two commands: the button comes back while the menu item stays
    // taken. That leaves the button usable for the second click below.
    f.plotAll();
    EXPECT_TRUE(f.cmdPlotImpedance->isEnabled());
    EXPECT_FALSE(f.mnuAnalyzeImpedance->isEnabled()) << "the menu waits for the Close button";
    f.cmdPlotImpedance->click(); // again: the same window to the front
    // The fake logs each request, so a second entry shows that the command passes the request on
    // again and does not swallow it because the window was already asked for.
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"impedance"});
    // The fake opens no real window and so has no Close button; the test makes the call that gives
    // the commands back.
    f.EnableAnalyzeImpedanceMenu();
    EXPECT_TRUE(f.mnuAnalyzeImpedance->isEnabled());
    EXPECT_TRUE(f.cmdPlotImpedance->isEnabled());

    // Both impedance commands are on again at this point, so the disabled Analyze Impedance below
    // is the work of the harmonic command and not left over from the first half.
    f.cmdHarmonics->click();
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"harmonic"});
    EXPECT_FALSE(f.mnuAnalyzeImpedance->isEnabled());
    EXPECT_FALSE(f.cmdHarmonics->isEnabled());
    EXPECT_TRUE(f.cmdPlotImpedance->isEnabled());
    // Unlike the impedance command, this one disables its button but leaves its own menu item on,
    // which is why the second request below goes through the menu.
    EXPECT_TRUE(f.mnuAnalyzeHarmonicContent->isEnabled());
    f.mnuAnalyzeHarmonicContent->trigger(); // again: the same window to the front
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"harmonic"});

    f.plotAll();
    EXPECT_TRUE(f.cmdHarmonics->isEnabled());
    EXPECT_TRUE(f.cmdPlotImpedance->isEnabled());
    EXPECT_FALSE(f.mnuAnalyzeImpedance->isEnabled()) << "the menu waits for the Close button";
    // Gives back Analyze Impedance as well, the item the harmonic command had taken, so both menu
    // items are checked.
    f.EnableAnalyzeHarmonicsMenu();
    for (QAction* a : {f.mnuAnalyzeImpedance, f.mnuAnalyzeHarmonicContent})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
}

// Open Secondary takes Ohm and Analyze Impedance whatever the open does;
// the next plot pass gives Ohm back, Close Secondary both: the impedance
// plane is never out of reach with the reference alone or with two records.
TEST_F(MenuCommands, OhmComesBackWithThePlotAfterEverySecondaryOpen)
{
    open();
    ControlForm& f = *form;
    // The secondary gets a file of its own next to the reference. The copy needs the sample in the
    // test folder, so it comes after open().
    std::filesystem::copy_file(window.folder.file("Sample.krv"), window.folder.file("Sec.krv"));
    struct Case
    {
        const char* what;
        // No value stands for a cancelled dialog; otherwise this is the file name the dialog
        // returns.
        std::optional<std::string> chosen;
        bool secondary; // a secondary record is open afterwards
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, false},
        {"refused beside the KRV reference", window.folder.file("Other.osm"), false},
        {"opened", window.folder.file("Sec.krv"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer must be set before the trigger, since the command asks for the file while it
        // runs.
        dialogs.answerOpen(c.chosen);
        f.mnuOpenOsc2->trigger();
        EXPECT_EQ(f.session().secondaryFileOpen(), c.secondary);
        EXPECT_EQ(f.mnuCloseOsc2->isEnabled(), c.secondary);
        EXPECT_FALSE(f.cmdPlotImpedance->isEnabled());
        EXPECT_FALSE(f.mnuAnalyzeImpedance->isEnabled());
        // Just Ohm is expected back from this pass. Analyze Impedance needs Close Secondary or the
        // call at the end of the round.
        f.CommandPlot->click();
        // Stops the test here if the button is still off: click() does nothing on a disabled
        // button, and the missing log entry below would then point at the wrong cause.
        ASSERT_TRUE(f.cmdPlotImpedance->isEnabled());
        // Besides proving that the window is within reach, the click takes Ohm again. In the
        // "opened" case the check after Close Secondary therefore shows that closing gave it back,
        // not the earlier plot pass.
        f.cmdPlotImpedance->click();
        EXPECT_EQ(takeCalls(), std::vector<std::string>{"impedance"});
        if (c.secondary) {
            f.mnuCloseOsc2->trigger();
            EXPECT_TRUE(f.mnuAnalyzeImpedance->isEnabled());
            EXPECT_TRUE(f.cmdPlotImpedance->isEnabled());
        }
        // Both commands must be on when the next round starts; otherwise the checks that Open
        // Secondary disables them would pass on what the previous round left behind.
        f.EnableAnalyzeImpedanceMenu();
    }
}

// From the command line the second record is prepared before its open: an
// opened secondary and a refused one alike leave both impedance commands
// on, and a refused one leaves no secondary behind. (The sample record is a
// 5 A relay's; the refused one a 1 A relay's.)
TEST_F(MenuCommands, CommandLineSecondaryLeavesTheImpedanceCommandsOn)
{
    // This test does not call open(), so the records are copied from the suite's data and not from
    // a folder the fixture has filled.
    const auto sample = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv";
    std::filesystem::copy_file(sample, window.folder.file("Sec.krv"));
    std::filesystem::copy_file(sample, window.folder.file("Ref.krv"));
    fixtures::KrvRecordSpec oneAmp;
    oneAmp.firmwareCode = 231;
    oneAmp.ratedCurrent = 1;
    oneAmp.samples.resize(60);
    const auto bytes = fixtures::writeKrvRecord(oneAmp);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a program reads it. Binary mode keeps the record's bytes from being translated
    // as line ends.
    std::ofstream(window.folder.file("OneAmp.krv"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    struct Case
    {
        const char* what;
        std::vector<std::string> arguments;
        bool secondary;
    };
    // The first argument becomes the reference and the second the secondary. Both cases share the
    // reference, so the outcome depends on the second file alone.
    const Case cases[] = {
        {"opened", {window.folder.file("Ref.krv"), window.folder.file("Sec.krv")}, true},
        {"refused", {window.folder.file("Ref.krv"), window.folder.file("OneAmp.krv")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ControlForm::Options options;
        options.dialogs = &dialogs;
        options.arguments = c.arguments;
        options.programWindows = &windows;
        // Each case gets a fresh program, because the arguments are handled at the start; nothing
        // of an opened secondary can carry over into the refused case.
        testsupport::MainWindowUnderTest program(options);
        ControlForm& f = *program;
        f.Form_Load();
        EXPECT_EQ(f.session().secondaryFileOpen(), c.secondary);
        EXPECT_EQ(f.mnuCloseOsc2->isEnabled(), c.secondary);
        EXPECT_EQ(f.mnuDisplayOsc2->isVisible(), c.secondary);
        EXPECT_TRUE(f.mnuAnalyzeImpedance->isEnabled());
        EXPECT_TRUE(f.cmdPlotImpedance->isEnabled());
        if (!c.secondary) {
            // back() on an empty list is undefined, so the test must stop here if no message was
            // shown.
            ASSERT_FALSE(dialogs.messageTexts().empty());
            EXPECT_NE(dialogs.messageTexts().back().find("1Amp or 5Amp"), std::string::npos);
        }
        // The dialogs are shared by the cases; without this, messages from one program would still
        // be in the list when the next one is checked.
        dialogs.clear();
        f.close();
    }
}

// Open Secondary shows the two Display items and takes the impedance
// window; a cancelled second open keeps the secondary; Close Secondary
// gives everything back. Refresh Plot is one replot.
TEST_F(MenuCommands, SecondaryRecordItems)
{
    open();
    ControlForm& f = *form;
    int passes = 0;
    auto& hooks = f.composer().hooks();
    // The capture copies the hook that was there before the assignment replaces it, and the new
    // one calls it in turn, so drawing goes on as before while it is being counted.
    hooks.pictureDrawn = [&passes, drawn = hooks.pictureDrawn](int index) {
        // One pass may draw several pictures, each with its own index. Counting picture 0 alone
        // makes a pass count once however many are drawn.
        if (index == 0)
            ++passes;
        drawn(index);
    };
    f.mnuRefreshPlot->trigger();
    EXPECT_EQ(passes, 1);

    // The same file as the reference: a record may be opened as its own secondary.
    dialogs.answerOpen(window.folder.file("Sample.krv"));
    f.mnuOpenOsc2->trigger();
    ASSERT_TRUE(f.session().secondaryFileOpen());
    for (QAction* a : {f.mnuDisplayOsc1, f.mnuDisplayOsc2}) {
        EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    }
    EXPECT_TRUE(f.mnuCloseOsc2->isEnabled());
    EXPECT_FALSE(f.mnuAnalyzeImpedance->isEnabled());
    EXPECT_FALSE(f.cmdPlotImpedance->isEnabled());

    dialogs.answerOpen(std::nullopt);
    f.mnuOpenOsc2->trigger();
    EXPECT_TRUE(f.session().secondaryFileOpen());
    // The flag alone could survive while the record was emptied, so the record's own type is
    // checked too.
    EXPECT_EQ(f.session().records().OscFile[1].FileType, "KRV");
    EXPECT_TRUE(f.mnuCloseOsc2->isEnabled());
    EXPECT_TRUE(f.mnuDisplayOsc2->isVisible());

    // The item starts out checked, so it is cleared first; otherwise the check after closing could
    // not show that Close Secondary sets it again.
    f.mnuDisplayOsc1->setChecked(false);
    // Opening the secondary may have plotted as well. From here the count covers Close Secondary
    // alone, which must replot exactly once.
    passes = 0;
    f.mnuCloseOsc2->trigger();
    EXPECT_FALSE(f.session().secondaryFileOpen());
    EXPECT_TRUE(f.session().records().OscFile[1].isEmpty());
    EXPECT_FALSE(f.mnuCloseOsc2->isEnabled());
    for (QAction* a : {f.mnuDisplayOsc1, f.mnuDisplayOsc2})
        EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
    EXPECT_TRUE(f.mnuDisplayOsc1->isChecked());
    EXPECT_TRUE(f.mnuAnalyzeImpedance->isEnabled());
    EXPECT_TRUE(f.cmdPlotImpedance->isEnabled());
    EXPECT_EQ(passes, 1);
}

// With no left bar the harmonic window gets one at the first sample on show,
// with its time; a bar already placed stays.
TEST_F(MenuCommands, HarmonicWindowStartsFromAPlacedLeftBar)
{
    open();
    ControlForm& f = *form;
    auto& d = f.session().display();
    // A placedBar of 0 means that no bar is placed before the command runs. In the second case the
    // window covers samples 100 to 300, so the command has to put the bar at 100 and not at 1.
    struct Case
    {
        const char* what;
        int windowStart;
        int placedBar;
        int expectedBar;
    };
    const Case cases[] = {
        {"whole record, no bar", 1, 0, 1},
        {"sample 1 scrolled away, no bar", 100, 0, 100},
        {"bar placed", 100, 150, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case leaves its bar on the plot, at sample 1 after the first one. The
        // command would keep it as a placed bar, so it has to go before the window moves.
        f.Turn_Vertical_Lines_Off();
        d.PlotStartSample = c.windowStart;
        d.PlotEndSample = c.windowStart + 200;
        // The plots must show the new range before a bar is placed on them.
        f.plotAll();
        if (c.placedBar != 0)
            f.Move_Vertical_Line(quelvor::display::Bar::Left, c.placedBar);
        // A mark no sample's time is expected to match, set after the bar is placed. If the
        // command leaves a placed bar alone, -1 is still there afterwards, as the third case
        // expects; where it places the bar itself, it must have written that sample's time over
        // it.
        d.SelectionBar1Time = -1;
        // Gives the commands back as closing the window would, so that each case starts like a
        // first request.
        f.EnableAnalyzeHarmonicsMenu();
        f.mnuAnalyzeHarmonicContent->trigger();
        EXPECT_EQ(d.SelectionBar1Sample, c.expectedBar);
        EXPECT_TRUE(f.overlays().barOnScreen(quelvor::display::Bar::Left, 0));
        EXPECT_EQ(d.SelectionBar1Time,
                  c.placedBar != 0 ? -1.0f
                                   : quelvor::record::Sample_Index_To_Time(f.session().records(), 0,
                                                                           c.expectedBar));
    }
}

// Print asks the printer first: without one the two-line message and no
// print window. File > Print runs the button's command, also while the
// button is disabled.
TEST_F(MenuCommands, PrintChecksThePrinterFirst)
{
    open();
    ControlForm& f = *form;
    printerReady = false;
    f.CommandPrint->click();
    EXPECT_EQ(takeCalls(), std::vector<std::string>{});
    // The test must stop without a message, because the checks below read the last one.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const auto& box = dialogs.last().message;
    EXPECT_EQ(box.text, "Printer Error or no default printer is configured.\r\n"
                        "Check that a default printer has been assigned from the Windows "
                        "Control Pannel.");
    EXPECT_EQ(box.icon, common::Icon::Exclamation);
    EXPECT_EQ(box.buttons, common::Buttons::Ok);

    printerReady = true;
    dialogs.clear();
    // The opened record had enabled the button. Switching it off shows that the menu item reaches
    // the command itself and does not depend on a click the button would ignore.
    f.CommandPrint->setEnabled(false);
    f.mnuPrint->trigger();
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"print"});
    EXPECT_TRUE(dialogs.shown().empty());
}

// Each item reaches its window or export; the COMTRADE items carry their
// formats.
TEST_F(MenuCommands, ItemsReachTheirWindowsAndExports)
{
    open();
    ControlForm& f = *form;
    // Pairs each way to a command with the one log entry it must cause. Phasor Plot and the button
    // V share the entry "vector", since both lead to the same window. The last two call their
    // handlers directly, so they do not depend on the state of their items; Save OSC, for one, is
    // disabled while a KRV record is open.
    const std::pair<std::function<void()>, std::string> routes[] = {
        {[&] { f.CommandVector->click(); }, "vector"},
        {[&] { f.mnuPhasorPlot->trigger(); }, "vector"},
        {[&] { f.mnuRelayTargetData->trigger(); }, "targets"},
        {[&] { f.mnuFileFrequency->trigger(); }, "frequency test"},
        {[&] { f.mnuFileImpedance->trigger(); }, "impedance test"},
        {[&] { f.mnuComtradeBinaryData98->trigger(); }, "comtrade 0"},
        {[&] { f.mnuComtradeAsciiData98->trigger(); }, "comtrade 1"},
        {[&] { f.mnuComtradeBinaryData91->trigger(); }, "comtrade 2"},
        {[&] { f.mnuComtradeAsciiData91->trigger(); }, "comtrade 3"},
        {[&] { f.mnuSaveText->trigger(); }, "text"},
        {[&] { f.mnuSaveOSC_Click(); }, "osc"},
        {[&] { f.mnuSaveKRV_Click(); }, "krv"},
    };
    for (const auto& [run, call] : routes) {
        run();
        // The log is emptied after each route, so a command that reached two windows, or none,
        // fails at its own entry and does not disturb the next.
        EXPECT_EQ(takeCalls(), std::vector<std::string>{call});
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
