// The main window's control panel has a fixed grey face: under a dark
// desktop theme its task options still show which task is on, as they do on
// a light desktop.

#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/SampleMainWindow.h"

#include "common/ScriptedDialogService.h"
#include "common/ui/WidgetColors.h"

#include "support/Artefacts.h"
#include "support/DarkDesktop.h"
#include "support/Settle.h"
#include "support/WindowTestFolder.h"

#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

// The indicators of the task options as the window shows them, by caption.
std::map<std::string, QImage> taskIndicators(const std::string& desktop)
{
    testsupport::WindowTestFolder folder;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    auto main = testsupport::openSampleMainWindow(folder, dialogs);
    testsupport::settle();
    const QImage window = main->grab().toImage();
    window.save(QString::fromStdString(testsupport::artefactPath(desktop + ".png")));
    std::map<std::string, QImage> indicators;
    for (QRadioButton* option : {main->OptionDelta, main->OptionZFault, main->OptionMarker}) {
        QStyleOptionButton style;
        style.initFrom(option);
        const QRect r =
            option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option);
        indicators[option->text().toStdString() + (option->isChecked() ? " on" : " off")] =
            window.copy(r.translated(option->mapTo(main.get(), QPoint(0, 0))));
    }
    main->close();
    return indicators;
}

// WCAG's contrast ratio of two colours.
double contrast(QColor a, QColor b)
{
    auto luminance = [](QColor c) {
        auto linear = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ControlPanelColors, TheTaskOnShowsOnADarkDesktopAsOnALightOne)
{
    const auto light = taskIndicators("light");
    std::map<std::string, QImage> dark;
    {
        testsupport::DarkDesktop desktop;
        dark = taskIndicators("dark");
    }
    ASSERT_EQ(dark.size(), 3u);
    ASSERT_EQ(dark.count("Delta on"), 1u) << "the sample record opens in the Delta task";
    // The checked option's mark stands out from the unchecked ones' face.
    const QImage& on = dark.at("Delta on");
    const QPoint centre(on.width() / 2, on.height() / 2);
    for (const char* off : {"Fault off", "Marker off"}) {
        const QImage& other = dark.at(off);
        EXPECT_GE(contrast(on.pixelColor(centre), other.pixelColor(centre)), 3.0)
            << off << ": " << on.pixelColor(centre).name().toStdString() << " against "
            << other.pixelColor(centre).name().toStdString();
    }
    // And each option looks as on a light desktop: the grey panel's own
    // light faces and dark mark, not a dark theme's dark discs.
    for (const auto& [option, image] : dark) {
        ASSERT_EQ(image.size(), light.at(option).size()) << option;
        int differ = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                differ += contrast(image.pixelColor(x, y), light.at(option).pixelColor(x, y)) > 1.5;
        EXPECT_EQ(differ, 0) << option;
    }
}

} // namespace
