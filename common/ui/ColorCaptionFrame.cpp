/*
 * Has the style draw the group box as usual, but with the caption's colour put into the style
 * option first, so that the widget's own palette, which its controls inherit, is not touched.
 */
#include "common/ui/ColorCaptionFrame.h"

#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace common::ui {

ColorCaptionFrame::ColorCaptionFrame(const QString& caption, const QColor& captionColor,
                                     QWidget* parent)
    : QGroupBox(caption, parent), captionColor_(captionColor)
{
}

void ColorCaptionFrame::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // Only the caption's colour: a disabled frame keeps the greyed caption.
    if (isEnabled()) {
        option.textColor = captionColor_;
        // The option holds its own copy of the palette, so the change ends with this paint.
        for (auto group : {QPalette::Active, QPalette::Inactive})
            option.palette.setColor(group, QPalette::WindowText, captionColor_);
    }
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

} // namespace common::ui
