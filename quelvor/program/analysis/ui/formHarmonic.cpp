/*
 * Shows the harmonics of a chosen signal as text lines or a bar graph, and prints or copies them.
 * Control clicks, resizes and activations lead to cmdCompute_Click, which settles the file
 * options, refills the signal list, reads the controls into a HarmonicChoices and hands that with
 * the selection bars to computeHarmonics. The results land in analysis_, which the drawing, the
 * tip label and the print read afterwards. Layout figures are in twips and become pixels on
 * placing, while minimumWidth_ and leastHeight are in pixels. The flags loaded_ and fitting_ keep
 * layout changes made by the window itself from starting another computation.
 */
#include "quelvor/program/analysis/ui/formHarmonic.h"
#include "common/ui/OwnedWindow.h"
#include "common/ui/WindowActivation.h"

#include "common/NumberFormat.h"
#include "common/ui/CaptionFit.h"
#include "common/ui/PrinterSurface.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetColors.h"
#include "common/ui/WidgetPlacement.h"
#include "quelvor/analysis/ImpedancePlane.h"
#include "quelvor/export/PrintPageHeader.h"
#include "quelvor/program/analysis/ui/AnalysisPrinting.h"
#include "quelvor/record/ChannelUnits.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

namespace quelvor::program::analysis::ui {

using quelvor::analysis::HarmonicBars;
using quelvor::analysis::HarmonicFile;
using quelvor::analysis::HarmonicOutcome;
using quelvor::analysis::HarmonicTip;
using quelvor::analysis::HarmonicWindowSize;
using quelvor::analysis::tipLabelPlace;

namespace {

using common::ui::fromQString;
using common::ui::toQString;

using common::ui::place;
using common::ui::px;

double twips(int pixels)
{
    return common::ui::ScreenMetrics::pixelsToTwips(pixels);
}

} // namespace

formHarmonic::formHarmonic(const quelvor::session::ui::WindowContext& context,
                           HarmonicAnalysis& analysis)
    : QWidget(&context.owner, common::ui::ownedWindowFlags()), context_(context),
      analysis_(analysis), WindowKeyNames(common::quelvorkeys::formHarmonic()),
      activation_(context.session)
{
    // The order counts. fitControls measures the row beside the signal list while the list is
    // still empty, and Form_Load needs the least width it finds. The handlers are connected after
    // Form_Load, so a harmonic unticked there runs no handler and brings up no message.
    buildControls();
    fitControls();
    Form_Load();
    connectHandlers();
    // From here on Form_Resize computes as well as laying out; before this the picture is placed
    // without a computation.
    loaded_ = true;
    // Choosing "Click On Plot" runs the list's handler: the first computation.
    cmdCompute_Click();
    recordsHeard_ = context.session.recordCommitted.listen([this] { dropResults(); });
}

formHarmonic::~formHarmonic() = default;

void formHarmonic::buildControls()
{
    setWindowTitle("Harmonic Analysis");
    resize(px(kClientWidth), px(kClientHeight));
    QFont font("MS Sans Serif");
    font.setPointSizeF(8.25);
    setFont(font);
    // Positions are relative to the parent, so a control inside a frame is placed from the frame's
    // corner and not the window's.
    auto frame = [&](QWidget* parent, const char* caption, int l, int t, int w, int h) {
        auto* f = new QGroupBox(caption, parent);
        place(f, l, t, w, h);
        return f;
    };
    // Qt makes radio buttons with the same parent exclude each other. The frame given as parent
    // therefore forms the group: results, window size and file are three independent choices.
    auto option = [&](QWidget* parent, const char* caption, int l, int t, int w, int h) {
        auto* o = new QRadioButton(caption, parent);
        place(o, l, t, w, h);
        return o;
    };
    auto button = [&](const char* caption, int l, int t, int w, int h) {
        auto* b = new QPushButton(caption, this);
        place(b, l, t, w, h);
        return b;
    };

    fraSelectAnalogSignal = frame(this, "Analog Signal", 240, 120, 1710, 735);
    cmbAnalogSignal = new QComboBox(fraSelectAnalogSignal);
    place(cmbAnalogSignal, 180, 270, 1215, 315);
    cmdCompute = button("Compute", 2100, 160, 975, 315);
    cmdClose = button("Close", 3225, 160, 900, 315);
    cmdHideControls = button("Hide Controls", 4260, 160, 1275, 315);
    cmdPrint = button("Print", 2100, 560, 975, 315);
    cmdCopyToClipboard = button("Copy To Clipboard", 3240, 560, 2295, 315);

    fraResultsOptions = frame(this, "Results Options", 240, 1080, 1695, 1095);
    optResultsText = option(fraResultsOptions, "Text", 240, 300, 735, 255);
    optResultsBarGraph = option(fraResultsOptions, "Bar Graph", 240, 630, 1275, 255);
    optResultsBarGraph->setChecked(true);

    fraWindowSize = frame(this, "Calculation Window Size", 2100, 960, 3435, 1215);
    optOneCycleWindow = option(fraWindowSize, "One Cycle", 180, 270, 1140, 195);
    optSelectableWindow = option(fraWindowSize, "Selectable", 180, 580, 1140, 195);
    optRetainCurrentSize = option(fraWindowSize, "Retain Current Size", 180, 890, 1755, 195);
    optOneCycleWindow->setChecked(true);
    Frame2 = frame(fraWindowSize, "Size In Samples", 1860, 300, 1395, 795);
    lblWindowLength = new QLabel("20", Frame2);
    place(lblWindowLength, 300, 300, 795, 315);

    fraSelectHarmonics = frame(this, "Select Harmonics", 195, 2280, 5370, 1365);
    // The harmonic's number is the index plus one: cbxHarmonic[0] is the fundamental,
    // cbxHarmonic[6] the seventh. Index 7 is the tick box for an entered frequency, created below
    // in its own frame.
    const int lefts[7] = {225, 945, 1665, 2385, 3105, 3825, 4560};
    for (int i = 0; i < 7; ++i) {
        auto* box = new QCheckBox(QString("  %1").arg(i + 1), fraSelectHarmonics);
        place(box, lefts[i], 225, 600, 255);
        box->setChecked(true);
        cbxHarmonic[static_cast<std::size_t>(i)] = box;
    }
    Frame1 = frame(fraSelectHarmonics, "", 225, 510, 4695, 690);
    cbxHarmonic[7] = new QCheckBox("Enter a Frequency to examine (in Hz).", Frame1);
    place(cbxHarmonic[7], 225, 270, 3165, 240);
    txtFrequency = new QLineEdit(Frame1);
    place(txtFrequency, 3510, 225, 915, 330);
    setFrequencyBox(false);

    // No file option is ticked here. Until the first computation ticks one, choices() reads that
    // state as the primary file.
    fraSelectFile = frame(this, "Select File to Display its Harmonics", 180, 3720, 5355, 675);
    optPrimaryFile = option(fraSelectFile, "File 1:  ", 240, 300, 1875, 255);
    optSecondaryFile = option(fraSelectFile, "File 2:  ", 2220, 300, 1815, 255);
    optBothFiles = option(fraSelectFile, "Both Files", 4140, 300, 1095, 255);

    picHarmonics = new common::ui::SurfaceWidget(this);
    place(picHarmonics, 180, 4540, 5415, 2415);
    picHarmonics->surface().resize(px(5415), px(2415));
    picHarmonics->setInteractive(true);
    // A child of the picture, so it is moved in the picture's pixels and stays out of the
    // surface's image.
    lblAmplitudeNote = new QLabel(picHarmonics);
    place(lblAmplitudeNote, 3960, 120, 1215, 255);
    lblAmplitudeNote->setAutoFillBackground(true);
}

void formHarmonic::connectHandlers()
{
    connect(cmbAnalogSignal, &QComboBox::currentIndexChanged, this, [this] { cmdCompute_Click(); });
    connect(cmdCompute, &QPushButton::clicked, this, [this] { cmdCompute_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdHideControls, &QPushButton::clicked, this, [this] { cmdHideControls_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCopyToClipboard, &QPushButton::clicked, this,
            [this] { cmdCopyToClipboard_Click(); });
    // These listen to clicked, which Qt emits for the user's clicks and not for setChecked.
    // cmdCompute_Click can therefore tick a file option itself without being called again. "Retain
    // Current Size" is not connected here: choosing it takes effect at the next computation.
    for (QRadioButton* o : {optPrimaryFile, optSecondaryFile, optBothFiles, optResultsText,
                            optResultsBarGraph, optOneCycleWindow})
        connect(o, &QRadioButton::clicked, this, [this] { cmdCompute_Click(); });
    // A bar at sample 0 counts as not placed. With the left bar at 120 and the right at 0, the
    // click computes nothing yet.
    connect(optSelectableWindow, &QRadioButton::clicked, this, [this] {
        const auto& d = context_.session.display();
        if (d.SelectionBar1Sample != 0 && d.SelectionBar2Sample != 0)
            cmdCompute_Click();
    });
    // toggled also reports changes made by code, so a box ticked again inside cbxHarmonic_Click
    // calls that handler a second time.
    for (int i = 0; i < 8; ++i)
        connect(cbxHarmonic[static_cast<std::size_t>(i)], &QCheckBox::toggled, this,
                [this, i] { cbxHarmonic_Click(i); });
    // A press on the disabled frequency box reaches its frame.
    Frame1->installEventFilter(this);
    connect(picHarmonics, &common::ui::SurfaceWidget::mouseMove, this,
            [this](int b, int s, double x, double y) { picHarmonics_MouseMove(b, s, x, y); });
}

// --- Life cycle ----------------------------------------------------------------------

void formHarmonic::Form_Load()
{
    lblAmplitudeNote->hide();
    common::ui::restorePlacement(*this, context_.session.config(), WindowKeyNames);
    // The least size is set after the saved place is restored, so a smaller saved size is raised
    // to it.
    setMinimumSize(minimumWidth_, leastHeight());
    common::ui::fitOnScreen(*this);
    Form_Resize(); // the picture takes the height the screen leaves it
    // The frame known once shown may leave less room than the one assumed.
    // The window is then kept within the room, its picture laid out again.
    common::ui::followFrame(*this, [this] { setMinimumSize(minimumWidth_, leastHeight()); });
    const auto& records = context_.session.records();
    // A harmonic above half the sample rate cannot be resolved, so its box is unticked and locked.
    // At 720 samples per second and 60 Hz the limit is 360 Hz: the sixth harmonic, exactly 360 Hz,
    // stays available and the seventh, 420 Hz, does not.
    for (int i = 0; i < 7; ++i)
        if (records.SampleRate / 2 < static_cast<float>(i + 1) * records.SystemFrequency) {
            cbxHarmonic[static_cast<std::size_t>(i)]->setChecked(false);
            cbxHarmonic[static_cast<std::size_t>(i)]->setEnabled(false);
        }
    fillSignalList();
}

// Rebuilds the list from the ticked channels among the first twenty, behind the fixed entry "Click
// On Plot". cmdCompute_Click calls it on every computation, since the file choice can change the
// names.
void formHarmonic::fillSignalList()
{
    const auto& setup = context_.session.setupChoices();
    // The names of the record analysed (both where they differ), not of the
    // record read last.
    const HarmonicFile file = choices().file;
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i)
        if (setup.ticked(i))
            names.push_back(
                quelvor::analysis::harmonicChannelName(context_.session.records(), file, i));
    // The count test matters on the first call. With no channel ticked, names equals the still
    // empty listNames_, and without the test "Click On Plot" would not be added.
    if (names == listNames_ && cmbAnalogSignal->count() > 0)
        return;
    // Clearing and refilling change the current index. Unblocked, that signal would run
    // cmdCompute_Click, which calls this method again.
    const QSignalBlocker quiet(cmbAnalogSignal);
    const int keep = cmbAnalogSignal->currentIndex();
    cmbAnalogSignal->clear();
    cmbAnalogSignal->addItem("Click On Plot");
    for (const std::string& name : names)
        cmbAnalogSignal->addItem(toQString(name));
    // The choice is kept by position. An index past the new end, or the -1 of a list not yet
    // filled, falls back to "Click On Plot": index 4 in a list now three entries long becomes 0.
    cmbAnalogSignal->setCurrentIndex(keep >= 0 && keep < cmbAnalogSignal->count() ? keep : 0);
    listNames_ = std::move(names);
}

void formHarmonic::Form_Unload()
{
    // A second close event must neither save the place nor emit unloaded() again.
    if (!unloaded_.firstUnload())
        return;
    // The place is saved before the signal, because the owner deletes the window in answer to it.
    common::ui::savePlacement(*this, context_.session.config(), WindowKeyNames);
    emit unloaded();
}

void formHarmonic::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

// Runs when a record is committed. It empties the result lines and magnitudes in the shared
// analysis_ but leaves WindowLength and SelectedPlotIndex, which the next computation may still
// use.
void formHarmonic::dropResults()
{
    analysis_.ResultLines = {};
    analysis_.HarmonicMagnitude = {};
    setWindowTitle("Harmonic Analysis");
    picHarmonics->surface().cls();
    picHarmonics->update();
}

void formHarmonic::cmdClose_Click()
{
    // Goes through close() so that the button takes the same path as the title bar, with
    // closeEvent doing the unload.
    close();
}

void formHarmonic::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Back from a window that changed nothing this one reads, as from its
    // own message box, it computes nothing new.
    if (common::ui::isActivation(*this, *event) && !unloaded_ &&
        activation_.changed(activationKey())) {
        // The key is built anew after the computation, because computing can move the bars and
        // their samples are part of the key. A key taken before would make the next activation
        // look like a change.
        cmdCompute_Click();
        activation_.seen(activationKey());
    }
}

// Joins what the results depend on into one string to compare. The separators keep neighbouring
// numbers apart: bars at 12 and 3 give "12 3", bars at 1 and 23 give "1 23".
std::string formHarmonic::activationKey() const
{
    const auto& records = context_.session.records();
    const auto& display = context_.session.display();
    return records.OscFile[0].FileName + '\n' + records.OscFile[1].FileName + '\n' +
           std::to_string(context_.session.secondaryFileOpen()) + ' ' +
           std::to_string(display.SelectionBar1Sample) + ' ' +
           std::to_string(display.SelectionBar2Sample) + '\n' +
           context_.session.analysisInputsKey();
}

void formHarmonic::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

int formHarmonic::leastHeight() const
{
    // On a screen lower than the window's design (640 x 480) the picture gives
    // up height, keeping at least 40 pixels.
    const int design = px(controlsShown_ ? 7065 : 7065 - kControlsHeight);
    const int least = px(controlsShown_ ? 4540 + 140 : 1020 + 140) + 40;
    // The design height gives way to the screen's room, but not below least. At 15 twips a pixel
    // with the controls shown, design is 471 and least 352: a room of 430 pixels gives 430, a room
    // of 300 gives 352.
    return std::max(least, std::min(design, common::ui::screenRoom(*this).height()));
}

void formHarmonic::Form_Resize()
{
    // The window's smallest sizes, in client terms; the picture fills what
    // the frames leave.
    const double minHeight = twips(leastHeight());
    setMinimumSize(minimumWidth_, leastHeight());
    const double H = twips(height()), B = twips(width());
    const int top = controlsShown_ ? 4540 : 1020;
    // The picture takes what is left below its top and a margin of 140 twips, and the width less
    // 375. A client area of 5790 by 7095 twips with the controls shown gives 5415 by 2415. Sizes
    // below the minimum count as the minimum, so neither figure turns negative.
    const double h = std::max(H, minHeight) - top - 140;
    const double w = std::max(B, twips(minimumWidth_)) - 375;
    place(picHarmonics, 180, top, w, h);
    // A new picture size needs a new drawing. While fitResultLines is widening the window the
    // computation is already under way and draws afterwards, so it must not start again here.
    if (loaded_ && !fitting_)
        cmdCompute_Click();
}

// --- Choices ---------------------------------------------------------------------------

bool formHarmonic::followsBars() const
{
    return optOneCycleWindow->isChecked() || optRetainCurrentSize->isChecked();
}

bool formHarmonic::clickOnPlot() const
{
    // Index 0 is the fixed entry that fillSignalList puts first.
    return cmbAnalogSignal->currentIndex() == 0;
}

// Takes one snapshot of the controls. Where no option of a group is ticked, the last branch
// decides: the primary file, or the retained window size.
HarmonicChoices formHarmonic::choices() const
{
    HarmonicChoices c;
    c.file = optBothFiles->isChecked()       ? HarmonicFile::Both
             : optSecondaryFile->isChecked() ? HarmonicFile::Secondary
                                             : HarmonicFile::Primary;
    c.window = optOneCycleWindow->isChecked()     ? HarmonicWindowSize::OneCycle
               : optSelectableWindow->isChecked() ? HarmonicWindowSize::Selectable
                                                  : HarmonicWindowSize::RetainCurrentSize;
    for (std::size_t i = 0; i < 8; ++i)
        c.ticked[i] = cbxHarmonic[i]->isChecked();
    c.txtFrequency = fromQString(txtFrequency->text());
    // Counts list entries, not channels: with channels 0, 3 and 5 ticked, index 2 stands for
    // channel 3, and index 0 is "Click On Plot".
    c.listIndex = cmbAnalogSignal->currentIndex();
    return c;
}

void formHarmonic::cbxHarmonic_Click(int index)
{
    QCheckBox* box = cbxHarmonic[static_cast<std::size_t>(index)];
    // The fundamental is ticked again before the message appears. That calls this handler once
    // more, now with the box ticked, and neither branch applies. Ticking a harmonic does not
    // compute by itself; the next computation reads the boxes.
    if (index == 0 && !box->isChecked()) {
        box->setChecked(true);
        context_.session.dialogs().message("Fundamental Frequency must be selected",
                                           common::Buttons::Ok, common::Icon::Exclamation);
    } else if (index == 7) {
        setFrequencyBox(box->isChecked());
    }
}

void formHarmonic::fitControls()
{
    // The font comes first, because fitCaptions then sizes the list to its names in that font.
    fitSignalListFont();
    common::ui::fitCaptions(*this);
    // The design's margin right of the widest row.
    int right = 0;
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             cmdHideControls, cmdCopyToClipboard, fraWindowSize, fraSelectHarmonics, fraSelectFile})
        right = std::max(right, w->geometry().right() + 1);
    // The least width grows here and does not shrink, since its old value takes part in the
    // maximum. The 225 twips are the design's right margin: 5790 less the harmonics frame's right
    // edge at 195 + 5370 = 5565.
    minimumWidth_ = std::max({minimumWidth_, px(kClientWidth), right + px(225)});
    // Measured once, on the first call, while the list has no entries. Later calls subtract it
    // from the screen's room to learn how wide the list may become.
    if (besideList_ < 0 && cmbAnalogSignal->count() == 0)
        besideList_ = minimumWidth_ - cmbAnalogSignal->width();
}

void formHarmonic::fitSignalListFont()
{
    if (besideList_ < 0)
        return;
    // The list grows to its widest name (fitCaptions) and the row beside it
    // moves right: it may take what the screen leaves beside the rest.
    const int room = common::ui::screenRoom(*this).width() - besideList_;
    // Asks the style for the width of a combo box holding the widest name in the given font, so
    // the arrow and borders count too.
    auto need = [this](const QFont& f) {
        const QFontMetrics fm(f);
        int widest = 0;
        for (int i = 0; i < cmbAnalogSignal->count(); ++i)
            widest = std::max(widest, fm.horizontalAdvance(cmbAnalogSignal->itemText(i)));
        QStyleOptionComboBox option;
        option.initFrom(cmbAnalogSignal);
        return cmbAnalogSignal->style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option, {widest, fm.height()}, cmbAnalogSignal)
            .width();
    };
    // Each fit starts from the window's own font, so shorter names get their normal look back. The
    // stretch falls from 95 to 50 percent in steps of 5, and then the size by half points: from
    // 8.25 it can reach 4.25, as the next step would pass below 4. Names still too wide then stay
    // so.
    QFont shown = font();
    for (int stretch = 95; stretch >= 50 && need(shown) > room; stretch -= 5)
        shown.setStretch(stretch);
    while (shown.pointSizeF() - 0.5 >= 4 && need(shown) > room)
        shown.setPointSizeF(shown.pointSizeF() - 0.5);
    cmbAnalogSignal->setFont(shown);
}

// Called between computing and drawing, for the text display. The width of a line is the distance
// between two device positions, so the scale's origin drops out.
void formHarmonic::fitResultLines()
{
    const common::DrawingSurface& s = picHarmonics->surface();
    double widest = 0;
    for (const std::string& line : analysis_.ResultLines)
        widest = std::max(widest, std::fabs(s.toDeviceX(s.textWidth(line)) - s.toDeviceX(0)));
    // The picture is the window's width less 375 twips; a pixel to spare.
    const int need = static_cast<int>(std::ceil(widest)) + 2 + px(375);
    const int room = common::ui::screenRoom(*this).width();
    // Nothing to do if the lines already fit, or if the least width already takes the screen's
    // whole room.
    if (need <= minimumWidth_ || minimumWidth_ >= room)
        return;
    minimumWidth_ = std::min(need, room);
    fitting_ = true;
    setMinimumSize(minimumWidth_, leastHeight());
    if (width() < minimumWidth_)
        resize(minimumWidth_, height());
    // Qt holds back the resize event of a hidden window, so the picture is laid out directly. It
    // must have its final width before the results are drawn on it.
    Form_Resize();
    if (isVisible())
        common::ui::keepFrameOnScreen(*this);
    fitting_ = false;
}

void formHarmonic::setFrequencyBox(bool enabled)
{
    // The text goes with the tick, so choices() does not carry a frequency that is no longer asked
    // for.
    if (!enabled)
        txtFrequency->clear();
    txtFrequency->setEnabled(enabled);
    common::ui::setBaseColor(txtFrequency, enabled ? QColor(255, 255, 255) : QColor(192, 192, 192));
}

void formHarmonic::txtFrequency_Click()
{
    if (cbxHarmonic[7]->isChecked())
        return;
    QApplication::beep();
    context_.session.dialogs().message(
        "The check box must be selected before a frequency can be entered.", common::Buttons::Ok,
        common::Icon::Exclamation);
}

bool formHarmonic::eventFilter(QObject* watched, QEvent* event)
{
    // The press position and the box's geometry are both in Frame1's coordinates and compare
    // directly. The event is still passed on to the frame.
    if (watched == Frame1 && event->type() == QEvent::MouseButtonPress &&
        txtFrequency->geometry().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
        txtFrequency_Click();
    return QWidget::eventFilter(watched, event);
}

// --- The computation and its display ---------------------------------------------------

void formHarmonic::cmdCompute_Click()
{
    // A call can still arrive between the unload and the deletion, for example through
    // UpdateWindow.
    if (unloaded_)
        return;
    auto& records = context_.session.records();
    auto& display = context_.session.display();
    // 1. The files.
    optPrimaryFile->setText(
        common::ui::toReadableQString("File 1:  " + records.OscFile[0].FileName));
    if (!context_.session.secondaryFileOpen()) {
        // With no second file open the choice returns to File 1 before choices() is read. A click
        // on "Both Files" thus ends as an analysis of File 1.
        optPrimaryFile->setChecked(true);
        optSecondaryFile->setEnabled(false);
        optSecondaryFile->setText("File 2:  Not Opened");
    } else {
        if (!optSecondaryFile->isChecked() && !optBothFiles->isChecked())
            optPrimaryFile->setChecked(true);
        optSecondaryFile->setText(
            common::ui::toReadableQString("File 2:  " + records.OscFile[1].FileName));
        optSecondaryFile->setEnabled(true);
    }
    // Each step relies on the one before: the names depend on the file option just settled, the
    // widths on the names, and the list index in choices() on a list that may have been reset to
    // its first entry.
    fillSignalList();
    fitControls();
    const HarmonicChoices c = choices();
    HarmonicBars bars{display.SelectionBar1Sample, display.SelectionBar2Sample};
    const HarmonicOutcome outcome =
        computeHarmonics(records, bars, c, analysis_, context_.session.dialogs());
    // The left bar is taken back before the outcome is tested, so it applies even when nothing was
    // computed. In that case the old picture, caption and window length stay on show.
    display.SelectionBar1Sample = bars.SelectionBar1Sample;
    if (outcome != HarmonicOutcome::Computed)
        return;
    if (analysis_.secondBarTo) {
        const int end = *analysis_.secondBarTo;
        // The right bar moves through the main window. Its time is then read from the record's
        // axis, but only for a sample inside it; otherwise the time is left as it stands.
        context_.main.Move_Vertical_Line(quelvor::display::Bar::Right, end);
        // The record's own time axis: sample numbers past 16 bits stay exact.
        if (end >= 0 && static_cast<std::size_t>(end) < records.SampleTimeAxis.size())
            display.SelectionBar2Time = records.SampleTimeAxis[static_cast<std::size_t>(end)];
    }
    // The box shows 0 for an empty entry after the computation. The snapshot c was taken earlier,
    // so the drawing below still gets the empty text.
    if (c.ticked[7] && c.txtFrequency.empty())
        txtFrequency->setText("0");
    lblWindowLength->setText(QString::number(analysis_.WindowLength));
    setWindowTitle(toQString(analysis_.caption));
    if (!optResultsBarGraph->isChecked())
        fitResultLines();
    drawHarmonicResults(picHarmonics->surface(), analysis_, c, optResultsBarGraph->isChecked(),
                        records);
    picHarmonics->update();
}

void formHarmonic::picHarmonics_MouseMove(int, int, double x, double y)
{
    const common::DrawingSurface& s = picHarmonics->surface();
    const std::optional<HarmonicTip> tip = harmonicBarAt(analysis_, choices(), x, y, s.scaleTop());
    if (!tip) {
        lblAmplitudeNote->hide();
        return;
    }
    common::ui::setBackgroundColor(lblAmplitudeNote,
                                   QColor(tip->color.red(), tip->color.green(), tip->color.blue()));
    lblAmplitudeNote->setText(toQString(common::shortestText(tip->value)));
    // The label's size is needed in the picture's scale units for tipLabelPlace. Subtracting the
    // converted position 0 leaves a length without the scale's origin; the result is turned back
    // into pixels for the move.
    const double w = s.fromDeviceX(lblAmplitudeNote->width()) - s.fromDeviceX(0);
    const double h = s.fromDeviceY(lblAmplitudeNote->height()) - s.fromDeviceY(0);
    const common::PointF at = tipLabelPlace(tip->x, tip->y, w, h, s.scaleLeft(), s.scaleWidth(),
                                            s.scaleTop() + s.scaleHeight());
    lblAmplitudeNote->move(static_cast<int>(s.toDeviceX(at.x)),
                           static_cast<int>(s.toDeviceY(at.y)));
    lblAmplitudeNote->show();
}

// --- Print, copy and the controls' room ---------------------------------------------------

void formHarmonic::cmdPrint_Click()
{
    const bool printed = runPrintJob(context_, [this](common::ui::PrinterSurface& printer) {
        // The header names the record(s) whose harmonics the page shows, not
        // those the plot shows.
        using quelvor::exporting::HeaderRecords;
        const HarmonicFile file = choices().file;
        quelvor::exporting::PrintPageHeader(
            printer, 1, context_.session.records(), context_.session.activeFileIndex(),
            file == HarmonicFile::Both        ? HeaderRecords::Both
            : file == HarmonicFile::Secondary ? HeaderRecords::Secondary
                                              : HeaderRecords::Reference);
        // The page reuses the picture as last drawn instead of computing again. printHarmonicPage
        // chooses where it goes and calls back with the rectangle.
        const QImage picture = picHarmonics->surface().image();
        printHarmonicPage(printer, analysis_, optResultsBarGraph->isChecked(),
                          [&](double left, double top, double width, double height) {
                              printer.drawImage(left, top, width, height, picture);
                          });
        return true;
    });
    if (printed)
        context_.session.dialogs().message("The " + fromQString(windowTitle()) +
                                               " has been sent to the printer.",
                                           common::Buttons::Ok, common::Icon::None, "Printing");
}

void formHarmonic::cmdCopyToClipboard_Click()
{
    QApplication::clipboard()->setImage(picHarmonics->surface().image());
}

void formHarmonic::cmdHideControls_Click()
{
    const bool hiding = controlsShown_;
    cmdHideControls->setText(hiding ? "Show Controls" : "Hide Controls");
    for (QWidget* f : {fraResultsOptions, fraWindowSize, fraSelectHarmonics, fraSelectFile})
        f->setVisible(!hiding);
    // The flag must change before leastHeight is asked, or hiding would still be held to the
    // taller minimum. In twips, a height of 7095 becomes 3620, and the picture goes from top 4540
    // and height 2415 to top 1020 and height 2460.
    controlsShown_ = !hiding;
    const int change = px(kControlsHeight);
    const int target = hiding ? height() - change : height() + change;
    setMinimumSize(minimumWidth_, leastHeight());
    resize(width(), target);
    common::ui::fitOnScreen(*this); // the controls shown again may not fit below
    // The picture's top depends on controlsShown_ as well as the size, so it is laid out and drawn
    // again even if the limits left the height unchanged.
    Form_Resize();
}

} // namespace quelvor::program::analysis::ui
