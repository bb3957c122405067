#pragma once
// The start-up banner of Quelvor32's main window: three small waveforms on a
// pair of axes, the program's title, the relay model and the maker's three
// lines, painted on picBanner until the first plot hides it.
//
// The picture gets a scale of 0 to 100 both ways (y downwards); pen widths
// are pixels, font sizes points as the surface reads them back (rounded to
// whole device pixels).

#include "common/DrawingSurface.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelvor::display {

inline constexpr const char* kBannerTitle = "QUELVOR Fault Analysis Program";
inline constexpr const char* kBannerModel = "KRV720";

// The families the banner prefers, best first.
inline constexpr std::string_view kBannerFontCandidates[] = {
    "Tahoma", "Times New Roman", "Arial", "Modern", "MS Serif", "MS Sans Serif", "Courier"};

// A text's width and height in picture units, each rounded to a whole number
// (halves to even), at the size the fitting stopped at.
struct FittedText
{
    double width = 0;
    double height = 0;
};

// When the fitting must go on shrinking: the rounded width breaks the limit.
enum class BannerLimit {
    WholeWidth, // width 100 or more
    MakerWidth, // width above 24
};

// Shrinks the surface's font from startSize in steps of 2 points, at least
// once, until the text keeps its limit or the size no longer changes (the
// smallest the device can show). Leaves the surface at that size.
FittedText fitBannerText(common::DrawingSurface& picture, std::string_view text, double startSize,
                         BannerLimit limit);

// The first candidate the screen offers (exact, case-sensitive match), else
// the screen's first font; nothing when the screen offers none at all.
std::optional<std::string> chooseBannerFont(const std::vector<std::string>& screenFonts);

// Paints the whole banner. screenFonts: the font families of the screen, in
// its order. Leaves the picture with black text at 8.25 points, in the chosen
// font: the next painting fits its title with it.
void Draw_Banner(common::DrawingSurface& picture, const std::vector<std::string>& screenFonts);

} // namespace quelvor::display
