/*
 * Builds a dialog whose size follows its text. The constructor measures the feature lines in the
 * current font, enlarges the picture to hold them, lets fitCaptions adjust the layout and centres
 * the window last. The text itself is put in by Form_Activate, which runs on showing and on
 * activation, printing the list into the picture's surface and setting the description again.
 */
#include "quelvor/program/ui/formQuelvorPro.h"

#include "common/GlobalProc.h"
#include "common/ui/CaptionFit.h"
#include "common/ui/ColorCaptionFrame.h"
#include "common/ui/FixedWindow.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetColors.h"
#include "common/ui/WidgetPlacement.h"
#include "common/ui/WindowActivation.h"
#include "quelvor/display/QuelvorProFeatures.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {
using common::ui::place;
using common::ui::px;
using quelvor::display::printQuelvorProFeatures;

// Room past the widest and the last feature line, for a letter's overhang.
constexpr int kFeatureMargin = 3;

QFont sansSerif(bool bold)
{
    QFont font("MS Sans Serif");
    // The size is fractional, so it needs setPointSizeF; the whole-number setter would lose the
    // .75.
    font.setPointSizeF(9.75);
    font.setBold(bold);
    return font;
}

QString description()
{
    return common::ui::toQtLineBreaks(
        common::ui::toQString(quelvor::display::quelvorProDescription()));
}

// QColor gives its parts as int, but within 0 to 255, so narrowing them to a byte loses nothing.
common::Color toColor(const QColor& c)
{
    return common::Color(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                         static_cast<std::uint8_t>(c.blue()));
}
} // namespace

namespace quelvor::program::ui {

formQuelvorPro::formQuelvorPro(QWidget* owner) : QDialog(owner, common::ui::fixedWindowFlags())
{
    setWindowTitle("Quelvor Pro Features");
    common::ui::withoutMinMaxButtons(*this);
    setFixedSize(px(5910), px(5940));

    Frame3 = new QGroupBox(this);
    place(Frame3, 405, 225, 5055, 1230);
    Label1 = new QLabel(Frame3);
    place(Label1, 225, 225, 4785, 780);
    Label1->setFont(sansSerif(false));

    // The frame's caption is dark red.
    common::ui::setBackgroundColor(this, common::ui::lightFace());
    Frame1 =
        new common::ui::ColorCaptionFrame("QUELVOR PRO features include:", QColor(128, 0, 0), this);
    place(Frame1, 630, 1755, 4560, 2310);
    Frame1->setFont(sansSerif(true));
    picFeatures = new common::ui::SurfaceWidget(Frame1);
    place(picFeatures, 270, 360, 4020, 1770);
    // A surface has a size of its own, apart from its widget's; it is matched here and once more
    // after the picture has grown.
    picFeatures->surface().resize(picFeatures->width(), picFeatures->height());
    const QPalette colours = palette();
    // Background and text colours come from the desktop's palette as a pair, so the list stays
    // readable under a dark theme too.
    picFeatures->surface().setBackColor(toColor(colours.color(QPalette::Base)));
    picFeatures->surface().setForeColor(toColor(colours.color(QPalette::Text)));
    // The lines in the font this desktop gives them, whole: the picture
    // grows to them, and the frame and the window round it (fitCaptions).
    const auto room = quelvor::display::quelvorProFeaturesRoom(picFeatures->surface());
    // The picture grows but does not shrink. At 15 twips a pixel it starts 268 wide: a need of 280
    // makes it 283 with the margin, while 260 gives 263 and leaves it at 268.
    picFeatures->resize(std::max(picFeatures->width(), px(room.width) + kFeatureMargin),
                        std::max(picFeatures->height(), px(room.height) + kFeatureMargin));
    picFeatures->surface().resize(picFeatures->width(), picFeatures->height());

    Command1 = new QPushButton("OK", this);
    place(Command1, 2295, 5355, 1185, 330);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // Laid out for the description it shows on every activation.
    Label1->setText(description());
    // Has to come before centring, since a window that grew afterwards would no longer sit in the
    // middle.
    common::ui::fitCaptions(*this);
    common::ui::WidgetPlacement placement(*this);
    common::Center_Form(placement);
}

formQuelvorPro::~formQuelvorPro() = default;

void formQuelvorPro::Form_Activate()
{
    printQuelvorProFeatures(picFeatures->surface());
    // Printing changes only the surface; update() asks Qt to paint the widget from it.
    picFeatures->update();
    Label1->setText(description());
}

// The window is not set to be deleted on close, so it is only hidden and can be shown again.
void formQuelvorPro::Command1_Click()
{
    close();
}

void formQuelvorPro::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

// Covers a return from another window, where no show event comes. One opening may run
// Form_Activate more than once.
void formQuelvorPro::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (common::ui::isActivation(*this, *event))
        Form_Activate();
}

} // namespace quelvor::program::ui
