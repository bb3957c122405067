#pragma once
// The one place where twips meet pixels. The programs measure windows, pictures
// and printed pages in twips: 1440 to the inch, 20 to the point, so 15 to the
// pixel on a 96-dpi screen. Every conversion between twips, points and device
// pixels goes through these functions with the device's real resolution, so a
// window laid out in twips comes out the same size on any screen.

#include <cmath>

namespace common {

inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kTwipsPerPoint = 20.0;
inline constexpr double kPointsPerInch = 72.0;
// The resolution the designs assume: 15 twips to the pixel.
inline constexpr double kDefaultDpi = 96.0;

// Twips covered by one device pixel (15 at 96 dpi). dpi must be positive.
constexpr double twipsPerPixel(double dpi = kDefaultDpi)
{
    return kTwipsPerInch / dpi;
}

constexpr double twipsToPixels(double twips, double dpi = kDefaultDpi)
{
    return twips * dpi / kTwipsPerInch;
}

constexpr double pixelsToTwips(double pixels, double dpi = kDefaultDpi)
{
    return pixels * kTwipsPerInch / dpi;
}

// Whole pixels for a size or position in twips: the nearest pixel, halves away
// from zero, as widgets need integers.
inline int twipsToPixelsRounded(double twips, double dpi = kDefaultDpi)
{
    return static_cast<int>(std::lround(twipsToPixels(twips, dpi)));
}

// Font sizes are points (1/72 inch).
constexpr double pointsToPixels(double points, double dpi = kDefaultDpi)
{
    return points * dpi / kPointsPerInch;
}

constexpr double pixelsToPoints(double pixels, double dpi = kDefaultDpi)
{
    return pixels * kPointsPerInch / dpi;
}

} // namespace common
