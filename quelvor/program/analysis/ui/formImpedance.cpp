/*
 * Computes the path of one fault loop's impedance through the R/X plane and shows, measures and
 * prints it. The fault type and range controls store their choice in state_ or values_ and lead to
 * PlotImpedance, which computes the path again only when its key has changed and then calls
 * redrawPicture. Circle edits go straight to redrawPicture, which works from the frame figures,
 * path and style kept by the last plot. Form_Load has to fill the type list before a type can be
 * chosen, and cmdReplot_Click computes only between the first activation and the unload. The
 * loop's options are read from the fault window, which is loaded hidden when it is not there.
 */
#include "quelvor/program/analysis/ui/formImpedance.h"
#include "common/ui/OwnedWindow.h"
#include "common/ui/WindowActivation.h"

#include "quelvor/analysis/FaultComputation.h"

#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/CaptionFit.h"
#include "common/ui/ColorCaptionFrame.h"
#include "common/ui/PrinterSurface.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetColors.h"
#include "common/ui/WidgetPlacement.h"
#include "quelvor/analysis/PhasorMath.h"
#include "quelvor/program/analysis/ui/AnalysisPrinting.h"
#include "quelvor/program/analysis/ui/AnalysisWindowSet.h"
#include "quelvor/program/analysis/ui/FaultForm.h"
#include "quelvor/record/ChannelUnits.h"

#include <algorithm>

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>

namespace quelvor::program::analysis::ui {

using quelvor::analysis::circleAngleText;
using quelvor::analysis::circleMagnitudeText;
using quelvor::analysis::drawImpedanceFrame;
using quelvor::analysis::DrawnPath;
using quelvor::analysis::gridCircleCount;
using quelvor::analysis::impedanceBoxNumber;
using quelvor::analysis::impedanceFaultTypeList;
using quelvor::analysis::impedanceHalfWidth;
using quelvor::analysis::impedancePathProblem;
using quelvor::analysis::ImpedancePrint;
using quelvor::analysis::kPi;
using quelvor::analysis::PolarToRect;
using quelvor::analysis::PolarValue;
using quelvor::analysis::RectToPolar;
using quelvor::analysis::relaysImpedanceTypeIndex;
using quelvor::analysis::tipLabelPlace;

namespace {

using common::ui::BusyPointer;
using common::ui::fromQString;
using common::ui::toQString;

using common::ui::place;
using common::ui::px;

const QColor kDarkRed(128, 0, 0);

// FaultSample gets its value back however a plot or print ends.
struct KeptFaultSample
{
    // Copies the value on construction, so it must be declared before the first change to the
    // sample, and it holds a reference, so the sample must outlive it.
    explicit KeptFaultSample(int& sample) : sample_(sample), kept_(sample) {}
    ~KeptFaultSample() { sample_ = kept_; }
    int& sample_;
    int kept_;
};

// Line edits draw their text with the Text role and labels with WindowText; setting both lets one
// call serve either kind of widget.
void setTextColors(QWidget* w, const QColor& text, const QColor& base)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    w->setPalette(p);
}

} // namespace

formImpedance::formImpedance(const quelvor::session::ui::WindowContext& context,
                             AnalysisWindowSet& analysis, FaultAnalysisState& state,
                             ImpedanceWindowValues& values)
    : QWidget(&context.owner, common::ui::ownedWindowFlags()), context_(context),
      analysis_(analysis), state_(state), values_(values),
      WindowKeyNames(common::quelvorkeys::formImpedance())
{
    // The order is fixed: connectHandlers needs the controls to exist, and placeAsSaved ends in
    // fitToScreen, which reads the design places that buildControls records last.
    buildControls();
    connectHandlers();
    placeAsSaved();
}

formImpedance::~formImpedance() = default;

// Creates the controls at their design places and then records those places for fitToScreen. The
// numbers are design units, which px() converts for resize and move. Every widget gets a Qt parent
// that deletes it, so the raw pointers in the class own nothing.
void formImpedance::buildControls()
{
    setWindowTitle("Complex Impedance Plot");
    resize(px(kClientWidth), px(kClientHeight));
    QFont font("MS Sans Serif");
    font.setPointSizeF(8.25);
    setFont(font);
    // Dark red frame captions and the circle's points in their colours.
    common::ui::setBackgroundColor(this, common::ui::lightFace());
    auto frame = [&](const char* caption, int l, int t, int w, int h, bool darkRed) {
        QGroupBox* f = darkRed ? new common::ui::ColorCaptionFrame(caption, kDarkRed, this)
                               : new QGroupBox(caption, this);
        place(f, l, t, w, h);
        return f;
    };
    auto option = [&](QWidget* parent, const char* caption, int l, int t, int w, int h) {
        auto* o = new QRadioButton(caption, parent);
        place(o, l, t, w, h);
        return o;
    };
    auto edit = [&](QWidget* parent, const char* text, int l, int t, int w, int h) {
        auto* e = new QLineEdit(text, parent);
        place(e, l, t, w, h);
        return e;
    };
    auto label = [&](QWidget* parent, const char* text, int l, int t, int w, int h) {
        auto* c = new QLabel(text, parent);
        place(c, l, t, w, h);
        return c;
    };
    auto button = [&](const char* caption, int l, int t, int w, int h) {
        auto* b = new QPushButton(caption, this);
        place(b, l, t, w, h);
        return b;
    };

    Frame2 = frame("Fault Type", 90, 30, 1365, 1365, false);
    cboFaultType = new QComboBox(Frame2);
    place(cboFaultType, 180, 240, 915, 315);
    // Radio buttons exclude each other only among siblings, so the two fault type options and the
    // two range options need separate frames to stay independent choices.
    optRelaysFaultType = option(Frame2, "Relay's Type", 45, 600, 1185, 435);
    optSelectFaultType = option(Frame2, "Select Type", 45, 1080, 1185, 195);
    optRelaysFaultType->setChecked(true);
    Frame1 = frame("Plot Range", 135, 1515, 1320, 915, false);
    optFullPlotRange = option(Frame1, "Full", 135, 270, 960, 240);
    optSelectedPlotRange = option(Frame1, "Selected", 135, 450, 1005, 420);
    optFullPlotRange->setChecked(true);
    cmdReplot = button("Replot", 225, 2550, 1185, 330);
    cmdRemoveImpCircle = button("Remove Ref.", 225, 2955, 1185, 330);
    Frame4 = frame("Imped. Max", 135, 3405, 1320, 735, true);
    // The 30 here and the 2.5 below are only first texts: Form_Load replaces both with the figures
    // kept in values_.
    txtMax = edit(Frame4, "30", 180, 270, 510, 330);
    Label1 = label(Frame4, "ohms", 720, 315, 465, 240);
    Frame3 = frame("Grid Spacing ", 135, 4260, 1320, 735, true);
    txtGridSpacing = edit(Frame3, "2.5", 135, 270, 555, 330);
    Label2 = label(Frame3, "ohms", 720, 315, 510, 240);
    frmSelectedPoint = frame("Right 'X' point", 90, 5115, 1410, 1050, true);
    TextXCoord = edit(frmSelectedPoint, "TextXCoord", 180, 270, 1050, 285);
    TextYCoord = edit(frmSelectedPoint, "TextYCoord", 180, 630, 1050, 285);
    cmdPrint = button("Print", 180, 6270, 1230, 285);
    Command1 = button("Close", 180, 6660, 1230, 285);

    const QColor purple(128, 0, 128), red(255, 0, 0);
    txtImpCirclePt1Mag = edit(this, "Mag", 1665, 135, 600, 285);
    lblImpCirclePt1Seperator = label(this, "<", 2295, 135, 285, 285);
    txtImpCirclePt1Ang = edit(this, "Ang", 2610, 135, 600, 285);
    txtImpCirclePt2Mag = edit(this, "Mag", 3330, 135, 600, 285);
    lblImpCirclePt2Seperator = label(this, "<", 3960, 135, 285, 285);
    txtImpCirclePt2Ang = edit(this, "Ang", 4275, 135, 600, 285);
    for (QWidget* w :
         {static_cast<QWidget*>(txtImpCirclePt1Mag), static_cast<QWidget*>(txtImpCirclePt1Ang),
          static_cast<QWidget*>(lblImpCirclePt1Seperator)})
        setTextColors(w, purple, Qt::white);
    for (QWidget* w :
         {static_cast<QWidget*>(txtImpCirclePt2Mag), static_cast<QWidget*>(txtImpCirclePt2Ang),
          static_cast<QWidget*>(lblImpCirclePt2Seperator)})
        setTextColors(w, red, Qt::white);
    lblImpedanceCoord = label(this, "", 5940, 135, 2085, 285);

    picImpedance = new common::ui::SurfaceWidget(this);
    place(picImpedance, 1620, 495, 6375, 6495);
    // The drawing surface has its own size and must match the widget's; fitToScreen changes both
    // together for the same reason.
    picImpedance->surface().resize(px(6375), px(6495));
    picImpedance->setInteractive(true);
    // A child of the picture, so its position counts in the picture's pixels;
    // picImpedance_MouseMove converts plane coordinates to these before moving it.
    lblPlotTip = new QLabel(picImpedance);
    common::ui::setBackgroundColor(lblPlotTip, QColor(255, 255, 128));
    lblPlotTip->move(px(495), px(135));
    lblPlotTip->hide();
    // The read-outs hold the point's figures up to hundreds of ohms whole.
    for (QLineEdit* box : {TextXCoord, TextYCoord})
        common::ui::widenForText(*box, "X = -999.9999");
    common::ui::widenForText(*lblImpedanceCoord, "R = -999.999,   X = -999.999 ");
    common::ui::fitCaptions(*this);
    // Recorded only after the widening and caption fitting above, so the places include that
    // growth. A control added to the left column must be listed here, or fitToScreen leaves it
    // where it is while its neighbours move.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Frame2, Frame1, cmdReplot, cmdRemoveImpCircle, Frame4,
                                         Frame3, frmSelectedPoint, cmdPrint, Command1})
        column_.emplace_back(w, w->geometry());
    // fitToScreen measures each gap from the bottom of the control before it, so the list must run
    // from top to bottom.
    std::sort(column_.begin(), column_.end(),
              [](const auto& a, const auto& b) { return a.second.top() < b.second.top(); });
    designPicture_ = picImpedance->geometry();
    designClient_ = size();
}

// Lays out the picture and the left column for the height the screen offers. It starts from the
// recorded design and not from the current geometry, so repeated calls do not shrink things
// further and a larger room brings the design back.
void formImpedance::fitToScreen()
{
    const int room = common::ui::screenRoom(*this).height();
    // How many pixels of height are missing, 0 when the design fits: a design 480 high in a room
    // of 440 gives 40.
    const int deficit = std::max(0, designClient_.height() - room);
    // The picture: as much lower as the room is, as much narrower, its
    // shape kept.
    const int pictureHeight =
        std::max(designPicture_.height() / 4, designPicture_.height() - deficit);
    // The factor 1.0 makes the division a floating one, so lround rounds a true quotient. With a
    // deficit of 40, a picture 380 wide and 400 high becomes 360 high and 380 * 360 / 400 = 342
    // wide. The height stops shrinking at a quarter of the design's.
    const int pictureWidth = static_cast<int>(
        std::lround(1.0 * designPicture_.width() * pictureHeight / designPicture_.height()));
    // The column: its gaps (above the first control and between them) close
    // up in proportion until its bottom margin fits the room.
    std::vector<int> gaps;
    int allGaps = 0;
    int above = 0;
    for (const auto& [w, r] : column_) {
        // Controls that overlap count as a gap of 0, since a negative gap would spoil the sum the
        // deficit is shared over.
        gaps.push_back(std::max(0, r.top() - above));
        allGaps += gaps.back();
        // QRect::bottom() is the last row inside the rectangle, so the next free row is one
        // further.
        above = r.bottom() + 1;
    }
    int top = 0;
    int given = 0; // of the deficit, so far
    int gapsSoFar = 0;
    for (std::size_t i = 0; i < column_.size(); ++i) {
        // Gaps of 10, 15 and 5 with a deficit of 20 give running totals of 6, 16 and 20, hence
        // shares of 6, 10 and 4; rounding each share down by itself would give 6, 10 and 3 and
        // miss a pixel. The deficit is capped at the sum of the gaps, so at worst the controls
        // touch and none moves over another.
        gapsSoFar += gaps[i];
        // Rounded on the running sums, so the shares add up to the deficit.
        const int share =
            allGaps == 0
                ? 0
                : static_cast<int>(1LL * std::min(deficit, allGaps) * gapsSoFar / allGaps) - given;
        given += share;
        top += gaps[i] - share;
        const QRect& r = column_[i].second;
        column_[i].first->move(r.left(), top);
        top += r.height();
    }
    // Must be compared before setGeometry, after which the sizes would be equal and the surface
    // would not be resized.
    const bool resized = picImpedance->size() != QSize(pictureWidth, pictureHeight);
    picImpedance->setGeometry(designPicture_.left(), designPicture_.top(), pictureWidth,
                              pictureHeight);
    // Laid out for the room: the window takes it, no more, and no less (a
    // place saved on a lower screen).
    const int least = std::min(designClient_.height(), room);
    // With a design 480 high and a room of 440, a window 600 high shrinks to 440 and one of 300
    // grows to 440. With a room of 800, the one of 600 stays as it is and the one of 300 grows to
    // 480.
    if (this->height() > room)
        resize(width(), room);
    else if (this->height() < least)
        resize(width(), least);
    // Before the first plot, as during construction, redrawPicture returns at once, so only the
    // surface takes its new size here.
    if (resized) {
        picImpedance->surface().resize(pictureWidth, pictureHeight);
        redrawPicture();
    }
}

void formImpedance::connectHandlers()
{
    // currentIndexChanged also fires when the program fills the list or sets its index, which is
    // why cboFaultType_Click tests loading_. The buttons use clicked, which setChecked does not
    // emit, so their handlers need no such guard.
    connect(cboFaultType, &QComboBox::currentIndexChanged, this, [this] { cboFaultType_Click(); });
    connect(optRelaysFaultType, &QRadioButton::clicked, this,
            [this] { optRelaysFaultType_Click(); });
    connect(optFullPlotRange, &QRadioButton::clicked, this, [this] { optFullPlotRange_Click(); });
    connect(optSelectedPlotRange, &QRadioButton::clicked, this,
            [this] { optSelectedPlotRange_Click(); });
    connect(cmdReplot, &QPushButton::clicked, this, [this] { cmdReplot_Click(); });
    connect(cmdRemoveImpCircle, &QPushButton::clicked, this,
            [this] { cmdRemoveImpCircle_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // editingFinished comes on Return as well as on loss of focus, so Return also stores an entry.
    connect(txtMax, &QLineEdit::editingFinished, this, [this] { txtMax_LostFocus(); });
    connect(txtGridSpacing, &QLineEdit::editingFinished, this,
            [this] { txtGridSpacing_LostFocus(); });
    // Magnitude and angle share one handler because the point is rebuilt from both boxes together.
    connect(txtImpCirclePt1Mag, &QLineEdit::editingFinished, this,
            [this] { txtImpCirclePt_LostFocus(1); });
    connect(txtImpCirclePt1Ang, &QLineEdit::editingFinished, this,
            [this] { txtImpCirclePt_LostFocus(1); });
    connect(txtImpCirclePt2Mag, &QLineEdit::editingFinished, this,
            [this] { txtImpCirclePt_LostFocus(2); });
    connect(txtImpCirclePt2Ang, &QLineEdit::editingFinished, this,
            [this] { txtImpCirclePt_LostFocus(2); });
    connect(picImpedance, &common::ui::SurfaceWidget::mouseDown, this,
            [this](int b, int s, double x, double y) { picImpedance_MouseDown(b, s, x, y); });
    connect(picImpedance, &common::ui::SurfaceWidget::mouseMove, this,
            [this](int b, int s, double x, double y) { picImpedance_MouseMove(b, s, x, y); });
    // The button is ignored: the release of any button ends a drag.
    connect(picImpedance, &common::ui::SurfaceWidget::mouseUp, this,
            [this](int, int, double, double) { picImpedance_MouseUp(); });
}

// --- Life cycle ------------------------------------------------------------------

void formImpedance::placeAsSaved()
{
    // The saved place comes first because it may bring a size from another screen; the two fits
    // after it then correct that size, the limit of the screen last.
    common::ui::restorePlacement(*this, context_.session.config(), WindowKeyNames);
    // A place saved smaller than the controls' room grows to it.
    common::ui::fitCaptions(*this);
    fitToScreen();
    // The frame known once shown may leave less room than the one assumed.
    common::ui::followFrame(*this, [this] { fitToScreen(); });
}

// Works with loading_ set, so that filling the list and setting its index store the index without
// plotting or switching to "Select Type".
void formImpedance::Form_Load()
{
    loading_ = true;
    loadFaultForm();
    showCirclePointBoxes(1, false);
    showCirclePointBoxes(2, false);
    // The names must be in the list before chooseRelaysType, since setting an index on an empty
    // combo box leaves it at -1.
    nameFaultTypes(faultOptions());
    chooseRelaysType();
    state_.ImpedanceFaultTypeIndex = static_cast<int16_t>(cboFaultType->currentIndex());
    txtGridSpacing->setText(toQString(common::shortestText(values_.ImpedanceGridSpacing)));
    txtMax->setText(toQString(common::shortestText(values_.ImpedancePlotMax)));
    // Runs the option's handler too, which plots if the window has already been activated;
    // otherwise the first activation plots.
    selectOption(optRelaysFaultType);
    loading_ = false;
}

void formImpedance::Form_Unload()
{
    // Lets the rest run once, however many close events arrive; a second pass would save the place
    // again and emit unloaded() twice.
    if (!unloaded_.firstUnload())
        return;
    circle_.CirclePoint1Set = circle_.CirclePoint2Set = false;
    // values_ and state_ outlive the window. The range goes back to 0 because a new window starts
    // with "Full" checked, and a leftover 1 would disagree with that button.
    values_.ImpedancePlotRangeOption = 0;
    state_.ImpedanceMode = 0;
    WindowActivated = false;
    common::ui::savePlacement(*this, context_.session.config(), WindowKeyNames);
    // Last, because the owner deletes the window in answer to it; work on members belongs above
    // this line.
    emit unloaded();
}

void formImpedance::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void formImpedance::Command1_Click()
{
    // close() sends a close event, so the button and the window frame's own close both unload
    // through closeEvent.
    close();
}

void formImpedance::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // An activation that arrives after the unload must not start a new plot on a window about to
    // go.
    if (common::ui::isActivation(*this, *event) && !unloaded_)
        Form_Activate();
}

void formImpedance::Form_Activate()
{
    // Set before the replot, which computes only when it is true. Each activation plots again and
    // so picks up bars, options or records changed in other windows; with the same inputs the path
    // key keeps the path, and only the drawing is repeated.
    WindowActivated = true;
    cmdReplot_Click();
}

// --- Fault type and range ------------------------------------------------------------

void formImpedance::chooseRelaysType()
{
    const int index = relaysImpedanceTypeIndex(context_.session.records().OscFile[0].FaultTypeCode);
    // The program's choice stores the index; it does not choose "Select Type".
    const bool before = loading_;
    loading_ = true;
    cboFaultType->setCurrentIndex(index);
    // Stored here as well because the combo box emits nothing when the index is already the
    // current one, and cboFaultType_Click would then not store it.
    state_.ImpedanceFaultTypeIndex = static_cast<int16_t>(index);
    // Restores the value found instead of setting false, since Form_Load calls this while it is
    // still loading.
    loading_ = before;
}

void formImpedance::nameFaultTypes(const FaultOptions& options)
{
    // The rotation of the record whose loop is plotted, not of the record
    // read last.
    const auto names = impedanceFaultTypeList(
        quelvor::record::channelsOf(context_.session.records(), faultComputationSlot(options))
            .PhaseRotation);
    // Entries are renamed in place instead of being cleared and refilled, so the selection
    // survives and no index change fires. The first entry added to an empty list does make Qt
    // select it, which runs cboFaultType_Click; loading_ is still true at that time.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (static_cast<int>(i) < cboFaultType->count())
            cboFaultType->setItemText(static_cast<int>(i), toQString(names[i]));
        else
            cboFaultType->addItem(toQString(names[i]));
    }
}

void formImpedance::cboFaultType_Click()
{
    state_.ImpedanceFaultTypeIndex = static_cast<int16_t>(cboFaultType->currentIndex());
    if (loading_)
        return;
    // Moves the choice away from "Relay's Type", as the two options exclude each other; setChecked
    // emits no clicked, so nothing else runs from it.
    optSelectFaultType->setChecked(true);
    cmdReplot_Click();
}

void formImpedance::optRelaysFaultType_Click()
{
    chooseRelaysType();
    cmdReplot_Click();
}

// Does what a click would do: setChecked alone emits no clicked signal, so the handler is called
// directly.
void formImpedance::selectOption(QRadioButton* option)
{
    option->setChecked(true);
    if (option == optRelaysFaultType)
        optRelaysFaultType_Click();
    else if (option == optFullPlotRange)
        optFullPlotRange_Click();
    else if (option == optSelectedPlotRange)
        optSelectedPlotRange_Click();
}

// Range option 0 stands for the whole record and 1 for the stretch between the bars. The plot is
// called directly, so unlike cmdReplot_Click it does not depend on WindowActivated.
void formImpedance::optFullPlotRange_Click()
{
    values_.ImpedancePlotRangeOption = 0;
    PlotImpedance(values_.ImpedancePlotRangeOption);
}

void formImpedance::optSelectedPlotRange_Click()
{
    values_.ImpedancePlotRangeOption = 1;
    PlotImpedance(values_.ImpedancePlotRangeOption);
    // Reads the option afresh: when a bar is missing, PlotImpedance has already switched it back
    // to 0, and this replots the full range. Otherwise the path key matches and the kept path is
    // just drawn again.
    cmdReplot_Click();
}

// Before the first activation and after the unload nothing is computed; at most the kept plot is
// drawn again.
void formImpedance::cmdReplot_Click()
{
    if (WindowActivated) {
        BusyPointer busy;
        PlotImpedance(values_.ImpedancePlotRangeOption);
    } else if (plotted_) {
        redrawPicture();
    }
}

// --- The plot ------------------------------------------------------------------------

FaultForm& formImpedance::loadFaultForm()
{
    // The fault window's activation computes for the fault point; before
    // one is chosen it takes the first whole cycle, not a sample 0 the
    // record does not hold.
    auto& display = context_.session.display();
    const auto& records = context_.session.records();
    KeptFaultSample kept(display.FaultSample);
    // With 16 samples per cycle a FaultSample of 0 becomes 16 while the form loads, and one of 50
    // stays 50; kept puts the original back on return.
    display.FaultSample = std::max(display.FaultSample, int{records.SamplesPerCycle});
    FaultForm& form = analysis_.loadFaultFormHidden();
    // Its computation has told why the record cannot be computed: the path
    // does not tell it again. ("Both Files" it does not compute.)
    const FaultOptions options = form.options();
    if (!options.optDualData && impedancePathProblem(records, options))
        toldRefusal_ = std::pair{records.SamplesGeneration, faultComputationSlot(options)};
    return form;
}

// Can load the fault window as a side effect, with the computation that brings and what it may
// tell. Options are read anew on each call, so a change made in that window takes part in the next
// plot.
FaultOptions formImpedance::faultOptions()
{
    FaultForm* form = analysis_.faultForm();
    if (form == nullptr)
        form = &loadFaultForm();
    return form->options();
}

// Fixes the scale and grid, picks the sample range, brings the path up to date and draws. An
// unusable maximum ends it before anything is changed, leaving the former picture.
void formImpedance::PlotImpedance(int16_t RangeOption)
{
    const std::optional<int16_t> half = impedanceHalfWidth(values_.ImpedancePlotMax);
    if (!half)
        return;
    BusyPointer busy;
    auto& display = context_.session.display();
    auto& records = context_.session.records();
    KeptFaultSample kept(display.FaultSample);
    // Copies for redrawPicture: a maximum or spacing typed later goes into values_ at once, but a
    // circle dragged meanwhile is still drawn in the scale of the plot on show.
    PlotMaxR_ = PlotMaxX_ = *half;
    halfWidth_ = *half;
    spacing_ = values_.ImpedanceGridSpacing;
    gridCount_ = gridCircleCount(values_.ImpedancePlotMax, spacing_);
    // Hidden until redrawPicture finds the right bar's point in the path, so figures of an earlier
    // plot do not stay beside a new one.
    frmSelectedPoint->hide();
    state_.ImpedanceMode = 1;
    int first = 0, last = 0;
    if (RangeOption == 0) {
        // Starts one cycle into the record: with 16 samples per cycle and 480 samples the range is
        // 16 to 479.
        first = records.SamplesPerCycle;
        last = records.SampleCount - 1;
    } else if ((display.SelectionBar2Sample == 0 || display.SelectionBar1Sample == 0) &&
               optSelectedPlotRange->isChecked()) {
        // Reached when either bar's sample is 0, the value that stands for a bar not set.
        context_.session.dialogs().message(
            "No valid plot range is selected.  The default 'Full Plot Range' will be plotted."
            "To plot a selected range, first select the range and then select the 'Selected "
            "Plot Range' option",
            common::Buttons::Ok, common::Icon::Exclamation);
        // Its handler calls PlotImpedance again with option 0, so this call has nothing left to
        // do. The nesting ends there, because option 0 takes the first branch.
        selectOption(optFullPlotRange);
        return;
    } else {
        first = display.SelectionBar1Sample;
        last = display.SelectionBar2Sample;
    }
    const FaultOptions options = faultOptions();
    nameFaultTypes(options);
    const ImpedancePathKey key =
        impedancePathKey(records, first, last, options, state_.ImpedanceFaultTypeIndex);
    // The key is built from the records, the range, the options and the type index. The maximum
    // and the grid spacing are not handed to it, so a replot after changing those draws the kept
    // path in a new frame.
    if (!pathKey_ || *pathKey_ != key) {
        // Dropped first and set again only at the end, so a computation left by an exception
        // leaves no key and the next plot computes anew.
        pathKey_.reset();
        if (options.optDualData) {
            // No loop of one record: told once while the records stay, as
            // every activation plots again.
            path_.clear();
            if (toldBothFiles_ != records.SamplesGeneration) {
                // Noted before the message is shown: closing a dialog can activate this window
                // again, and that nested plot would otherwise tell the same thing once more.
                toldBothFiles_ = records.SamplesGeneration;
                tellBothFiles();
            }
        } else {
            toldBothFiles_.reset();
            // A record the computation refuses is told of once.
            const std::pair refusal{records.SamplesGeneration, faultComputationSlot(options)};
            const bool refused = impedancePathProblem(records, options).has_value();
            // A refusal already told for this generation and slot just empties the path. Any other
            // case goes to computeImpedancePath, which is handed the dialogs it needs to tell the
            // user.
            if (refused && toldRefusal_ == refusal)
                path_.clear();
            else
                computeImpedancePath(path_, records, first, last, options, state_,
                                     context_.session.dialogs());
            if (refused)
                toldRefusal_ = refusal;
        }
        // As after the fault computations the path stands for.
        context_.session.setActiveFileIndex(faultComputationSlot(options));
        // Also set when the path was emptied, so a refused record is not tried again until one of
        // its inputs changes.
        pathKey_ = key;
    }
    pathFirst_ = first;
    style_ = PathStyle{PlotMaxR_,
                       PlotMaxX_,
                       first,
                       display.SelectionBar1Sample,
                       display.SelectionBar2Sample,
                       RangeOption == 0,
                       true};
    // Must be true before the call below, which otherwise returns without drawing.
    plotted_ = true;
    redrawPicture();
}

void formImpedance::redrawPicture()
{
    if (!plotted_)
        return;
    common::DrawingSurface& s = picImpedance->surface();
    // Frame, path, circle: each is drawn over the one before, so the circle and its markers stay
    // visible on top of the path.
    drawImpedanceFrame(s, halfWidth_, spacing_, gridCount_);
    const DrawnPath drawn = drawImpedancePath(s, path_, style_);
    drawReferenceCircle(s, circle_);
    // A bar outside the drawn path gives no point, and values_ then keeps the former one;
    // picImpedance_MouseMove therefore checks the bar's sample as well.
    if (drawn.bar1)
        values_.ImpedanceBar1 = drawn.bar1;
    if (drawn.bar2) {
        values_.ImpedanceBar2 = drawn.bar2;
        TextXCoord->setText(toQString("R = " + common::formatNumber(drawn.bar2->R, "##0.0000")));
        TextYCoord->setText(toQString("X = " + common::formatNumber(drawn.bar2->X, "##0.0000")));
        // From the start: a longer figure loses its last digits, not "R =".
        TextXCoord->setCursorPosition(0);
        TextYCoord->setCursorPosition(0);
        frmSelectedPoint->show();
    }
    // An empty path has no last point, so state_ keeps the R and X of the plot before.
    if (!path_.empty()) {
        state_.ImpedanceR = drawn.last.R;
        state_.ImpedanceX = drawn.last.X;
    }
    // The drawing above went to the surface; this schedules the widget's repaint.
    picImpedance->update();
}

// --- Entries -----------------------------------------------------------------------------

void formImpedance::refuseBox(QLineEdit* box, float keep, const char* what)
{
    context_.session.dialogs().message(what, common::Buttons::Ok, common::Icon::Exclamation);
    // The refused entry was never stored, so writing back the kept value makes the box and values_
    // agree again.
    box->setText(toQString(common::shortestText(keep)));
}

void formImpedance::txtMax_LostFocus()
{
    const std::optional<float> v = impedanceBoxNumber(fromQString(txtMax->text()));
    // A number alone is not enough: PlotImpedance returns without drawing when impedanceHalfWidth
    // gives nothing, so such a maximum must not reach values_.
    if (!v || !impedanceHalfWidth(*v)) {
        refuseBox(txtMax, values_.ImpedancePlotMax,
                  "The maximum impedance must be a number of ohms above 0.5, up to 32767.");
        return;
    }
    // Only stored; the picture takes the new maximum with the next plot.
    values_.ImpedancePlotMax = *v;
}

void formImpedance::txtGridSpacing_LostFocus()
{
    const std::optional<float> v = impedanceBoxNumber(fromQString(txtGridSpacing->text()));
    if (!v) {
        refuseBox(txtGridSpacing, values_.ImpedanceGridSpacing,
                  "The grid spacing must be a number of ohms greater than 0.");
        return;
    }
    values_.ImpedanceGridSpacing = *v;
}

// --- Pointer ---------------------------------------------------------------------------------

void formImpedance::picImpedance_MouseMove(int Button, int Shift, double X, double Y)
{
    // X and Y arrive in the plane's own scale, so they are R and X in ohms without conversion.
    lblImpedanceCoord->setText(toQString("R = " + common::formatNumber(X, "##0.000") +
                                         ",   X = " + common::formatNumber(Y, "##0.000") + " "));
    // A mark is hit within 3 percent of the half width on either side: with a maximum of 30 that
    // is 0.9 ohms, so a mark at R = 10 answers from 9.1 to 10.9.
    const double d = 0.03 * PlotMaxR_, e = 0.03 * PlotMaxX_;
    auto near = [&](const std::optional<ImpedancePoint>& p) {
        return p && p->R - d < X && X < p->R + d && p->X - e < Y && Y < p->X + e;
    };
    const auto& display = context_.session.display();
    std::optional<ImpedancePoint> at;
    // The left bar is asked first and wins where both marks lie under the pointer.
    if (display.SelectionBar1Sample != 0 && near(values_.ImpedanceBar1)) {
        lblPlotTip->setText("  Symbol corresponding to left selection bar  ");
        at = values_.ImpedanceBar1;
    } else if (display.SelectionBar2Sample != 0 && near(values_.ImpedanceBar2)) {
        lblPlotTip->setText("  Symbol corresponding to right selection bar  ");
        at = values_.ImpedanceBar2;
    }
    if (at) {
        // The label must take the size of its new text before its width and height are measured
        // below.
        lblPlotTip->adjustSize();
        const common::DrawingSurface& s = picImpedance->surface();
        // The difference of two converted positions cancels the origin's offset and leaves the
        // label's width in ohms, the unit tipLabelPlace is given the point in.
        const double w = s.fromDeviceX(lblPlotTip->width()) - s.fromDeviceX(0);
        const double h = s.fromDeviceY(lblPlotTip->height()) - s.fromDeviceY(0);
        const common::PointF place = tipLabelPlace(at->R, at->X, w, h, s.scaleLeft(),
                                                   s.scaleWidth(), s.scaleTop() + s.scaleHeight());
        lblPlotTip->move(static_cast<int>(s.toDeviceX(place.x)),
                         static_cast<int>(s.toDeviceY(place.y)));
        lblPlotTip->show();
    } else {
        lblPlotTip->hide();
    }
    // A drag is a series of repeated presses at the new position, so the placing and moving rules
    // stand in one place, picImpedance_MouseDown.
    if (PointDragging)
        picImpedance_MouseDown(Button, Shift, X, Y);
}

void formImpedance::picImpedance_MouseUp()
{
    PointDragging = MovingPoint1 = MovingPoint2 = false;
}

// --- Reference circle ----------------------------------------------------------------------

void formImpedance::picImpedance_MouseDown(int Button, int, double X, double Y)
{
    if (Button != 1)
        return;
    const ImpedancePoint M{X, Y};
    const double width = picImpedance->surface().scaleWidth();
    // The first press sets point 1. A later press near it moves it, one elsewhere sets point 2,
    // and once both are set a press away from both does nothing.
    if (!circle_.CirclePoint1Set) {
        circle_.CirclePoint1 = M;
        circle_.CirclePoint1Set = true;
        showCirclePointBoxes(1, true);
        // MovingPoint1 keeps the drag on this point; without it the same drag would set point 2 as
        // soon as the pointer left the near area.
        PointDragging = MovingPoint1 = true;
    } else if (IsNearCirclePoint(M, circle_.CirclePoint1, width) || MovingPoint1) {
        circle_.CirclePoint1 = M;
        PointDragging = MovingPoint1 = true;
    } else if (!circle_.CirclePoint2Set) {
        circle_.CirclePoint2 = M;
        circle_.CirclePoint2Set = true;
        showCirclePointBoxes(2, true);
        PointDragging = MovingPoint2 = true;
    } else if (IsNearCirclePoint(M, circle_.CirclePoint2, width) || MovingPoint2) {
        circle_.CirclePoint2 = M;
        PointDragging = MovingPoint2 = true;
    } else {
        return;
    }
    fillCircleBoxes();
    redrawPicture();
}

void formImpedance::txtImpCirclePt_LostFocus(int point)
{
    QLineEdit* mag = point == 1 ? txtImpCirclePt1Mag : txtImpCirclePt2Mag;
    QLineEdit* ang = point == 1 ? txtImpCirclePt1Ang : txtImpCirclePt2Ang;
    // Text that gives no number counts as 0, so an emptied magnitude box puts the point at the
    // origin. The angle is entered in degrees: 10 at 90 gives R = 0 and X = 10.
    const double m = common::tryLeadingNumber(fromQString(mag->text())).value_or(0);
    const double a = common::tryLeadingNumber(fromQString(ang->text())).value_or(0);
    (point == 1 ? circle_.CirclePoint1 : circle_.CirclePoint2) = PolarToRect(m, a * kPi / 180);
    // Rewrites both boxes from the stored point, so the entry appears in the same form as a point
    // placed with the pointer.
    fillCircleBoxes();
    redrawPicture();
}

void formImpedance::cmdRemoveImpCircle_Click()
{
    // Point 2 is placed only after point 1, so without point 1 there is nothing to remove.
    if (!circle_.CirclePoint1Set)
        return;
    // Only the flags are cleared; the coordinates stay but are ignored, and the next press in the
    // picture sets point 1 again.
    circle_.CirclePoint1Set = circle_.CirclePoint2Set = false;
    showCirclePointBoxes(1, false);
    showCirclePointBoxes(2, false);
    redrawPicture();
}

void formImpedance::showCirclePointBoxes(int point, bool shown)
{
    const std::array<QWidget*, 3> one{txtImpCirclePt1Mag, lblImpCirclePt1Seperator,
                                      txtImpCirclePt1Ang};
    const std::array<QWidget*, 3> two{txtImpCirclePt2Mag, lblImpCirclePt2Seperator,
                                      txtImpCirclePt2Ang};
    for (QWidget* w : point == 1 ? one : two)
        w->setVisible(shown);
}

// Writes the points that are set into their boxes as magnitude and angle. setText does not emit
// editingFinished, so this does not run txtImpCirclePt_LostFocus again.
void formImpedance::fillCircleBoxes()
{
    auto fill = [](const ImpedancePoint& p, QLineEdit* mag, QLineEdit* ang) {
        const PolarValue v = RectToPolar(p.R, p.X);
        mag->setText(toQString(circleMagnitudeText(v.Magnitude)));
        ang->setText(toQString(circleAngleText(v.Angle)));
    };
    if (circle_.CirclePoint1Set)
        fill(circle_.CirclePoint1, txtImpCirclePt1Mag, txtImpCirclePt1Ang);
    if (circle_.CirclePoint2Set)
        fill(circle_.CirclePoint2, txtImpCirclePt2Mag, txtImpCirclePt2Ang);
}

// --- Print -------------------------------------------------------------------------------------

void formImpedance::tellBothFiles()
{
    context_.session.dialogs().message(
        "The impedance plot cannot be drawn for Both Files: it plots the fault loop of one "
        "record. Choose File 1 or File 2 as the Compute Data Source of the fault calculation "
        "window.",
        common::Buttons::Ok, common::Icon::Exclamation);
}

void formImpedance::cmdPrint_Click()
{
    auto& display = context_.session.display();
    auto& records = context_.session.records();
    // No path to print, and no page of an empty plane.
    if (faultOptions().optDualData) {
        // Told on each press; toldBothFiles_ limits only the messages of the plot.
        tellBothFiles();
        return;
    }
    KeptFaultSample kept(display.FaultSample);
    // The square page is this printout's own: later printouts get the page
    // the user chose back.
    const QPageSize square(QSizeF(8.5, 8.5), QPageSize::Inch, "8.5 x 8.5");
    const bool printed = runPrintJob(
        context_,
        [&](common::ui::PrinterSurface& surface) {
            state_.ImpedanceMode = 1;
            const bool whole = values_.ImpedancePlotRangeOption == 0;
            const int first = whole ? 1 : display.SelectionBar1Sample;
            const int last = whole ? records.SampleCount - 1 : display.SelectionBar2Sample;
            const FaultOptions options = faultOptions();
            // Computed into a local path, so path_, its key and the picture on the screen stay as
            // they are.
            const std::vector<ImpedancePoint> path = computeImpedancePath(
                records, first, last, options, state_, context_.session.dialogs());
            // Must come before printImpedancePage, which is handed the active file index read back
            // from the session.
            context_.session.setActiveFileIndex(faultComputationSlot(options));
            ImpedancePrint page;
            page.notesTitle = context_.session.notes().text.title;
            page.txtMax = fromQString(txtMax->text());
            page.txtGridSpacing = fromQString(txtGridSpacing->text());
            page.max = values_.ImpedancePlotMax;
            page.spacing = values_.ImpedanceGridSpacing;
            page.faultType = fromQString(cboFaultType->currentText());
            page.fullRange = optFullPlotRange->isChecked();
            page.firstSample = first;
            page.bar1 = display.SelectionBar1Sample;
            page.bar2 = display.SelectionBar2Sample;
            page.storedBar2 = values_.ImpedanceBar2;
            page.circle = circle_;
            PlotMaxR_ = PlotMaxX_ = page.max;
            printImpedancePage(surface, records, context_.session.activeFileIndex(), page, path);
            return true;
        },
        square);
    if (printed)
        context_.session.dialogs().message("The Impedance plot has been sent to the printer.",
                                           common::Buttons::Ok, common::Icon::Exclamation);
}

} // namespace quelvor::program::analysis::ui
