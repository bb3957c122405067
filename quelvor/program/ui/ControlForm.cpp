#include "quelvor/program/ui/ControlForm.h"

#include "common/AboutText.h"
#include "common/FileIo.h"
#include "common/GlobalProc.h"
#include "common/Maker.h"
#include "common/ProgramFolder.h"
#include "common/StartFolder.h"
#include "common/StoredPath.h"
#include "common/Twips.h"
#include "common/WebPage.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/CaptionFit.h"
#include "common/ui/DesktopOpener.h"
#include "common/ui/HelpPageWindow.h"
#include "common/ui/ProgramIcon.h"
#include "common/ui/ProgramPrinter.h"
#include "common/ui/QtDialogService.h"
#include "common/ui/RecentFilesMenu.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/StartUpMessages.h"
#include "common/ui/SurfaceWidget.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetColors.h"
#include "common/ui/WidgetPlacement.h"
#include "common/ui/WindowActivation.h"
#include "common/ui/formAbout.h"
#include "common/ui/formHomeDir.h"
#include "quelvor/display/DigitalBitChoices.h"
#include "quelvor/display/DigitalRows.h"
#include "quelvor/display/MainWindowLayout.h"
#include "quelvor/display/MarkerNoteOps.h"
#include "quelvor/display/PlotAreaSplit.h"
#include "quelvor/display/PlotComposer.h"
#include "quelvor/display/PlotNavigation.h"
#include "quelvor/display/PlotOverlays.h"
#include "quelvor/display/SecondaryShiftCommands.h"
#include "quelvor/display/StartUp.h"
#include "quelvor/display/TextColumn.h"
#include "quelvor/program/ui/DataForm.h"
#include "quelvor/program/ui/DigitalMenuForm.h"
#include "quelvor/program/ui/PlotImage.h"
#include "quelvor/program/ui/PopupTip.h"
#include "quelvor/program/ui/StartUpBanner.h"
#include "quelvor/program/ui/TitleForm.h"
#include "quelvor/program/ui/formColorSelect.h"
#include "quelvor/program/ui/formIONames.h"
#include "quelvor/program/ui/formReleaseNotes.h"
#include "quelvor/record/ChannelUnits.h"
#include "quelvor/record/OpenDataFile.h"
#include "quelvor/record/RecordLength.h"
#include "quelvor/record/RecordModel.h"
#include "quelvor/record/SecondaryShift.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>
#include <bitset>
#include <optional>
#include <string_view>
#include <utility>

using namespace quelvor::record;
using common::ui::toQString;

namespace {
using common::ui::place;
using common::ui::px;
} // namespace

namespace quelvor::program::ui {

ControlForm::ControlForm(quelvor::session::QuelvorSession& session,
                         const MakeProgramParts& makeParts, Options options)
    : session_(session), options_(std::move(options))
{
    if (options_.startFolder.empty())
        options_.startFolder = common::currentFolder();
    // Form_Initialize
    ProgramVersion = common::programVersionOf(SUITE_VERSION_MAJOR, SUITE_VERSION_MINOR);
    // The print window lists a PDF file besides the printers.
    programPrinter_ =
        std::make_unique<common::ui::ProgramPrinter>(options_.installedPrinters, true);
    handOff_ = std::make_unique<SettingsHandOff>(session_.dialogs(), session_.config(),
                                                 options_.handOffLimit);
    recentFiles_ = std::make_unique<common::RecentFilesHandler>(
        common::RecentFilesHandler::forQuelvor(session_.dialogs(), session_.config()));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setWindowIcon(common::ui::programIcon(common::ui::SuiteProgram::Quelvor32));
    buildMenus();
    buildControlPanel();
    connectPlotEvents();
    connectDigitalWindows();
    connectShiftAndImageCommands();
    connectProgramWindows();
    ZoomIn->setEnabled(false);
    ZoomOut->setEnabled(false);
    // Whoever enables or disables an analysis command, the session tells.
    for (QAction* a : {mnuAnalyzeImpedance, mnuAnalyzeHarmonicContent})
        connect(a, &QAction::enabledChanged, this,
                [this] { session_.analysisCommandsChanged.tell(); });
    for (QPushButton* b : {cmdHarmonics, cmdPlotImpedance})
        b->installEventFilter(this);
    // Last: the parts are made with the window's context, the window whole.
    const ProgramParts parts = makeParts(windowContext());
    interaction_->setAnalysisWindows(parts.analysis);
    programWindows_ = options_.programWindows ? options_.programWindows : &parts.windows;
    outputCommands_ = options_.outputCommands ? options_.outputCommands : &parts.output;
}

bool ControlForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange &&
        (watched == cmdHarmonics || watched == cmdPlotImpedance))
        session_.analysisCommandsChanged.tell();
    return QMainWindow::eventFilter(watched, event);
}

ControlForm::~ControlForm()
{
    delete dataForm_;
    delete titleForm_;
}

void ControlForm::buildMenus()
{
    QMenuBar* bar = menuBar();
    auto item = [](QMenu* menu, const char* caption) { return menu->addAction(caption); };
    auto hidden = [](QAction* a, bool disabled = false) {
        a->setVisible(false);
        if (disabled)
            a->setEnabled(false);
        return a;
    };

    FileMenu = bar->addMenu("&File");
    OpenFileMenu = item(FileMenu, "&Open");
    mnuOpenOsc2 = item(FileMenu, "Ope&n Secondary Data File");
    mnuOpenCOMTRADE = hidden(item(FileMenu, "Open COMTRADE"), true);
    mnuSaveBMP = item(FileMenu, "&Save BMP");
    mnuSaveKRV = hidden(item(FileMenu, "Save as &KRV"), true);
    mnuSaveOSC = hidden(item(FileMenu, "Sa&ve OSC"), true);
    mnuSaveCOMTRADE91 = FileMenu->addMenu("Save &COMTRADE 1991 spec.");
    mnuComtradeAsciiData91 = item(mnuSaveCOMTRADE91, "Save as &ASCII Data file");
    mnuComtradeBinaryData91 = hidden(item(mnuSaveCOMTRADE91, "Save as &Binary Data File"));
    mnuSaveCOMTRADE98 = FileMenu->addMenu("Save CO&MTRADE 1998 spec.");
    mnuComtradeAsciiData98 = item(mnuSaveCOMTRADE98, "Save as &ASCII Data File");
    mnuComtradeBinaryData98 = item(mnuSaveCOMTRADE98, "Save as &Binary Data File");
    mnuSaveText = item(FileMenu, "Save &Text");
    mnuCloseOsc2 = item(FileMenu, "&Close Secondary Data File");
    FileMenu->addSeparator();
    mnuHomeDir = item(FileMenu, "&Home Directory");
    FileMenu->addSeparator();
    mnuPrint = item(FileMenu, "&Print");
    FileMenu->addSeparator();
    mnuFileBar4 = FileMenu->addSeparator();
    recentMenu_ = new common::ui::RecentFilesMenu(*FileMenu, mnuFileBar4);
    mnuFileFrequency = hidden(item(FileMenu, "Freguency"));
    mnuFileFrequency->setShortcut(QKeySequence("Ctrl+F"));
    mnuFileImpedance = hidden(item(FileMenu, "Impedance"));
    mnuFileImpedance->setShortcut(QKeySequence("Ctrl+I"));
    hidden(FileMenu->addSeparator());
    mnuExit = item(FileMenu, "E&xit");

    mnuEdit = bar->addMenu("&Edit");
    mnuCopyToClipBoard = item(mnuEdit, "&Copy to Clip Board");
    mnuDeleteMarkers = item(mnuEdit, "&Delete Markers");
    mnuNotes = item(mnuEdit, "&Notes");
    mnuPhasorPlot = item(mnuEdit, "Phasor &Plot");
    mnuRefreshPlot = item(mnuEdit, "&Refresh Plot");
    mnuRemoveVBars = item(mnuEdit, "Re&move Vertical Bars");
    mnuResetDefaultAnalogPlotOrder = item(mnuEdit, "Reset Default &Analog Plot Order");
    mnuDefaultFaultLoc = item(mnuEdit, "Set Default &Fault Location");
    mnuNewFaultLoc = item(mnuEdit, "&Set New Fault Location");
    mnuShiftOsc2 = mnuEdit->addMenu("Shift &Osc2 relative to Osc1");
    mnuShiftOsc2Default = item(mnuShiftOsc2, "&Default (No Alignment)");
    mnuShiftOsc2ToSelectedPoint =
        item(mnuShiftOsc2, "&Shift selected point to fault inception point");
    mnuTask = mnuEdit->addMenu("&Task");
    DeltaTaskMenu = item(mnuTask, "&Delta");
    DeltaTaskMenu->setCheckable(true);
    DeltaTaskMenu->setChecked(true);
    FaultTaskMenu = item(mnuTask, "&Fault");
    FaultTaskMenu->setCheckable(true);
    MarkerTaskMenu = item(mnuTask, "&Marker");
    MarkerTaskMenu->setCheckable(true);
    mnuEditChangeIONames = mnuEdit->addMenu("Change IO &Names");
    mnuEditChangeIONames->menuAction()->setVisible(false);
    mnuEditChangeIONamesInput = item(mnuEditChangeIONames, "&Input");
    mnuEditChangeIONamesOutput = item(mnuEditChangeIONames, "&Output");

    AnalogMenu = bar->addMenu("&Analog");
    AnalogMenuMenu = item(AnalogMenu, "&Menu");
    mnuAnalyzeImpedance = item(AnalogMenu, "Analyze &Impedance");
    mnuAnalyzeHarmonicContent = item(AnalogMenu, "Analyze &Harmonic Content");
    mnuDisplayOsc1 = item(AnalogMenu, "Display &Primary Oscillographic Data");
    mnuDisplayOsc1->setCheckable(true);
    mnuDisplayOsc1->setChecked(true);
    mnuDisplayOsc2 = item(AnalogMenu, "Display &Secondary Oscillographic Data");
    mnuDisplayOsc2->setCheckable(true);

    DigitalMenu = bar->addMenu("&Digital");
    mnuDetectActiveDigitalChannels =
        item(DigitalMenu, "&Detect Active Digital Channels when opening a file");
    mnuDetectActiveDigitalChannels->setCheckable(true);
    mnuDetectActiveDigitalChannels->setChecked(true);
    DigitalMenuMenu = item(DigitalMenu, "&Menu");
    mnuShowDigitalPlots = item(DigitalMenu, "&Show Digital Plots");
    mnuShowDigitalPlots->setCheckable(true);

    mnuOptions = bar->addMenu("&Options");
    mnuChangeScreenSize = mnuOptions->addMenu("Change Screen &Size");
    static const char* const kSizes[] = {"50%", "60%", "70%", "80%", "90%", "100%"};
    for (int i = 0; i < 6; ++i) {
        QAction* a = item(mnuChangeScreenSize, kSizes[i]);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { mnuPercentFullScreen_Click(i); });
        mnuPercentFullScreen[static_cast<size_t>(i)] = a;
    }
    mnuDeleteMarkersWhenOpeningFiles = item(mnuOptions, "&Delete Markers when opening a new File");
    mnuDeleteMarkersWhenOpeningFiles->setCheckable(true);
    mnuDeleteMarkersWhenOpeningFiles->setChecked(true);
    mnuGraphOptions = mnuOptions->addMenu("&Graph Options");
    mnuShowDataPoints = item(mnuGraphOptions, "Show Data Points");
    mnuShowDataPoints->setCheckable(true);
    mnuInterpolateDataSamples =
        item(mnuGraphOptions, "Interpolate Data Samples When Opening Files");
    mnuInterpolateDataSamples->setCheckable(true);
    mnuBarColor = item(mnuOptions, "Select Bar's &Color");
    mnuRelayTargetData = item(mnuOptions, "&View Relay &Target Data");

    HelpMenu = bar->addMenu("&Help");
    mnuHelp = item(HelpMenu, "&Help");
    mnuReleaseNotes = hidden(item(HelpMenu, "Release &Notes"));
    HelpMenu->addSeparator();
    mnuQORontheWeb = HelpMenu->addMenu("QOR on the &Web");
    mnuQORHomePage = hidden(item(mnuQORontheWeb, "QOR USA Home Page"), true);
    mnuQORkvqxHome = item(mnuQORontheWeb, (std::string("&") + common::maker::kDivision).c_str());
    mnuSoftwareFTPsite = hidden(item(mnuQORontheWeb, "&Software FTP site"));
    HelpMenu->addSeparator();
    mnuAbout = item(HelpMenu, "&About");

    connect(OpenFileMenu, &QAction::triggered, this, [this] { OpenFileMenu_Click(); });
    connect(mnuOpenOsc2, &QAction::triggered, this, [this] { mnuOpenOsc2_Click(); });
    connect(mnuCloseOsc2, &QAction::triggered, this, [this] { mnuCloseOsc2_Click(); });
    connect(mnuHomeDir, &QAction::triggered, this, [this] { mnuHomeDir_Click(); });
    connect(mnuAbout, &QAction::triggered, this, [this] { mnuAbout_Click(); });
    connect(mnuHelp, &QAction::triggered, this, [this] { mnuHelp_Click(); });
    connect(mnuReleaseNotes, &QAction::triggered, this, [this] { mnuReleaseNotes_Click(); });
    connect(mnuQORkvqxHome, &QAction::triggered, this, [this] { mnuQORkvqxHome_Click(); });
    connect(mnuSoftwareFTPsite, &QAction::triggered, this, [this] { mnuSoftwareFTPsite_Click(); });
    connect(mnuBarColor, &QAction::triggered, this, [this] { mnuBarColor_Click(); });
    connect(mnuExit, &QAction::triggered, this, [this] { CommandQuit_Click(); });
    connect(mnuRefreshPlot, &QAction::triggered, this, [this] { plotAll(); });
    connect(AnalogMenuMenu, &QAction::triggered, this, [this] { AnalogMenuMenu_Click(); });
    connect(mnuShowDigitalPlots, &QAction::triggered, this,
            [this] { mnuShowDigitalPlots_Click(); });
    connect(mnuDisplayOsc1, &QAction::triggered, this, [this] { plotAll(); });
    connect(mnuDisplayOsc2, &QAction::triggered, this, [this] { plotAll(); });
    connect(mnuShowDataPoints, &QAction::triggered, this, [this] { mnuShowDataPoints_Click(); });
    connect(mnuDefaultFaultLoc, &QAction::triggered, this, [this] { mnuDefaultFaultLoc_Click(); });
    connect(mnuNewFaultLoc, &QAction::triggered, this, [this] { mnuNewFaultLoc_Click(); });
    connect(mnuResetDefaultAnalogPlotOrder, &QAction::triggered, this,
            [this] { mnuResetDefaultAnalogPlotOrder_Click(); });
    connect(recentMenu_, &common::ui::RecentFilesMenu::recentFileChosen, this,
            [this](int index) { mnuFileRecentFiles_Click(index); });
    // The plot reads its options from the session's, which the check marks keep.
    auto keep = [this](QAction* action, bool quelvor::display::PlotOptions::*option) {
        session_.plotOptions().*option = action->isChecked();
        connect(action, &QAction::toggled, this,
                [this, option](bool checked) { session_.plotOptions().*option = checked; });
    };
    keep(mnuDisplayOsc1, &quelvor::display::PlotOptions::mnuDisplayOsc1);
    keep(mnuDisplayOsc2, &quelvor::display::PlotOptions::mnuDisplayOsc2);
    keep(mnuShowDataPoints, &quelvor::display::PlotOptions::mnuShowDataPoints);
    keep(mnuShowDigitalPlots, &quelvor::display::PlotOptions::mnuShowDigitalPlots);
}

void ControlForm::buildControlPanel()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    PictureControl = new QWidget(central);
    common::ui::setBackgroundColor(PictureControl, QColor(192, 192, 192));
    QPalette grey = PictureControl->palette();
    // The style's disabled grey is the panel's own: the desktop's darker one.
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        grey.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    PictureControl->setPalette(grey);
    popupTip_ = new PopupTip(*central);
    popupTip_->addHider(central);
    popupTip_->addHider(PictureControl);

    auto button = [this](const char* caption, const char* tip) {
        auto* b = new QPushButton(caption, PictureControl);
        popupTip_->addTip(b, QString::fromUtf8(tip));
        QFont f("MS Sans Serif", 8);
        f.setBold(true);
        b->setFont(f);
        return b;
    };
    CommandSet = button("Open", " Open an oscillographic file. ");
    CommandPlot = button("Plot", " Plots relay voltages, currents and digital operations.");
    CommandInit = button("Init", " Opens the Oscillographic Setup Window.");
    CommandVector = button("V", " Plots voltage and current vectors as a function of time and "
                                "shows digital target operations.");
    CommandText = button("Note", "Open a text window for making notes.");
    cmdHarmonics = button("H", " Displays the harmonics analysis form.");
    CommandPrint = button("Print", " Prints out the oscillographic plot.");
    cmdPlotImpedance =
        button("Ohm", " Plots the complex impedance based on the fault type and phasor data.");
    CommandCopy = button("Copy", " Copies plot to Clip Board.");
    CommandQuit = button("Exit", " Exit the program.");
    CommandQuit->setToolTip("Exit The Program");
    // The buttons that open or draw something take the tip away first.
    for (QPushButton* b : {CommandInit, CommandPlot, CommandText, CommandVector, cmdHarmonics,
                           CommandPrint, cmdPlotImpedance})
        connect(b, &QPushButton::clicked, this, [this] { Hide_Popup_Tip(); });
    connect(CommandSet, &QPushButton::clicked, this, [this] { OpenFileMenu_Click(); });
    connect(CommandPlot, &QPushButton::clicked, this, [this] { CommandPlot_Click(); });
    connect(CommandInit, &QPushButton::clicked, this,
            [this] { quelvor::session::ui::showModeless(*dataForm_); });
    connect(CommandQuit, &QPushButton::clicked, this, [this] { CommandQuit_Click(); });
    // The menu item runs the button's handler, which works while the button
    // is disabled too.
    connect(CommandText, &QPushButton::clicked, this, [this] { CommandText_Click(); });
    connect(mnuNotes, &QAction::triggered, this, [this] { CommandText_Click(); });

    frmCursor = new QGroupBox("CURSOR ", PictureControl);
    Text1 = new QLineEdit(frmCursor);
    Text2 = new QLineEdit(frmCursor);
    frmDelta = new QGroupBox("DELTA", PictureControl);
    LabelX = new QLabel(frmDelta);
    LabelX->setToolTip("Displayes the time of the Left and Right position markers.");
    LabelD = new QLabel(frmDelta);
    LabelD->setToolTip("Displayes the time difference between the Left and Right position "
                       "markers.");
    frmSample = new QGroupBox("Sample ", PictureControl);
    txtSample = new QLineEdit(frmSample);
    txtSample->setToolTip("Displayes the sample number for the left or right position marker.");
    frmZoom = new QGroupBox("ZOOM", PictureControl);
    Text3 = new QLineEdit(frmZoom);
    Text4 = new QLineEdit(frmZoom);
    ZoomIn = new QPushButton("Zoom In", frmZoom);
    ZoomOut = new QPushButton("Zoom Out", frmZoom);
    Label2 = new QLabel("From:", frmZoom);
    Label3 = new QLabel("To:", frmZoom);
    auto* frmTask = new QGroupBox("TASK", PictureControl);
    // The options draw their circles on the Base colour and their marks in
    // the Text colour: on the panel's fixed grey, the light face and dark
    // mark they are made for, not a dark desktop's dark discs.
    common::ui::setBaseColor(frmTask, Qt::white);
    OptionDelta = new QRadioButton("Delta", frmTask);
    OptionZFault = new QRadioButton("Fault", frmTask);
    OptionMarker = new QRadioButton("Marker", frmTask);
    // The scroll step's controls sit on the window below the panel.
    popupTip_->addTip(Text1,
                      " Displayes the current or voltage corresponding to the cursor's position. ");
    popupTip_->addTip(Text2, " Displayes the time corresponding to the cursor's position. ");
    popupTip_->addTip(Text3, " Starting point (time) of plot. ");
    popupTip_->addTip(Text4, " Ending point (time) of plot. ");
    popupTip_->addTip(OptionDelta, " Compute time difference between two points.");
    popupTip_->addTip(OptionMarker, " Mark a point with a number label for notation reference. ");
    popupTip_->addTip(
        OptionZFault,
        " Compute phasor quantities and fault location for a specific set of samples.");
    for (QWidget* frame : {static_cast<QWidget*>(frmCursor), static_cast<QWidget*>(frmDelta),
                           static_cast<QWidget*>(frmSample), static_cast<QWidget*>(frmZoom),
                           static_cast<QWidget*>(frmTask)})
        popupTip_->addHider(frame);
    Text7 = new QLineEdit("25", central);
    Text8 = new QLineEdit(central);
    SpinButton1 = new QWidget(central);
    SpinButton1Up = new QToolButton(SpinButton1);
    SpinButton1Up->setArrowType(Qt::UpArrow);
    SpinButton1Down = new QToolButton(SpinButton1);
    SpinButton1Down->setArrowType(Qt::DownArrow);
    ZoomIn->setToolTip("Expands a selected range to the full plot area.");
    ZoomOut->setToolTip("Undoes the last Zoom In.");

    for (auto*& picture : PicturePlot)
        picture = new common::ui::SurfaceWidget(central);
    PictureHScale = new common::ui::SurfaceWidget(central);
    connect(PictureHScale, &common::ui::SurfaceWidget::mouseMove, this,
            [this](int b, int sh, double x, double y) { PictureHScale_MouseMove(b, sh, x, y); });
    connect(PictureHScale, &common::ui::SurfaceWidget::mouseUp, this,
            [this](int b, int sh, double x, double y) { PictureHScale_MouseUp(b, sh, x, y); });
    HScroll1 = new QScrollBar(Qt::Horizontal, central);
    // Change comes when the scroll box is let go; Scroll while it is dragged.
    HScroll1->setTracking(false);
    HScroll1->setRange(1, 640);
    HScroll1->setValue(1);
    composer_ = std::make_unique<quelvor::display::PlotComposer>(
        session_.records(), session_.display(), session_.setupChoices(), session_.plotOptions(),
        quelvor::display::PlotPictures{&PicturePlot[0]->surface(), &PicturePlot[1]->surface(),
                                       &PictureHScale->surface()},
        *this, session_.dialogs());
    AVScroll = new QScrollBar(Qt::Vertical, central);
    VScroll2 = new QScrollBar(Qt::Vertical, central);
    VScroll2->setRange(0, 0);
    overlays_ = std::make_unique<quelvor::display::PlotOverlays>(
        session_.records(), session_.display(), PicturePlot[0]->surface(),
        PicturePlot[1]->surface());
    overlays_->setBarsMovedHook([this] { session_.barsMoved.tell(); });
    interaction_ = std::make_unique<quelvor::display::PlotInteraction>(
        session_.records(), session_.display(), session_.setupChoices(), session_.plotOptions(),
        *overlays_, *this, session_.dialogs(), [this] { return session_.activeFileIndex(); });
    auto& hooks = composer_->hooks();
    hooks.pictureCleared = [this](int index) { overlays_->pictureCleared(index); };
    hooks.pictureDrawn = [this](int index) { overlays_->redrawAfterPass(index); };
    hooks.cursorFrame = [this](int16_t position, common::Color color) {
        overlays_->Draw_Cursor_Frame(position, color);
    };
    digitalRows_ = std::make_unique<quelvor::display::DigitalRows>(
        session_.records(), session_.display(), session_.plotOptions());
    hooks.digitalRows = [this] { digitalRows_->drawRows(PicturePlot[1]->surface()); };
    hooks.digitalScrollRange = [this] { applyDigitalScrollRange(); };
    hooks.textColumn = [this] {
        quelvor::display::drawTextColumn(PicturePlot[0]->surface(), session_.records(),
                                         session_.display(), session_.secondaryFileOpen());
    };
    interaction_->setMarkerPlacer([this](double x, double y, const std::string& text1,
                                         const std::string& text2) {
        // Beneath the bars and the cursor frame, which must come off cleanly.
        overlays_->beneath([&] {
            try {
                quelvor::display::placeMarkerNote(PicturePlot[0]->surface(), session_.records(),
                                                  session_.display(), session_.secondaryFileOpen(),
                                                  x, y, text1, text2, session_.dialogs());
            } catch (const common::RuntimeException&) {
                // No plotted window to place a note in.
            }
        });
    });
    banner_ = std::make_unique<StartUpBanner>(*central, options_.screenFonts);
    // Over the plot pictures, under the control panel, which its place reaches into.
    PictureControl->raise();
}

void ControlForm::connectPlotEvents()
{
    using common::ui::SurfaceWidget;
    for (int index = 0; index < 2; ++index) {
        SurfaceWidget* picture = PicturePlot[static_cast<size_t>(index)];
        picture->setInteractive(true);
        connect(picture, &SurfaceWidget::mouseDown, this,
                [this, index](int b, int sh, double x, double y) {
                    interaction_->PicturePlot_MouseDown(index, b, sh, x, y);
                });
        connect(picture, &SurfaceWidget::mouseMove, this,
                [this, index](int b, int sh, double x, double y) {
                    interaction_->PicturePlot_MouseMove(index, b, sh, x, y);
                });
        connect(picture, &SurfaceWidget::mouseUp, this,
                [this, index](int b, int sh, double x, double y) {
                    interaction_->PicturePlot_MouseUp(index, b, sh, x, y);
                });
        connect(picture, &SurfaceWidget::clicked, this,
                [this] { interaction_->PicturePlot_Click(); });
        connect(picture, &SurfaceWidget::doubleClicked, this,
                [this] { interaction_->PicturePlot_DblClick(); });
        connect(picture, &SurfaceWidget::keyDown, this,
                [this](int key, int) { interaction_->PicturePlot_KeyDown(key); });
    }
    PictureHScale->setInteractive(true);
    connect(PictureHScale, &SurfaceWidget::mouseDown, this,
            [this](int b, int sh, double x, double y) { PictureHScale_MouseDown(b, sh, x, y); });
    connect(OptionDelta, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            OptionDelta_Click();
    });
    connect(OptionZFault, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            OptionZFault_Click();
    });
    connect(OptionMarker, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            OptionMarker_Click();
    });
    connect(DeltaTaskMenu, &QAction::triggered, this, [this] {
        OptionDelta->setChecked(true);
        OptionDelta_Click();
    });
    connect(FaultTaskMenu, &QAction::triggered, this, [this] {
        OptionZFault->setChecked(true);
        OptionZFault_Click();
    });
    connect(MarkerTaskMenu, &QAction::triggered, this, [this] {
        OptionMarker->setChecked(true);
        OptionMarker_Click();
    });
    connect(mnuRemoveVBars, &QAction::triggered, this,
            [this] { interaction_->mnuRemoveVBars_Click(); });
    connect(mnuDeleteMarkers, &QAction::triggered, this,
            [this] { interaction_->mnuDeleteMarkers_Click(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(HScroll1, &QScrollBar::sliderMoved, this, [this](int v) { HScroll1_Scroll(v); });
    connect(SpinButton1Up, &QToolButton::clicked, this, [this] { SpinButton1_SpinUp(); });
    connect(SpinButton1Down, &QToolButton::clicked, this, [this] { SpinButton1_SpinDown(); });
    connect(ZoomIn, &QPushButton::clicked, this, [this] { ZoomIn_Click(); });
    connect(ZoomOut, &QPushButton::clicked, this, [this] { ZoomOut_Click(); });
    connect(AVScroll, &QScrollBar::valueChanged, this, [this] { AVScroll_Change(); });
    connect(VScroll2, &QScrollBar::valueChanged, this, [this] { VScroll2_Change(); });
}

void ControlForm::Layout_Main_Window(bool scaleControls)
{
    auto& display = session_.display();
    quelvor::display::MainWindowLayoutInput input;
    const auto screen = common::ui::ScreenMetrics::screenSizeTwips(this);
    input.screenWidth = screen.width;
    input.WindowScale = WindowScale;
    common::ui::WidgetPlacement placement(*this);
    input.windowLeft = placement.left();
    input.windowTop = placement.top();
    input.PreviousScaleFactor = PreviousScaleFactor;
    input.showDigitalPlots = mnuShowDigitalPlots->isChecked();
    input.AnalogAreaFraction = display.Layout.AnalogAreaFraction;
    input.DigitalAreaFraction = display.Layout.DigitalAreaFraction;
    input.digitalPlotVisible = display.Layout.digitalPlotVisible;
    input.roomHeight = layoutRoomHeight();
    display.Layout = quelvor::display::layoutMainWindow(input);
    const auto& layout = display.Layout;
    // The window's place follows the change of scale.
    placement.setLeft(layout.ControlForm.left);
    placement.setTop(layout.ControlForm.top);
    applyWindowSize();
    display.ActivePlotPicture = 0;
    if (!scaleControls)
        return;
    PreviousScaleFactor = display.Layout.ScreenScaleFactor;
    QFont panelFont(QString::fromUtf8(layout.PanelFont.name.data(),
                                      static_cast<int>(layout.PanelFont.name.size())));
    panelFont.setPointSizeF(layout.PanelFont.size);
    panelFont.setBold(layout.PanelFont.bold);
    // The plot's header, notes, scale numbers and row names are spaced in the
    // pictures' units: only a font that shrinks with the window keeps them apart.
    for (common::ui::SurfaceWidget* picture : {PicturePlot[0], PicturePlot[1], PictureHScale})
        picture->surface().setFont(layout.PanelFont.fontSpec());
    place(PictureControl, layout.PictureControl);
    applyPlotAreaGeometry();
    const std::pair<QWidget*, const quelvor::display::TwipsRect*> controls[] = {
        {CommandSet, &layout.CommandSet},
        {CommandPlot, &layout.CommandPlot},
        {CommandInit, &layout.CommandInit},
        {CommandVector, &layout.CommandVector},
        {CommandText, &layout.CommandText},
        {cmdHarmonics, &layout.cmdHarmonics},
        {CommandPrint, &layout.CommandPrint},
        {cmdPlotImpedance, &layout.cmdPlotImpedance},
        {CommandCopy, &layout.CommandCopy},
        {CommandQuit, &layout.CommandQuit},
        {frmCursor, &layout.frmCursor},
        {Text1, &layout.Text1},
        {Text2, &layout.Text2},
        {frmZoom, &layout.frmZoom},
        {Text3, &layout.Text3},
        {Text4, &layout.Text4},
        {Label2, &layout.Label2},
        {Label3, &layout.Label3},
        {ZoomIn, &layout.ZoomIn},
        {ZoomOut, &layout.ZoomOut},
        {OptionDelta->parentWidget(), &layout.frmTask},
        {OptionDelta, &layout.OptionDelta},
        {OptionZFault, &layout.OptionZFault},
        {OptionMarker, &layout.OptionMarker},
        {Text7, &layout.Text7},
        {Text8, &layout.Text8},
        {SpinButton1, &layout.SpinButton1},
        {frmDelta, &layout.frmDelta},
        {LabelX, &layout.LabelX},
        {LabelD, &layout.LabelD},
        {frmSample, &layout.frmSample},
        {txtSample, &layout.txtSample},
    };
    for (const auto& [widget, rect] : controls)
        place(widget, *rect);
    // The controls keep their scaled size; where this desktop's font is wider
    // than the one they were drawn for (a 640-pixel screen keeps 6 points
    // down to 80 %), the panel's font gets smaller instead, and the options'
    // round marks no higher than their rows.
    common::ui::fitIndicatorsToHeight(*PictureControl);
    // Only the fixed captions count: a read-out as long as a channel's name
    // must not shrink the whole panel. The least size reads as 4 points do on
    // a screen of one device pixel a pixel: where the screen has more (Qt's
    // scale factor 2 on a 1024-pixel screen, whose 512 pixels make the
    // panel smaller than a 640-pixel screen's), a smaller size still reads.
    const double leastPoints = std::min(4.0, static_cast<double>(layout.PanelFont.size)) /
                               std::max(1.0, PictureControl->devicePixelRatioF());
    panelFont_ =
        common::ui::fitFontToCaptions(*PictureControl, panelFont, leastPoints,
                                      {CommandSet,    CommandPlot,      CommandInit,
                                       CommandVector, CommandPrint,     CommandText,
                                       cmdHarmonics,  cmdPlotImpedance, CommandCopy,
                                       CommandQuit,   ZoomIn,           ZoomOut,
                                       Label2,        Label3,           OptionDelta,
                                       OptionZFault,  OptionMarker,     OptionDelta->parentWidget(),
                                       frmDelta,      frmZoom,          frmSample});
    // The read-outs again in the panel's new font, each narrowed where its
    // value is too wide.
    for (QLineEdit* box : {Text1, Text2, Text3, Text4, txtSample, Text7, Text8})
        showWhole(box, box->text());
    for (QLabel* label : {LabelX, LabelD})
        common::ui::showWholeText(*label, panelFont_, label->text());
    const int half = SpinButton1->height() / 2;
    SpinButton1Up->setGeometry(0, 0, SpinButton1->width(), half);
    SpinButton1Down->setGeometry(0, half, SpinButton1->width(), SpinButton1->height() - half);
    setWindowTitle("Quelvor - Fault Analysis Program");
    banner_->place(layout);
    banner_->Draw_Banner();
}

void ControlForm::applyPlotAreaGeometry()
{
    const auto& display = session_.display();
    place(PicturePlot[0], display.Layout.PicturePlot[0]);
    place(PicturePlot[1], display.Layout.PicturePlot[1]);
    PicturePlot[1]->setVisible(display.Layout.digitalPlotVisible);
    VScroll2->setVisible(display.Layout.digitalPlotVisible);
    place(PictureHScale, display.Layout.PictureHScale);
    place(HScroll1, display.Layout.HScroll1);
    place(AVScroll, display.Layout.AVScroll);
    {
        // A new range is no scroll of the user's: the caller replots.
        const QSignalBlocker blocker(AVScroll);
        AVScroll->setMaximum(display.Layout.AVScrollMax);
    }
    place(VScroll2, display.Layout.VScroll2);
    // A window not yet shown gets its resize events only when it shows:
    // the pictures take their size now, so a plot before that fits them.
    for (common::ui::SurfaceWidget* picture : {PicturePlot[0], PicturePlot[1], PictureHScale})
        picture->surface().resize(std::max(1, picture->width()), std::max(1, picture->height()));
}

void ControlForm::Setup_Display()
{
    session_.display().ActivePlotPicture = 0;
    quelvor::display::setupDisplay(
        session_.display().Layout, mnuShowDigitalPlots->isChecked(), [this] {
            return session_.config().Get_Ini_String(
                std::string(quelvor::display::kAnalogPlotWinProportionKey),
                quelvor::display::defaultAnalogPlotWinProportion());
        });
    applyPlotAreaGeometry();
}

void ControlForm::PictureHScale_MouseDown(int button, int shift, double x, double y)
{
    if (quelvor::display::isSplitDragGesture(button, shift))
        return; // the move drags the split
    interaction_->PicturePlot_MouseDown(0, button, shift, x, y);
}

void ControlForm::PictureHScale_MouseMove(int button, int shift, double x, double y)
{
    if (!mnuShowDigitalPlots->isChecked())
        return;
    if (!quelvor::display::isSplitDragGesture(button, shift)) {
        interaction_->PicturePlot_MouseMove(0, button, shift, x, y);
        return;
    }
    // The drag counts in twips below the strip's top, whatever the picture's scale.
    auto& surface = PictureHScale->surface();
    const double twips = surface.toDeviceY(y) * common::twipsPerPixel(surface.dpiY());
    const double d = quelvor::display::splitDragDistance(twips);
    if (quelvor::display::dragSplit(session_.display().Layout, d) !=
        quelvor::display::SplitDragResult::None)
        SplitBarMoved = true;
    applyPlotAreaGeometry();
}

void ControlForm::PictureHScale_MouseUp(int button, int shift, double x, double y)
{
    if (!SplitBarMoved) {
        interaction_->PicturePlot_MouseUp(0, button, shift, x, y);
        return;
    }
    session_.config().Put_Ini_String(
        std::string(quelvor::display::kAnalogPlotWinProportionKey),
        quelvor::display::analogPlotWinProportionText(session_.display().Layout.AnalogAreaFraction),
        "Quelvor");
    SplitBarMoved = false;
    setBusy(true);
    plotAll();
    setBusy(false);
}

void ControlForm::Form_Load()
{
    auto& records = session_.records();
    auto& display = session_.display();
    auto& config = session_.config();
    const common::StartUpWarnings startUp(config.writeFailures());
    WindowScale = 1.0f;
    PreviousScaleFactor = 1.0f;
    Layout_Main_Window(false); // the window's size only, before its place is restored
    records.PhaseRotation = "ABC";
    const std::string programFolder = common::programFolder();
    const auto start = quelvor::display::checkStartUpConfiguration(
        config, ProgramVersion, SUITE_VERSION_REVISION, programFolder);
    HomeDirectory = start.HomeDirectory;
    records.ShowHSLogicTraces = start.ShowHSLogicTraces ? -1 : 0;

    common::ui::WidgetPlacement placement(*this);
    const bool firstRun =
        config.Check_Ini_Version(placement, common::quelvorkeys::ControlForm(), ProgramVersion);
    common::ui::restorePlacement(*this, config, common::quelvorkeys::ControlForm(), this);
    if (firstRun)
        common::ui::placedByProgram(*this); // centred by the program, not left by its user
    setWindowTitle("Quelvor - Fault Analysis Program");

    records.SystemFrequency = 60.0f;
    records.SampleRate = 1200.0f;
    records.SamplePeriod = 1.0f / records.SampleRate;
    records.SamplesPerCycle = 20;
    OptionZFault->setEnabled(false);
    OptionMarker->setEnabled(false);

    dataForm_ = new DataForm(windowContext());
    dataForm_->hide();
    session_.setSecondaryFileOpen(false);
    mnuDisplayOsc1->setVisible(false);
    mnuDisplayOsc2->setVisible(false);
    records.OscFile[0].TraceColor = 0;
    records.OscFile[1].TraceColor = 0xFF00FF;
    for (auto& r : records.OscFile) {
        r.PeakCurrent = r.PeakVoltage = r.PeakAuxValue = r.PeakRefValue = 0;
    }
    records.FileIsOpen = 0;
    display.SelectionBar1Sample = display.SelectionBar2Sample = 0;
    display.SelectionBarColor = common::Color::fromBgr(0xFF0000);
    display.PlotRedrawPending = true;
    display.ScrollStepPercent = 25;
    showWhole(Text7, "25");
    HScroll1->setPageStep(25);
    HScroll1->setSingleStep(25);

    // The place restored is where the window was, saved at the scale it now
    // takes again: scaling it once more at each start made it creep.
    PreviousScaleFactor = quelvor::display::screenScaleFactor(
        common::ui::ScreenMetrics::screenSizeTwips(this).width, WindowScale);
    Layout_Main_Window();
    {
        // Sized by its scale now: a place wholly off this screen (one saved
        // on a larger screen) comes onto it; one over an edge stays.
        common::ui::WidgetPlacement sized(*this);
        const QPoint restored = common::ui::framePlace(*this);
        common::pullBackOntoScreen(sized);
        common::ui::noteMovedForScreen(*this, restored);
    }
    common::ui::followFrame(*this, [this] { fitToFrame(); });
    AVScroll->setVisible(false);
    VScroll2->setVisible(false);
    PicturePlot[1]->setVisible(false);
    mnuShowDigitalPlots->setChecked(false);
    for (QAction* a : {mnuOpenOsc2,
                       mnuCloseOsc2,
                       mnuPrint,
                       mnuSaveBMP,
                       mnuSaveOSC,
                       mnuSaveCOMTRADE91->menuAction(),
                       mnuSaveCOMTRADE98->menuAction(),
                       mnuSaveText,
                       mnuCopyToClipBoard,
                       mnuDeleteMarkers,
                       mnuPhasorPlot,
                       mnuRefreshPlot,
                       mnuRemoveVBars,
                       mnuDefaultFaultLoc,
                       mnuNewFaultLoc,
                       mnuShiftOsc2->menuAction(),
                       AnalogMenuMenu,
                       mnuAnalyzeHarmonicContent,
                       mnuAnalyzeImpedance,
                       DigitalMenuMenu,
                       mnuShowDigitalPlots,
                       mnuRelayTargetData})
        a->setEnabled(false);
    mnuOpenCOMTRADE->setVisible(false);
    mnuOpenCOMTRADE->setEnabled(false);
    for (QPushButton* b : {CommandPlot, CommandInit, CommandVector, CommandPrint, CommandText,
                           cmdPlotImpedance, cmdHarmonics, CommandCopy})
        b->setEnabled(false);
    session_.notes().NotesChanged = false;
    OptionDelta_Click();

    recentFiles_->Load_Recent_Files("Quelvor Recent");
    recentFiles_->Update_Recent_Files_Menu(*recentMenu_);
    // A failed write of the start-up is told over the main window, not alone
    // on the screen before it.
    common::ui::tellStartUpMessagesOver(*this, config.writeFailures());
    openCommandLineFiles();
    InputNamesWindow = new formIONames(windowContext(), "INPUT");
    OutputNamesWindow = new formIONames(windowContext(), "OUTPUT");
    common::ui::tellStartUpMessagesOver(*this, config.writeFailures());
}

void ControlForm::openCommandLineFiles()
{
    auto& records = session_.records();
    auto files = quelvor::display::commandLineFiles(options_.arguments, options_.startFolder);
    if (files.reference.empty() && files.secondary.empty())
        return;
    // A message of the open belongs over the main window, not alone in a
    // corner before it.
    if (!isVisible())
        show();
    if (!files.reference.empty()) {
        records.SelectedFilePath = files.reference;
        openRecord(0, false);
    }
    // A second record is read against the first. When the first named no
    // file or did not open, the second is the reference: read as a
    // secondary against nothing, it was refused for a reason that was not
    // the reason.
    if (files.secondary.empty())
        return;
    if (!records.FileIsOpen) {
        records.SelectedFilePath = files.secondary;
        openRecord(0, false);
        return;
    }
    records.SelectedFilePath = files.secondary;
    // Prepared as Open Secondary prepares it, but before the open: the
    // open's plot gives Ohm back, its menus Analyze Impedance, and a refusal
    // closes the secondary, which gives both back.
    session_.setSecondaryFileOpen(true);
    mnuCloseOsc2->setEnabled(true);
    cmdPlotImpedance->setEnabled(false);
    mnuAnalyzeImpedance->setEnabled(false);
    openRecord(1, false);
    settleSecondaryFlags();
}

void ControlForm::openRecord(int slot, bool showDialog)
{
    Hide_Popup_Tip();
    Turn_Vertical_Lines_Off();
    OpenRequest request;
    request.slot = slot;
    request.showDialog = showDialog;
    request.interpolate = mnuInterpolateDataSamples->isChecked();
    request.detectActiveDigitalChannels = detectActiveDigitalChannels();
    request.notesOnShow = titleForm_ && (!notesTitle().empty() || !notesText().empty());
    OpenServices services{session_.dialogs(), *handOff_};
    plotPutOff_ = false;
    OpenOutcome outcome = [&] {
        struct Reading
        {
            bool& flag;
            explicit Reading(bool& f) : flag(f) { flag = true; }
            ~Reading() { flag = false; }
        } reading{opening_};
        return Open_Data_File(session_.records(), *this, services, request);
    }();
    // A secondary that was not read into an empty slot is closed again, as
    // a cancel closes it: nothing of it is shown.
    if (!outcome.opened && slot == 1 && session_.records().OscFile[1].isEmpty())
        outcome.closeSecondary = true;
    applyOpenOutcome(outcome);
    // An open that plots nothing owes the plot it put off.
    if (!outcome.opened && !outcome.closeSecondary && plotPutOff_ && session_.records().FileIsOpen)
        plotAll();
    plotPutOff_ = false;
}

void ControlForm::applyOpenOutcome(const OpenOutcome& outcome)
{
    auto& display = session_.display();
    if (!outcome.opened) {
        if (outcome.closeSecondary)
            mnuCloseOsc2_Click();
        return;
    }
    // Whichever slot was read, the reference is the active record again.
    session_.setActiveFileIndex(0);
    // The cursor stood on a channel and sample of what was on show, and its
    // read-outs tell that record's values: it goes as Esc removes it, and
    // the read-outs follow the pointer again.
    interaction_->forgetCursor();
    // So do the selection bars' times and samples, as the bars go: a bar
    // placed on the new record is not measured against the old one's.
    display.SelectionBar1Time = 0;
    display.SelectionBar2Time = 0;
    setBarTimes("", "");
    setBarSamples("");
    // The hourglass stays until the new record is plotted.
    setBusy(true);
    mnuInterpolateDataSamples->setChecked(outcome.interpolate);
    Init_Routine();
    if (outcome.slot == 0) {
        // The notes window shows them from now on.
        titleForm();
        session_.setNotes(outcome.notes);
        titleForm().Form_Activate();
        if (outcome.notesLoaded) {
            session_.notes().NotesLoaded = true;
            session_.notes().NotesPageShown = false;
        }
    }
    // Boxes 5 and 11 (3I2a, 3V2a) keep the user's choice from one relay
    // record to the next; a COMTRADE record ticks them as its own channels,
    // and that is not the choice a relay record after it gets back.
    if (outcome.plotInChannelOrder && !boxesHoldComtrade_) {
        for (size_t i = 0; i < kNegativeSequenceBoxes.size(); ++i)
            negativeSequenceTicks_[i] =
                session_.setupChoices()
                    .AnalogCheckBox[static_cast<size_t>(kNegativeSequenceBoxes[i])];
        boxesHoldComtrade_ = true;
    } else if (!outcome.plotInChannelOrder && boxesHoldComtrade_) {
        for (size_t i = 0; i < kNegativeSequenceBoxes.size(); ++i)
            dataForm_->setBox(kNegativeSequenceBoxes[i], negativeSequenceTicks_[i]);
        boxesHoldComtrade_ = false;
    }
    for (size_t c = 0; c < outcome.analogBoxes.size(); ++c) {
        const auto& box = outcome.analogBoxes[c];
        QCheckBox* check = dataForm_->AnalogCheckBox[c];
        if (box.visible && *box.visible)
            check->setVisible(true);
    }
    for (size_t c = 0; c < outcome.analogBoxes.size(); ++c) {
        const auto& box = outcome.analogBoxes[c];
        QCheckBox* check = dataForm_->AnalogCheckBox[c];
        if (box.value)
            dataForm_->setBox(static_cast<int>(c), *box.value);
        if (box.enabled)
            check->setEnabled(*box.enabled);
        if (box.visible && !*box.visible)
            check->setVisible(false);
    }
    if (outcome.plotInChannelOrder)
        resetPlotListToChannelOrder(session_.records());
    if (outcome.scrollMaximum >= 0) {
        // The open plots once, below; the scroll bar's own change must not.
        const QSignalBlocker blocker(HScroll1);
        HScroll1->setMaximum(outcome.scrollMaximum);
    }
    if (outcome.noDigitalPlots && mnuShowDigitalPlots->isChecked()) {
        // Not the menu command, which would warn that no record has digital data.
        mnuShowDigitalPlots->setChecked(false);
        Setup_Display();
    }
    display.PlotStartSample = outcome.visibleStart;
    display.PlotEndSample = outcome.visibleEnd;
    display.PlotWindowLength = outcome.visibleLength;
    {
        const QSignalBlocker blocker(HScroll1);
        HScroll1->setValue(display.PlotStartSample);
    }
    dataForm_->hide();
    if (digitalMenuForm_)
        digitalMenuForm_->hide();
    chooseDeltaTask();
    mnuOpenOsc2->setEnabled(true);
    mnuShiftOsc2->menuAction()->setEnabled(true);
    mnuSaveCOMTRADE91->menuAction()->setEnabled(outcome.comtradeExport);
    mnuSaveCOMTRADE98->menuAction()->setEnabled(outcome.comtradeExport);
    Set_Menu_Options_After_A_File_Is_Open();
    if (outcome.slot == 1)
        for (QAction* a : {mnuDisplayOsc1, mnuDisplayOsc2}) {
            a->setVisible(true);
            a->setEnabled(true);
            a->setChecked(true);
        }
    recentFiles_->Add_To_Recent_Files(*recentMenu_, outcome.recentPath, "Quelvor Recent",
                                      outcome.recentTypeCode);
    plotAll();
    ZoomIn->setEnabled(true);
    ZoomOut->setEnabled(false);
    setBusy(false);
    session_.recordCommitted.tell();
}

void ControlForm::OpenFileMenu_Click()
{
    openRecord(0, true);
}

void ControlForm::mnuOpenOsc2_Click()
{
    session_.setSecondaryFileOpen(true);
    mnuCloseOsc2->setEnabled(true);
    openRecord(1, true);
    settleSecondaryFlags();
    // Whatever the open did: Ohm comes back with the next plot pass,
    // Analyze Impedance with the next open or Close Secondary.
    cmdPlotImpedance->setEnabled(false);
    mnuAnalyzeImpedance->setEnabled(false);
}

void ControlForm::settleSecondaryFlags()
{
    // A cancelled, refused or failed open: the flags say what slot 1 holds,
    // not what was asked for.
    const bool held = !session_.records().OscFile[1].isEmpty();
    session_.setSecondaryFileOpen(held);
    mnuCloseOsc2->setEnabled(held);
}

void ControlForm::mnuFileRecentFiles_Click(int index)
{
    if (index < 0 || index > common::RecentFilesHandler::kListSize)
        return;
    const auto& entry = recentFiles_->RecentFiles[static_cast<size_t>(index)];
    // The entry's kind is not taken over: the open sets the kind of what it read.
    session_.records().SelectedFilePath = entry.fullPath;
    openRecord(0, false);
}

void ControlForm::mnuHomeDir_Click()
{
    common::ui::formHomeDir dialog(
        session_.dialogs(), HomeDirectory,
        [this](const std::string& section, const std::string& folder) {
            session_.config().Put_Ini_String(std::string("HomeDir"), folder, section);
            common::keepPathBytes(session_.config().ini(), section, "HomeDir", folder);
        },
        "Quelvor");
    dialog.exec();
    HomeDirectory = dialog.homeFolder();
}

namespace {

// The help file beside the program.
constexpr const char* kHelpFile = "QUELV1.htm";

} // namespace

// The desktop's browser for the Help menu's help file and web pages, or the
// opener the tests give, so that nothing starts; without a browser, the help
// file in a window of the program's own. Kept by the window: the desktop's
// opener answers later.
class ControlForm::Browser : public common::WebPageHost
{
public:
    Browser(ControlForm& form, const std::function<bool(const std::string&)>& open)
        : form_(form), opener_(open)
    {
    }
    void setBusy(bool busy) override { form_.setBusy(busy); }
    void openUrl(const std::string& address, common::BrowserStarted done) override
    {
        opener_.open(address, std::move(done));
    }
    bool showPage(const std::string& path) override
    {
        return common::ui::showHelpPage(form_, path);
    }

private:
    ControlForm& form_;
    common::ui::DesktopOpener opener_;
};

common::WebPageHost& ControlForm::browser()
{
    if (!browser_)
        browser_ = std::make_unique<Browser>(*this, options_.openUrl);
    return *browser_;
}

void ControlForm::mnuHelp_Click()
{
    common::Open_Help_File(kHelpFile, "The help file", session_.dialogs(), browser());
}

void ControlForm::mnuQORkvqxHome_Click()
{
    Open_Web_Page(common::maker::kWebAddress);
}

void ControlForm::mnuSoftwareFTPsite_Click()
{
    Open_Web_Page(common::maker::kDownloadAddress);
}

void ControlForm::Open_Web_Page(const std::string& address)
{
    common::Open_Web_Page(address, session_.dialogs(), browser());
}

void ControlForm::mnuBarColor_Click()
{
    Turn_Vertical_Lines_Off();
    if (!colorSelect_)
        colorSelect_ = new formColorSelect(windowContext());
    quelvor::session::ui::showModeless(*colorSelect_);
}

formColorSelect* ControlForm::colorSelectForm() const
{
    return colorSelect_;
}

void ControlForm::mnuReleaseNotes_Click()
{
    formReleaseNotes notes(session_.dialogs());
    notes.showModal();
}

void ControlForm::hideBanner()
{
    banner_->hide();
}

void ControlForm::mnuAbout_Click()
{
    common::ui::showAboutBox(this, windowTitle(), common::aboutVersionText(ProgramVersion),
                             common::aboutBuildText(SUITE_VERSION_REVISION), windowIcon(),
                             QString::fromUtf8(common::maker::kCompany));
}

void ControlForm::applyDigitalScrollRange()
{
    auto& picture = PicturePlot[1]->surface();
    // A name on several lines takes its row more than one pitch.
    const auto setting = quelvor::display::digitalScrollRange(
        digitalRows_->rowPitches(picture), session_.display().DigitalRowHeight,
        picture.scaleHeight(), VScroll2->value());
    DigitalScrollUpdating = true;
    // Rows that fit leave a negative maximum: the bar then stays at 0.
    VScroll2->setRange(0, std::max(0, setting.maximum));
    VScroll2->setSingleStep(setting.smallChange);
    VScroll2->setPageStep(setting.largeChange);
    if (setting.setValue) {
        VScroll2->setValue(setting.value);
        picture.setScaleTop(setting.value);
    }
    DigitalScrollUpdating = false;
}

void ControlForm::CommandPlot_Click()
{
    if (opening_) {
        plotPutOff_ = true;
        return;
    }
    if (plotting_) {
        // Its box waits: a second pass now would tell the same failure again
        // in a second box.
        replotAfterPass_ = true;
        return;
    }
    plotting_ = true;
    replotAfterPass_ = false;
    const int busyBefore = busy_;
    bool failed = false;
    try {
        composer_->runPlotPass();
    } catch (const common::RuntimeException& e) {
        // A pass that fails before its labels: the error is told, the
        // pointer comes back, and the program goes on.
        failed = true;
        while (busy_ > busyBefore)
            setBusy(false);
        session_.dialogs().message("Run-time error '" + std::to_string(e.error().number) +
                                       "':\r\n\r\n" + e.error().description,
                                   common::Buttons::Ok, common::Icon::Critical);
    }
    plotting_ = false;
    for (auto* picture : PicturePlot)
        picture->update();
    PictureHScale->update();
    // A window of one sample or less, or a failed pass, would only be told again.
    const auto& display = session_.display();
    if (std::exchange(replotAfterPass_, false) && !failed &&
        display.PlotEndSample > display.PlotStartSample)
        CommandPlot_Click();
}

int ControlForm::analogScrollValue() const
{
    return AVScroll->value();
}

void ControlForm::setAnalogScrollToMinimum()
{
    AVScroll->setValue(AVScroll->minimum());
}

void ControlForm::setAnalogScrollBar(bool visible, int16_t change)
{
    AVScroll->setVisible(visible);
    if (change > 0) {
        AVScroll->setPageStep(change);
        AVScroll->setSingleStep(change);
    }
}

int ControlForm::digitalScrollValue() const
{
    return VScroll2->value();
}

void ControlForm::enablePlotButtons()
{
    // Ohm too, while a secondary record is open or the impedance window is
    // loaded: Ohm on a loaded window brings the same window to the front.
    for (QPushButton* b : {CommandPlot, CommandInit, CommandPrint, CommandText, CommandVector,
                           cmdPlotImpedance, cmdHarmonics, CommandCopy})
        b->setEnabled(true);
}

void ControlForm::Show_Plot_Time_Range()
{
    try {
        const auto texts =
            plotTimeRangeTexts(session_.records(), session_.display().PlotStartSample,
                               session_.display().PlotEndSample, timeUnitOption());
        if (texts) {
            showWhole(Text3, toQString(texts->first));
            showWhole(Text4, toQString(texts->second));
        }
    } catch (const common::RuntimeException&) {
        // No record to show a range of.
    }
}

void ControlForm::CommandQuit_Click()
{
    if (!Prompt_Save_Notes())
        return;
    close();
}

void ControlForm::mnuPercentFullScreen_Click(int index)
{
    auto& display = session_.display();
    Turn_Vertical_Lines_Off();
    checkPercentFullScreenItem(index);
    WindowScale = quelvor::display::windowScaleForMenuIndex(index);
    Layout_Main_Window();
    const auto screen = common::ui::ScreenMetrics::screenSizeTwips(this);
    common::ui::WidgetPlacement placement(*this);
    // The whole window, frame and title bar included, is the layout's size.
    const auto kept = quelvor::display::keepWindowOnScreen({placement.left(), placement.top(),
                                                            display.Layout.ControlForm.width,
                                                            display.Layout.ControlForm.height},
                                                           screen.width, screen.height);
    placement.setLeft(kept.left);
    placement.setTop(kept.top);
    if (session_.records().FileIsOpen) {
        if (mnuShowDigitalPlots->isChecked())
            display.PlotRedrawPending = true;
        CommandPlot_Click();
    }
}

void ControlForm::OptionDelta_Click()
{
    OptionDelta->setChecked(true);
    interaction_->OptionDelta_Click();
    DeltaTaskMenu->setChecked(true);
    FaultTaskMenu->setChecked(false);
    MarkerTaskMenu->setChecked(false);
}

void ControlForm::OptionZFault_Click()
{
    interaction_->OptionZFault_Click();
    DeltaTaskMenu->setChecked(false);
    FaultTaskMenu->setChecked(true);
    MarkerTaskMenu->setChecked(false);
}

void ControlForm::OptionMarker_Click()
{
    interaction_->OptionMarker_Click();
    DeltaTaskMenu->setChecked(false);
    FaultTaskMenu->setChecked(false);
    MarkerTaskMenu->setChecked(true);
}

double ControlForm::layoutRoomHeight() const
{
    // The window's size as applyWindowSize() gives it, less the frame known
    // now and the menu bar as the window's layout places it (it may wrap).
    const float factor = quelvor::display::screenScaleFactor(
        common::ui::ScreenMetrics::screenSizeTwips(this).width, WindowScale);
    const QMargins frame = common::ui::ScreenMetrics::frameMargins(*this);
    auto scaled = [factor](double design) {
        return px(static_cast<double>(static_cast<float>(design) * factor));
    };
    const int width = scaled(quelvor::display::kDesignWindowWidth) - frame.left() - frame.right();
    const int height = scaled(quelvor::display::kDesignWindowHeight) - frame.top() - frame.bottom();
    int menu = 0;
    if (const QMenuBar* bar = menuBar(); bar != nullptr && !bar->isHidden()) {
        menu = bar->heightForWidth(std::max(width, bar->minimumWidth()));
        if (menu < 0)
            menu = bar->sizeHint().height();
    }
    return common::ui::ScreenMetrics::pixelsToTwips(std::max(0, height - menu));
}

void ControlForm::fitToFrame()
{
    applyWindowSize();
    if (layoutRoomHeight() == session_.display().Layout.roomHeight)
        return;
    // The frame is known only once the window shows: a record plotted before
    // that is plotted again in the controls' new places.
    Layout_Main_Window();
    if (session_.records().FileIsOpen) {
        if (mnuShowDigitalPlots->isChecked())
            session_.display().PlotRedrawPending = true;
        CommandPlot_Click();
    }
}

void ControlForm::applyWindowSize()
{
    // The layout's size is the whole window's, frame and title bar included
    // (at 100 % it fills a 4:3 screen): the frame comes off the client area.
    const QMargins frame = common::ui::ScreenMetrics::frameMargins(*this);
    setFixedSize(px(session_.display().Layout.ControlForm.width) - frame.left() - frame.right(),
                 px(session_.display().Layout.ControlForm.height) - frame.top() - frame.bottom());
}

void ControlForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (common::ui::isActivation(*this, *event)) {
        // Form_Activate: the smallest sizes do not fit a small screen.
        const double screenWidth = common::ui::ScreenMetrics::screenSizeTwips(this).width;
        for (int i = 0; i < 2; ++i)
            mnuPercentFullScreen[static_cast<size_t>(i)]->setEnabled(
                quelvor::display::percentFullScreenItemEnabled(i, screenWidth));
    }
}

void ControlForm::closeEvent(QCloseEvent* event)
{
    if (!unloaded_) {
        // The close box asks too, and notes that could not be saved keep
        // the program open.
        if (!Prompt_Save_Notes()) {
            event->ignore();
            return;
        }
        unloaded_ = true;
        quelvor::display::saveWindowScale(session_.config(), WindowScale);
        common::ui::savePlacement(*this, session_.config(), common::quelvorkeys::ControlForm());
        if (dataForm_)
            dataForm_->close();
        if (titleForm_)
            titleForm_->close();
        if (digitalMenuForm_)
            digitalMenuForm_->close();
        if (colorSelect_)
            colorSelect_->close();
        for (formIONames* names : {InputNamesWindow, OutputNamesWindow})
            if (names)
                names->close();
        // The print window, kept hidden between runs, saves its place too
        // (close() would skip a hidden window).
        if (auto* print = findChild<QWidget*>("Form1", Qt::FindDirectChildrenOnly)) {
            QCloseEvent closing;
            QCoreApplication::sendEvent(print, &closing);
        }
    }
    event->accept();
}

// Window state the open command and the plot read

TimeUnitOption ControlForm::timeUnitOption() const
{
    if (!dataForm_)
        return TimeUnitOption::None;
    if (dataForm_->cyclesSelected())
        return TimeUnitOption::Cycles;
    return dataForm_->millisecondsSelected() ? TimeUnitOption::Milliseconds : TimeUnitOption::None;
}

bool ControlForm::detectActiveDigitalChannels() const
{
    return mnuDetectActiveDigitalChannels->isChecked();
}

void ControlForm::Hide_Popup_Tip()
{
    popupTip_->Hide_Popup_Tip();
}

void ControlForm::Turn_Vertical_Lines_Off()
{
    overlays_->Turn_Vertical_Lines_Off();
}

void ControlForm::Move_Vertical_Line(quelvor::display::Bar bar, int sample)
{
    overlays_->Move_Vertical_Line(bar, sample);
}

void ControlForm::Init_Routine()
{
    dataForm_->Init_Routine();
}

bool ControlForm::Prompt_Save_Notes()
{
    if (!session_.notes().NotesChanged)
        return true;
    const auto answer =
        session_.dialogs().message("The Notes page has not been saved.  Do you want to save it?",
                                   common::Buttons::YesNo, common::Icon::Exclamation, "Warning");
    // A failed save has told why and kept the notes marked unsaved.
    if (answer == common::Answer::Yes && !titleForm().cmdSaveFile_Click())
        return false;
    session_.notes().NotesChanged = false;
    return true;
}

TitleForm& ControlForm::titleForm()
{
    if (!titleForm_)
        titleForm_ = new TitleForm(windowContext());
    return *titleForm_;
}

std::string ControlForm::notesTitle() const
{
    return session_.notes().text.title;
}

std::string ControlForm::notesText() const
{
    return session_.notes().text.note;
}

void ControlForm::setNotesText(const std::string& text)
{
    titleForm();
    session_.setNotes({session_.notes().text.title, text});
}

void ControlForm::CommandText_Click()
{
    Hide_Popup_Tip();
    showNotesWindow();
}

void ControlForm::showNotesWindow()
{
    quelvor::session::ui::showModeless(titleForm());
}

void ControlForm::mnuCloseOsc2_Click()
{
    auto& records = session_.records();
    const bool secondaryShown = !records.OscFile[1].isEmpty();
    session_.setSecondaryFileOpen(false);
    mnuDisplayOsc2->setChecked(false);
    mnuDisplayOsc1->setChecked(true);
    for (QAction* a : {mnuDisplayOsc1, mnuDisplayOsc2}) {
        a->setVisible(false);
        a->setEnabled(false);
    }
    mnuCloseOsc2->setEnabled(false);
    // The cursor stood on the plot of both records: it goes, its read-outs
    // with it, as at an open. (A cancelled or refused open of a secondary
    // beside none changes nothing on show.)
    if (secondaryShown)
        interaction_->forgetCursor();
    // A fault computation may have made the secondary the active record: the
    // analysis, the printouts' headers and the exports read the reference now.
    session_.setActiveFileIndex(0);
    discardUnshiftedSecondary(records);
    releaseSecondarySamples(records);
    auto& secondary = records.OscFile[1];
    secondary.FileName.clear();
    secondary.FileType.clear();
    secondary.PeakCurrent = 0;
    secondary.PeakVoltage = 0;
    // The rows the secondary's channels added go with it, as an open of the
    // reference alone would leave the analog set-up window's boxes.
    for (int c = quelvor::record::analogRowCount(records); dataForm_ && c < 20; ++c) {
        dataForm_->setBox(c, 0);
        if (c < 12)
            dataForm_->AnalogCheckBox[static_cast<size_t>(c)]->setVisible(false);
    }
    // The plot's window spanned a longer secondary: the reference's own
    // length is the record's again, and a window past its end shows it whole.
    const int own = quelvor::record::lastSampleOfSlot(records, 0);
    if (own > 1 && records.SampleCount > own) {
        records.SampleCount = own;
        auto& display = session_.display();
        if (display.PlotEndSample > own) {
            display.PlotStartSample = 1;
            display.PlotEndSample = own;
            display.PlotWindowLength = own - 1;
        }
        // Bars past its end stood on the secondary's samples only.
        if (display.SelectionBar1Sample > own || display.SelectionBar2Sample > own)
            interaction_->mnuRemoveVBars_Click();
    }
    // The reference alone sets the scale and its units now, as an open
    // chooses them: its samples in kA (kV) are never scaled by a peak in A (V).
    chooseScaleUnits(records);
    cmdPlotImpedance->setEnabled(true);
    mnuAnalyzeImpedance->setEnabled(true);
    if (records.FileIsOpen)
        plotAll();
    session_.recordCommitted.tell();
}

void ControlForm::setBusy(bool busy)
{
    busy_ += busy ? 1 : -1;
    common::ui::showBusyPointer(busy);
}

void ControlForm::chooseDeltaTask()
{
    OptionDelta_Click();
    OptionMarker->setEnabled(true);
    if (session_.records().FileIsOpen)
        mnuOpenOsc2->setEnabled(true);
}

void ControlForm::Set_Menu_Options_After_A_File_Is_Open()
{
    for (QAction* a :
         {mnuPrint, mnuSaveBMP, mnuSaveText, mnuCopyToClipBoard, mnuDeleteMarkers, mnuPhasorPlot,
          mnuRefreshPlot, mnuRemoveVBars, mnuDefaultFaultLoc, mnuNewFaultLoc, AnalogMenuMenu,
          mnuAnalyzeHarmonicContent, mnuAnalyzeImpedance, DigitalMenuMenu, mnuShowDigitalPlots,
          mnuRelayTargetData})
        a->setEnabled(true);
    if (session_.records().OscFile[0].FileType != "KRV" &&
        session_.records().OscFile[1].FileType != "KRV") {
        mnuRelayTargetData->setEnabled(false);
        programWindows_->unloadRelayTargetData();
    }
}

void ControlForm::plotAll()
{
    session_.display().PlotRedrawPending = true;
    CommandPlot_Click();
}

// ScaleTarget

void ControlForm::setWindowScale(float scale)
{
    WindowScale = scale;
}

void ControlForm::checkPercentFullScreenItem(int index)
{
    for (size_t i = 0; i < mnuPercentFullScreen.size(); ++i)
        mnuPercentFullScreen[i]->setChecked(static_cast<int>(i) == index);
}

// The plot's mouse, keys and read-outs

std::string ControlForm::cursorValueText() const
{
    return common::ui::fromQString(Text1->text());
}

std::string ControlForm::cursorTimeText() const
{
    return common::ui::fromQString(Text2->text());
}

void ControlForm::setCursorValueText(const std::string& text)
{
    showWhole(Text1, toQString(text));
}

void ControlForm::setCursorTimeText(const std::string& text)
{
    showWhole(Text2, toQString(text));
}

void ControlForm::setCursorCaption(const std::string& text)
{
    frmCursor->setTitle(toQString(text));
}

void ControlForm::setBarTimes(const std::string& times, const std::string& difference)
{
    // A long record's times ("552810.0/617393.3") are wider than the boxes.
    common::ui::showWholeText(*LabelX, panelFont_, toQString(times));
    common::ui::showWholeText(*LabelD, panelFont_, toQString(difference));
}

void ControlForm::setBarSamples(const std::string& samples)
{
    showWhole(txtSample, toQString(samples));
}

void ControlForm::hideSetupWindows()
{
    if (dataForm_)
        dataForm_->hide();
    if (digitalMenuForm_)
        digitalMenuForm_->hide();
}

int ControlForm::analogScrollMinimum() const
{
    return AVScroll->minimum();
}

int ControlForm::analogScrollMaximum() const
{
    return AVScroll->maximum();
}

void ControlForm::setAnalogScrollValue(int value)
{
    AVScroll->setValue(value);
}

void ControlForm::cmdPlotImpedance_Click()
{
    Hide_Popup_Tip();
    mnuAnalyzeImpedance_Click();
}

// The display and record options (their check marks toggle themselves)

void ControlForm::mnuShowDigitalPlots_Click()
{
    const auto& records = session_.records();
    const auto& display = session_.display();
    if (records.NoDigitalData[0] != 0 && records.NoDigitalData[1] != 0 &&
        records.NoDigitalDataFound != 0) {
        // The menu has already turned its mark over: turn it back.
        mnuShowDigitalPlots->setChecked(!mnuShowDigitalPlots->isChecked());
        session_.dialogs().message("No digital data was found in the oscillographic data file.",
                                   common::Buttons::Ok, common::Icon::Exclamation, "Warning");
        return;
    }
    Setup_Display();
    dataForm_->Command2_Click();
    if (display.CursorTrace == -1)
        return;
    // Keep the cursor's figure in view.
    int n = 0;
    for (int c = 0; c < 12; ++c)
        if (session_.setupChoices().ticked(c) && c <= display.CursorTrace)
            ++n;
    const auto& analog = PicturePlot[0]->surface();
    const double h = display.AnalogPlotHeight;
    if (h * (n - 1) <= analog.scaleTop())
        AVScroll->setValue(AVScroll->minimum());
    else if (h * n > analog.scaleTop() + analog.scaleHeight())
        AVScroll->setValue(AVScroll->maximum());
}

void ControlForm::mnuDefaultFaultLoc_Click()
{
    session_.records().OscFile[0].TimeZeroSample = session_.records().DefaultTimeZeroSample;
    session_.display().ActivePlotPicture = 0;
    plotAll();
}

void ControlForm::mnuNewFaultLoc_Click()
{
    auto& records = session_.records();
    // The picked sample must be one of the record's (a time zero of 16 bits).
    const int picked = session_.display().PickedSample;
    if (picked < 1 || picked > records.SampleCount || picked > 32767)
        return;
    records.OscFile[0].TimeZeroSample = static_cast<int16_t>(picked);
    records.OscFile[1].TimeZeroSample = static_cast<int16_t>(picked);
    session_.display().ActivePlotPicture = 0;
    plotAll();
}

void ControlForm::mnuShowDataPoints_Click()
{
    if (!mnuPrint->isEnabled())
        return; // no record yet
    if (mnuShowDigitalPlots->isChecked())
        session_.display().PlotRedrawPending = true;
    CommandPlot_Click();
}

void ControlForm::mnuResetDefaultAnalogPlotOrder_Click()
{
    std::bitset<kAnalogChannels> ticked;
    for (int c = 0; c < kAnalogChannels; ++c)
        ticked[static_cast<size_t>(c)] = session_.setupChoices().ticked(c);
    Reset_Analog_Plot_List(session_.records(), ticked);
    CommandPlot_Click();
}

void ControlForm::AnalogMenuMenu_Click()
{
    interaction_->removeCursor();
    dataForm_->show();
    dataForm_->raise();
    PicturePlot[0]->update();
}

// Scrolling and zoom

void ControlForm::setScrollBarRange()
{
    const QSignalBlocker blocker(HScroll1);
    const int step = quelvor::display::scrollStep(session_.display());
    HScroll1->setSingleStep(step);
    HScroll1->setPageStep(step);
    HScroll1->setMaximum(std::max(
        HScroll1->minimum(),
        quelvor::display::scrollMaximum(session_.display(), session_.records().SampleCount)));
}

void ControlForm::showWholeRecordWindow()
{
    ZoomIn->setEnabled(true);
    ZoomOut->setEnabled(false);
    setScrollBarRange();
    const QSignalBlocker blocker(HScroll1);
    HScroll1->setValue(session_.display().PlotStartSample);
}

void ControlForm::HScroll1_Change()
{
    // Without a record there is no range to plot: each step told so, in
    // a box of its own while the arrow repeated.
    if (!session_.records().FileIsOpen)
        return;
    quelvor::display::panTo(session_.display(), HScroll1->value(), session_.records().SampleCount);
    plotAll();
}

void ControlForm::HScroll1_Scroll(int position)
{
    if (const auto text = quelvor::display::scrollReadout(session_.records(), session_.display(),
                                                          position, timeUnitOption()))
        showWhole(Text8, toQString(*text));
}

void ControlForm::SpinButton1_SpinDown()
{
    if (!quelvor::display::spinDown(session_.display()))
        return;
    showWhole(Text7, QString::number(session_.display().ScrollStepPercent));
    setScrollBarRange();
}

void ControlForm::SpinButton1_SpinUp()
{
    if (!quelvor::display::spinUp(session_.display()))
        return;
    showWhole(Text7, QString::number(session_.display().ScrollStepPercent));
    setScrollBarRange();
}

void ControlForm::showZoomedWindow()
{
    setScrollBarRange();
    if (HScroll1->value() != session_.display().PlotStartSample)
        HScroll1->setValue(session_.display().PlotStartSample);
    else
        plotAll();
}

void ControlForm::ZoomIn_Click()
{
    const auto zoom = quelvor::display::zoomIn(session_.display());
    if (!zoom.zoomed)
        return;
    if (zoom.swapped)
        overlays_->swapBarLines();
    ZoomIn->setEnabled(false);
    ZoomOut->setEnabled(true);
    showZoomedWindow();
}

void ControlForm::ZoomOut_Click()
{
    ZoomIn->setEnabled(true);
    ZoomOut->setEnabled(false);
    Turn_Vertical_Lines_Off();
    quelvor::display::zoomOut(session_.display());
    showZoomedWindow();
}

void ControlForm::AVScroll_Change()
{
    if (plotting_ || !session_.records().FileIsOpen)
        return;
    // The pass puts back the bars that lie in the window.
    session_.display().ActivePlotPicture = 0;
    plotAll();
}

void ControlForm::VScroll2_Change()
{
    if (DigitalScrollUpdating || plotting_ || !session_.records().FileIsOpen)
        return;
    session_.display().ActivePlotPicture = 1;
    plotAll();
}

void ControlForm::showWhole(QLineEdit* box, const QString& text)
{
    // A narrow box scrolls to the text's end ("8.0833" of "198.0833"): the
    // panel's font narrows, then shrinks, until the whole value fits. From
    // the panel's font each time, so that a shorter value shows larger again.
    common::ui::showWholeText(*box, panelFont_, text);
}

// The digital selection and input/output names windows

void ControlForm::connectDigitalWindows()
{
    connect(DigitalMenuMenu, &QAction::triggered, this, [this] { DigitalMenuMenu_Click(); });
    connect(mnuEditChangeIONamesInput, &QAction::triggered, this,
            [this] { mnuEditChangeIONamesInput_Click(); });
    connect(mnuEditChangeIONamesOutput, &QAction::triggered, this,
            [this] { mnuEditChangeIONamesOutput_Click(); });
}

void ControlForm::DigitalMenuMenu_Click()
{
    if (quelvor::display::noDigitalDataToShow(session_.records())) {
        session_.dialogs().message("No digital data was found in the oscillographic data file.",
                                   common::Buttons::Ok, common::Icon::Exclamation, "Warning");
        return;
    }
    if (!digitalMenuForm_)
        digitalMenuForm_ = new DigitalMenuForm(windowContext());
    quelvor::session::ui::showModeless(*digitalMenuForm_);
}

void ControlForm::mnuEditChangeIONamesInput_Click()
{
    InputNamesWindow->Tag = "INPUT";
    quelvor::session::ui::showModeless(*InputNamesWindow);
}

void ControlForm::mnuEditChangeIONamesOutput_Click()
{
    OutputNamesWindow->Tag = "OUTPUT";
    quelvor::session::ui::showModeless(*OutputNamesWindow);
}

// Shift of the secondary record and the plot image

void ControlForm::connectShiftAndImageCommands()
{
    secondaryShift_ = std::make_unique<quelvor::display::SecondaryShiftCommands>(
        session_.records(), session_.display(), *overlays_, [this] { CommandPlot_Click(); });
    connect(mnuShiftOsc2ToSelectedPoint, &QAction::triggered, this,
            [this] { mnuShiftOsc2ToSelectedPoint_Click(); });
    connect(mnuShiftOsc2Default, &QAction::triggered, this,
            [this] { mnuShiftOsc2Default_Click(); });
    connect(mnuSaveBMP, &QAction::triggered, this, [this] { mnuSaveBMP_Click(); });
    connect(mnuCopyToClipBoard, &QAction::triggered, this, [this] { mnuCopyToClipBoard_Click(); });
    connect(CommandCopy, &QPushButton::clicked, this, [this] { CommandCopy_Click(); });
}

void ControlForm::mnuShiftOsc2ToSelectedPoint_Click()
{
    secondaryShift_->mnuShiftOsc2ToSelectedPoint_Click();
}

void ControlForm::mnuShiftOsc2Default_Click()
{
    secondaryShift_->mnuShiftOsc2Default_Click();
}

QImage ControlForm::plotImage()
{
    const auto& layout = session_.display().Layout;
    auto& analog = PicturePlot[0]->surface();
    const QSize size(analog.deviceWidth(), px(layout.PlotAreaHeight) + px(layout.TimeScaleHeight));
    return composePlotImage(analog, PictureHScale->surface(),
                            mnuShowDigitalPlots->isChecked() ? &PicturePlot[1]->surface() : nullptr,
                            size);
}

void ControlForm::mnuSaveBMP_Click()
{
    Save_Plot_As_Bitmap();
}

void ControlForm::Save_Plot_As_Bitmap()
{
    common::FileDialogRequest ask;
    ask.title = "Save BitMap Image";
    ask.fileName = quelvor::record::referenceFileStem(session_.records()).baseName + ".bmp";
    ask.defaultExtension = "bmp";
    ask.filter = "BitMap File (*.bmp)|*.bmp|All Files (*.*)|*.*";
    ask.filterIndex = 1;
    ask.confirmOverwrite = true;
    ask.pathMustExist = true;
    const auto chosen = session_.dialogs().saveFile(ask);
    if (!chosen)
        return;
    setBusy(true);
    std::optional<common::RuntimeError> failure;
    try {
        // Encoded whole before the file is touched, then written atomically:
        // a failed save leaves an existing file as it was.
        const QByteArray bytes = bmpFileBytes(plotImage());
        if (bytes.isEmpty())
            throw common::RuntimeException(
                common::runtimeError(common::err::DeviceIoError, "Quelvor32"));
        common::writeFileAtomically(
            chosen->path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
            "Quelvor32");
    } catch (const common::RuntimeException& e) {
        failure = e.error();
    }
    setBusy(false);
    if (failure)
        session_.dialogs().message(common::errorReportText(common::FileAction::Save, *failure),
                                   common::Buttons::Ok, common::Icon::Exclamation);
}

void ControlForm::CommandCopy_Click()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(plotImage());
}

void ControlForm::mnuCopyToClipBoard_Click()
{
    // Presses the Copy button, enabled or not.
    CommandCopy_Click();
}

// The windows and exports the rest of the program provides

QPrinter& ControlForm::printer()
{
    return programPrinter_->printer();
}

void ControlForm::connectProgramWindows()
{
    connect(CommandVector, &QPushButton::clicked, this, [this] { CommandVector_Click(); });
    connect(mnuPhasorPlot, &QAction::triggered, this, [this] { CommandVector_Click(); });
    connect(cmdHarmonics, &QPushButton::clicked, this, [this] { cmdHarmonics_Click(); });
    connect(CommandPrint, &QPushButton::clicked, this, [this] { CommandPrint_Click(); });
    connect(mnuPrint, &QAction::triggered, this, [this] { CommandPrint_Click(); });
    connect(cmdPlotImpedance, &QPushButton::clicked, this, [this] { cmdPlotImpedance_Click(); });
    connect(mnuAnalyzeImpedance, &QAction::triggered, this,
            [this] { mnuAnalyzeImpedance_Click(); });
    connect(mnuAnalyzeHarmonicContent, &QAction::triggered, this,
            [this] { mnuAnalyzeHarmonicContent_Click(); });
    connect(mnuRelayTargetData, &QAction::triggered, this, [this] { mnuRelayTargetData_Click(); });
    connect(mnuFileFrequency, &QAction::triggered, this, [this] { mnuFileFrequency_Click(); });
    connect(mnuFileImpedance, &QAction::triggered, this, [this] { mnuFileImpedance_Click(); });
    connect(mnuComtradeAsciiData91, &QAction::triggered, this,
            [this] { mnuComtradeAsciiData91_Click(); });
    connect(mnuComtradeBinaryData91, &QAction::triggered, this,
            [this] { mnuComtradeBinaryData91_Click(); });
    connect(mnuComtradeAsciiData98, &QAction::triggered, this,
            [this] { mnuComtradeAsciiData98_Click(); });
    connect(mnuComtradeBinaryData98, &QAction::triggered, this,
            [this] { mnuComtradeBinaryData98_Click(); });
    connect(mnuSaveText, &QAction::triggered, this, [this] { mnuSaveText_Click(); });
    connect(mnuSaveOSC, &QAction::triggered, this, [this] { mnuSaveOSC_Click(); });
    connect(mnuSaveKRV, &QAction::triggered, this, [this] { mnuSaveKRV_Click(); });
}

void ControlForm::saveComtrade(quelvor::display::ComtradeFormat format)
{
    outputCommands_->saveComtrade(format);
}

void ControlForm::mnuComtradeAsciiData91_Click()
{
    saveComtrade(quelvor::display::ComtradeFormat::Ascii1991);
}

void ControlForm::mnuComtradeBinaryData91_Click()
{
    saveComtrade(quelvor::display::ComtradeFormat::Binary1991);
}

void ControlForm::mnuComtradeAsciiData98_Click()
{
    saveComtrade(quelvor::display::ComtradeFormat::Ascii1998);
}

void ControlForm::mnuComtradeBinaryData98_Click()
{
    saveComtrade(quelvor::display::ComtradeFormat::Binary1998);
}

void ControlForm::mnuSaveText_Click()
{
    outputCommands_->saveText();
}

void ControlForm::mnuSaveOSC_Click()
{
    outputCommands_->saveOsc();
}

void ControlForm::mnuSaveKRV_Click()
{
    outputCommands_->saveKrv();
}

void ControlForm::CommandVector_Click()
{
    Hide_Popup_Tip();
    programWindows_->showVectorForm();
}

void ControlForm::cmdHarmonics_Click()
{
    Hide_Popup_Tip();
    mnuAnalyzeHarmonicContent_Click();
}

bool ControlForm::printerReady() const
{
    if (options_.printerReady)
        return options_.printerReady();
    // The print window's list: the installed printers and the PDF file
    // entry, so a machine without printers can still print.
    return !programPrinter_->selection().listPrinters().names.empty();
}

void ControlForm::CommandPrint_Click()
{
    Hide_Popup_Tip();
    if (!printerReady()) {
        session_.dialogs().message(
            "Printer Error or no default printer is configured.\r\n"
            "Check that a default printer has been assigned from the Windows "
            "Control Pannel.",
            common::Buttons::Ok, common::Icon::Exclamation);
        return;
    }
    outputCommands_->showPrintWindow();
}

void ControlForm::mnuAnalyzeImpedance_Click()
{
    programWindows_->showImpedanceForm();
    mnuAnalyzeImpedance->setEnabled(false);
    cmdPlotImpedance->setEnabled(false);
}

void ControlForm::mnuAnalyzeHarmonicContent_Click()
{
    interaction_->placeLeftBarForHarmonics();
    programWindows_->showHarmonicForm();
    mnuAnalyzeImpedance->setEnabled(false);
    cmdHarmonics->setEnabled(false);
}

void ControlForm::EnableAnalyzeHarmonicsMenu()
{
    mnuAnalyzeHarmonicContent->setEnabled(true);
    cmdHarmonics->setEnabled(true);
    mnuAnalyzeImpedance->setEnabled(true);
}

void ControlForm::EnableAnalyzeImpedanceMenu()
{
    mnuAnalyzeImpedance->setEnabled(true);
    cmdPlotImpedance->setEnabled(true);
}

void ControlForm::enableAnalysisCommand(quelvor::session::AnalysisCommand command, bool enabled)
{
    using quelvor::session::AnalysisCommand;
    switch (command) {
    case AnalysisCommand::AnalyzeImpedance:
        mnuAnalyzeImpedance->setEnabled(enabled);
        break;
    case AnalysisCommand::PlotImpedance:
        cmdPlotImpedance->setEnabled(enabled);
        break;
    case AnalysisCommand::Harmonics:
        cmdHarmonics->setEnabled(enabled);
        break;
    }
}

void ControlForm::enableFaultTask()
{
    OptionZFault->setEnabled(true);
}

bool ControlForm::deleteMarkersWhenOpeningFiles() const
{
    return mnuDeleteMarkersWhenOpeningFiles->isChecked();
}

quelvor::session::ui::WindowContext ControlForm::windowContext()
{
    return {session_, *this, *programPrinter_, *this};
}

void ControlForm::mnuRelayTargetData_Click()
{
    programWindows_->showRelayTargetData();
}

void ControlForm::mnuFileFrequency_Click()
{
    programWindows_->showFrequencyTestPlot();
}

void ControlForm::mnuFileImpedance_Click()
{
    programWindows_->showImpedanceTestPlot();
}

} // namespace quelvor::program::ui
