#include "quelvor/program/ui/StartUpBanner.h"

#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"
#include "common/ui/TextQt.h"
#include "quelvor/display/ProgramBanner.h"

#include <QFontDatabase>
#include <QLabel>

#include <algorithm>

namespace {
common::Color toColor(const QColor& c)
{
    return common::Color(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                         static_cast<std::uint8_t>(c.blue()));
}

std::vector<std::string> fontDatabaseFamilies()
{
    std::vector<std::string> families;
    for (const QString& family : QFontDatabase::families())
        families.push_back(common::ui::fromQString(family));
    return families;
}
} // namespace

namespace quelvor::program::ui {

StartUpBanner::StartUpBanner(QWidget& parent, FontList screenFonts)
    : screenFonts_(screenFonts ? std::move(screenFonts) : FontList(fontDatabaseFamilies))
{
    // Made first, so that the banner picture lies over them.
    imgQuelvor = new QLabel(&parent);
    ImgQuelvorTitle1 = new QLabel(&parent);
    picBanner = new common::ui::SurfaceWidget(&parent);
    const QPalette colours = picBanner->palette();
    picBanner->surface().setBackColor(toColor(colours.color(QPalette::Base)));
    picBanner->surface().setForeColor(toColor(colours.color(QPalette::Text)));
}

void StartUpBanner::place(const quelvor::display::MainWindowLayout& layout)
{
    // The designed place starts under the control panel, which hid the
    // title's start: the banner moves right to the plot's left edge.
    const double shift = std::max(0.0, layout.PicturePlot[0].left - layout.picBanner.left);
    auto moved = [shift](quelvor::display::TwipsRect r) {
        r.left += shift;
        return r;
    };
    common::ui::place(imgQuelvor, moved(layout.imgQuelvor));
    common::ui::place(ImgQuelvorTitle1, moved(layout.ImgQuelvorTitle1));
    common::ui::place(picBanner, moved(layout.picBanner));
    // The picture takes its size now: a window not yet shown would resize it
    // only when it shows, after the painting.
    picBanner->surface().resize(std::max(1, picBanner->width()), std::max(1, picBanner->height()));
}

void StartUpBanner::Draw_Banner()
{
    quelvor::display::Draw_Banner(picBanner->surface(), screenFonts_());
    picBanner->setCursor(Qt::CrossCursor);
    picBanner->update();
}

void StartUpBanner::hide()
{
    imgQuelvor->setVisible(false);
    picBanner->setVisible(false);
    ImgQuelvorTitle1->setVisible(false);
}

} // namespace quelvor::program::ui
