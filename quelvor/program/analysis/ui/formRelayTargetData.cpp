/*
 * Shows the relay target data of one of two record slots and prints the slot that is chosen. The
 * constructor builds the controls and fills them once from slot 0. After that, an activation works
 * out which slots hold a KRV record, and a choice, by click or by the program, sets
 * SelectedFileIndex and has ShowRelayTargetData() rewrite the read-outs and lamps. Printing takes
 * the same index. Closing goes through Form_Unload(), which saves the window's place before it
 * emits unloaded().
 */
#include "quelvor/program/analysis/ui/formRelayTargetData.h"

#include "common/ui/ScreenMetrics.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetColors.h"
#include "common/ui/WidgetPlacement.h"
#include "common/ui/WindowActivation.h"
#include "quelvor/analysis/RelayTargets.h"
#include "quelvor/program/analysis/ui/AnalysisPrinting.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace quelvor::program::analysis::ui {

using quelvor::analysis::faultDistanceText;
using quelvor::analysis::FaultTypeText;
using quelvor::analysis::IsBitSet;
using quelvor::analysis::targetLamps;

namespace {

using common::ui::toQString;

using common::ui::place;
using common::ui::px;

using common::ui::setBackgroundColor;

// A lamp's frame: it groups its lamp and draws nothing of its own.
class LampFrame : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

protected:
    // The lamp inside is a child widget with paint events of its own, so it still shows.
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

// CustomizeWindowHint drops the default title bar buttons, so the title and the close button must
// be asked for by name.
formRelayTargetData::formRelayTargetData(const quelvor::session::ui::WindowContext& context)
    : QWidget(&context.owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                  Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowCloseButtonHint),
      context_(context), WindowKeyNames(common::quelvorkeys::formRelayTargetData())
{
    // Must come first: the control pointers have no initial value, and Form_Load() writes to the
    // labels and lamps.
    buildControls();
    Form_Load();
}

// The controls are Qt children of the window and are deleted with it.
formRelayTargetData::~formRelayTargetData() = default;

void formRelayTargetData::buildControls()
{
    setWindowTitle("Relay Target Data");
    // The design is in twips: at 96 dpi, 15 twips to a pixel, 6705 by 6375 gives 447 by 425
    // pixels.
    setFixedSize(px(kClientWidth), px(kClientHeight));
    QFont font("MS Sans Serif");
    font.setPointSizeF(8.25);
    setFont(font);

    auto label = [](QWidget* parent, const char* caption, int l, int t, int w, int h) {
        auto* c = new QLabel(caption, parent);
        place(c, l, t, w, h);
        return c;
    };
    auto value = [&](QWidget* parent, int l, int t, int w, int h) {
        auto* c = label(parent, "", l, t, w, h);
        setBackgroundColor(c, Qt::white);
        return c;
    };

    fraSelectFile = new QGroupBox("Select File:", this);
    place(fraSelectFile, 120, 60, 6465, 975);
    optFile1 = new QRadioButton("File 1: ", fraSelectFile);
    place(optFile1, 120, 270, 6225, 285);
    optFile2 = new QRadioButton("File 2: ", fraSelectFile);
    place(optFile2, 120, 600, 6225, 285);

    Frame4 = new QGroupBox(this);
    place(Frame4, 120, 1095, 3375, 1335);
    label(Frame4, "Station Name", 120, 180, 1275, 255);
    label(Frame4, "Bay Name", 120, 555, 1275, 255);
    label(Frame4, "Line Name", 120, 930, 1275, 255);
    // A value box starts 30 twips above its caption and is 30 taller, so both end level: 150 + 285
    // and 180 + 255 are both 435.
    lblStationName = value(Frame4, 1440, 150, 1815, 285);
    lblBayName = value(Frame4, 1440, 525, 1815, 285);
    lblLineName = value(Frame4, 1440, 900, 1815, 285);

    Frame1 = new QGroupBox(this);
    place(Frame1, 120, 2490, 3375, 975);
    label(Frame1, "Fault Type:", 120, 210, 1275, 255);
    label(Frame1, "Fault Distance:", 120, 585, 1275, 255);
    lblFaultType = value(Frame1, 1440, 180, 1815, 285);
    lblFaultDistance = value(Frame1, 1440, 555, 1815, 285);

    Frame2 = new QGroupBox(this);
    setBackgroundColor(Frame2, QColor(192, 192, 192));
    place(Frame2, 3615, 1095, 2970, 4470);
    // Frame3 and optLED have eleven places, so targetLamps() must not return more. The last of
    // eleven, k = 10, starts at 150 + 3900 = 4050 and ends at 4410, just inside the 4470 of
    // Frame2.
    const auto& lamps = targetLamps();
    for (size_t k = 0; k < lamps.size(); ++k) {
        const int top = 150 + static_cast<int>(k) * 390;
        // A frame per lamp, so that each is on or off by itself.
        Frame3[k] = new LampFrame(Frame2);
        Frame3[k]->setFlat(true);
        place(Frame3[k], 240, top, 2490, 360);
        optLED[k] = new QRadioButton(lamps[k].caption, Frame3[k]);
        // Lets ShowRelayTargetData() clear a lamp as freely as it lights it.
        optLED[k]->setAutoExclusive(false);
        // Indicators only: they take neither the pointer nor the focus.
        optLED[k]->setAttribute(Qt::WA_TransparentForMouseEvents);
        optLED[k]->setFocusPolicy(Qt::NoFocus);
        place(optLED[k], 60, 30, 2370, 300);
    }

    cmdPrint = new QPushButton("Print Relay Target Data", this);
    place(cmdPrint, 120, 5760, 3375, 435);
    cmdClose = new QPushButton("Close", this);
    place(cmdClose, 3615, 5760, 2970, 435);

    connect(optFile1, &QRadioButton::clicked, this, [this] { optFile1_Click(); });
    connect(optFile2, &QRadioButton::clicked, this, [this] { optFile2_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void formRelayTargetData::Form_Load()
{
    common::ui::restorePlacement(*this, context_.session.config(), WindowKeyNames);
    // SelectedFileIndex is still 0 here, whatever slot 0 holds; the first activation moves the
    // choice if that is not a KRV record.
    ShowRelayTargetData();
}

void formRelayTargetData::Form_Unload()
{
    // A repeated close must not ask the owner to delete the window a second time.
    if (!unloaded_.firstUnload())
        return;
    common::ui::savePlacement(*this, context_.session.config(), WindowKeyNames);
    emit unloaded();
}

void formRelayTargetData::closeEvent(QCloseEvent* event)
{
    // Emits unloaded() while this event is still being handled, so a receiver must put the
    // deletion off, as deleteLater() does, and not delete the window at once.
    Form_Unload();
    event->accept();
}

void formRelayTargetData::unload()
{
    hide();
    close();
}

void formRelayTargetData::cmdClose_Click()
{
    unload();
}

void formRelayTargetData::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A window already unloaded is waiting for its deletion and is not refreshed again.
    if (common::ui::isActivation(*this, *event) && !unloaded_)
        Form_Activate();
}

void formRelayTargetData::selectFile(QRadioButton* option)
{
    // setChecked() does not emit clicked(), so the handler is called by hand below. The two
    // options share a parent, so checking one unchecks the other.
    option->setChecked(true);
    if (option == optFile1)
        optFile1_Click();
    else
        optFile2_Click();
}

void formRelayTargetData::Form_Activate()
{
    const auto& records = context_.session.records();
    // With slot 0 of another type and slot 1 KRV, File 2 is chosen and the index becomes 1. The
    // other way round, the second test brings it back to File 1 and 0.
    if (records.OscFile[0].FileType != "KRV") {
        selectFile(optFile2);
        SelectedFileIndex = 1;
        optFile1->setText("File 1:  Not a KRV720 file.");
        optFile1->setEnabled(false);
    } else {
        optFile1->setEnabled(true);
        optFile1->setText(common::ui::toReadableQString("File 1:  " + records.OscFile[0].FileName));
        // With two KRV records a choice already made stands through later activations; only a
        // window without one starts at File 1.
        if (!optFile1->isChecked() && !optFile2->isChecked()) {
            selectFile(optFile1);
            SelectedFileIndex = 0;
        }
    }
    // Tested last, so with no KRV record in either slot the choice ends at File 1, with both
    // options disabled.
    if (records.OscFile[1].FileType != "KRV") {
        selectFile(optFile1);
        SelectedFileIndex = 0;
        optFile2->setText("File 2:  Not Open or not a KRV720 file.");
        optFile2->setEnabled(false);
    } else {
        optFile2->setEnabled(true);
        optFile2->setText(common::ui::toReadableQString("File 2:  " + records.OscFile[1].FileName));
        if (!optFile1->isChecked() && !optFile2->isChecked()) {
            selectFile(optFile2);
            SelectedFileIndex = 1;
        }
    }
}

void formRelayTargetData::optFile1_Click()
{
    SelectedFileIndex = 0;
    ShowRelayTargetData();
}

void formRelayTargetData::optFile2_Click()
{
    SelectedFileIndex = 1;
    ShowRelayTargetData();
}

void formRelayTargetData::ShowRelayTargetData()
{
    // Any index other than 1 reads slot 0, so the array is never read out of range.
    const auto& record = context_.session.records().OscFile[SelectedFileIndex == 1 ? 1 : 0];
    lblStationName->setText(toQString(record.StationName));
    lblBayName->setText(toQString(record.BayName));
    lblLineName->setText(toQString(record.LineName));
    lblFaultType->setText(toQString(FaultTypeText(record.FaultTypeCode)));
    lblFaultDistance->setText(toQString(faultDistanceText(record)));
    const auto& lamps = targetLamps();
    // Lamps are cleared as well as lit, so none stays on from the record shown before.
    for (size_t k = 0; k < lamps.size(); ++k)
        optLED[k]->setChecked(IsBitSet(lamps[k].bit, record.TargetBits));
}

void formRelayTargetData::cmdPrint_Click()
{
    cmdPrint->setCursor(Qt::WaitCursor);
    // Copied, so the job prints the record chosen at the click even if the choice changes before
    // the page is drawn.
    const int file = SelectedFileIndex;
    runPrintJob(
        context_,
        [this, file](common::ui::PrinterSurface& job) {
            return PrintRelayTargetData(context_, job, file, false);
        },
        relayTargetPageSize());
    cmdPrint->unsetCursor();
}

} // namespace quelvor::program::analysis::ui
