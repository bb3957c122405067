/*
 * Lets the user try out a bar colour without touching the display until it is confirmed. The
 * window builds choice_ from the colour in force; a click on a swatch changes choice_ alone, and
 * showHighlight then redraws the frame from it. "Done" hands the pending colour to storeBarColor
 * and closes, while "Cancel" just closes. Every close passes through closeEvent, which saves the
 * window's place before Qt deletes the window.
 */
#include "quelvor/program/ui/formColorSelect.h"

#include "common/ModUtilLib.h"
#include "common/ui/CaptionFit.h"
#include "common/ui/FixedWindow.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/WidgetColors.h"
#include "common/ui/WidgetPlacement.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {
using common::ui::place;
using common::ui::px;
using quelvor::display::barColorPaletteEntry;
using quelvor::display::barColorSwatch;
using quelvor::display::kBarColorSwatches;

QColor qColor(common::Color c)
{
    return QColor(c.red(), c.green(), c.blue());
}

const QColor kLightGrey(192, 192, 192);
} // namespace

namespace quelvor::program::ui {

formColorSelect::formColorSelect(const quelvor::session::ui::WindowContext& context)
    : QWidget(&context.owner, common::ui::fixedWindowFlags()), context_(context),
      choice_(context.session.display().SelectionBarColor)
{
    // close() ends this object's life, so a pointer to it must not be used afterwards. Leaving
    // with hide() instead would keep the window in memory and skip saving its place.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Select Color");
    common::ui::withoutMinMaxButtons(*this);
    setFixedSize(px(3375), px(4215));
    QPalette face = palette();
    // The window takes the desktop's button colour as its background, whatever the palette gives
    // for windows.
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    Frame1 = new QGroupBox(this);
    place(Frame1, 60, 120, 3195, 615);
    common::ui::setBackgroundColor(Frame1, kLightGrey);
    Label1 = new QLabel("Select Color For Zoom Bars", Frame1);
    place(Label1, 180, 240, 2895, 255);
    QFont bold("MS Sans Serif");
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    Label1->setFont(bold);
    QPalette navy = Label1->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    navy.setColor(QPalette::Window, kLightGrey);
    Label1->setPalette(navy);
    Label1->setAutoFillBackground(true);

    // Beneath the swatches, as a shape lies beneath the controls on a form.
    shpHighlight = new QFrame(this);
    // The frame only marks a swatch, so mouse clicks pass through it.
    shpHighlight->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int i = 0; i < kBarColorSwatches; ++i) {
        auto* swatch = new QPushButton(this);
        place(swatch, barColorSwatch(i));
        swatch->setFlat(true);
        // Most styles leave a flat button's background unpainted. Filling it automatically brings
        // out the palette's Button colour, which is set to the swatch's own below.
        swatch->setAutoFillBackground(true);
        // Swatches take no keyboard focus, which leaves Tab to the two buttons.
        swatch->setFocusPolicy(Qt::NoFocus);
        QPalette colour = swatch->palette();
        colour.setColor(QPalette::Button, qColor(barColorPaletteEntry(i)));
        swatch->setPalette(colour);
        // The index is captured by value, so each swatch keeps its own number after the loop has
        // moved on.
        connect(swatch, &QPushButton::clicked, this, [this, i] { picColor_Click(i); });
        picColor[static_cast<size_t>(i)] = swatch;
    }
    showHighlight();

    cmdBarColorDone = new QPushButton("Done", this);
    place(cmdBarColorDone, 480, 3600, 1095, 375);
    cmdCancel = new QPushButton("Cancel", this);
    place(cmdCancel, 1920, 3600, 1095, 375);
    connect(cmdBarColorDone, &QPushButton::clicked, this, [this] { cmdBarColorDone_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    setTabOrder(cmdBarColorDone, cmdCancel);
    cmdBarColorDone->setFocus();
    common::ui::fitCaptions(*this);

    common::ui::restorePlacement(*this, context_.session.config(),
                                 common::quelvorkeys::formColorSelect());
}

formColorSelect::~formColorSelect() = default;

// Draws the frame from choice_ alone, so it has to be called after every change to choice_.
void formColorSelect::showHighlight()
{
    place(shpHighlight, choice_.highlight);
    const QColor c = qColor(choice_.highlightColor);
    // The colour goes into the style sheet as hex text: red 0, green 0, blue 128 becomes #000080.
    shpHighlight->setStyleSheet(
        QString("QFrame { border: 5px solid %1; background: transparent; }").arg(c.name()));
    // Sent to the bottom of the stacking order, so that the frame shows only where it reaches out
    // beyond the swatch.
    shpHighlight->lower();
}

void formColorSelect::picColor_Click(int index)
{
    choice_.picColor_Click(index);
    showHighlight();
}

void formColorSelect::cmdBarColorDone_Click()
{
    // PendingBarColor is what choice_ holds at this moment; without a click on a swatch it is
    // still the value choice_ was built with.
    quelvor::display::storeBarColor(context_.main.overlays(), context_.session.display(),
                                    choice_.PendingBarColor);
    close();
}

// Nothing needs undoing: the pending colour lives in choice_ and goes with the window.
void formColorSelect::cmdCancel_Click()
{
    close();
}

void formColorSelect::closeEvent(QCloseEvent* event)
{
    common::ui::savePlacement(*this, context_.session.config(),
                              common::quelvorkeys::formColorSelect());
    event->accept();
}

} // namespace quelvor::program::ui
