/*
 * Runs the dialog that chooses which analog traces are plotted and can reset the plot to the whole
 * record. A ticked or unticked box is copied at once into the session's set-up choices and, with a
 * record open, into the ordered plot list, so the OK button has nothing left to store and only
 * asks for a plot. The Initialize button first restores default ticks, visible window and list
 * order, then plots. The session holds the shared state, while drawing and time read-outs are
 * requested from the main window.
 */
#include "quelvor/program/ui/DataForm.h"
#include "common/ui/OwnedWindow.h"
#include "common/ui/WindowActivation.h"

#include "common/ModUtilLib.h"
#include "common/ui/CaptionFit.h"
#include "common/ui/ColorCaptionFrame.h"
#include "common/ui/FixedWindow.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetColors.h"
#include "common/ui/WidgetPlacement.h"
#include "quelvor/display/ChannelRows.h"
#include "quelvor/record/RecordModel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {
using common::ui::place;
using common::ui::px;
} // namespace

namespace quelvor::program::ui {

DataForm::DataForm(const quelvor::session::ui::WindowContext& context)
    : QDialog(&context.owner), context_(context)
{
    setWindowTitle("Analog Setup");
    setFixedSize(px(5220), px(2085));
    common::ui::withoutMinMaxButtons(*this);
    QFont font("MS Sans Serif", 8);
    font.setBold(true);
    setFont(font);
    common::ui::setBackgroundColor(this, QColor(192, 192, 192));
    // The style's disabled grey would vanish on it: the desktop's darker one.
    QPalette grey = palette();
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        grey.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    setPalette(grey);

    Frame1 = new common::ui::ColorCaptionFrame("Analog Settings", QColor(128, 0, 0), this);
    place(Frame1, 120, 120, 4935, 1245);
    // Two rows of six in the frame; the reference and auxiliary boxes lie
    // below it, never seen (hidden).
    static const int kTopRow[] = {0, 1, 2, 4, 5, 3};
    static const int kBottomRow[] = {6, 7, 8, 10, 11, 9};
    static const char* const kCaptions[kBoxes] = {
        "Ia",    "Ib",    "Ic",    "Ip",    "3Io",   "3I2a",  "Va",    "Vb",
        "Vc",    "Vs",    "3Vo",   "3V2a",  "Ref 0", "Ref 1", "Ref 2", "Ref 3",
        "Aux 0", "Aux 1", "Aux 2", "Aux 3", "Aux 4", "Aux 5", "Aux 6"};
    for (int i = 0; i < kBoxes; ++i) {
        AnalogCheckBox[static_cast<size_t>(i)] =
            new QCheckBox(kCaptions[i], i < 12 ? static_cast<QWidget*>(Frame1) : this);
        // toggled also fires when code changes a tick, so defaults set through setBox follow the
        // same path as a user's click. It stays silent when the state does not change.
        connect(AnalogCheckBox[static_cast<size_t>(i)], &QCheckBox::toggled, this, [this, i] {
            keepChoices();
            AnalogCheckBox_Click(i);
        });
    }
    for (int k = 0; k < 6; ++k) {
        place(AnalogCheckBox[static_cast<size_t>(kTopRow[k])], 120 + 790 * k, 300, 780, 300);
        place(AnalogCheckBox[static_cast<size_t>(kBottomRow[k])], 120 + 790 * k, 720, 780, 300);
    }
    for (int i = 12; i < kBoxes; ++i) {
        // Six to a row: box 13 lands in column 1 at x = 910, and box 18 wraps to column 0 of the
        // second row.
        place(AnalogCheckBox[static_cast<size_t>(i)], 120 + 790 * ((i - 12) % 6),
              i < 18 ? 2205 : 2400, 780, 300);
        AnalogCheckBox[static_cast<size_t>(i)]->hide();
    }

    Command1 = new QPushButton("Initialize", this);
    place(Command1, 735, 1515, 1515, 375);
    Command2 = new QPushButton("OK", this);
    place(Command2, 2820, 1530, 1515, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    // The layout and time-unit choices lie outside the window's client area
    // (hidden).
    Frame3 = new QGroupBox("Plot Options", this);
    place(Frame3, 120, 2520, 4935, 600);
    Option1 = new QRadioButton("Standard", Frame3);
    Option2 = new QRadioButton("Volts/Amps", Frame3);
    Option3 = new QRadioButton("Phase", Frame3);
    Option1->setChecked(true);
    // A separate parent keeps these radio buttons exclusive among themselves, so choosing a time
    // unit does not clear the plot layout.
    Frame5 = new QGroupBox("Time Scale", this);
    place(Frame5, 120, 2610, 4935, 600);
    CycOption = new QRadioButton("Cycles", Frame5);
    MSOption = new QRadioButton("Milliseconds", Frame5);
    CycOption->setChecked(true);
    Frame3->hide();
    Frame5->hide();
    // Only switching milliseconds on refreshes the read-outs here; Init_Routine, which selects
    // cycles, refreshes them itself.
    connect(MSOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            context_.main.Show_Plot_Time_Range();
    });
    // The plot reads the choices from the main window's set-up record, which
    // these controls keep up to date.
    for (QRadioButton* option : {Option1, Option2, Option3, CycOption, MSOption})
        connect(option, &QRadioButton::toggled, this, [this] { keepChoices(); });

    applyDefaultTicks();
    common::ui::restorePlacement(*this, context_.session.config(), common::quelvorkeys::DataForm());
    Command2->setEnabled(true);
    Command2->setFocus();
    // The radio buttons were checked before their handlers were connected and so reported nothing
    // themselves; this writes the complete starting state.
    keepChoices();
    common::ui::fitCaptions(*this);
}

DataForm::~DataForm() = default;

// Copies the state of every control, not just the changed one, so it can be called after any
// change and repeated without harm.
void DataForm::keepChoices()
{
    auto& setup = context_.session.setupChoices();
    for (int i = 0; i < kBoxes; ++i)
        setup.AnalogCheckBox[static_cast<size_t>(i)] = static_cast<int16_t>(boxValue(i));
    if (!Option1 || !CycOption) // still being built
        return;
    const Layout chosen = layout();
    setup.Option1 = chosen == Layout::Standard;
    setup.Option2 = chosen == Layout::VoltsAmps;
    setup.Option3 = chosen == Layout::Phase;
    setup.CycOption = cyclesSelected();
    setup.MSOption = millisecondsSelected();
}

// Gives 1 for ticked and 0 for unticked; an index outside the boxes also counts as unticked.
int DataForm::boxValue(int index) const
{
    if (index < 0 || index >= kBoxes)
        return 0;
    return AnalogCheckBox[static_cast<size_t>(index)]->isChecked() ? 1 : 0;
}

// Only the value 1 ticks the box, anything else unticks it, and an index out of range is ignored.
// A real change runs the toggled handler, which may also alter the plot list.
void DataForm::setBox(int index, int value)
{
    if (index >= 0 && index < kBoxes)
        AnalogCheckBox[static_cast<size_t>(index)]->setChecked(value == 1);
}

DataForm::Layout DataForm::layout() const
{
    return Option2->isChecked()   ? Layout::VoltsAmps
           : Option3->isChecked() ? Layout::Phase
                                  : Layout::Standard;
}

bool DataForm::cyclesSelected() const
{
    return CycOption->isChecked();
}

bool DataForm::millisecondsSelected() const
{
    return MSOption->isChecked();
}

// Ticks boxes 0, 1, 2, 4, 6, 7, 8 and 10 and clears 3 and 9. Boxes 5 and 11 and the hidden ones
// keep whatever tick they have.
void DataForm::applyDefaultTicks()
{
    for (int i : {0, 1, 2})
        setBox(i, 1);
    setBox(3, 0);
    for (int i : {4, 6, 7, 8, 10})
        setBox(i, 1);
    setBox(9, 0);
    AnalogCheckBox[9]->setEnabled(false);
}

// Keeps AnalogPlotList in the order the boxes were ticked. It runs after the box has changed, so
// the count below already includes a new tick and already lacks a removed one.
void DataForm::AnalogCheckBox_Click(int index)
{
    auto& state = context_.session.records();
    // With no record open the list stays as it is; the tick itself has already reached the set-up
    // choices through keepChoices.
    if (!state.FileIsOpen)
        return;
    auto& list = state.AnalogPlotList;
    int n = 0;
    for (int i = 0; i < 20; ++i)
        n += boxValue(i);
    if (boxValue(index) == 1) {
        // The new trace goes last: with 0, 1, 2 ticked, ticking 6 makes n 4 and writes 6 at
        // position 3.
        if (n >= 1 && static_cast<size_t>(n - 1) < list.size())
            list[static_cast<size_t>(n - 1)] = static_cast<int16_t>(index);
        return;
    }
    // The list held n + 1 entries before the untick. An index at position n is not found, and
    // needs no shift because it already lies past the new count.
    int found = -1;
    for (int p = 0; p < n && static_cast<size_t>(p) < list.size(); ++p)
        if (list[static_cast<size_t>(p)] == index)
            found = p;
    if (found < 0)
        return;
    // Closes the gap: from 0, 1, 2, 6, unticking 1 gives n = 3 and found = 1, leaving 0, 2, 6. The
    // old last entry remains behind them, so the list's size does not tell how many traces are
    // chosen.
    for (int k = found; k < n && static_cast<size_t>(k + 1) < list.size(); ++k)
        list[static_cast<size_t>(k)] = list[static_cast<size_t>(k + 1)];
}

void DataForm::Init_Routine()
{
    auto& state = context_.session.records();
    auto& display = context_.session.display();
    CycOption->setChecked(true);
    if (context_.main.deleteMarkersWhenOpeningFiles())
        display.Markers.MarkerCount = 0;
    // Samples count from 1 and the length is end minus start: 1000 samples give a window of 1 to
    // 1000 with length 999.
    display.PlotStartSample = 1;
    display.PlotEndSample = state.SampleCount;
    // The length too: a zoomed length kept would move the window's end.
    display.PlotWindowLength = state.SampleCount - 1;
    context_.session.notes().NotesLoaded = false;
    context_.session.notes().NotesPageShown = false;
    context_.session.notes().FaultInfoInNotes = false;
    // Erased, not just forgotten: no bar stays behind on the pictures.
    context_.main.Turn_Vertical_Lines_Off();
    display.BarDragActive = false;
    display.ZoomPreviousStart = 1;
    display.ZoomPreviousEnd = state.SampleCount;
    context_.main.enableFaultTask();
    applyDefaultTicks();
    // The default ticks may have appended entries in click order, so the front of the list is
    // rewritten in ascending box order. With 5 and 11 unticked that is 0, 1, 2, 4, 6, 7, 8, 10.
    size_t position = 0;
    for (int i = 0; i < 12 && position < state.AnalogPlotList.size(); ++i)
        if (boxValue(i) == 1)
            state.AnalogPlotList[position++] = static_cast<int16_t>(i);
    context_.main.Show_Plot_Time_Range();
    Command2->setEnabled(true);
}

void DataForm::Command1_Click()
{
    Init_Routine();
    // Must follow Init_Routine, which sets the window of samples that the zoom buttons and scroll
    // bar are restarted for.
    context_.main.showWholeRecordWindow();
    hide();
    context_.session.display().PlotRedrawPending = true;
    context_.main.CommandPlot_Click();
}

void DataForm::Command2_Click()
{
    hide();
    context_.main.Show_Plot_Time_Range();
    context_.main.Turn_Vertical_Lines_Off();
    context_.session.display().PlotRedrawPending = true;
    context_.main.CommandPlot_Click();
}

void DataForm::Form_Activate()
{
    // The rows' names: both records' where they name a channel otherwise.
    const auto& records = context_.session.records();
    for (int i = 0; i < 12; ++i) {
        // An empty caption leaves the box's present text in place.
        const std::string caption = quelvor::display::analogRowCaption(records, i);
        if (!caption.empty())
            AnalogCheckBox[static_cast<size_t>(i)]->setText(common::ui::toQString(caption));
    }
    common::ui::fitCaptions(*this);
}

void DataForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Activation refreshes the names as well, which catches names changed while the window stayed
    // visible.
    Form_Activate();
}

void DataForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (common::ui::isActivation(*this, *event))
        Form_Activate();
}

void DataForm::closeEvent(QCloseEvent* event)
{
    // The buttons only hide the window, which sends no close event, so the placement is stored
    // here for the constructor to restore.
    common::ui::savePlacement(*this, context_.session.config(), common::quelvorkeys::DataForm());
    QDialog::closeEvent(event);
}

} // namespace quelvor::program::ui
