#include "quelvor/program/analysis/ui/FaultForm.h"

#include "common/ui/WindowActivation.h"
#include "quelvor/analysis/TwoEndedLocation.h"

#include "common/NumberFormat.h"
#include "common/ui/CaptionFit.h"
#include "common/ui/ColorCaptionFrame.h"
#include "common/ui/FixedWindow.h"
#include "common/ui/ImageSurface.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetColors.h"
#include "common/ui/WidgetPlacement.h"
#include "quelvor/analysis/FaultComputation.h"
#include "quelvor/analysis/FaultReport.h"
#include "quelvor/analysis/SampleReads.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace quelvor::program::analysis::ui {

using quelvor::analysis::appendToNotes;
using quelvor::analysis::FaultRun;
using quelvor::analysis::FaultRunOutcome;
using quelvor::analysis::faultTypeIndexOfRelayCode;
using quelvor::analysis::kAutomaticFaultType;
using quelvor::analysis::storeLineParameterText;
using quelvor::analysis::TwoEndedOutcome;
using quelvor::analysis::TwoEndedRun;

using common::ui::setTextColor;

namespace {

using common::ui::fromQString;
using common::ui::toQString;

using common::ui::place;
using common::ui::px;

const QColor kBackground(255, 255, 192);
const QColor kFrameCaption(128, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kGrey(128, 128, 128);
const QColor kLightGrey(192, 192, 192);

// Above the summary's first line.
constexpr int kSummaryTopTwips = 45;

// The line parameters of a record that carries none of its own.
constexpr double kDefaultX1 = 3.8637;
constexpr double kDefaultR1 = 1.0353;

// In every state: a disabled box shows its face too.
using common::ui::setBaseColor;

// A check box whose caption wraps within its width, as the designed
// "Use Relay's Phasor Values" box (two lines high, too narrow for one) needs.
class WrappingCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_CheckBox, option);
        option.text = caption;
        const QRect area = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
        painter.drawItemText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                             option.palette, isEnabled(), caption, QPalette::WindowText);
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

public:
    // Its caption wraps: as high as the lines its width leaves it need.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        option.rect.setWidth(width);
        const QRect area = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
        const QRect text = fontMetrics().boundingRect(QRect(0, 0, area.width(), 1 << 16),
                                                      Qt::TextWordWrap, option.text);
        return std::max(text.height(), style()->pixelMetric(QStyle::PM_IndicatorHeight));
    }
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }
};

// A data source option names its record's file: it takes the width its
// frame holds, and a name too long even for that is set narrower, then
// smaller, so that it shows whole.
void showFileCaption(QRadioButton& option, const QFont& font, const QString& caption)
{
    const int room = option.parentWidget()->width() - option.x() - px(60);
    option.resize(std::max(option.width(), room), option.height());
    common::ui::showWholeText(option, font, caption);
}

} // namespace

FaultForm::FaultForm(const quelvor::session::ui::WindowContext& context, FaultAnalysisState& state)
    : QWidget(&context.owner, common::ui::fixedWindowFlags()), context_(context), state_(state),
      WindowKeyNames(common::quelvorkeys::FaultForm()), activation_(context.session)
{
    common::ui::withoutMinMaxButtons(*this);
    buildControls();
    connectHandlers();
    Form_Load();
    // Made for the records open, the window computes at the fault point
    // the plot holds; once another record is opened under it, it waits for
    // a point chosen on that one.
    pointChosenOn_ = opensOnShow();
    // A new open empties the window, which then shows the new records' own
    // data source and line data, not those of the records before.
    recordsHeard_ = context.session.recordCommitted.listen([this] {
        dropReport();
        showFileOptions();
        followRecordsOpen();
    });
}

FaultForm::~FaultForm() = default;

void FaultForm::buildControls()
{
    setWindowTitle(" Phasor Computation and Fault Location");
    setFixedSize(px(kClientWidth), px(kClientHeight));
    QFont font("MS Sans Serif");
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);
    common::ui::setBackgroundColor(this, kBackground);

    // First, so that every control lies over it.
    Surface = new common::ui::SurfaceWidget(this);
    place(Surface, 0, 0, kClientWidth, kClientHeight);
    // Sized now, not at the first show: loaded hidden for the impedance
    // plane, the window computes and draws before it is ever shown.
    Surface->surface().resize(px(kClientWidth), px(kClientHeight));

    auto frame = [this](const char* caption, int l, int t, int w, int h) {
        QGroupBox* f = new common::ui::ColorCaptionFrame(caption, kFrameCaption, this);
        place(f, l, t, w, h);
        return f;
    };
    auto option = [&](QWidget* parent, const char* caption, int l, int t, int w, int h) {
        auto* o = new QRadioButton(caption, parent);
        place(o, l, t, w, h);
        return o;
    };
    auto check = [&](QWidget* parent, const char* caption, int l, int t, int w, int h) {
        auto* c = new QCheckBox(caption, parent);
        place(c, l, t, w, h);
        return c;
    };
    auto label = [&](QWidget* parent, const char* caption, int l, int t, int w, int h) {
        auto* c = new QLabel(caption, parent);
        c->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        place(c, l, t, w, h);
        return c;
    };
    auto edit = [&](QWidget* parent, const char* text, int l, int t, int w, int h) {
        auto* e = new QLineEdit(text, parent);
        place(e, l, t, w, h);
        return e;
    };
    auto button = [&](const char* caption, int l, int t, int w, int h) {
        auto* b = new QPushButton(caption, this);
        place(b, l, t, w, h);
        return b;
    };

    // The two frames the design starts a little left of the window start
    // at its edge, their right edges kept.
    Frame4 = frame("Faulted Phase Selection", 0, 0, 4740, 1200);
    OptionPLE = option(Frame4, "Relay's ", 240, 240, 1035, 315);
    OptionABC = option(Frame4, "ABC(G)", 1320, 300, 975, 255);
    OptionAG = option(Frame4, "AG", 2520, 240, 615, 255);
    OptionBG = option(Frame4, "BG", 2520, 540, 615, 255);
    OptionCG = option(Frame4, "CG", 2520, 840, 615, 255);
    OptionAB = option(Frame4, "AB(G)", 3600, 240, 855, 255);
    OptionBC = option(Frame4, "BC(G)", 3600, 480, 915, 375);
    OptionCA = option(Frame4, "CA(G)", 3600, 840, 915, 255);
    OptionPLE->setChecked(true);
    CheckPFL = check(Frame4, "Prefault Load Effect", 180, 840, 2055, 195);
    CheckPFL->setChecked(true);
    setTextColor(CheckPFL, kNavy);

    Frame1 = frame("Pos. Seq. Line Impedance", 0, 1185, 2460, 1395);
    Label4 = label(Frame1, "R Ohms/Unit", 255, 345, 1215, 255);
    txtROhms = edit(Frame1, ".12", 1515, 285, 735, 285);
    setBaseColor(txtROhms, Qt::white);
    Label3 = label(Frame1, "X Ohms/Unit", 255, 675, 1200, 255);
    txtXOhms = edit(Frame1, "75", 1515, 630, 735, 285);
    Label5 = label(Frame1, "Units:", 195, 1035, 615, 255);
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    OptionMi = option(Frame1, "mi.", 840, 960, 675, 315);
    OptionKm = option(Frame1, "km", 1680, 975, 615, 315);
    OptionMi->setChecked(true);

    Frame2 = frame("Zero Seq. Compensation", 2430, 1185, 2280, 1395);
    Label1 = label(Frame2, "K0 - Mag. ", 195, 390, 975, 255);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    TextK0 = edit(Frame2, "2", 1260, 330, 795, 285);
    Label2 = label(Frame2, "K0 - Angle ", 255, 870, 975, 255);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignTop);
    common::ui::setBackgroundColor(Label2, Qt::white);
    TextK0Angle = edit(Frame2, "0", 1275, 825, 795, 285);

    Frame5 = frame("Compute Data Source", 0, 2565, 2445, 1275);
    optOsc1Data = option(Frame5, "File 1", 270, 270, 2040, 285);
    optOsc2Data = option(Frame5, "File 2 ", 270, 585, 2040, 285);
    optDualData = option(Frame5, "Both Files", 270, 880, 2040, 285);

    Frame3 = frame("Compute Options", 2430, 2565, 2265, 1275);
    cbxUseRelayPhasors = new WrappingCheckBox("Use Relay's Phasor Values", Frame3);
    place(cbxUseRelayPhasors, 315, 315, 1590, 870);
    cbxUseRelayPhasors->setChecked(true);
    // Nothing shows or ticks the two corrections: they stay off.
    cbxPhasorCorrection = check(Frame3, "Use Phasor Correction", 1755, 225, 2265, 240);
    cbxPhasorCorrection->setVisible(false);
    cbxSkewCorrection = check(Frame3, "Use Skew Correction", 1755, 1035, 2130, 240);
    cbxSkewCorrection->setVisible(false);

    fraFaultLocationUnits = frame("Display Fault Location as", 0, 3825, 4695, 1320);
    cbxPercentOfLineLength =
        check(fraFaultLocationUnits, " percent of line length", 225, 270, 2535, 240);
    cbxPercentOfLineLength->setChecked(true);
    cbxBasedOnLineLength = check(fraFaultLocationUnits, " numerical distance based on line length",
                                 225, 585, 3930, 240);
    lblLineLength = label(fraFaultLocationUnits, "Enter Line Length", 630, 945, 1590, 240);
    txtLineLength = edit(fraFaultLocationUnits, "100", 2430, 900, 1185, 285);
    lblLineLengthUnits = label(fraFaultLocationUnits, " mi.", 3645, 945, 420, 240);
    setTextColor(lblLineLength, kGrey);
    setTextColor(lblLineLengthUnits, kGrey);
    txtLineLength->setEnabled(false);
    setBaseColor(txtLineLength, kLightGrey);

    Compute = button("Compute", 0, 5130, 1095, 360);
    Command2 = button("Close", 1080, 5130, 1030, 360);
    Command3 = button("Record", 2085, 5130, 1035, 360);
    cmdShowControls = button("Hide Controls", 3120, 5130, 1575, 360);
    common::ui::fitCaptions(*this);
    designHeight_ = height();
    designButtonsTop_ = Compute->y();
    for (const QPushButton* b : {Compute, Command2, Command3, cmdShowControls})
        designButtons_[b] = b->geometry();
    // A 640-pixel screen has a few pixels less room: the results' column,
    // at the right, gives them up.
    wideWidth_ = std::min(width(), common::ui::screenRoom(*this).width());
    setFixedWidth(wideWidth_);
    common::ui::followFrame(*this, [this] { fitToFrame(); });
    framedAgain_ = new QTimer(this);
    framedAgain_->setSingleShot(true);
    framedAgain_->setInterval(20);
    connect(framedAgain_, &QTimer::timeout, this, [this] { fitWhenFramedAgain(); });
}

void FaultForm::fitToFrame()
{
    wideWidth_ = std::min(wideWidth_, common::ui::screenRoom(*this).width());
    refit();
    keepOnScreen();
}

void FaultForm::fitWhenFramedAgain()
{
    if (!isVisible())
        return;
    // A few seconds at most: a window manager that tells no frame leaves
    // the room as first assumed.
    constexpr int kChecks = 250;
    if (common::ui::ScreenMetrics::frameMargins(*this).isNull()) {
        if (++framedAgainChecks_ <= kChecks)
            framedAgain_->start();
        return;
    }
    fitToFrame();
}

void FaultForm::connectHandlers()
{
    const std::pair<QRadioButton*, int16_t> faultTypes[] = {
        {OptionAG, 0}, {OptionBG, 1}, {OptionCG, 2},  {OptionAB, 3},
        {OptionBC, 4}, {OptionCA, 5}, {OptionABC, 9}, {OptionPLE, kAutomaticFaultType}};
    for (const auto& [o, index] : faultTypes)
        optionHandlers_[o] = [this, i = index] { setFaultType(i); };
    optionHandlers_[OptionKm] = [this] { setLineLengthUnits(" km"); };
    optionHandlers_[OptionMi] = [this] { setLineLengthUnits(" mi."); };
    optionHandlers_[optOsc1Data] = [this] { Set_Fault_Controls(0); };
    optionHandlers_[optOsc2Data] = [this] { Set_Fault_Controls(1); };
    optionHandlers_[optDualData] = [this] { optDualData_Click(); };
    for (const auto& [o, handler] : optionHandlers_)
        connect(o, &QRadioButton::clicked, this, [h = handler] { h(); });
    // The unit the user chooses goes with the figures in the boxes.
    for (QRadioButton* o : {OptionKm, OptionMi})
        connect(o, &QRadioButton::clicked, this,
                [this] { boxesRecord().LineBoxesInKm = OptionKm->isChecked(); });
    // The line-length box stays editable under "Both Files", whose location
    // always reads it.
    connect(optDualData, &QRadioButton::toggled, this, [this] { showLineLengthBox(); });

    // Check boxes run their handlers on every change, also from the program.
    connect(cbxBasedOnLineLength, &QCheckBox::toggled, this,
            [this] { cbxBasedOnLineLength_Click(); });
    connect(cbxUseRelayPhasors, &QCheckBox::toggled, this, [this](bool ticked) {
        if (ticked)
            cbxSkewCorrection->setChecked(false);
    });

    for (const auto& [box, field] : lineBoxes())
        connect(box, &QLineEdit::textChanged, this,
                [this, b = box, f = field] { storeLineParameter(b, f); });

    connect(Compute, &QPushButton::clicked, this, [this] { Compute_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(cmdShowControls, &QPushButton::clicked, this, [this] { cmdShowControls_Click(); });
}

// --- Load and unload ----------------------------------------------------------

void FaultForm::Form_Load()
{
    ControlsShown = true;
    Show_Line_Parameters();
    // A place the user left the window at stands, over the menu bar too; the
    // program's own first place leaves the bar in view.
    const bool placeSaved = context_.session.config().ini().readInt(common::ModUtilLib::kSection,
                                                                    WindowKeyNames.state, -1) != -1;
    common::ui::restorePlacement(*this, context_.session.config(), WindowKeyNames);
    menuBarBand_ = menuBarBand(designHeight_);
    if (!placeSaved)
        keepBelowMenuBar();
    common::DrawingSurface& s = Surface->surface();
    s.setBackColor(common::Color(255, 255, 192));
    s.setForeColor(common::Color::black());
    s.setFont({"MS Sans Serif", 8.25, true});
    s.cls();
    s.setScaleHeight(70);
    s.setScaleTop(-26);
    s.setScaleWidth(75);
    s.setScaleLeft(-2);
}

void FaultForm::Form_Unload()
{
    if (!unloaded_.firstUnload())
        return;
    common::ui::savePlacement(*this, context_.session.config(), WindowKeyNames);
    LastFile1Name.clear();
    LastFile2Name.clear();
    LastFileOpens = {};
    emit unloaded();
}

void FaultForm::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void FaultForm::Command2_Click()
{
    close();
}

// --- Activation -----------------------------------------------------------------

void FaultForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The activation the window manager grants while the window's own
    // activation work runs (its stop's box just closed) is that same one.
    if (!common::ui::isActivation(*this, *event) || unloaded_ || activating_)
        return;
    // Back from a window that changed nothing this one reads, as from its
    // own message box, it computes nothing new. Coming to the window is no
    // choice of a fault point: after a new open it waits for one.
    if (activation_.changed(activationKey())) {
        Form_Activate();
        activation_.seen(activationKey());
    }
}

void FaultForm::activateNow()
{
    pointChosenOn_ = opensOnShow();
    Form_Activate();
    activation_.seen(activationKey());
}

std::array<unsigned, 2> FaultForm::opensOnShow() const
{
    const auto& records = context_.session.records();
    return {records.OscFile[0].OpenGeneration, records.OscFile[1].OpenGeneration};
}

bool FaultForm::pointChosen() const
{
    return pointChosenOn_ == opensOnShow();
}

std::string FaultForm::activationKey() const
{
    const auto& records = context_.session.records();
    const auto& display = context_.session.display();
    return records.OscFile[0].FileName + '\n' + records.OscFile[1].FileName + '\n' +
           std::to_string(records.OscFile[0].FaultTypeCode) + ' ' +
           std::to_string(display.FaultSample) + ' ' + std::to_string(display.SelectionBar1Sample) +
           ' ' + std::to_string(display.SelectionBar2Sample) + '\n' +
           context_.session.analysisInputsKey();
}

void FaultForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Hidden (the impedance plane takes the window for its options), the
    // window computed for a common frame, which may leave less room than
    // its own: the summary then drew smaller than it need.
    // Only a window manager tells frames (X11).
    framedAgainChecks_ = 0;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        framedAgain_->start();
}

void FaultForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    activation_.forget();
}

void FaultForm::Form_Activate()
{
    activate(true);
}

void FaultForm::activateForOptions()
{
    activate(false);
}

void FaultForm::activate(bool locateBothEnds)
{
    const QScopedValueRollback<bool> running(activating_, true);
    auto& records = context_.session.records();
    state_.ImpedanceFaultTypeIndex = faultTypeIndexOfRelayCode(records.OscFile[0].FaultTypeCode);
    showFileOptions();
    followRecordsOpen();
    // Until a point is chosen on the records open, there is nothing to
    // compute at.
    if (pointChosen() && (locateBothEnds || !optDualData->isChecked()))
        Compute_Click();
    else
        dropReport();
}

void FaultForm::followRecordsOpen()
{
    auto& records = context_.session.records();
    const std::string name1 = records.OscFile[0].FileName;
    const std::string name2 = records.OscFile[1].FileName;
    const bool both = !name1.empty() && !name2.empty();
    // A record opened anew under the same name (another folder's, or the
    // very file again) is as new as another name: the boxes would go on
    // showing what was typed for the record before while the computation
    // reads the new one's own line data.
    const std::array<unsigned, 2> opens{records.OscFile[0].OpenGeneration,
                                        records.OscFile[1].OpenGeneration};
    if (name1 != LastFile1Name || name2 != LastFile2Name || opens != LastFileOpens) {
        for (QRadioButton* o : {optOsc1Data, optOsc2Data, optDualData})
            unselectOption(o);
        if (both)
            selectOption(optDualData);
        else if (!name1.empty())
            selectOption(optOsc1Data);
        else if (!name2.empty())
            selectOption(optOsc2Data);
        // The unit beside the distance is the new record's, as at the load.
        chooseLengthUnit();
    }
    LastFile1Name = name1;
    LastFile2Name = name2;
    LastFileOpens = opens;
}

void FaultForm::showFileOptions()
{
    const auto& records = context_.session.records();
    showFileOption(optOsc1Data, 0);
    showFileOption(optOsc2Data, 1);
    const bool both = !records.OscFile[0].FileName.empty() && !records.OscFile[1].FileName.empty();
    for (QWidget* w :
         {static_cast<QWidget*>(optDualData), static_cast<QWidget*>(cbxPercentOfLineLength),
          static_cast<QWidget*>(cbxBasedOnLineLength)})
        w->setEnabled(both);
}

void FaultForm::showFileOption(QRadioButton* option, int FileIndex)
{
    const auto& record = context_.session.records().OscFile[static_cast<std::size_t>(FileIndex)];
    if (record.FileName.empty()) {
        showFileCaption(*option, font(), "File: No File Open");
        option->setEnabled(false);
        return;
    }
    option->setEnabled(true);
    const common::Color c = common::Color::fromBgr(static_cast<uint32_t>(record.TraceColor));
    setTextColor(option, QColor(c.red(), c.green(), c.blue()));
    showFileCaption(*option, font(), common::ui::toReadableQString("File: " + record.FileName));
}

void FaultForm::selectOption(QRadioButton* option)
{
    option->setChecked(true);
    optionHandlers_.at(option)();
}

void FaultForm::unselectOption(QRadioButton* option)
{
    // An exclusive group keeps one button checked; the program may clear all.
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

// --- Data source and line parameters -------------------------------------------

void FaultForm::Set_Fault_Controls(int FileIndex)
{
    const auto& records = context_.session.records();
    cbxPercentOfLineLength->setEnabled(false);
    cbxBasedOnLineLength->setEnabled(false);
    disablePrefaultLoadWithoutIt();
    const bool relay = records.OscFile[static_cast<std::size_t>(FileIndex)].FileType == "KRV";
    if (relay) {
        cbxUseRelayPhasors->setEnabled(true);
    } else {
        cbxUseRelayPhasors->setChecked(false);
        cbxUseRelayPhasors->setEnabled(false);
    }
    fillLineBoxes(FileIndex);
}

void FaultForm::optDualData_Click()
{
    const auto& records = context_.session.records();
    cbxPercentOfLineLength->setEnabled(true);
    cbxBasedOnLineLength->setEnabled(true);
    disablePrefaultLoadWithoutIt();
    if (records.OscFile[0].FileType != "KRV" || records.OscFile[1].FileType != "KRV") {
        cbxUseRelayPhasors->setChecked(false);
        cbxUseRelayPhasors->setEnabled(false);
    } else {
        cbxUseRelayPhasors->setEnabled(true);
    }
    fillLineBoxes(0);
}

void FaultForm::disablePrefaultLoadWithoutIt()
{
    // The reference record decides, whichever record is computed.
    if (context_.session.records().OscFile[0].PrefaultLoadEffectAllowed == 0) {
        CheckPFL->setChecked(false);
        CheckPFL->setEnabled(false);
    }
}

void FaultForm::fillLineBoxes(int FileIndex)
{
    auto& record = context_.session.records().OscFile[static_cast<std::size_t>(FileIndex)];
    // The placeholders fill the boxes of a record without line data once;
    // after that the record holds what the user typed, and shows it.
    if (record.FileType != "KRV" && !record.LineBoxesFilled) {
        record.LineBoxesFilled = true;
        txtXOhms->setText(toQString(common::shortestText(kDefaultX1)));
        txtROhms->setText(toQString(common::shortestText(kDefaultR1)));
        TextK0->setText("2");
        TextK0Angle->setText("0");
    } else {
        // Each box's change handler writes the record field back: read all
        // first.
        const float x1 = record.LineX1PerUnit, r1 = record.LineR1PerUnit;
        const float k0 = record.K0Magnitude, k0Angle = record.K0Angle;
        txtXOhms->setText(toQString(common::shortestText(x1)));
        txtROhms->setText(toQString(common::shortestText(r1)));
        TextK0->setText(toQString(common::shortestText(k0)));
        TextK0Angle->setText(toQString(common::shortestText(k0Angle)));
    }
    // A box that already showed its new text gets no change: the record
    // takes what the boxes show all the same.
    for (const auto& [box, field] : lineBoxes())
        storeLineParameter(box, field);
    // The figures the user typed show in the unit chosen for them; others in
    // their own record's unit, not one chosen for another record's figures.
    if (record.LineBoxesInKm)
        selectOption(*record.LineBoxesInKm ? OptionKm : OptionMi);
    else
        selectOption(record.LineLengthInKm != 0 ? OptionKm : OptionMi);
}

void FaultForm::Show_Line_Parameters()
{
    const auto& records = context_.session.records();
    const bool first = optOsc1Data->isChecked() || optDualData->isChecked();
    const auto& record = records.OscFile[first ? 0 : 1];
    const float r1 = record.LineR1PerUnit, x1 = record.LineX1PerUnit;
    const float k0 = record.K0Magnitude, k0Angle = record.K0Angle;
    txtROhms->setText(toQString(common::formatNumber(r1, "##0.####")));
    txtXOhms->setText(toQString(common::formatNumber(x1, "##0.####")));
    TextK0->setText(toQString(common::formatNumber(k0, "###0.####")));
    TextK0Angle->setText(toQString(common::formatNumber(k0Angle, "###0.####")));
    chooseLengthUnit();
}

void FaultForm::chooseLengthUnit()
{
    if (const std::optional<bool> chosen = boxesRecord().LineBoxesInKm) {
        selectOption(*chosen ? OptionKm : OptionMi);
        return;
    }
    const int active = context_.session.activeFileIndex();
    if (context_.session.records().OscFile[static_cast<std::size_t>(active)].LineLengthInKm != 0)
        selectOption(OptionKm);
    else
        selectOption(OptionMi);
}

std::array<std::pair<QLineEdit*, float quelvor::record::OscFileRecord::*>, 4>
FaultForm::lineBoxes() const
{
    using Rec = quelvor::record::OscFileRecord;
    return {{{txtROhms, &Rec::LineR1PerUnit},
             {txtXOhms, &Rec::LineX1PerUnit},
             {TextK0, &Rec::K0Magnitude},
             {TextK0Angle, &Rec::K0Angle}}};
}

quelvor::record::OscFileRecord& FaultForm::boxesRecord()
{
    const bool first = optOsc1Data->isChecked() || optDualData->isChecked();
    return context_.session.records().OscFile[first ? 0 : 1];
}

void FaultForm::storeLineParameter(const QLineEdit* box,
                                   float quelvor::record::OscFileRecord::*field)
{
    // A number beyond the field's range leaves the field as it was.
    storeLineParameterText(fromQString(box->text()), boxesRecord().*field);
}

// --- Options ------------------------------------------------------------------------

void FaultForm::setFaultType(int16_t index)
{
    state_.ImpedanceFaultTypeIndex = index;
}

void FaultForm::setLineLengthUnits(const char* caption)
{
    state_.LineLengthUnitsText = caption;
    lblLineLengthUnits->setText(caption);
}

void FaultForm::cbxBasedOnLineLength_Click()
{
    showLineLengthBox();
}

void FaultForm::showLineLengthBox()
{
    const bool editable = cbxBasedOnLineLength->isChecked() || optDualData->isChecked();
    txtLineLength->setEnabled(editable);
    setBaseColor(txtLineLength, editable ? QColor(Qt::white) : kLightGrey);
    setTextColor(lblLineLengthUnits, editable ? QColor(Qt::black) : kGrey);
    setTextColor(lblLineLength, editable ? QColor(Qt::black) : kGrey);
}

void FaultForm::cmdShowControls_Click()
{
    const bool hiding = ControlsShown;
    cmdShowControls->setText(hiding ? "Show Controls" : "Hide Controls");
    for (QGroupBox* f : {Frame1, Frame2, Frame3, Frame4, Frame5, fraFaultLocationUnits})
        f->setVisible(!hiding);
    ControlsShown = !ControlsShown;
    fitToReport(false);
    // The summary moves to the place that suits the new state.
    if (pointChosen())
        Compute_Click();
}

bool FaultForm::fitToReport(bool withReport)
{
    const bool report = withReport && shownReport_;
    const int reachRight = report ? static_cast<int>(std::ceil(reportReach_.x)) : 0;
    const int reachBottom = report ? static_cast<int>(std::ceil(reportReach_.y)) : 0;
    const int margin = px(90);
    // The room below the main window's menu bar, which stays in view unless
    // the controls or the summary need the height.
    menuBarBand_ = menuBarBand(std::max(designHeight_, reachBottom + margin));
    const QSize room = common::ui::screenRoom(*this).shrunkBy({0, menuBarBand_, 0, 0});
    // Hidden controls give the summary the whole width: the buttons' row
    // goes below it, not over its last lines.
    // Where the screen is too low for that, they stay on it.
    const int lowest = std::max(room.height(), designHeight_) - (designHeight_ - designButtonsTop_);
    int buttonsTop = designButtonsTop_;
    if (!ControlsShown && report)
        buttonsTop = std::max(buttonsTop, std::min(reachBottom + margin, lowest));
    QPushButton* const buttons[] = {Compute, Command2, Command3, cmdShowControls};
    int columnWidth = 0, columnHeight = 0;
    for (const QPushButton* b : buttons) {
        columnWidth = std::max(columnWidth, designButtons_.at(b).width());
        columnHeight += designButtons_.at(b).height() + px(60);
    }
    // A summary too tall for the row below it (a primary record's, its
    // second column a line down, on a low screen) would lose its last lines
    // under the row: the buttons stand in a column at its right instead,
    // the last where the row would stand, when the screen is wide enough.
    const int columnLeft = reachRight + margin;
    const bool column = !ControlsShown && report && reachBottom + margin > lowest &&
                        columnLeft + columnWidth + margin <= room.width();
    int y = buttonsTop + designButtons_.at(Compute).height() + px(60) - columnHeight;
    for (QPushButton* b : buttons) {
        const QRect design = designButtons_.at(b);
        if (column) {
            b->setGeometry(columnLeft, y, columnWidth, design.height());
            y += design.height() + px(60);
        } else {
            b->setGeometry(design.translated(0, buttonsTop - design.y()));
        }
    }
    // Narrowed, the window still holds the buttons.
    const int controls =
        ControlsShown ? wideWidth_
                      : std::max(px(kNarrowWindowWidth - kFrameWidth),
                                 cmdShowControls->geometry().right() + 1 + (column ? margin : 0));
    const int w = std::max(controls, std::min(reachRight + margin, room.width()));
    const int h = std::max(designHeight_ + buttonsTop - designButtonsTop_,
                           std::min(reachBottom + margin, room.height()));
    const QSize size(w, std::min(h, std::max(room.height(), designHeight_)));
    if (size == this->size() && size == Surface->size())
        return false;
    setFixedSize(size);
    Surface->setGeometry(QRect(QPoint(), size));
    Surface->surface().resize(size.width(), size.height());
    if (isVisible())
        keepOnScreen();
    return true;
}

int FaultForm::menuBarBand(int needed) const
{
    const auto* bar =
        context_.owner.findChild<const QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (bar == nullptr || !bar->isVisible())
        return 0;
    const int bottom = bar->mapToGlobal(QPoint(0, bar->height())).y() - screenOrigin().y();
    // Where the screen is too low for that below the bar, the window goes
    // over it rather than past the screen's bottom.
    const int most = std::max(0, common::ui::screenRoom(*this).height() - needed);
    return std::clamp(bottom, 0, most);
}

QPoint FaultForm::screenOrigin() const
{
    return common::ui::ScreenMetrics::screenSizeOverride() || screen() == nullptr
               ? QPoint()
               : screen()->geometry().topLeft();
}

void FaultForm::keepOnScreen()
{
    // Pulled up onto the screen, a window that stood below the menu bar
    // stops there; one its user left over the bar stays.
    const bool belowBar = common::ui::framePlace(*this).y() >= screenOrigin().y() + menuBarBand_;
    common::ui::keepFrameOnScreen(*this);
    if (belowBar)
        keepBelowMenuBar();
}

void FaultForm::keepBelowMenuBar()
{
    const int top = screenOrigin().y() + menuBarBand_;
    const QPoint at = common::ui::framePlace(*this);
    if (at.y() < top)
        common::ui::moveFrameTo(*this, QPoint(at.x(), top));
}

void FaultForm::refit()
{
    // The screen's room known anew (the window manager's frame): the long
    // lines go on below where the room now ends, and the size follows the
    // room's height (a frame known again on showing may leave more).
    if (shownReport_ && (summaryRight() != drawnRight_ || summaryRoom() != drawnRoom_))
        redrawSummary();
    if (fitToReport() && shownReport_)
        redrawSummary();
}

double FaultForm::summaryRoom() const
{
    return common::ui::screenRoom(*this).height() - px(90);
}

double FaultForm::summaryRight() const
{
    // The widest the window grows (fitToReport) less its margin.
    return common::ui::screenRoom(*this).width() - px(90);
}

void FaultForm::redrawSummary()
{
    // A summary taller than the screen leaves room for (a low screen, the
    // controls beside it) prints smaller, so that its last lines show.
    // Its columns stay where the full size puts them, clear of the controls.
    constexpr double kSummaryPoints = 8.25, kSmallestSummaryPoints = 6;
    common::DrawingSurface& s = Surface->surface();
    const double room = summaryRoom();
    drawnRoom_ = room;
    s.setColumnWidthPixels(std::nullopt);
    s.setFontSize(kSummaryPoints);
    summaryColumnPixels_ = s.columnWidthPixels();
    for (double size = kSummaryPoints;; size -= 0.5) {
        summaryPoints_ = size;
        clearReport();
        drawnRight_ = summaryRight();
        reportReach_ = drawSummary(s);
        if (reportReach_.y <= room || size - 0.5 < kSmallestSummaryPoints)
            break;
    }
}

common::PointF FaultForm::drawSummary(common::DrawingSurface& s) const
{
    if (!shownReport_)
        return {};
    const common::DrawingSurface& area = Surface->surface();
    s.setScale(area.scaleLeft(), area.scaleTop(), area.scaleWidth(), area.scaleHeight());
    s.setFontSize(summaryPoints_);
    s.setColumnWidthPixels(summaryColumnPixels_);
    // A few pixels below the top edge: the tallest letters of a small size
    // ("(", "@") would stand against the title bar.
    s.moveTo(s.scaleLeft(), s.fromDeviceY(px(kSummaryTopTwips)));
    return drawFaultReport(s, *shownReport_, drawnRight_);
}

FaultOptions FaultForm::options() const
{
    auto value = [](const QCheckBox* box) -> int16_t { return box->isChecked() ? 1 : 0; };
    FaultOptions o;
    o.optOsc1Data = optOsc1Data->isChecked();
    o.optOsc2Data = optOsc2Data->isChecked();
    o.optDualData = optDualData->isChecked();
    o.cbxUseRelayPhasors = value(cbxUseRelayPhasors);
    o.cbxPhasorCorrection = value(cbxPhasorCorrection);
    o.cbxSkewCorrection = value(cbxSkewCorrection);
    o.CheckPFL = value(CheckPFL);
    o.OptionMi = OptionMi->isChecked();
    o.cbxPercentOfLineLength = value(cbxPercentOfLineLength);
    o.cbxBasedOnLineLength = value(cbxBasedOnLineLength);
    o.txtLineLength = fromQString(txtLineLength->text());
    o.lblLineLengthUnits = fromQString(lblLineLengthUnits->text());
    o.ControlsShown = ControlsShown;
    const auto& setup = context_.session.setupChoices();
    o.CycOption = setup.CycOption;
    o.AnalogCheckBox3 = setup.AnalogCheckBox[3];
    o.mnuDisplayOsc2 = context_.session.plotOptions().mnuDisplayOsc2;
    o.NotesLoaded = context_.session.notes().NotesLoaded;
    return o;
}

// --- Computation --------------------------------------------------------------------

bool FaultForm::Compute_Click()
{
    state_.ImpedanceMode = 0;
    if (!pointChosen()) {
        dropReport();
        quelvor::analysis::showFaultCalculationStop(
            context_.session.dialogs(),
            "No fault point has been chosen on the records open: click the plot at the fault.");
        return false;
    }
    return Compute_Fault_Info();
}

bool FaultForm::Compute_Fault_Info()
{
    // Whatever ends this computation (a report, a stop's message, a
    // refusal), the summary of the one before goes first: left standing, it
    // would pass for this record's.
    dropReport();
    const FaultOptions o = options();
    FaultRun run = quelvor::analysis::Compute_Fault_Info(context_.session.records(),
                                                         context_.session.display().FaultSample, o,
                                                         state_, context_.session.dialogs());
    context_.session.setActiveFileIndex(faultComputationSlot(o));
    if (run.outcome == FaultRunOutcome::Stopped)
        return false; // its message is shown
    if (run.outcome == FaultRunOutcome::BothFiles)
        return Compute_Two_Ended_Fault_Location();
    if (run.txtLineLength)
        txtLineLength->setText(toQString(*run.txtLineLength));
    if (run.outcome != FaultRunOutcome::Reported)
        return false; // impedance mode: the plane reads ImpedanceR/X
    showReport(run.report);
    return true;
}

void FaultForm::showReport(const FaultReport& report)
{
    shownReport_ = report;
    redrawSummary();
    refit();
    Command3->setEnabled(true);
    if (report.notesText)
        context_.main.setNotesText(
            appendToNotes(context_.session.notes().text.note, *report.notesText));
}

void FaultForm::dropReport()
{
    shownReport_.reset();
    reportReach_ = {};
    clearReport();
}

void FaultForm::clearReport()
{
    common::DrawingSurface& s = Surface->surface();
    s.cls();
    // The summary starts at the drawing area's top-left corner.
    s.moveTo(s.scaleLeft(), s.scaleTop());
}

bool FaultForm::Compute_Two_Ended_Fault_Location()
{
    const TwoEndedRun run = quelvor::analysis::Compute_Two_Ended_Fault_Location(
        context_.session.records(), context_.session.display().FaultSample, options(), state_,
        context_.session.dialogs());
    context_.session.setActiveFileIndex(0);
    if (run.outcome == TwoEndedOutcome::Stopped)
        return false; // its message is shown
    showReport(run.report);
    return true;
}

void FaultForm::Command3_Click()
{
    state_.RecordFaultInfo = 1;
    const bool recorded = Compute_Click();
    state_.RecordFaultInfo = 0;
    // A computation that stopped has told why and put nothing on the notes
    // page: no word of saving, and the page is not marked for printing.
    if (!recorded)
        return;
    context_.session.notes().NotesChanged = true;
    context_.session.dialogs().message("The Fault information has been saved to the notes page.",
                                       common::Buttons::Ok, common::Icon::Exclamation);
    context_.session.notes().FaultInfoInNotes = true;
}

} // namespace quelvor::program::analysis::ui
