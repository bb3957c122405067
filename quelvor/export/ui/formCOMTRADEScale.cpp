/*
 * Lets the user pick the integer range for a COMTRADE export and hands it to a callback given at
 * construction. The constructor builds the option rows and wires each button to its handler; the
 * checked radio button is the only record of the choice, read when OK is pressed. OK either
 * reports a problem and leaves the window open, or closes the window and then calls the callback
 * with minimum and maximum. OK, Cancel, Escape and the close box all end in unload, which saves
 * the window's place and schedules its deletion.
 */
#include "quelvor/export/ui/formCOMTRADEScale.h"

#include "common/ModUtilLib.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/WidgetColors.h"
#include "common/ui/WidgetPlacement.h"
#include "common/ui/WindowActivation.h"
#include "quelvor/export/ComtradeScaleEntry.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace quelvor::exporting::ui {

namespace {
using common::ui::place;
using common::ui::px;
} // namespace

formCOMTRADEScale::formCOMTRADEScale(const quelvor::session::ui::WindowContext& context,
                                     std::function<void(int32_t, int32_t)> accept)
    : QDialog(&context.owner), context_(context), accept_(std::move(accept))
{
    setWindowTitle("COMTRADE Scale Specification");
    setFixedSize(px(6360), px(4020));
    auto* instruction =
        new QLabel("Select the Equipment Name  below to save the data with the proper "
                   "resolution, or specify the resolution after selecting Other.",
                   this);
    instruction->setWordWrap(true);
    place(instruction, 240, 120, 5880, 600);

    auto* frame = new QGroupBox(this);
    place(frame, 240, 780, 5880, 2340);
    const auto heading = [&](const char* text, double x) {
        auto* l = new QLabel(text, frame);
        place(l, x, 120, 1800, 300);
    };
    heading("Equipment Name", 240);
    heading("Min. Value", 2520);
    heading("Max. Value", 4080);
    // Rows stand 420 apart from 480 down, so index 3 lands at 1740. A null mn leaves the two value
    // cells empty; the Other row uses that to make room for its edit boxes, placed at the same
    // coordinates.
    const auto row = [&](const char* caption, int index, const char* mn, const char* mx) {
        auto* b = new QRadioButton(caption, frame);
        place(b, 240, 480 + 420 * index, 2160, 300);
        if (mn) {
            place(new QLabel(mn, frame), 2520, 480 + 420 * index, 1320, 300);
            place(new QLabel(mx, frame), 4080, 480 + 420 * index, 1320, 300);
        }
        return b;
    };
    // These range texts are display only. btnOK_Click holds the numbers that are really used, so a
    // changed range must be changed in both places.
    optOmicron = row("    Omicron", 0, "0", "4096");
    optPulsar = row("    Pulsar", 1, "-99,999", "99,999");
    optFullScaleDefault = row("Full Scale Default", 2, "-32768", "32,767");
    optOther = row("    Other", 3, nullptr, nullptr);
    Text1 = new QLineEdit(frame);
    place(Text1, 2520, 480 + 420 * 3, 1320, 300);
    Text2 = new QLineEdit(frame);
    place(Text2, 4080, 480 + 420 * 3, 1320, 300);
    // QLineEdit has no clicked signal, so the dialog watches the mouse events of both boxes
    // itself.
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);

    btnOK = new QPushButton("OK", this);
    place(btnOK, 1680, 3300, 1200, 420);
    btnCancel = new QPushButton("Cancel", this);
    place(btnCancel, 3480, 3300, 1200, 420);

    connect(optOmicron, &QRadioButton::clicked, this, [this] { optOmicron_Click(); });
    connect(optPulsar, &QRadioButton::clicked, this, [this] { optPulsar_Click(); });
    connect(optFullScaleDefault, &QRadioButton::clicked, this,
            [this] { optFullScaleDefault_Click(); });
    connect(optOther, &QRadioButton::clicked, this, [this] { optOther_Click(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });

    // Form_Load
    common::ui::restorePlacement(*this, context_.session.config(),
                                 common::quelvorkeys::formCOMTRADEScale());
    // Needs both boxes to exist already. No option is checked at this point, so the boxes start
    // grey.
    setBoxesEditable(false);
    btnOK->setDefault(true);
    btnOK->setFocus();
}

formCOMTRADEScale::~formCOMTRADEScale() = default;

void formCOMTRADEScale::setBoxesEditable(bool editable)
{
    // Grey and out of the Tab order unless Other is chosen; the text stays.
    for (QLineEdit* box : {Text1, Text2}) {
        common::ui::setBaseColor(box,
                                 editable ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xC0, 0xC0, 0xC0));
        // ClickFocus still lets a mouse press reach a grey box; the release then brings the
        // message in boxClicked, which moves the focus back to OK.
        box->setFocusPolicy(editable ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void formCOMTRADEScale::Form_Activate()
{
    btnOK->setFocus();
}

void formCOMTRADEScale::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (common::ui::isActivation(*this, *event))
        Form_Activate();
}

void formCOMTRADEScale::optOmicron_Click()
{
    setBoxesEditable(false);
}

void formCOMTRADEScale::optPulsar_Click()
{
    setBoxesEditable(false);
}

void formCOMTRADEScale::optFullScaleDefault_Click()
{
    setBoxesEditable(false);
}

void formCOMTRADEScale::optOther_Click()
{
    setBoxesEditable(true);
}

// Clicking a box does not select Other by itself: the user is told to do so, and with Other
// checked the click passes silently.
void formCOMTRADEScale::boxClicked()
{
    if (optOther->isChecked())
        return;
    context_.session.dialogs().message(
        "You must select the option \"Other\" before you can edit the Max or "
        "Min values.",
        common::Buttons::Ok, common::Icon::Exclamation);
    btnOK->setFocus();
}

void formCOMTRADEScale::Text1_Click()
{
    boxClicked();
}

void formCOMTRADEScale::Text2_Click()
{
    boxClicked();
}

bool formCOMTRADEScale::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Text1)
            Text1_Click();
        else if (watched == Text2)
            Text2_Click();
    }
    // The click is observed, not consumed, so the box still handles the release after any message.
    return QDialog::eventFilter(watched, event);
}

void formCOMTRADEScale::btnOK_Click()
{
    int32_t mn = 0, mx = 0;
    if (optOmicron->isChecked()) {
        mn = 0;
        mx = 4096;
    } else if (optPulsar->isChecked()) {
        mn = -99999;
        mx = 99999;
    } else if (optFullScaleDefault->isChecked()) {
        mn = -32768;
        mx = 32767;
    } else if (optOther->isChecked()) {
        const ComtradeScaleEntry entry =
            checkOtherScale(Text1->text().toStdString(), Text2->text().toStdString());
        // A refused entry keeps the window open and empties just the boxes the check names, so the
        // other value need not be typed again.
        if (!entry.accepted) {
            context_.session.dialogs().message(entry.message, common::Buttons::Ok,
                                               common::Icon::Exclamation);
            if (entry.clearMin)
                Text1->clear();
            if (entry.clearMax)
                Text2->clear();
            return;
        }
        mn = entry.scale.Min;
        mx = entry.scale.Max;
    } else {
        // Reached when OK is pressed in a new window before any option is chosen.
        context_.session.dialogs().message("You must select an option or press the Cancel Button.",
                                           common::Buttons::Ok, common::Icon::Exclamation);
        return;
    }
    // The export runs once the window is gone: its dialogs stand alone.
    auto accept = accept_;
    unload();
    if (accept)
        accept(mn, mx);
}

void formCOMTRADEScale::btnCancel_Click()
{
    unload();
}

void formCOMTRADEScale::unload()
{
    // Several ways of closing can meet here; the place is saved and the deletion scheduled on the
    // first pass only.
    if (!unloaded_.firstUnload())
        return;
    common::ui::savePlacement(*this, context_.session.config(),
                              common::quelvorkeys::formCOMTRADEScale());
    hide();
    // Deferred because this runs inside handlers of the window and its own buttons, which must
    // return before the object goes.
    deleteLater();
}

// QDialog's own reject would just hide the window, leaving its place unsaved and the object alive.
void formCOMTRADEScale::reject()
{
    btnCancel_Click();
}

void formCOMTRADEScale::closeEvent(QCloseEvent* event)
{
    // Closed by the window's own means: as Cancel.
    unload();
    event->accept();
}

} // namespace quelvor::exporting::ui
