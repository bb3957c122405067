#pragma once
// Fixed colours of controls that read whatever the desktop's theme. A
// control given a colour of its own for its text gets it while enabled (a
// disabled control keeps the greyed text); a control or panel given a
// background of its own gets the text colours that read on it with it, as a
// dark theme's near-white text would vanish on a fixed light face.

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <cmath>

namespace common::ui {

inline void setTextColor(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, color);
        p.setColor(group, QPalette::ButtonText, color);
    }
    w->setPalette(p);
}

// The text colour that reads on a background: black or white, whichever
// stands out more; and the grey of disabled text on it, halfway between.
inline QColor textColorOn(const QColor& back)
{
    auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double luminance = 0.2126 * linear(back.redF()) + 0.7152 * linear(back.greenF()) +
                             0.0722 * linear(back.blueF());
    // Black's contrast (L + 0.05) / 0.05 against white's 1.05 / (L + 0.05).
    return luminance >= 0.179 ? QColor(Qt::black) : QColor(Qt::white);
}
inline QColor disabledTextColorOn(const QColor& back)
{
    const QColor text = textColorOn(back);
    return QColor((text.red() + back.red()) / 2, (text.green() + back.green()) / 2,
                  (text.blue() + back.blue()) / 2);
}

// The face of a window whose design fixes text colours (dark red captions,
// a colour per channel) on the desktop's own face: the light face those
// colours were chosen for, which they keep on a dark theme too.
inline QColor lightFace()
{
    return QColor(240, 240, 240);
}

// The face of a window, panel, frame, label or picture (the Window colour,
// filled unless the control paints all of itself), with the text its
// captions and those of its children draw on it.
inline void setBackgroundColor(QWidget* w, const QColor& back)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    for (auto group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::WindowText, textColorOn(back));
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledTextColorOn(back));
    w->setAutoFillBackground(true);
    w->setPalette(p);
}

// The face of a text box or list (the Base colour), in every state, with
// the text it shows on it.
inline void setBaseColor(QWidget* w, const QColor& base)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, base);
    for (auto group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::Text, textColorOn(base));
    p.setColor(QPalette::Disabled, QPalette::Text, disabledTextColorOn(base));
    w->setPalette(p);
}

} // namespace common::ui
