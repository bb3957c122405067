#pragma once
// The text colour of a label, option, check box or button while it is
// enabled; a disabled control keeps the style's greyed text.

#include <QColor>
#include <QPalette>
#include <QWidget>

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

} // namespace common::ui
