#include "quelvor/display/ProgramBanner.h"

#include "common/Maker.h"
#include "common/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace quelvor::display {

namespace {
using common::Color;

constexpr Color kRed(255, 0, 0);
constexpr Color kGreen(0, 255, 0);
constexpr Color kBlue(0, 0, 255);
constexpr Color kGrey(128, 128, 128);
// The waves were drawn with pi to four places; keep their shape.
constexpr double kPi = 3.1416;

bool breaks(BannerLimit limit, double width)
{
    return limit == BannerLimit::WholeWidth ? width >= 100 : width > 24;
}

// The maker's lines at the size fitted for the first, made smaller while the
// three reach past the picture's right or bottom edge: fitted by the first
// line's width alone, three lines of 14 points overran a small window's
// picture and its third line was cut.
void fitMakerLines(common::DrawingSurface& p)
{
    const char* const lines[] = {common::maker::kCompany, common::maker::kDivision,
                                 common::maker::kAddress};
    for (;;) {
        double widest = 0;
        for (const char* line : lines)
            widest = std::max(widest, p.textWidth(line));
        if (p.currentY() + 3 * p.textHeight() <= 100 && p.currentX() + widest <= 100)
            return;
        const double before = p.fontSize();
        p.setFontSize(before - 0.5);
        if (p.fontSize() == before) // the smallest the device shows
            return;
    }
}
} // namespace

FittedText fitBannerText(common::DrawingSurface& picture, std::string_view text, double startSize,
                         BannerLimit limit)
{
    picture.setFontSize(startSize);
    double previous = picture.fontSize();
    FittedText fitted;
    for (;;) {
        picture.setFontSize(picture.fontSize() - 2);
        fitted.height = common::roundHalfEven(picture.textHeight(text));
        fitted.width = common::roundHalfEven(picture.textWidth(text));
        // The device's smallest size: shrinking further changes nothing.
        if (picture.fontSize() == previous)
            break;
        previous = picture.fontSize();
        if (!breaks(limit, fitted.width))
            break;
    }
    return fitted;
}

std::optional<std::string> chooseBannerFont(const std::vector<std::string>& screenFonts)
{
    for (std::string_view candidate : kBannerFontCandidates)
        if (std::find(screenFonts.begin(), screenFonts.end(), candidate) != screenFonts.end())
            return std::string(candidate);
    if (screenFonts.empty())
        return std::nullopt;
    return screenFonts.front();
}

void Draw_Banner(common::DrawingSurface& picture, const std::vector<std::string>& screenFonts)
{
    auto& p = picture;
    p.setScale(0, 0, 100, 100);
    p.cls();

    p.setDrawWidth(8);
    p.line(10, 20, 10, 80, kRed);
    p.lineTo(85, 80, kRed);

    p.setDrawWidth(2);
    p.line(13, 45, 32, 45, kGreen);
    for (int i = 1; i <= 100; ++i)
        p.lineTo(32 + 0.5 * i, 45 + 7 * std::cos(i * kPi / 8) - 7, kGreen);
    p.moveTo(13, 55);
    for (int i = 1; i <= 138; ++i)
        p.lineTo(13 + 0.5 * i, 55 + 2 * std::sin(i * kPi / 8), kRed);
    p.moveTo(13, 70);
    for (int i = 1; i <= 100; ++i)
        p.lineTo(13 + 0.5 * i, 70 - 7 * std::sin(i * kPi / 8), kBlue);
    p.lineStep(19, 0, kBlue);

    // The title is measured in the font the picture has now (the previous
    // painting's choice) and printed in the one chosen below.
    p.setFontBold(false);
    const FittedText title = fitBannerText(p, kBannerTitle, 50, BannerLimit::WholeWidth);
    if (const auto font = chooseBannerFont(screenFonts))
        p.setFontName(*font);
    p.moveTo((100 - title.width) / 2, 0);
    p.setForeColor(kRed);
    p.print(kBannerTitle);

    p.setCurrentY(title.height);
    const FittedText model = fitBannerText(p, kBannerModel, 14, BannerLimit::WholeWidth);
    p.setForeColor(kGrey);
    p.setCurrentX((100 - model.width) / 2);
    p.print(kBannerModel);

    p.setForeColor(kRed);
    p.moveTo(48, 81);
    fitBannerText(p, common::maker::kCompany, 16, BannerLimit::MakerWidth);
    fitMakerLines(p);
    p.print(common::maker::kCompany);
    p.setCurrentX(48);
    p.print(common::maker::kDivision);
    p.setCurrentX(48);
    p.print(common::maker::kAddress);

    p.setForeColor(Color::black());
    p.setFontSize(8.25);
}

} // namespace quelvor::display
