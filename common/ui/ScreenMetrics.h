#pragma once
// The screen as the window-placement routines see it, in twips.
//
// Qt lays windows out in device-independent pixels, which its high-DPI
// scaling keeps at the 96-per-inch size the window designs assume whatever
// the monitor's real resolution. Window positions and sizes therefore convert
// at kWindowDpi (15 twips to the pixel) through common/Twips.h, so that a
// window's twips and its screen's twips always use the same scale.
//
// Tests (and only tests) may pin the screen size and the window manager's
// frame for the whole process with setScreenSizeOverride() and
// setFrameMarginsOverride(), so that placement results do not
// depend on the platform plug-in's idea of a screen.

#include "common/Twips.h"

#include <QMargins>
#include <QSize>

#include <optional>

class QWidget;

namespace common::ui {

struct ScreenSizeTwips
{
    double width = 0;
    double height = 0;
};

class ScreenMetrics
{
public:
    // Dots per inch of the device-independent pixels that widget geometry uses.
    static constexpr double kWindowDpi = common::kDefaultDpi;

    // The size of the screen the widget is on (the primary screen when the
    // widget is null or not yet on a screen), or of the override when one is
    // set. Without any screen (no QGuiApplication) the override or 1024 x 768
    // pixels is used.
    static ScreenSizeTwips screenSizeTwips(const QWidget* widget);

    // Pins the screen size, in device-independent pixels, for every widget of
    // the process until cleared with std::nullopt. Not thread-safe: set it on
    // the GUI thread, before the windows that should see it are placed.
    static void setScreenSizeOverride(std::optional<QSize> pixels);
    static std::optional<QSize> screenSizeOverride();

    // The window manager's frame round a top-level window (title bar and
    // borders) as the platform reports it: known once the window is shown,
    // none before that; the override's when one is set (tests).
    static QMargins frameMargins(const QWidget& window);
    static void setFrameMarginsOverride(std::optional<QMargins> margins);
    static bool frameMarginsOverridden();

    // Device-independent pixels to twips and back (nearest whole pixel).
    static double pixelsToTwips(double pixels);
    static int twipsToPixels(double twips);
};

// Short forms for the windows' layout code, which is written in twips.
inline int px(double twips)
{
    return ScreenMetrics::twipsToPixels(twips);
}
int roundedTwips(int pixels);

// Places a control at its rectangle of the window's design, in twips: each
// measure to the nearest pixel on its own, as px gives it. Sizes are taken
// as they come: a caller that computes them keeps them from going below 0.
void place(QWidget* widget, double left, double top, double width, double height);
// The same for a design rectangle with left, top, width and height in twips.
template <class TwipsRect>
void place(QWidget* widget, const TwipsRect& rect)
{
    place(widget, rect.left, rect.top, rect.width, rect.height);
}

} // namespace common::ui
