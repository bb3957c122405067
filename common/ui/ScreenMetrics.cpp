/*
 * Answers placement's questions about screen size and window frame from two process-wide overrides
 * first, and asks Qt only while they are empty. Pixel sizes leave as twips at one fixed scale, so
 * 1024 x 768 becomes 15360 x 11520. Layout code goes the other way through px, which place applies
 * to each measure.
 */
#include "common/ui/ScreenMetrics.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace common::ui {

namespace {
std::optional<QSize>& overrideSize()
{
    static std::optional<QSize> size;
    return size;
}

std::optional<QMargins>& overrideFrame()
{
    static std::optional<QMargins> margins;
    return margins;
}

// What a screen-less process (no display at all) pretends to have.
constexpr QSize kFallbackScreen{1024, 768};
} // namespace

ScreenSizeTwips ScreenMetrics::screenSizeTwips(const QWidget* widget)
{
    QSize pixels = kFallbackScreen;
    if (overrideSize()) {
        pixels = *overrideSize();
    } else {
        QScreen* screen = widget ? widget->screen() : nullptr;
        // The cast gives null for a missing or non-GUI application, so primaryScreen is not asked
        // and the fallback size stands.
        if (!screen && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            screen = QGuiApplication::primaryScreen();
        if (screen)
            pixels = screen->geometry().size();
    }
    return {pixelsToTwips(pixels.width()), pixelsToTwips(pixels.height())};
}

void ScreenMetrics::setScreenSizeOverride(std::optional<QSize> pixels)
{
    overrideSize() = pixels;
}

std::optional<QSize> ScreenMetrics::screenSizeOverride()
{
    return overrideSize();
}

QMargins ScreenMetrics::frameMargins(const QWidget& window)
{
    if (overrideFrame())
        return *overrideFrame();
    // The native handle belongs to the top-level window, hence window() first; until it exists the
    // margins are zero.
    const QWindow* handle = window.window()->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void ScreenMetrics::setFrameMarginsOverride(std::optional<QMargins> margins)
{
    overrideFrame() = margins;
}

bool ScreenMetrics::frameMarginsOverridden()
{
    return overrideFrame().has_value();
}

double ScreenMetrics::pixelsToTwips(double pixels)
{
    return common::pixelsToTwips(pixels, kWindowDpi);
}

int ScreenMetrics::twipsToPixels(double twips)
{
    return common::twipsToPixelsRounded(twips, kWindowDpi);
}

int roundedTwips(int pixels)
{
    return static_cast<int>(std::lround(ScreenMetrics::pixelsToTwips(pixels)));
}

void place(QWidget* widget, double left, double top, double width, double height)
{
    // Left 22 and width 22 twips give 1 + 1 = 2 pixels, though 44 twips alone round to 3.
    widget->setGeometry(px(left), px(top), px(width), px(height));
}

} // namespace common::ui
