/*
 * Shows the phasors of a fault record on a dial, with a text legend and a list of relay targets,
 * for a window of samples that a scroll bar slides along the record. Changes of position or scale
 * end in one redraw, HScroll1_Change, which computes the ticked channels, leaves the results in
 * the shared tables and draws them. Activation and the timed sequence drive that same redraw, and
 * printing copies what it left. Activation also notices when another record is being analysed and
 * sets up the boxes, scroll range and opening scales again before it redraws.
 */
#include "quelvor/program/analysis/ui/VectorForm.h"

#include "common/NumberFormat.h"
#include "common/ui/CaptionFit.h"
#include "common/ui/FixedWindow.h"
#include "common/ui/ImageSurface.h"
#include "common/ui/ProgramPrinter.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetColors.h"
#include "common/ui/WidgetPlacement.h"
#include "common/ui/WindowActivation.h"
#include "quelvor/analysis/ChannelOrder.h"
#include "quelvor/analysis/SampleReads.h"
#include "quelvor/program/analysis/ui/AnalysisPrinting.h"
#include "quelvor/record/ChannelUnits.h"
#include "quelvor/record/RecordLength.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <vector>

namespace quelvor::program::analysis::ui {

using quelvor::analysis::Compute_Vector_Phasor;
using quelvor::analysis::dialAspect;
using quelvor::analysis::drawPhasorArrow;
using quelvor::analysis::drawVectorDial;
using quelvor::analysis::kFirstVoltageVector;
using quelvor::analysis::largestVectorMagnitude;
using quelvor::analysis::phasorLegendText;
using quelvor::analysis::sequenceSteps;
using quelvor::analysis::stepVectorScale;
using quelvor::analysis::vectorColours;
using quelvor::analysis::vectorCycleText;
using quelvor::analysis::vectorOpeningScale;
using quelvor::analysis::VectorPhasor;
using quelvor::analysis::vectorScaleBottom;
using quelvor::analysis::vectorScrollMaximum;
using quelvor::analysis::vectorTargets;

using common::ui::setTextColor;

namespace {

using common::ui::toQString;

// One check box of the "Plot Vectors" frame. The position and size are design numbers relative to
// that frame and are multiplied by the screen factor when the box is placed.
struct ChannelDesign
{
    const char* caption;
    bool ticked;
    QColor text;
    int left, top, width, height;
};

// The order is part of the data: the row number is also the channel number handed to the phasor
// computation and the index into the names, colours and tables. Rows below kFirstVoltageVector are
// drawn at the current scale, the rest at the voltage scale, so a row cannot be moved alone.
const std::array<ChannelDesign, kVectorChannels> kChannels{{
    {"Ia", true, QColor(128, 0, 0), 240, 315, 675, 315},
    {"Ib", true, QColor(0, 0, 128), 240, 600, 675, 315},
    {"Ic", true, QColor(0, 64, 0), 225, 900, 615, 315},
    {"Ip", false, QColor(64, 64, 0), 240, 1800, 735, 375},
    {"3Io", true, QColor(128, 0, 128), 240, 1200, 795, 315},
    {"3I2a", false, QColor(0, 64, 64), 240, 1500, 990, 315},
    {"Va", true, QColor(192, 0, 0), 1260, 300, 795, 315},
    {"Vb", true, QColor(0, 0, 192), 1260, 600, 795, 315},
    {"Vc", true, QColor(0, 128, 0), 1260, 900, 735, 315},
    {"Vs", false, QColor(128, 128, 0), 1260, 1845, 915, 315},
    {"3Vo", true, QColor(255, 0, 255), 1260, 1200, 855, 315},
    {"3V2a", false, QColor(0, 128, 128), 1260, 1500, 1050, 315},
}};

constexpr int kDisabledChannel = 9; // Vs: never plotted
const common::Color kDialBack(224, 224, 224);
const common::Color kLegendBack(240, 240, 240);

const char* const kScrollNote = " Changes the vectors and targets as a function of time. ";

using common::ui::setBackgroundColor;

} // namespace

VectorForm::VectorForm(const quelvor::session::ui::WindowContext& context, VectorTables& tables)
    : QWidget(&context.owner, common::ui::fixedWindowFlags()), context_(context), tables_(tables),
      WindowKeyNames(common::quelvorkeys::VectorForm())
{
    // The scale factor has to be read before buildControls, which multiplies every placement by
    // it. Form_Load comes last because it fills the controls and measures them.
    common::ui::withoutMinMaxButtons(*this);
    ScreenScaleFactor = context_.session.display().Layout.ScreenScaleFactor;
    buildControls();
    connectHandlers();
    Form_Load();
}

VectorForm::~VectorForm() = default;

void VectorForm::buildControls()
{
    setWindowTitle("Fault Vectors");
    QFont font("MS Sans Serif");
    font.setPointSizeF(8.25);
    setFont(font);
    // The channels' captions have their phasors' colours.
    setBackgroundColor(this, common::ui::lightFace());
    const double f = ScreenScaleFactor;
    // Scales position and size alike, so the layout keeps its proportions: at a factor of 0.8 a
    // design width of 6495 becomes 5196.
    auto placeScaled = [f](QWidget* w, double l, double t, double width, double h) {
        common::ui::place(w, l * f, t * f, width * f, h * f);
    };
    auto button = [&](const char* caption, const char* tip, int l, int t, int w, int h) {
        auto* b = new QPushButton(caption, this);
        b->setToolTip(tip);
        placeScaled(b, l, t, w, h);
        return b;
    };
    auto option = [&](QWidget* parent, const char* caption, int l, int t, int w, int h) {
        auto* o = new QRadioButton(caption, parent);
        placeScaled(o, l, t, w, h);
        return o;
    };

    Vplot = new common::ui::SurfaceWidget(this);
    placeScaled(Vplot, 2475, 60, 6495, 6615);
    Phasor = new common::ui::SurfaceWidget(this);
    placeScaled(Phasor, 60, 2460, 2355, 3240);

    Frame1 = new QGroupBox("Plot Vectors", this);
    Frame1->setToolTip("Select or deselect vectors to be plotted.");
    placeScaled(Frame1, 45, 0, 2355, 2475);
    for (int i = 0; i < kVectorChannels; ++i) {
        const ChannelDesign& d = kChannels[static_cast<size_t>(i)];
        auto* box = new QCheckBox(d.caption, Frame1);
        box->setChecked(d.ticked);
        setTextColor(box, d.text);
        placeScaled(box, d.left, d.top, d.width, d.height);
        VectorCB[static_cast<size_t>(i)] = box;
    }
    Labels = new QCheckBox("Label Phasors", Frame1);
    Labels->setChecked(true);
    Labels->setToolTip("Label the plotted vectors with Va, Vb, Vc, etc. ");
    placeScaled(Labels, 240, 2160, 2100, 315);

    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    // A single position until showAnalysedRecord sets the maximum from the record. The value is
    // the first sample of the window, counted from 1.
    HScroll1->setRange(1, 1);
    HScroll1->setValue(1);
    HScroll1->setSingleStep(1);
    HScroll1->setPageStep(1);
    // Change comes when the scroll box is let go; Scroll while it is dragged.
    HScroll1->setTracking(false);
    // It takes the focus, which shows its note.
    HScroll1->setFocusPolicy(Qt::StrongFocus);
    placeScaled(HScroll1, 2460, 6720, 6495, 255);

    Label1 = new QLabel(this);
    Label1->setToolTip("Range of samples for which vectors are plotted. ");
    placeScaled(Label1, 3960, 7020, 3255, 315);
    Label2 = new QLabel(this);
    setBackgroundColor(Label2, Qt::white);
    Label2->setToolTip("Increase or decrease the current(amps) vector plot scale. ");
    placeScaled(Label2, 60, 6720, 1995, 315);

    Spin1 = new QWidget(this);
    Spin1->setToolTip("Increase or decrease the current(amps) vector plot scale. ");
    placeScaled(Spin1, 1740, 6720, 435, 315);
    Spin1Up = new QToolButton(Spin1);
    Spin1Up->setArrowType(Qt::UpArrow);
    Spin1Down = new QToolButton(Spin1);
    Spin1Down->setArrowType(Qt::DownArrow);
    const int half = Spin1->height() / 2;
    // The lower button takes what the upper leaves, so an odd height loses no pixel: 21 gives 10
    // and 11.
    Spin1Up->setGeometry(0, 0, Spin1->width(), half);
    Spin1Down->setGeometry(0, half, Spin1->width(), Spin1->height() - half);

    Frame2 = new QGroupBox(this);
    placeScaled(Frame2, 0, 5670, 1335, 1005);
    // Qt makes radio buttons exclusive among those with the same parent. The scale choice and the
    // step choice sit in two separate frames, so that picking a step does not clear Volts or
    // Current.
    VScaleRB = option(Frame2, "Volts", 120, 240, 1095, 315);
    CScaleRB = option(Frame2, "Current", 120, 600, 1095, 315);
    CScaleRB->setChecked(true);
    Frame4 = new QGroupBox(this);
    placeScaled(Frame4, 1320, 5670, 1095, 1005);
    TensRB = option(Frame4, "10", 120, 150, 855, 255);
    OnesRB = option(Frame4, "1.0", 120, 420, 855, 255);
    TenthsRB = option(Frame4, "0.1", 120, 690, 855, 255);
    OnesRB->setChecked(true);

    lstTargets = new QListWidget(this);
    lstTargets->setToolTip("Relay digital targets.");
    placeScaled(lstTargets, 9030, 60, 2595, 6690);

    CommandPrint = button(" P", "Print the vectors and targets.", 240, 7080, 510, 315);
    CommandNote = button(" N", "Open a text window for making notes. ", 900, 7080, 510, 315);
    CommandTimer = button("T", "Press T to run through automatic fault sequence. Press Q to stop. ",
                          1560, 7080, 510, 315);
    CommandPrintSet = button("S", "Printer setup.", 10500, 7170, 510, 315);
    CommandPrintSet->setVisible(false);
    Close = button("Close", "Close this Form.", 630, 7440, 1032, 312);

    ButtonNote = new QLabel(this);
    setBackgroundColor(ButtonNote, QColor(255, 255, 128));
    placeScaled(ButtonNote, 2460, 7380, 840, 225);
    // As wide as the one note it shows: the design's width held a word of it.
    common::ui::widenForText(*ButtonNote, kScrollNote);
    ButtonNote->setVisible(false);

    Timer1 = new QTimer(this);
}

void VectorForm::connectHandlers()
{
    // With tracking off this comes when the slider is let go, but also after each setValue that
    // changes the value. Timer1_Timer relies on that: it only moves the bar, and the redraw
    // follows from here.
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(HScroll1, &QScrollBar::sliderMoved, this, [this](int v) { HScroll1_Scroll(v); });
    connect(Spin1Up, &QToolButton::clicked, this, [this] { Spin1_SpinUp(); });
    connect(Spin1Down, &QToolButton::clicked, this, [this] { Spin1_SpinDown(); });
    // The clicked signal comes from a press and not from setChecked, so the ticks made in
    // buildControls run none of these handlers.
    connect(TenthsRB, &QRadioButton::clicked, this, [this] { ScaleStep = 0.1f; });
    connect(OnesRB, &QRadioButton::clicked, this, [this] { ScaleStep = 1.0f; });
    connect(TensRB, &QRadioButton::clicked, this, [this] { ScaleStep = 10.0f; });
    connect(VScaleRB, &QRadioButton::clicked, this, [this] { VScaleRB_Click(); });
    connect(CScaleRB, &QRadioButton::clicked, this, [this] { CScaleRB_Click(); });
    connect(CommandTimer, &QPushButton::clicked, this, [this] { CommandTimer_Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(CommandNote, &QPushButton::clicked, this, [this] { CommandNote_Click(); });
    connect(CommandPrint, &QPushButton::clicked, this, [this] { CommandPrint_Click(); });
    connect(CommandPrintSet, &QPushButton::clicked, this, [this] { CommandPrintSet_Click(); });
    connect(Close, &QPushButton::clicked, this, [this] { close(); });
    // The hand-made tip of the scroll bar comes and goes with the focus and
    // the pointer.
    for (QWidget* w : std::initializer_list<QWidget*>{HScroll1, CommandNote, CommandTimer,
                                                      CommandPrint, CommandPrintSet, Vplot, this})
        w->installEventFilter(this);
    // Without tracking Qt sends move events only while a button is held, and the scroll bar's note
    // would then stay up when the pointer merely passes over the window or the dial.
    setMouseTracking(true);
    Vplot->setMouseTracking(true);
}

// --- Load and unload -------------------------------------------------------------

void VectorForm::Form_Load()
{
    tables_.VectorColour = vectorColours();
    // The design leaves this box unticked, and a disabled box cannot be ticked by the user, so the
    // redraw passes over it and largestPhasor leaves it out of the scales.
    VectorCB[kDisabledChannel]->setEnabled(false);
    // Must come before openingScales: the largest phasor is sought among the boxes that are not
    // hidden, and this call decides which those are.
    showAnalysedRecord();
    Timer1->stop();
    Timer1->setInterval(kSequenceIntervalMs);

    using common::ui::ScreenMetrics;
    const double f = ScreenScaleFactor;
    setFixedSize(ScreenMetrics::twipsToPixels(kClientWidth * f),
                 ScreenMetrics::twipsToPixels(kClientHeight * f));
    // Scaled down for a small screen, the controls still hold their captions.
    common::ui::fitCaptions(*this);
    // Centred on the screen from the whole window's design size, not from the client size set
    // above. This is the position that remains if restorePlacement below does not move the window.
    const common::ui::ScreenSizeTwips screen = ScreenMetrics::screenSizeTwips(this);
    const double width = kWindowWidth * f, height = kWindowHeight * f;
    common::ui::moveFrameTo(
        *this,
        QPoint(ScreenMetrics::twipsToPixels(static_cast<float>((screen.width - width) / 2)),
               ScreenMetrics::twipsToPixels(static_cast<float>((screen.height - height) / 2))));

    // The pictures draw before the window is first shown.
    Vplot->surface().resize(Vplot->width(), Vplot->height());
    Phasor->surface().resize(Phasor->width(), Phasor->height());
    common::DrawingSurface& dial = Vplot->surface();
    dial.setBackColor(kDialBack);
    dial.cls();
    // Left -125, top 125, width 250 and height -250: zero is at the centre and y grows upwards, as
    // phasor parts need. dialImage uses the same four numbers, and the two must agree or the
    // arrows would not match the dial beneath them.
    dial.setScale(-125, 125, 250, -250);
    common::DrawingSurface& legend = Phasor->surface();
    const auto& panelFont = context_.session.display().Layout.PanelFont;
    legend.setFont(panelFont.fontSpec());
    legend.setBackColor(kLegendBack);
    legend.cls();
    legend.setScale(0, 0, 15, 12);

    // Needs the visible boxes settled by showAnalysedRecord. It does not need WindowLength, which
    // Form_Activate sets later.
    openingScales();
    common::ui::restorePlacement(*this, context_.session.config(), WindowKeyNames);
}

void VectorForm::showAnalysedRecord()
{
    const auto& records = context_.session.records();
    const int slot = context_.session.activeFileIndex();
    const auto& record = records.OscFile[static_cast<size_t>(slot)];
    // Remembers which record the boxes belong to. The slot alone would not do, since another file
    // may be opened into the same slot; the generation tells the two apart.
    captionsOf_ = {slot, record.OpenGeneration};
    // The window slides over the analysed record's own samples.
    HScroll1->setMaximum(vectorScrollMaximum(quelvor::record::lastSampleOfSlot(records, slot),
                                             records.SamplesPerCycle));
    // The analysed record's own names, not those of the record read last:
    // a secondary of another device has other channels.
    const bool ownNames = record.FileType == "KRV" || record.FileType == "CFG";
    const auto& names = channelNames();
    for (size_t i = 0; i < VectorCB.size(); ++i) {
        QCheckBox* box = VectorCB[i];
        // A box the record analysed before hid comes back as designed.
        const bool hidden = box->testAttribute(Qt::WA_WState_ExplicitShowHide) && box->isHidden();
        // An empty name in a record that brings its own names means there is no channel to offer;
        // a record without its own names shows all boxes.
        const bool shown = !ownNames || !names[i].empty();
        // Only a box that was hidden gets its designed tick back. One that was visible all along
        // keeps whatever the user chose, also across a change of record.
        if (hidden && shown) {
            box->setChecked(kChannels[i].ticked);
            box->setVisible(true);
        }
        if (!ownNames) {
            // A relay record of another kind keeps the design's boxes.
            box->setText(kChannels[i].caption);
            continue;
        }
        box->setText(toQString(names[i]));
        if (!shown) {
            // Hiding is not enough: the redraw and the print page go by the tick alone, so a
            // hidden box left ticked would still be computed, drawn and printed.
            box->setChecked(false);
            box->setVisible(false);
        } else {
            box->setVisible(true);
        }
    }
}

void VectorForm::openingScales()
{
    // 10 and 1, unless the record's currents or voltages pass the dial there
    // (primary amperes or kilovolts): then the scale at which they lie on it.
    const int n = context_.session.records().SamplesPerCycle;
    // The cycle length is passed in rather than taken from WindowLength, because on loading this
    // runs before the first activation has set that field.
    CurrentScale = vectorOpeningScale(largestPhasor(false, n), 10);
    VoltageScale = vectorOpeningScale(largestPhasor(true, n), 1);
}

const std::array<std::string, 21>& VectorForm::channelNames() const
{
    return quelvor::record::channelsOf(context_.session.records(),
                                       context_.session.activeFileIndex())
        .AnalogChannelNames;
}

void VectorForm::Form_Unload()
{
    // A window can be closed more than once. Only the first time stops the timer, saves the
    // placement and emits the signal, so the listener hears of one unload.
    if (!unloaded_.firstUnload())
        return;
    Timer1->stop();
    common::ui::savePlacement(*this, context_.session.config(), WindowKeyNames);
    emit unloaded();
}

void VectorForm::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void VectorForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // An activation that arrives after the unload is ignored, so a closing window does not compute
    // or draw again.
    if (common::ui::isActivation(*this, *event) && !unloaded_)
        Form_Activate();
}

bool VectorForm::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (watched == HScroll1 && type == QEvent::FocusIn)
        showButtonNote();
    else if (type == QEvent::FocusOut &&
             (watched == HScroll1 || watched == CommandNote || watched == CommandTimer ||
              watched == CommandPrint || watched == CommandPrintSet))
        ButtonNote->setVisible(false);
    else if (type == QEvent::MouseMove && (watched == this || watched == Vplot))
        ButtonNote->setVisible(false);
    // The filter only watches: events go on to their widgets, so scrolling, clicks and focus work
    // as usual. Pointer moves over the scroll bar itself are not among the cases above, so its
    // note stays while it is being used.
    return QWidget::eventFilter(watched, event);
}

void VectorForm::showButtonNote()
{
    ButtonNote->setText(kScrollNote);
    ButtonNote->setVisible(true);
}

// --- Activation and redraw --------------------------------------------------------

void VectorForm::Form_Activate()
{
    // A record opened since whose channels stand in another order: refused,
    // as the fault computation refuses it.
    if (const auto problem = quelvor::analysis::vectorChannelOrderProblem(
            context_.session.records(), context_.session.activeFileIndex())) {
        // This stands before any redraw, since the phasors are taken by channel number and another
        // order would put them under the wrong names. Closing runs closeEvent and with it the
        // normal unload.
        quelvor::analysis::showVectorStop(context_.session.dialogs(), *problem);
        close();
        return;
    }
    // Another record analysed since (a fault computation on the other file,
    // a record opened): its own boxes and samples.
    const int slot = context_.session.activeFileIndex();
    // Slot and generation are compared together. If both are unchanged, the user's ticks and
    // scales survive a switch to another window and back.
    if (captionsOf_ !=
        std::pair{slot,
                  context_.session.records().OscFile[static_cast<size_t>(slot)].OpenGeneration}) {
        showAnalysedRecord();
        common::ui::fitCaptions(*this); // its names may be longer
        openingScales();
    }
    // Set before the redraw, which computes each phasor over this many samples. The spin buttons
    // and the sequence use the same value.
    WindowLength = context_.session.records().SamplesPerCycle;
    // Called outright, because setting up another record moves the bar only when its old value
    // lies past the new maximum; otherwise no signal would bring a redraw.
    HScroll1_Change();
    showScaleReadout();
    CommandTimer->setToolTip("Press to START automatic fault sequence.");
}

void VectorForm::showScaleReadout()
{
    if (VScaleRB->isChecked())
        VScaleRB_Click();
    else
        CScaleRB_Click();
}

void VectorForm::VScaleRB_Click()
{
    // Only the readout and its tip change here. Both kinds of arrows are on the dial at once, each
    // at its own scale, so choosing which scale to adjust needs no redraw. A scale of 1 reads " V
    // x 1.0".
    Label2->setText(toQString(" V x " + common::formatNumber(VoltageScale, "#0.0")));
    Label2->setToolTip("Increase or decrease the Voltage vector plot scale.");
}

void VectorForm::CScaleRB_Click()
{
    Label2->setText(toQString(" I x " + common::formatNumber(CurrentScale, "#0.0")));
    Label2->setToolTip("Increase or decrease the current vector plot scale.");
}

const QImage& VectorForm::dialImage()
{
    common::ui::ImageSurface& screen = Vplot->surface();
    const QSize size(screen.deviceWidth(), screen.deviceHeight());
    // The finished dial is kept and redrawn only when the surface's size or pixel ratio differs,
    // as after a move to a screen with another ratio. At first dial_ is still empty, so the first
    // call draws it.
    if (dial_.deviceIndependentSize().toSize() != size ||
        dial_.devicePixelRatio() != screen.devicePixelRatio()) {
        common::ui::ImageSurface dial(size.width(), size.height(), screen.dpiX(),
                                      screen.devicePixelRatio());
        dial.setBackColor(kDialBack);
        dial.cls();
        dial.setFont(screen.font());
        dial.setScale(-125, 125, 250, -250);
        using common::ui::ScreenMetrics;
        drawVectorDial(dial, dialAspect(ScreenMetrics::pixelsToTwips(Vplot->width()),
                                        ScreenMetrics::pixelsToTwips(Vplot->height())));
        // A deep copy, so the kept image does not depend on the local surface, which is gone at
        // the end of this block.
        dial_ = dial.image().copy();
    }
    return dial_;
}

common::PointF VectorForm::nameSize(int channel)
{
    const std::string& name = channelNames()[static_cast<size_t>(channel)];
    // Measured on the screen's own dial, whose font dialImage also copies, so the label sizes
    // match the text as drawn there.
    const common::DrawingSurface& dial = Vplot->surface();
    return {dial.textWidth(name), dial.textHeight(name)};
}

void VectorForm::HScroll1_Change()
{
    const auto& records = context_.session.records();
    // The redraw and the print caption belong to this position. A drag in progress does not touch
    // WindowStart; HScroll1_Scroll changes the label only.
    WindowStart = HScroll1->value();
    Label1->setText(toQString(vectorCycleText(records, WindowStart, "00.000")));

    common::DrawingSurface& legend = Phasor->surface();
    // The legend is cleared by hand, while the dial needs no clearing: the image laid over it
    // replaces the arrows of the last position.
    legend.cls();
    legend.moveTo(3.0, 0.5);
    legend.print("PHASORS ");
    common::ui::ImageSurface& dial = Vplot->surface();
    // The dial, drawn once, under this redraw's arrows.
    dial.drawImage(dial.scaleLeft(), dial.scaleTop(), dialImage());
    dial.setForeColor(common::Color::black());
    dial.setDrawWidth(1);
    if (CScaleRB->isChecked())
        Label2->setText(toQString(" I x " + common::formatNumber(CurrentScale, "#0.0")));
    else if (VScaleRB->isChecked())
        Label2->setText(toQString(" V x " + common::formatNumber(VoltageScale, "#0.0")));

    // The row moves down only for a ticked channel, so unticked ones leave no gaps. With Vs
    // disabled at most eleven rows are printed, the last at 1.5 + 10 x 0.9 = 10.5, inside the
    // legend's height of 12.
    double y = 1.5;
    for (int i = 0; i < kVectorChannels; ++i) {
        const auto u = static_cast<size_t>(i);
        if (!VectorCB[u]->isChecked())
            continue;
        const VectorPhasor p = Compute_Vector_Phasor(records, context_.session.activeFileIndex(), i,
                                                     WindowStart, WindowLength);
        // The tables belong to the caller and are filled for ticked channels only. An unticked one
        // keeps the figures of its last computation, which is why the print page carries the ticks
        // along with the tables.
        tables_.VectorMagnitude[u] = p.Magnitude;
        tables_.VectorAngle[u] = p.Angle;
        tables_.VectorReal[u] = p.Real;
        tables_.VectorImag[u] = p.Imag;
        const std::string& name = channelNames()[u];
        legend.moveTo(0.5, y);
        y += 0.9;
        legend.print(phasorLegendText(name, p.Magnitude, p.Angle));
        // The channel number picks the scale: amperes and volts differ too much in size to share
        // one, so each group has its own and the spin buttons change one at a time.
        drawPhasorArrow(dial, {name, p.Magnitude, p.Real, p.Imag,
                               i < kFirstVoltageVector ? CurrentScale : VoltageScale,
                               tables_.VectorColour[u], Labels->isChecked(), nameSize(i)});
    }

    // The list is built anew for the window's first sample. It does not depend on the ticks or on
    // the window's length.
    lstTargets->clear();
    for (const std::string& name :
         vectorTargets(records, context_.session.activeFileIndex(), WindowStart))
        lstTargets->addItem(toQString(name));
}

void VectorForm::HScroll1_Scroll(int position)
{
    // While the box is dragged only the time label follows. The phasors wait for the release, as
    // computing and drawing them at each step would be much more work.
    Label1->setText(toQString(vectorCycleText(context_.session.records(), position, "0.000")));
    showButtonNote();
}

// --- Scales and the automatic sequence ---------------------------------------------

void VectorForm::Spin1_SpinUp()
{
    // Only the scale chosen by the radio buttons moves, by the step 0.1, 1.0 or 10.0. The lower
    // limit comes from the record's largest phasor of that kind, so a record with large values can
    // be scaled down further than one with small values.
    if (CScaleRB->isChecked()) {
        CurrentScale =
            stepVectorScale(CurrentScale, ScaleStep, true, scaleBottom(false, WindowLength));
        CScaleRB_Click();
    } else if (VScaleRB->isChecked()) {
        VoltageScale =
            stepVectorScale(VoltageScale, ScaleStep, true, scaleBottom(true, WindowLength));
        VScaleRB_Click();
    }
    // The readout alone is not enough: the arrows' lengths depend on the scale, so the picture is
    // drawn again at the same position.
    HScroll1_Change();
}

void VectorForm::Spin1_SpinDown()
{
    // The same path as Spin1_SpinUp with the direction flag false; here the limit from scaleBottom
    // is the one that can be reached.
    if (CScaleRB->isChecked()) {
        CurrentScale =
            stepVectorScale(CurrentScale, ScaleStep, false, scaleBottom(false, WindowLength));
        CScaleRB_Click();
    } else if (VScaleRB->isChecked()) {
        VoltageScale =
            stepVectorScale(VoltageScale, ScaleStep, false, scaleBottom(true, WindowLength));
        VScaleRB_Click();
    }
    HScroll1_Change();
}

double VectorForm::largestPhasor(bool voltages, int windowLength)
{
    const auto& records = context_.session.records();
    const int slot = context_.session.activeFileIndex();
    // The search goes over the record, so its result is kept until the samples, the slot or the
    // window length change. Ticking a box does not matter, because the channels are chosen by
    // being visible and enabled.
    if (!largestPhasors_ || largestPhasors_->generation != records.SamplesGeneration ||
        largestPhasors_->slot != slot || largestPhasors_->windowLength != windowLength) {
        // Both kinds are found in one go, currents at index 0 and voltages at 1, so that the
        // second call in openingScales is answered from the kept result.
        LargestPhasors b{records.SamplesGeneration, slot, windowLength, {}};
        for (const bool volts : {false, true}) {
            // The channels the user can tick: hidden boxes and Vs do not count.
            std::vector<int> channels;
            for (int i = volts ? kFirstVoltageVector : 0;
                 i < (volts ? kVectorChannels : kFirstVoltageVector); ++i)
                if (!VectorCB[static_cast<size_t>(i)]->isHidden() &&
                    VectorCB[static_cast<size_t>(i)]->isEnabled())
                    channels.push_back(i);
            b.largest[volts ? 1 : 0] =
                largestVectorMagnitude(records, slot, channels, windowLength);
        }
        largestPhasors_ = b;
    }
    return largestPhasors_->largest[voltages ? 1 : 0];
}

float VectorForm::scaleBottom(bool voltages, int windowLength)
{
    return vectorScaleBottom(largestPhasor(voltages, windowLength));
}

bool VectorForm::sequenceRunning() const
{
    return Timer1->isActive();
}

void VectorForm::CommandTimer_Click()
{
    // The same button starts and stops the sequence, and the timer itself is the state: there is
    // no separate flag to keep in step.
    if (Timer1->isActive()) {
        stopSequence();
        return;
    }
    // Noted at the start so that Timer1_Timer can tell when the samples have been replaced under a
    // running sequence.
    sequenceGeneration_ = context_.session.records().SamplesGeneration;
    Timer1->start();
    CommandTimer->setText("Q");
    CommandTimer->setToolTip("Press to STOP automatic fault sequence.");
}

void VectorForm::stopSequence()
{
    Timer1->stop();
    CommandTimer->setText("T");
    CommandTimer->setToolTip("Press to START automatic fault sequence.");
}

void VectorForm::Timer1_Timer()
{
    const auto& records = context_.session.records();
    // A record opened since the start: the sequence stops there.
    if (Timer1->isActive() && records.SamplesGeneration != sequenceGeneration_) {
        // Stopped through the same method as the button, so its caption and tip return to the
        // start state too. Going on would slide over samples the sequence was not started on.
        stopSequence();
        return;
    }
    // Each step that changes the bar's value draws its own picture through the valueChanged
    // signal, so several steps in one tick are all shown in turn. A step equal to the present
    // value draws nothing.
    for (int value : sequenceSteps(
             HScroll1->value(), HScroll1->maximum(),
             quelvor::record::lastSampleOfSlot(records, context_.session.activeFileIndex()),
             WindowLength))
        HScroll1->setValue(value);
}

// --- Notes and printing -------------------------------------------------------------

void VectorForm::CommandNote_Click()
{
    ButtonNote->setVisible(false);
    context_.main.showNotesWindow();
}

VectorPrintPage VectorForm::printPage() const
{
    const auto& records = context_.session.records();
    VectorPrintPage page;
    page.notesTitle = context_.session.notes().text.title;
    // Taken from the label rather than computed again, so the paper carries the same wording as
    // the window.
    page.cycleCaption = common::ui::fromQString(Label1->text());
    page.voltageScale = VoltageScale;
    page.currentScale = CurrentScale;
    // The header names the record whose phasors the page shows, not the
    // one read last (the secondary, or a reference read after it).
    const auto& analysed = records.OscFile[context_.session.activeFileIndex() == 1 ? 1 : 0];
    page.recordTitleLine = "File: " + analysed.FileName;
    page.triggerTime = analysed.TriggerTimeText;
    for (size_t i = 0; i < VectorCB.size(); ++i) {
        page.names[i] = channelNames()[i];
        page.ticked[i] = VectorCB[i]->isChecked();
        const common::DrawingSurface& dial = Vplot->surface();
        // The sizes are measured here because the page is drawn on the printer from this copy
        // alone, without access to the window's dial.
        page.nameSizes[i] = {dial.textWidth(page.names[i]), dial.textHeight(page.names[i])};
    }
    // The phasors are copied as the last redraw left them; nothing is computed for the print.
    page.tables = tables_;
    page.labels = Labels->isChecked();
    return page;
}

void VectorForm::CommandPrint_Click()
{
    setCursor(Qt::WaitCursor);
    runPrintJob(context_, [this](common::ui::PrinterSurface& job) {
        // The print draws the voltages at scale 1, and the window keeps it;
        // a scale the user took below 1 (a record whose voltages pass the
        // dial at 1) stays, in the tenths the window shows, so that they fit
        // the paper's dial as the screen's.
        VoltageScale = VoltageScale < 1 ? std::round(VoltageScale * 10) / 10 : 1;
        // printPage copies VoltageScale, so the scale has to be settled before this call. A scale
        // of 5 becomes 1 and 0.34 becomes 0.3: 0.34 x 10 = 3.4, rounded to 3, divided by 10.
        drawVectorPrintPage(job, printPage());
        // The targets go into the same print job after the vectors, and their result is the result
        // of the whole job.
        return PrintRelayTargetData(context_, job, 0, true);
    });
    unsetCursor();
}

void VectorForm::CommandPrintSet_Click()
{
    // The choice is the program's printer: this window's print and the print
    // window start from it.
    if (context_.printer.setup(context_.session.dialogs()))
        context_.printer.printerForJob();
}

} // namespace quelvor::program::analysis::ui
