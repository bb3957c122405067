#pragma once
// A dark desktop theme for the window tests, without a desktop: while a
// DarkDesktop lives, the application's palette is the light-on-dark one a
// dark theme gives (near-white text on near-black windows, boxes and
// buttons, as GTK's Adwaita dark does), so that a control that fixes only
// its background, or only its text colour, shows up as faint. Make it before
// the windows, which take the palette as they are built.

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace testsupport {

inline QPalette darkPalette()
{
    const QColor window(53, 53, 53), base(45, 45, 45), text(240, 240, 240), grey(127, 127, 127);
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, grey);
    p.setColor(QPalette::Light, QColor(80, 80, 80));
    p.setColor(QPalette::Midlight, QColor(66, 66, 66));
    p.setColor(QPalette::Mid, QColor(40, 40, 40));
    p.setColor(QPalette::Dark, QColor(30, 30, 30));
    p.setColor(QPalette::Shadow, QColor(20, 20, 20));
    p.setColor(QPalette::Highlight, QColor(53, 132, 228));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(120, 174, 237));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, grey);
    return p;
}

class DarkDesktop
{
public:
    DarkDesktop() : light_(QApplication::palette()) { QApplication::setPalette(darkPalette()); }
    ~DarkDesktop() { QApplication::setPalette(light_); }
    DarkDesktop(const DarkDesktop&) = delete;
    DarkDesktop& operator=(const DarkDesktop&) = delete;

private:
    QPalette light_;
};

} // namespace testsupport
