#pragma once
// The main window's start-up banner: the picture picBanner, painted by
// Draw_Banner at the end of every scaling of the window, and the two start-up
// images imgQuelvor and ImgQuelvorTitle1, which have no picture of their own
// and lie beneath it. The first plot hides all three for the rest of the run;
// later paintings go to the hidden picture. The picture keeps its painting
// (a retained image), so covering the window does not repaint it. The
// owner keeps the banner over the plot pictures.

#include "quelvor/display/MainWindowLayout.h"

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QWidget;

namespace common::ui {
class SurfaceWidget;
}

namespace quelvor::program::ui {

class StartUpBanner
{
public:
    // The screen's font families, in the screen's order.
    using FontList = std::function<std::vector<std::string>()>;

    // The three controls on parent (the main window's client area), which
    // owns them. screenFonts empty: the font database's families.
    StartUpBanner(QWidget& parent, FontList screenFonts);

    // The scaled places of the layout.
    void place(const quelvor::display::MainWindowLayout& layout);
    // Paints the banner into picBanner, shown or not.
    void Draw_Banner();
    void hide();

    common::ui::SurfaceWidget* picBanner;
    QLabel* imgQuelvor;
    QLabel* ImgQuelvorTitle1;

private:
    FontList screenFonts_;
};

} // namespace quelvor::program::ui
