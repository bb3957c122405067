#include "tembrak/editor/ui/formPLG.h"

#include "common/AboutText.h"
#include "common/FileIo.h"
#include "common/Maker.h"
#include "common/ProgramFolder.h"
#include "common/StartFolder.h"
#include "common/StoredPath.h"
#include "common/TextCodec.h"
#include "common/WebPage.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/CaptionFit.h"
#include "common/ui/ColorCaptionFrame.h"
#include "common/ui/DesktopOpener.h"
#include "common/ui/HelpPageWindow.h"
#include "common/ui/ProgramIcon.h"
#include "common/ui/ProgramPrinter.h"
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
#include "tembrak/editor/LogicEditing.h"
#include "tembrak/editor/TembrakStartUp.h"
#include "tembrak/editor/ui/formCategoryTembrak.h"
#include "tembrak/editor/ui/formGroupEditingFunctions.h"
#include "tembrak/editor/ui/formKrv710OptionsTembrak.h"
#include "tembrak/editor/ui/formPrintTembrak.h"
#include "tembrak/logic/Krv710SignalDatabase.h"
#include "tembrak/logic/LogicCategories.h"
#include "tembrak/logic/LogicRecord.h"
#include "tembrak/logic/SignalLabels.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <utility>

using namespace tembrak::editor;
using namespace tembrak::logic;
using common::ui::fromQString;
using common::ui::ScreenMetrics;
using common::ui::toQString;

using common::ui::setTextColor;

namespace {

bool isMovingKey(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
}

const QColor kSelectedLabel(128, 255, 255);
const QColor kGreyLabel(192, 192, 192);
const QColor kSelectedInput(192, 192, 255);

constexpr const char* kTimerTip = "Timer Limits: 0 to 10 Minutes, in milli-Second Increaments";

// A label's or box's face, with the text that reads on it.
void setBack(QWidget* w, const QColor& c)
{
    common::ui::setBackgroundColor(w, c);
    common::ui::setBaseColor(w, c);
}

// Drops the events a predicate names, while installed on the application.
class EventDrop : public QObject
{
public:
    explicit EventDrop(std::function<bool(QObject*, QEvent*)> drop) : drop_(std::move(drop)) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return drop_(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> drop_;
};

struct ShowingUnit
{
    explicit ShowingUnit(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~ShowingUnit() { flag_ = was_; }
    bool& flag_;
    bool was_;
};

} // namespace

namespace tembrak::editor::ui {

formPLG::formPLG(tembrak::session::TembrakSession& session, Options options)
    : session_(session), state_(session.logic()), dialogs_(&session.dialogs()),
      config_(&session.config()), options_(std::move(options))
{
    if (options_.startFolder.empty())
        options_.startFolder = common::currentFolder();
    setObjectName("formPLG");
    setWindowIcon(common::ui::programIcon(common::ui::SuiteProgram::Tembrak32));
    recent_ = std::make_unique<common::RecentFilesHandler>(common::RecentFilesHandler::forUtilLib(
        *dialogs_, *config_, common::RecentFilesHandler::SaveFailure::ProgramTitle));
    files_ = std::make_unique<LogicFileCommands>(state_, *dialogs_, *recent_, *this,
                                                 [this] { return now(); });
    // The PDF file entry lets a machine without printers print.
    printer_ = std::make_unique<common::ui::ProgramPrinter>(options_.printers, true);
    buildMenus();
    buildControls();
}

formPLG::~formPLG() = default;

tembrak::session::ui::WindowContext formPLG::windowContext()
{
    return {session_, *printer_, *this};
}

void formPLG::buildMenus()
{
    mnuFile = menuBar()->addMenu("&File");
    QMenu* mnuNewFile = mnuFile->addMenu("New Krv72&0");
    mnuNewFileVer100 =
        mnuNewFile->addAction("Version 1.00", this, &formPLG::mnuNewFileVer100_Click);
    mnuNewFileVer100->setShortcut(Qt::Key_F1);
    mnuNewFileVer230 =
        mnuNewFile->addAction("Version 2.30", this, &formPLG::mnuNewFileVer230_Click);
    mnuNewFileVer230->setShortcut(Qt::Key_F2);
    mnuFileNewKrv710 = mnuFile->addAction("New Krv71&0...", this, &formPLG::mnuFileNewKrv710_Click);
    // Hidden for good: a KRV710 logic is reached by opening its file.
    mnuFileNewKrv710->setVisible(false);
    mnuOpenBin = mnuFile->addAction("&Open...", this, &formPLG::mnuOpenBin_Click);
    mnuOpenBin->setShortcut(QKeySequence("Ctrl+O"));
    mnuFileSave = mnuFile->addAction("&Save", this, &formPLG::mnuFileSave_Click);
    mnuFileSave->setShortcut(QKeySequence("Ctrl+S"));
    mnuSaveBin = mnuFile->addAction("Save &As...", this, &formPLG::mnuSaveBin_Click);
    mnuFile->addSeparator();
    mnuHomeDir = mnuFile->addAction("&Home Directory...", this, &formPLG::mnuHomeDir_Click);
    mnuHomeDir->setShortcut(QKeySequence("Ctrl+H"));
    mnuFile->addSeparator();
    mnuPrint = mnuFile->addAction("&Print...", this, &formPLG::mnuPrint_Click);
    mnuPrint->setShortcut(QKeySequence("Ctrl+P"));
    mnuFile->addSeparator();
    QAction* bar4 = mnuFile->addSeparator();
    bar4->setObjectName("mnuFileBar4");
    mnuExit = mnuFile->addAction("E&xit", this, &formPLG::mnuExit_Click);
    recentMenu_ = new common::ui::RecentFilesMenu(*mnuFile, bar4);
    connect(recentMenu_, &common::ui::RecentFilesMenu::recentFileChosen, this,
            &formPLG::mnuFileRecentFiles_Click);

    QMenu* mnuEdit = menuBar()->addMenu("&Edit");
    mnuClearDisplayedUnit = mnuEdit->addAction("&Clear Displayed Unit's Settings...", this,
                                               &formPLG::mnuClearDisplayedUnit_Click);
    mnuGroupEditingFunctions = mnuEdit->addAction("Group Editing &Functions...", this,
                                                  &formPLG::mnuGroupEditingFunctions_Click);

    QMenu* groupMenu = menuBar()->addMenu("&Group");
    for (int g = 1; g <= 8; ++g) {
        mnuGroup[g] = groupMenu->addAction(toQString("Group &" + std::to_string(g)), this,
                                           [this, g] { mnuGroup_Click(g); });
        mnuGroup[g]->setCheckable(true);
    }
    QMenu* unitMenu = menuBar()->addMenu("Timer/Latch &Unit");
    for (int u = 1; u <= 10; ++u) {
        mnuTimerLatch[u] = unitMenu->addAction(toQString(unitMenuCaption(u)), this,
                                               [this, u] { mnuTimerLatch_Click(u); });
        mnuTimerLatch[u]->setCheckable(true);
    }

    mnuLogicCategories = menuBar()->addMenu("&Logic Categories");
    mnuLogicCategoriesLocateAll = mnuLogicCategories->addAction(
        "Locate All", this, &formPLG::mnuLogicCategoriesLocateAll_Click);
    mnuLogicCategoriesLocateAll->setShortcut(QKeySequence("Ctrl+L"));
    mnuLogicCategoriesCloseAll = mnuLogicCategories->addAction(
        "Close All", this, &formPLG::mnuLogicCategoriesCloseAll_Click);
    // Ctrl+C as the design gives it; the input boxes refuse copying anyway.
    mnuLogicCategoriesCloseAll->setShortcut(QKeySequence("Ctrl+C"));
    mnuLogicCategories->addSeparator();

    QMenu* help = menuBar()->addMenu("&Help");
    mnuShowNumbers =
        help->addAction("&Show Logic Signal &Numbers", this, &formPLG::mnuShowNumbers_Click);
    mnuShowNumbers->setCheckable(true);
    mnuShowNumbers->setVisible(false);
    mnuHelpHelp = help->addAction("Tembrak &Help", this, &formPLG::mnuHelpHelp_Click);
    help->addSeparator();
    mnuQORontheWeb = help->addMenu("&QOR on the Web");
    // The home pages are never shown; the download site is hidden too.
    mnuQORHomePage = mnuQORontheWeb->addAction(toQString(common::maker::kCompany));
    mnuQORHomePage->setVisible(false);
    mnuQORHomePage->setEnabled(false);
    mnuQORkvqxHomePage = mnuQORontheWeb->addAction(toQString(common::maker::kDivision));
    mnuQORkvqxHomePage->setVisible(false);
    mnuQORkvqxHomePage->setEnabled(false);
    mnuQORlvqx = mnuQORontheWeb->addAction(
        toQString(std::string(common::maker::kCompany) + " " + common::maker::kDivision), this,
        &formPLG::mnuQORlvqx_Click);
    mnuSoftwareFTPSite =
        mnuQORontheWeb->addAction("&Software FTP Site", this, &formPLG::mnuSoftwareFTPSite_Click);
    mnuSoftwareFTPSite->setVisible(false);
    help->addSeparator();
    mnuAbout = help->addAction("&About...", this, &formPLG::mnuAbout_Click);
}

void formPLG::placeScaled(QWidget* w, double left, double top, double width, double height)
{
    const double k = scaleFactor_;
    // A command button moves with the scale but keeps its size and font.
    const double size = qobject_cast<QPushButton*>(w) != nullptr ? 1.0 : k;
    common::ui::place(w, left * k, top * k, width * size, height * size);
}

void formPLG::buildControls()
{
    // The diagram keeps its scale; on a screen lower than it (640 x 480) the
    // window scrolls it rather than reach past the screen.
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    picture = new common::ui::SurfaceWidget(this);
    // The diagram's grey face (drawn with it), which its captions read on.
    common::ui::setBackgroundColor(picture, kGreyLabel);
    scroller->setWidget(picture);
    setCentralWidget(scroller);
    connect(picture, &common::ui::SurfaceWidget::resized, this, [this] {
        if (loaded_)
            redrawDiagram();
    });
    connect(picture, &common::ui::SurfaceWidget::mouseDown, this,
            [this](int button, int shift, double x, double y) {
                if (button == 2 && shift == 0)
                    mnuLogicCategories->popup(QCursor::pos());
                else if (button == 1 && !diagram_.out.timer &&
                         (diagram_.out.setReset.contains(x, y)))
                    pctSetReset_Click();
            });

    // The drawn timer captions carry the timer boxes' tip.
    picture->installEventFilter(this);

    auto makeLabel = [this](const QString& text, double points, bool border) {
        auto* l = new QLabel(text, picture);
        QFont f("MS Sans Serif");
        f.setPointSizeF(points);
        l->setFont(f);
        if (border)
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    lblGroup = makeLabel("Group:", 9.75, false);
    lblTimerLatchUnit = makeLabel("Timer:", 9.75, false);
    for (int g = 1; g <= 8; ++g) {
        lblGroupNumber[g] = makeLabel(QString::number(g), 13.5, true);
        lblGroupNumber[g]->installEventFilter(this);
        setBack(lblGroupNumber[g], kGreyLabel);
    }
    for (int u = 1; u <= 10; ++u) {
        lblUnit[u] = makeLabel(toQString(unitLabelCaption(u)), 13.5, true);
        lblUnit[u]->installEventFilter(this);
        setBack(lblUnit[u], kGreyLabel);
    }
    lblSelectedInput = makeLabel("", 9.75, false);
    lblSelectedInput->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblFileName = makeLabel("File:  ", 8.25, false);
    lblFileName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdbtnSave = new QPushButton("Save", picture);
    connect(cmdbtnSave, &QPushButton::clicked, this, &formPLG::cmdbtnSave_Click);

    for (int i = 1; i <= 16; ++i) {
        txtPlo[i] = new QLineEdit(picture);
        txtPlo[i]->setObjectName(toQString("txtPlo_" + std::to_string(i)));
        txtPlo[i]->setFont(inputFont());
        txtPlo[i]->setContextMenuPolicy(Qt::NoContextMenu);
        // Inputs change only through the category windows and double-clicks.
        txtPlo[i]->setReadOnly(true);
        txtPlo[i]->installEventFilter(this);
        setBack(txtPlo[i], Qt::white);
        txtPloLines[i] = new QLabel(txtPlo[i]);
        txtPloLines[i]->setObjectName(toQString("txtPloLines_" + std::to_string(i)));
        txtPloLines[i]->setWordWrap(true);
        txtPloLines[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Clicks and focus stay the box's own.
        txtPloLines[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        txtPloLines[i]->hide();
    }
    auto makeTimerBox = [this]() {
        auto* box = new QLineEdit(picture);
        box->setToolTip(kTimerTip);
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->installEventFilter(this);
        setBack(box, Qt::white);
        return box;
    };
    txtTimerPU = makeTimerBox();
    txtTimerDO = makeTimerBox();
    connect(txtTimerPU, &QLineEdit::textChanged, this, &formPLG::txtTimerPU_Change);
    connect(txtTimerDO, &QLineEdit::textChanged, this, &formPLG::txtTimerDO_Change);
    lblPUTime = makeLabel("Min:    Sec:   mSec:", 9.75, false);
    lblDOTime = makeLabel("Min:    Sec:   mSec:", 9.75, false);
    for (QLabel* l : {lblPUTime, lblDOTime}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    fraMapRelayOutput = new common::ui::ColorCaptionFrame("Map Relay", QColor(128, 0, 0), picture);
    QFont ff("MS Sans Serif");
    ff.setPointSizeF(8.25);
    ff.setBold(true);
    fraMapRelayOutput->setFont(ff);
    for (int n = 0; n <= 18; ++n) {
        auto* box = new QCheckBox(fraMapRelayOutput);
        box->hide();
        box->installEventFilter(this);
        connect(box, &QCheckBox::toggled, this, [this, n] { cbxOutputMap_Click(n); });
        cbxOutputMap[n] = box;
    }
}

// --- Start-up and shutdown -------------------------------------------------

void formPLG::Form_Load()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const common::StartUpWarnings startUp(config_->writeFailures());
    // Form_Initialize
    programVersion_ = common::programVersionOf(SUITE_VERSION_MAJOR, SUITE_VERSION_MINOR);
    state_.PlcVersion = kVersion230;
    const std::string programFolder = common::programFolder();
    fs::current_path(programFolder, ec);
    state_.HomeDir =
        checkTembrakStartUp(*config_, programVersion_, SUITE_VERSION_REVISION, programFolder);
    recent_->Load_Recent_Files(kRecentSection);
    recent_->Update_Recent_Files_Menu(*recentMenu_);
    cmdbtnSave->setToolTip("Saves File. Does not Prompt about Over Write!!");

    // Form_Load
    const double screenHeight = ScreenMetrics::screenSizeTwips(this).height;
    scaleFactor_ = screenHeight == 7200 ? static_cast<float>(screenHeight / 9000) : 1.0f;
    diagram_.design = DiagramDesign::scaled(scaleFactor_);
    state_.PlcModel = plcmodel::Krv720;
    state_.NumberOfGroups = kMaxGroups;
    state_.FirstRelayOutput = 2;
    state_.LastRelayOutput = 13;
    state_.SignalCount = 256;

    // Fixed controls, in twips of the design.
    placeScaled(lblGroup, 120, 120, 1000, 360);
    placeScaled(lblTimerLatchUnit, 0, 600, 1500, 360);
    for (int g = 1; g <= 8; ++g)
        placeScaled(lblGroupNumber[g], 1560 + (g - 1) * 540, 120, 480, 360);
    for (int u = 1; u <= 10; ++u) {
        const bool latch = u > 6;
        placeScaled(lblUnit[u], 1560 + (latch ? u - 7 : u - 1) * 660, latch ? 1020 : 600, 600, 360);
    }
    placeScaled(lblSelectedInput, 5700, 1200, 4200, 300);
    placeScaled(lblFileName, 7500, 60, 3900, 900);
    placeScaled(cmdbtnSave, 6300, 120, 1000, 400);
    // Scaled down, the button keeps its size and would cover the file's
    // name: the label starts past it, its right edge kept.
    if (const int past = cmdbtnSave->geometry().right() + 4; past > lblFileName->x())
        lblFileName->setGeometry(
            lblFileName->geometry().adjusted(past - lblFileName->x(), 0, 0, 0));
    for (int i = 1; i <= 16; ++i) {
        const RectT r = txtPloRect(i, 1);
        placeScaled(txtPlo[i], r.left, r.top, r.width, r.height);
        txtPloPlace_[static_cast<std::size_t>(i)] = txtPlo[i]->geometry();
    }
    const DiagramDesign d = DiagramDesign::scaled(1);
    placeScaled(txtTimerPU, d.txtTimerPU.left, d.txtTimerPU.top, d.txtTimerPU.width,
                d.txtTimerPU.height);
    placeScaled(txtTimerDO, d.txtTimerDO.left, d.txtTimerDO.top, d.txtTimerDO.width,
                d.txtTimerDO.height);
    placeScaled(lblPUTime, 5400, 3810, 2595, 285);
    placeScaled(lblDOTime, 5400, 6450, 2595, 285);
    placeScaled(fraMapRelayOutput, 10050, 3480, 1275, 3555);
    designWidth_ = static_cast<int>(kDesignClientWidth);
    picture->setMinimumSize(ScreenMetrics::twipsToPixels(kDesignClientWidth * scaleFactor_),
                            ScreenMetrics::twipsToPixels(kDesignClientHeight * scaleFactor_));
    resize(ScreenMetrics::twipsToPixels(kDesignClientWidth * scaleFactor_),
           ScreenMetrics::twipsToPixels(kDesignClientHeight * scaleFactor_) +
               menuBar()->sizeHint().height());
    // Scaled down for a small screen: a larger one gives the designed size again.
    if (scaleFactor_ != 1.0f)
        common::ui::noteShrunkForScreen(*this,
                                        QSize(ScreenMetrics::twipsToPixels(kDesignClientWidth),
                                              ScreenMetrics::twipsToPixels(kDesignClientHeight) +
                                                  menuBar()->sizeHint().height()));
    if (scaleFactor_ != 1.0f) {
        // Text of labels, text boxes and check boxes shrinks to whole points.
        auto shrink = [this](QWidget* w) {
            QFont f = w->font();
            f.setPointSizeF(std::floor(f.pointSizeF() * scaleFactor_));
            w->setFont(f);
        };
        for (QWidget* w : picture->findChildren<QLabel*>())
            shrink(w);
        for (QWidget* w : picture->findChildren<QLineEdit*>())
            shrink(w);
        for (QWidget* w : picture->findChildren<QCheckBox*>())
            shrink(w);
    }
    SetupRelayOutputMapWindow();
    List_Krv710_Signal_Databases(state_);
    setKrv710PartsShown(false);

    Init_Logic_Signal_Labels(state_);
    Init_Logic_Categories(state_);
    Setup_Logic_Categories_Menu();

    // checkTembrakStartUp has already fallen back to the program folder.
    fs::current_path(state_.HomeDir, ec);

    common::ui::restorePlacement(*this, *config_, kSection, mainWindowKeys());
    fitDiagramOnScreen();
    common::ui::followFrame(*this, [this] { fitDiagramOnScreen(); });

    state_.LogicFileName = "New_File.pl";
    state_.LogicFilePath = common::Add_Backslash(state_.HomeDir) + state_.LogicFileName;
    files_->setCaptionAndFileLabel();

    state_.CurrentGroup = 1;
    mnuGroup[1]->setChecked(true);
    markSelected(lblGroupNumber[1], true);
    state_.CurrentInput = 1;
    state_.CurrentUnit = 1;
    mnuTimerLatch[1]->setChecked(true);
    mnuShowNumbers->setVisible(true);
    Clear_Logic_Data(state_);
    loaded_ = true;
    mnuTimerLatch_Click(1);
    state_.LogicChanged = 0;

    // A failed write of the start-up is told over the main window, not alone
    // on the screen before it.
    common::ui::tellStartUpMessagesOver(*this, config_->writeFailures());
    // The whole command line, arguments joined by blanks, is one path.
    const std::string commandLine = commandLinePath(options_.arguments, options_.startFolder);
    if (!commandLine.empty()) {
        // A message of the open belongs over the main window, not alone on
        // the screen before it.
        if (!isVisible())
            show();
        const std::string folder = Get_Path_Of_File(commandLine);
        if (!folder.empty())
            fs::current_path(folder, ec);
        files_->openCommandLineFile(commandLine);
    }
    common::ui::tellStartUpMessagesOver(*this, config_->writeFailures());
}

void formPLG::fitDiagramOnScreen(bool toDiagramWidth)
{
    // The window is as wide as the diagram (which widens for a relay map of
    // many outputs, and narrows again for a smaller one); lower than the
    // diagram, the window scrolls it, the scroll bar beside the diagram, not
    // over it.
    const auto* scroller = static_cast<QScrollArea*>(centralWidget());
    int whole = picture->minimumWidth();
    // Lower than the diagram now, or once kept on the screen.
    const int shownHeight = std::min(height(), common::ui::screenRoom(*this).height());
    if (shownHeight < picture->minimumHeight() + menuBar()->sizeHint().height())
        whole += scroller->verticalScrollBar()->sizeHint().width();
    const bool normal =
        !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    if (width() < whole || (toDiagramWidth && normal && width() != whole))
        resize(whole, height());
    common::ui::fitOnScreen(*this);
}

void formPLG::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // A graphic run shows its units itself.
    if (common::ui::isActivation(*this, *event) && loaded_ && !printRun_) {
        // Form_Activate: the unit on view is redrawn; a focused input keeps
        // its selection.
        mnuTimerLatch_Click(state_.CurrentUnit);
        for (int i = 1; i <= 16; ++i)
            if (txtPlo[i]->hasFocus())
                txtPlo_GotFocus(i);
    }
}

void formPLG::mnuExit_Click()
{
    if (printRun_) {
        afterPrint_ = AfterPrint::Exit;
        if (printDialog_)
            printDialog_->stopRun();
        return;
    }
    // A cancelled or failed save keeps the program running with its changes.
    if (files_->confirmExit())
        close();
}

void formPLG::closeEvent(QCloseEvent* event)
{
    if (printRun_) {
        if (afterPrint_ == AfterPrint::Nothing)
            afterPrint_ = AfterPrint::Close;
        if (printDialog_)
            printDialog_->stopRun();
        event->ignore();
        return;
    }
    // Closed other than through Exit: asked before the window goes, so that
    // Cancel (or a cancelled save) can keep the changes.
    if (!files_->confirmExit()) {
        event->ignore();
        return;
    }
    if (unloaded_.firstUnload()) {
        common::ui::savePlacement(*this, *config_, kSection, mainWindowKeys());
        for (auto* w : categoryWindows_)
            if (w)
                w->hide();
    }
    event->accept();
}

// --- File commands -----------------------------------------------------------

void formPLG::mnuNewFileVer100_Click()
{
    files_->mnuNewFileVer100_Click();
}

void formPLG::mnuNewFileVer230_Click()
{
    files_->mnuNewFileVer230_Click();
}

void formPLG::mnuFileNewKrv710_Click()
{
    files_->mnuFileNewKrv710_Click();
}

void formPLG::mnuOpenBin_Click()
{
    files_->mnuOpenBin_Click();
}

void formPLG::mnuFileRecentFiles_Click(int index)
{
    files_->mnuFileRecentFiles_Click(index);
}

void formPLG::mnuFileSave_Click()
{
    cmdbtnSave_Click();
}

void formPLG::cmdbtnSave_Click()
{
    files_->cmdbtnSave_Click();
}

void formPLG::mnuSaveBin_Click()
{
    files_->mnuSaveBin_Click();
}

bool formPLG::Save_Logic_File(bool beforePrinting)
{
    return files_->Save_Logic_File(beforePrinting);
}

// --- What the file commands use of the window ----------------------------------

void formPLG::setBusy(bool busy)
{
    common::ui::showBusyPointer(busy);
}

void formPLG::setCaption(const std::string& caption)
{
    setWindowTitle(common::ui::toReadableQString(caption));
}

void formPLG::setFileLabel(const std::string& text)
{
    lblFileName->setText(common::ui::toReadableQString(text).replace("\r\n", "\n"));
}

void formPLG::setRecentItem(int index, const std::string& caption, bool enabled, bool visible)
{
    recentMenu_->setRecentItem(index, caption, enabled, visible);
}

void formPLG::setRecentSeparatorVisible(bool visible)
{
    recentMenu_->setRecentSeparatorVisible(visible);
}

void formPLG::closeCategoryWindows()
{
    mnuLogicCategoriesCloseAll_Click();
}

bool formPLG::chooseKrv710Version()
{
    formKrv710OptionsTembrak dialog(windowContext());
    dialog.Form_Load();
    runDialog(dialog);
    return !dialog.cancelled();
}

void formPLG::showLogic(int groupEntries, bool firstGroup)
{
    Setup_Logic_Categories_Menu();
    setKrv710PartsShown(state_.PlcModel != plcmodel::Krv720);
    showGroupEntries(groupEntries);
    SetupRelayOutputMapWindow();
    if (firstGroup || state_.CurrentGroup > state_.NumberOfGroups)
        mnuGroup_Click(1);
    mnuTimerLatch_Click(1);
    if (groupEditing_)
        groupEditing_->fillLists();
}

void formPLG::showGroupEntries(int groupEntries)
{
    for (int g = 1; g <= 8; ++g) {
        mnuGroup[g]->setVisible(g <= groupEntries);
        lblGroupNumber[g]->setVisible(g <= groupEntries);
    }
}

void formPLG::setKrv710PartsShown(bool shown)
{
    diagram_.krv710 = shown;
}

void formPLG::runDialog(QDialog& dialog)
{
    if (options_.runDialog)
        options_.runDialog(dialog);
    else
        dialog.exec();
}

void formPLG::mnuHomeDir_Click()
{
    common::ui::formHomeDir dialog(
        *dialogs_, state_.HomeDir,
        [this](const std::string& section, const std::string& folder) {
            config_->Write_Ini_String("HomeDir", folder, section);
            common::keepPathBytes(config_->ini(), section, "HomeDir", folder);
        },
        kSection, this);
    dialog.exec();
    state_.HomeDir = dialog.homeFolder();
}

void formPLG::mnuPrint_Click()
{
    // Saved, cancelled or failed: the print dialog comes all the same.
    Save_Logic_File(true);
    formPrintTembrak dialog(
        windowContext(),
        PrintContext{
            showNumbers_, [this] { return now(); }, [this](int group) { mnuGroup_Click(group); },
            [this](int unit) { mnuTimerLatch_Click(unit); },
            [this](bool printing) { printingForm_ = printing; }, [this] { return windowPicture(); },
            options_.pause, [this](bool running) { setPrintRun(running); }, files_->saveFolder()});
    dialog.Form_Load();
    dialog.Form_Activate();
    printDialog_ = &dialog;
    runDialog(dialog);
    printDialog_ = nullptr;
    // Exit during the run: now that it has stopped.
    const AfterPrint after = std::exchange(afterPrint_, AfterPrint::Nothing);
    if (after == AfterPrint::Exit)
        mnuExit_Click();
    else if (after == AfterPrint::Close)
        close();
}

void formPLG::setPrintRun(bool running)
{
    if (running == printRun_)
        return;
    printRun_ = running;
    if (running) {
        // The run moves the selection itself; a click or key of the user
        // would change what the next page shows, or the logic.
        runInputDrop_ = std::make_unique<EventDrop>([this](QObject* watched, QEvent* event) {
            return blockedDuringPrintRun(watched, event);
        });
        qApp->installEventFilter(runInputDrop_.get());
        for (QAction* a : findChildren<QAction*>()) {
            if (a == mnuExit || a == mnuFile->menuAction() || !a->isEnabled())
                continue;
            actionsOffDuringRun_.emplace_back(a);
            a->setEnabled(false);
        }
        return;
    }
    qApp->removeEventFilter(runInputDrop_.get());
    runInputDrop_.reset();
    for (const auto& a : actionsOffDuringRun_)
        if (a)
            a->setEnabled(true);
    actionsOffDuringRun_.clear();
}

bool formPLG::blockedDuringPrintRun(QObject* watched, QEvent* event) const
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
        break;
    default:
        return false;
    }
    const auto* w = qobject_cast<const QWidget*>(watched);
    if (w == nullptr)
        return false;
    // The menu bar stays, for Exit.
    const QMenuBar* bar = menuBar();
    if (w == bar || bar->isAncestorOf(w))
        return false;
    const QWidget* top = w->window();
    if (top == this || top == groupEditing_)
        return true;
    return std::find(categoryWindows_.begin(), categoryWindows_.end(), top) !=
           categoryWindows_.end();
}

std::tm formPLG::now() const
{
    if (options_.now)
        return options_.now();
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

QImage formPLG::windowPicture()
{
    return picture->grab().toImage();
}

formGroupEditingFunctions* formPLG::groupEditingWindow() const
{
    return groupEditing_;
}

void formPLG::mnuGroupEditingFunctions_Click()
{
    if (!groupEditing_) {
        groupEditing_ = new formGroupEditingFunctions(
            windowContext(), [this] { mnuTimerLatch_Click(state_.CurrentUnit); });
        groupEditing_->Form_Load();
    }
    groupEditing_->show();
    groupEditing_->raise();
    groupEditing_->activateWindow();
}

void formPLG::mnuQORlvqx_Click()
{
    Open_Web_Page(common::maker::kWebAddress);
}

void formPLG::mnuSoftwareFTPSite_Click()
{
    Open_Web_Page(common::maker::kDownloadAddress);
}

namespace {

// The help file beside the program.
constexpr const char* kHelpFile = "Tembrk32.htm";

// The hourglass and the browser of Tembrak32's main window for the shared
// web-page and help commands; the tests' opener when they give one. Without
// a browser the help file shows in a window of the program's own.
class PlgWebPageHost : public common::WebPageHost
{
public:
    PlgWebPageHost(QWidget& owner, const std::function<bool(const std::string&)>& open)
        : owner_(owner), opener_(open)
    {
    }
    void setBusy(bool busy) override { common::ui::showBusyPointer(busy); }
    void openUrl(const std::string& address, common::BrowserStarted done) override
    {
        opener_.open(address, std::move(done));
    }
    bool showPage(const std::string& path) override
    {
        return common::ui::showHelpPage(owner_, path);
    }

private:
    QWidget& owner_;
    common::ui::DesktopOpener opener_;
};

} // namespace

common::WebPageHost& formPLG::browser()
{
    if (!browser_)
        browser_ = std::make_unique<PlgWebPageHost>(*this, options_.openExternal);
    return *browser_;
}

void formPLG::mnuHelpHelp_Click()
{
    common::Open_Help_File(kHelpFile, "The help file", *dialogs_, browser());
}

void formPLG::Open_Web_Page(const std::string& address)
{
    common::Open_Web_Page(address, *dialogs_, browser());
}

void formPLG::Show_Browser_Error(int32_t code)
{
    common::Show_Browser_Error(code, *dialogs_, browser());
}

void formPLG::mnuAbout_Click()
{
    aboutBox_ = common::ui::showAboutBox(this, "Tembrak - KRV720 Programmable Logic Designer",
                                         common::aboutVersionText(programVersion_),
                                         common::aboutBuildText(SUITE_VERSION_REVISION),
                                         windowIcon(), QString::fromUtf8(common::maker::kCompany));
}

// --- Selection ---------------------------------------------------------------

void formPLG::markSelected(QLabel* label, bool selected)
{
    setBack(label, selected ? kSelectedLabel : printingForm_ ? QColor(Qt::white) : kGreyLabel);
}

void formPLG::mnuGroup_Click(int index)
{
    // Only the groups the logic has can be shown.
    if (index < 1 || index > state_.NumberOfGroups)
        return;
    mnuGroup[state_.CurrentGroup]->setChecked(false);
    markSelected(lblGroupNumber[state_.CurrentGroup], false);
    state_.CurrentGroup = static_cast<int16_t>(index);
    mnuGroup[index]->setChecked(true);
    markSelected(lblGroupNumber[index], true);
    lblGroup->setText("Group:");
    mnuTimerLatch_Click(state_.CurrentUnit);
}

void formPLG::mnuTimerLatch_Click(int index)
{
    if (index < 1 || index > kUnits)
        return;
    ShowingUnit guard(showingUnit_);
    mnuTimerLatch[state_.CurrentUnit]->setChecked(false);
    markSelected(lblUnit[state_.CurrentUnit], false);
    state_.CurrentUnit = static_cast<int16_t>(index);
    mnuTimerLatch[index]->setChecked(true);
    markSelected(lblUnit[index], true);
    selectInput(firstInputOfUnit(state_.PlcVersion));

    const std::string name = unitName(index);
    const float v = state_.PlcVersion;
    for (int i = 1; i <= 16; ++i)
        diagram_.inputLineCaptions[static_cast<std::size_t>(i - 1)] = name + inputName(i, v);
    for (int row = 1; row <= 4; ++row)
        diagram_.andCaptions[static_cast<std::size_t>(row - 1)] = name + gateName(row, v);
    diagram_.orCaption = name + "OR";
    lblTimerLatchUnit->setText(toQString(unitKindCaption(index)));

    const bool timer = index <= 6;
    for (QWidget* w : {static_cast<QWidget*>(txtTimerPU), static_cast<QWidget*>(txtTimerDO),
                       static_cast<QWidget*>(lblPUTime), static_cast<QWidget*>(lblDOTime)})
        w->setVisible(timer);
    if (timer) {
        diagram_.out = Draw_Timer_Unit(diagram_.design, name, frameHeight_ * scaleFactor_);
        const auto& group = state_.LogicData.group(state_.CurrentGroup);
        txtTimerPU->setText(QString::number(group.timer(1, index)));
        txtTimerDO->setText(QString::number(group.timer(2, index)));
    } else if (index % 2 == 1) {
        diagram_.out = Draw_Latch_Reset_Unit(diagram_.design, name, frameHeight_ * scaleFactor_);
    } else {
        diagram_.out = Draw_Latch_Set_Unit(diagram_.design, name, frameHeight_ * scaleFactor_);
    }
    showInputs();
    for (const auto& b : relayBoxStates(state_)) {
        const auto it = cbxOutputMap.find(b.relay);
        if (it != cbxOutputMap.end())
            it->second->setChecked(b.ticked);
    }
    showOuterGates(!isVersion230(v));
    redrawDiagram();
}

void formPLG::pctSetReset_Click()
{
    mnuTimerLatch_Click(state_.CurrentUnit % 2 == 1 ? state_.CurrentUnit + 1
                                                    : state_.CurrentUnit - 1);
}

void formPLG::showOuterGates(bool show)
{
    diagram_.outerGates = show;
    for (int i : {1, 2, 3, 4, 13, 14, 15, 16})
        txtPlo[i]->setVisible(show);
}

QFont formPLG::inputFont() const
{
    // As the window's load scales the text boxes' fonts.
    QFont f("MS Sans Serif");
    f.setPointSizeF(scaleFactor_ == 1.0f ? 8.25 : std::floor(8.25 * scaleFactor_));
    return f;
}

namespace {

// The width a text box gives its text, as showWholeText measures it.
int lineEditRoom(const QLineEdit& box)
{
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QRect room = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    return room.width() - box.textMargins().left() - box.textMargins().right() - 4;
}

// `font` narrowed in steps of 5 % down to half its width, then made smaller,
// until `fits` it: as showWholeText narrows a label.
QFont narrowedUntil(QFont font, const std::function<bool(const QFont&)>& fits)
{
    for (int stretch = 95; stretch >= 50 && !fits(font); stretch -= 5)
        font.setStretch(stretch);
    while (font.pointSizeF() - 0.5 >= 4 && !fits(font))
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

} // namespace

void formPLG::showOnTwoLinesWhereNarrowed(int index, const QString& text)
{
    QLineEdit* box = txtPlo[index];
    QLabel* lines = txtPloLines[index];
    const QRect place = txtPloPlace_[static_cast<std::size_t>(index)];
    lines->hide();
    box->setEchoMode(QLineEdit::Normal);
    box->setGeometry(place);
    if (scaleFactor_ == 1.0f)
        return;
    const auto advance = [&text](const QFont& f) {
        return QFontMetricsF(f).horizontalAdvance(text);
    };
    // The letters of the designed screen: the design's font in the design's
    // box, narrowed as that screen narrows it.
    const int overhead = box->width() - lineEditRoom(*box);
    const int designedRoom = ScreenMetrics::twipsToPixels(txtPloRect(index, 1).width) - overhead;
    QFont designed("MS Sans Serif");
    designed.setPointSizeF(8.25);
    designed = narrowedUntil(designed, [&](const QFont& f) { return advance(f) <= designedRoom; });
    const QFont oneLine = box->font();
    if (oneLine == inputFont() || advance(oneLine) >= advance(designed) - 0.5)
        return;
    // Two lines, narrowed no further than they need.
    const int room = lineEditRoom(*box);
    // Measured against two lines laid out alike: the lines' heights are
    // rounded as a whole, not line by line.
    const auto twoLines = [&](const QFont& f) {
        const QFontMetrics fm(f);
        const QRect wide(0, 0, room, 1000);
        return fm.boundingRect(wide, Qt::TextWordWrap, text).height() <=
               fm.boundingRect(wide, Qt::TextWordWrap, QStringLiteral("X\nX")).height();
    };
    QFont font = inputFont();
    for (int stretch = 95; stretch >= 50 && !twoLines(font); stretch -= 5)
        font.setStretch(stretch);
    if (!twoLines(font) || advance(font) <= advance(oneLine))
        return;
    lines->setFont(font);
    lines->setText(text);
    QPalette p = lines->palette();
    p.setColor(QPalette::WindowText, box->palette().color(QPalette::Text));
    lines->setPalette(p);
    // The box grows into the gap between the inputs, about its middle, where
    // the input's line meets it.
    const int frame = (box->width() - room) / 2;
    const int high = lines->heightForWidth(place.width() - 2 * frame) + 2;
    const int grow = std::max(0, high - place.height());
    box->setGeometry(place.adjusted(0, -grow / 2, 0, grow - grow / 2));
    lines->setGeometry(frame, (box->height() - high) / 2 + 1, place.width() - 2 * frame, high - 2);
    // The box keeps its text for whoever reads it, but paints none of it.
    box->setEchoMode(QLineEdit::NoEcho);
    lines->show();
}

void formPLG::showInputs()
{
    for (int i = 1; i <= 16; ++i) {
        const InputShown s = inputShown(state_, i, showNumbers_);
        // The boxes keep the diagram's width; this desktop's fonts are wider
        // than the design's, so a long label is narrowed to show whole.
        common::ui::showWholeText(*txtPlo[i], inputFont(), toQString(s.text));
        showOnTwoLinesWhereNarrowed(i, toQString(s.text));
        diagram_.inverted[static_cast<std::size_t>(i - 1)] = s.inverted;
    }
}

void formPLG::redrawDiagram()
{
    if (!loaded_)
        return;
    // The frame stands at the head of the output arrow, at the size the
    // relay map gave it.
    fraMapRelayOutput->move(ScreenMetrics::twipsToPixels(diagram_.out.arrow.x2),
                            ScreenMetrics::twipsToPixels(diagram_.out.frameTop));
    common::ui::ImageSurface& s = picture->surface();
    s.resetScale();
    drawUnitDiagram(s, diagram_);
    picture->update();
}

QImage formPLG::diagramImage() const
{
    return picture->surface().image().copy();
}

// --- Gate inputs -------------------------------------------------------------

void formPLG::selectInput(int index)
{
    for (int i = 1; i <= 16; ++i)
        setBack(txtPlo[i], i == index ? kSelectedInput : QColor(Qt::white));
    state_.CurrentInput = static_cast<int16_t>(index);
    lblSelectedInput->setText(toQString(
        selectedInputCaption(state_.CurrentGroup, state_.CurrentUnit, index, state_.PlcVersion)));
}

void formPLG::txtPlo_GotFocus(int index)
{
    selectInput(index);
}

void formPLG::txtPlo_Click(int index)
{
    for (int i = 0; i < state_.CategoryCount && i < static_cast<int>(categoryWindows_.size()); ++i)
        if (categoryShown_[static_cast<std::size_t>(i)] &&
            categoryWindows_[static_cast<std::size_t>(i)])
            categoryWindows_[static_cast<std::size_t>(i)]->raise();
    if (auto* w = categoryWindow(state_.ActiveCategory))
        w->raise();
}

void formPLG::txtPlo_DblClick(int index)
{
    if (state_.CurrentInput != index)
        selectInput(index);
    negateInput(state_, index);
    showInputs();
    redrawDiagram();
}

void formPLG::Connect_Signal_To_Input(const std::string&, int16_t code)
{
    tembrak::editor::Connect_Signal_To_Input(state_, code);
    showInputs();
    redrawDiagram();
}

void formPLG::mnuShowNumbers_Click()
{
    showNumbers_ = !showNumbers_;
    mnuShowNumbers->setChecked(showNumbers_);
}

void formPLG::mnuClearDisplayedUnit_Click()
{
    const auto a = dialogs_->message(
        "Select OK to clear all the settings on the currently displayed form.  To abort press "
        "cancel.",
        common::Buttons::OkCancel, common::Icon::Exclamation, "Confirm Group Clear Selection");
    if (a != common::Answer::Ok)
        return;
    clearDisplayedUnit(state_);
    mnuTimerLatch_Click(state_.CurrentUnit);
}

bool formPLG::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // A text box claims Ctrl+C (copy) and the like before the menu sees
    // them; the menu's own shortcuts win here, as they do over other keys.
    if (type == QEvent::ShortcutOverride && qobject_cast<QLineEdit*>(watched) != nullptr &&
        menuShortcutFor(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    for (int i = 1; i <= 16; ++i) {
        if (watched != txtPlo[i])
            continue;
        if (type == QEvent::FocusIn)
            txtPlo_GotFocus(i);
        else if (type == QEvent::MouseButtonPress)
            txtPlo_Click(i);
        else if (type == QEvent::MouseButtonDblClick) {
            txtPlo_DblClick(i);
            return true;
        } else if (type == QEvent::KeyPress) {
            // Typing never changes an input; the category windows do. Tab
            // and Shift+Tab still move on.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (isMovingKey(*key))
                return false;
            return !key->text().isEmpty();
        }
        return false;
    }
    if (watched == txtTimerPU || watched == txtTimerDO) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (type == QEvent::FocusIn)
            setBack(box, kSelectedInput);
        else if (type == QEvent::FocusOut)
            setBack(box, Qt::white);
        else if (type == QEvent::KeyPress) {
            // Only typed characters are checked: Delete, Tab and Escape also
            // come with a text but are no characters typed.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (isMovingKey(*key) || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Escape)
                return false;
            const QString text = key->text();
            if (!text.isEmpty())
                return timerKeyPress(text.at(0).unicode());
        }
        return false;
    }
    if (watched == picture && type == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        auto& surface = picture->surface();
        if (timerLimitsTipAt(diagram_, surface.fromDeviceX(help->pos().x()),
                             surface.fromDeviceY(help->pos().y())))
            QToolTip::showText(help->globalPos(), kTimerTip, picture);
        else
            QToolTip::hideText();
        return true;
    }
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        for (const auto& [n, box] : cbxOutputMap)
            if (watched == box) {
                if (type == QEvent::FocusIn)
                    cbxOutputMap_GotFocus(n);
                else
                    cbxOutputMap_LostFocus(n);
                return false;
            }
    }
    if (type == QEvent::MouseButtonPress) {
        for (int g = 1; g <= 8; ++g)
            if (watched == lblGroupNumber[g]) {
                mnuGroup_Click(g);
                return true;
            }
        for (int u = 1; u <= 10; ++u)
            if (watched == lblUnit[u]) {
                mnuTimerLatch_Click(u);
                return true;
            }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool formPLG::menuShortcutFor(const QKeyEvent& key) const
{
    const QKeySequence pressed(key.keyCombination());
    const auto actions = menuBar()->findChildren<QAction*>();
    return std::any_of(actions.begin(), actions.end(), [&](const QAction* a) {
        return a->isEnabled() && a->isVisible() && a->shortcut() == pressed;
    });
}

// --- Timers ------------------------------------------------------------------

bool formPLG::timerKeyPress(int keyAscii)
{
    switch (timerKey(keyAscii)) {
    case TimerKey::Pass:
        return false;
    case TimerKey::Swallow:
        return true;
    case TimerKey::Refuse:
        dialogs_->message(kTimerKeyMessage, common::Buttons::Ok, common::Icon::Exclamation);
        return true;
    }
    return true;
}

void formPLG::txtTimerPU_Change()
{
    timerChange(1, txtTimerPU, lblPUTime);
}

void formPLG::txtTimerDO_Change()
{
    timerChange(2, txtTimerDO, lblDOTime);
}

void formPLG::timerChange(int which, QLineEdit* box, QLabel* readout)
{
    if (!loaded_ || !isTimerUnit(state_.CurrentUnit))
        return;
    int32_t& stored = state_.LogicData.group(state_.CurrentGroup).timer(which, state_.CurrentUnit);
    const int32_t before = stored;
    const TimerEntry e = readTimerText(fromQString(box->text()));
    int32_t value = 0;
    switch (e.kind) {
    case TimerEntry::Kind::Empty:
        // Nothing is stored, yet the user emptied the box: the save
        // question must not be skipped.
        if (!showingUnit_)
            state_.LogicChanged = -1;
        return;
    case TimerEntry::Kind::Valid:
        value = e.value;
        if (box->text() != toQString(e.text)) {
            QSignalBlocker block(box);
            box->setText(toQString(e.text));
        }
        break;
    case TimerEntry::Kind::OutOfRange: {
        // A print run only shows the unit: the time it holds is printed as
        // it is, and the logic stays as read.
        if (showingUnit_ && printRun_) {
            readout->setText(toQString(timerReadout(before)));
            return;
        }
        dialogs_->message(timerRangeMessage(), common::Buttons::Ok, common::Icon::Exclamation);
        QSignalBlocker block(box);
        box->setText("0");
        break;
    }
    }
    readout->setText(toQString(timerReadout(value)));
    stored = value;
    // Showing a unit marks nothing, unless the time read from the file could
    // not stay (out of range): the logic then differs from its file.
    if (!showingUnit_ || value != before)
        state_.LogicChanged = -1;
}

// --- Relay output map ----------------------------------------------------------

// The box with the keyboard focus shows its caption in blue.
void formPLG::cbxOutputMap_GotFocus(int relay)
{
    setTextColor(cbxOutputMap.at(relay), QColor(0, 0, 255));
}

void formPLG::cbxOutputMap_LostFocus(int relay)
{
    setTextColor(cbxOutputMap.at(relay), Qt::black);
}

void formPLG::cbxOutputMap_Click(int relay)
{
    if (showingUnit_ || !loaded_)
        return;
    setRelayOutput(state_, relay, cbxOutputMap.at(relay)->isChecked());
}

void formPLG::SetupRelayOutputMapWindow()
{
    ShowingUnit guard(showingUnit_);
    for (auto& [n, box] : cbxOutputMap)
        box->hide();
    const RelayMapLayout m = layoutRelayMap(state_.FirstRelayOutput, state_.LastRelayOutput);
    const double k = scaleFactor_;
    for (const auto& b : m.boxes) {
        QCheckBox*& box = cbxOutputMap[b.relay];
        if (!box) {
            box = new QCheckBox(fraMapRelayOutput);
            box->setFont(cbxOutputMap.at(0)->font());
            box->installEventFilter(this);
            const int n = b.relay;
            connect(box, &QCheckBox::toggled, this, [this, n] { cbxOutputMap_Click(n); });
        }
        placeScaled(box, b.left, b.top, b.width, b.height);
        box->setText(QString::number(b.relay));
        box->show();
    }
    frameHeight_ = m.frameHeight;
    fraMapRelayOutput->resize(ScreenMetrics::twipsToPixels(m.frameWidth * k),
                              ScreenMetrics::twipsToPixels(m.frameHeight * k));
    // The ticks keep their numbers whole, also scaled down for a small screen.
    common::ui::fitCaptions(*fraMapRelayOutput);
    picture->setMinimumWidth(
        std::max(ScreenMetrics::twipsToPixels(designWidth_ * k),
                 ScreenMetrics::twipsToPixels((10050 + 120) * k) + fraMapRelayOutput->width()));
    if (loaded_)
        fitDiagramOnScreen(true);
}

// --- Logic Categories menu ------------------------------------------------------

formCategoryTembrak* formPLG::categoryWindow(int index) const
{
    if (index < 0 || index >= static_cast<int>(categoryWindows_.size()))
        return nullptr;
    return categoryWindows_[static_cast<std::size_t>(index)];
}

void formPLG::Setup_Logic_Categories_Menu()
{
    for (auto* w : categoryWindows_)
        delete w;
    const std::size_t count = static_cast<std::size_t>(std::max(0, state_.CategoryCount)) + 1;
    categoryWindows_.assign(count, nullptr);
    categoryShown_.assign(count, false);
    const auto screen = ScreenMetrics::screenSizeTwips(this);
    categorySlots_ = categorySlots(state_, screen.width, screen.height);
    for (QAction* a : mnuLogicCategoriesCategory) {
        a->setVisible(false);
        a->setChecked(false);
    }
    shownCategoryWindowCount_ = 0;
    int n = 0;
    for (int i = 0; i < state_.CategoryCount; ++i) {
        const auto& c = state_.Categories.at(static_cast<std::size_t>(i));
        if (c.Number == -1)
            continue;
        ++n;
        while (static_cast<int>(mnuLogicCategoriesCategory.size()) <= i) {
            const int k = static_cast<int>(mnuLogicCategoriesCategory.size());
            QAction* a = mnuLogicCategories->addAction(
                "Category", this, [this, k] { mnuLogicCategoriesCategory_Click(k); });
            a->setCheckable(true);
            a->setVisible(false);
            mnuLogicCategoriesCategory.push_back(a);
        }
        QAction* a = mnuLogicCategoriesCategory[static_cast<std::size_t>(i)];
        a->setText(toQString(c.MenuCaption));
        a->setEnabled(c.Enabled != 0);
        auto* w = new formCategoryTembrak(
            this,
            [this](int window, int signal) {
                ChosenSignal chosen;
                if (!signalOfButton(state_, signal, chosen))
                    return;
                Connect_Signal_To_Input(chosen.label, chosen.code);
                // The focus goes back to the input, and with it the
                // activation to the main window, which redraws the unit.
                activateWindow();
                txtPlo[state_.CurrentInput]->setFocus();
                state_.ActiveCategory = static_cast<int16_t>(window);
            },
            [this](int window) {
                if (categoryShown_.at(static_cast<std::size_t>(window)))
                    mnuLogicCategoriesCategory_Click(window);
            });
        const CategoryWindowPlan plan = planCategoryWindow(state_, i);
        w->fill(i, plan);
        w->hide();
        common::ui::followFrame(*w);
        categoryWindows_[static_cast<std::size_t>(i)] = w;
        a->setVisible(categoryMenuEntryShown(state_, i));
    }
    state_.CategoryCount = n;
}

void formPLG::mnuLogicCategoriesCategory_Click(int index)
{
    formCategoryTembrak* w = categoryWindow(index);
    if (!w)
        return;
    auto shown = categoryShown_[static_cast<std::size_t>(index)];
    if (shown) {
        categoryShown_[static_cast<std::size_t>(index)] = false;
        mnuLogicCategoriesCategory[static_cast<std::size_t>(index)]->setChecked(false);
        w->hide();
        --shownCategoryWindowCount_;
        return;
    }
    categoryShown_[static_cast<std::size_t>(index)] = true;
    mnuLogicCategoriesCategory[static_cast<std::size_t>(index)]->setChecked(true);
    const std::size_t slot = static_cast<std::size_t>(
        std::clamp(shownCategoryWindowCount_, 0, static_cast<int>(categorySlots_.size()) - 1));
    common::ui::moveFrameTo(*w, QPoint(ScreenMetrics::twipsToPixels(categorySlots_[slot].left),
                                       ScreenMetrics::twipsToPixels(categorySlots_[slot].top)));
    w->show();
    common::ui::keepFrameOnScreen(*w); // the slots lie lower than a small screen
    ++shownCategoryWindowCount_;
}

void formPLG::mnuLogicCategoriesCloseAll_Click()
{
    for (QAction* a : mnuLogicCategoriesCategory)
        a->setChecked(false);
    for (std::size_t i = 0; i < categoryWindows_.size(); ++i) {
        categoryShown_[i] = false;
        if (categoryWindows_[i])
            categoryWindows_[i]->hide();
    }
    shownCategoryWindowCount_ = 0;
}

void formPLG::mnuLogicCategoriesLocateAll_Click()
{
    std::size_t k = 0;
    auto moveTo = [this, &k](formCategoryTembrak* w) {
        const auto& s = categorySlots_.at(std::min(k, categorySlots_.size() - 1));
        common::ui::moveFrameTo(
            *w, QPoint(ScreenMetrics::twipsToPixels(s.left), ScreenMetrics::twipsToPixels(s.top)));
        common::ui::keepFrameOnScreen(*w);
        w->raise();
        ++k;
    };
    for (std::size_t i = 0; i < categoryWindows_.size(); ++i)
        if (categoryShown_[i] && static_cast<int>(i) != state_.ActiveCategory &&
            categoryWindows_[i])
            moveTo(categoryWindows_[i]);
    // An active category the new tables no longer have is passed over.
    if (auto* w = categoryWindow(state_.ActiveCategory))
        moveTo(w);
}

} // namespace tembrak::editor::ui
