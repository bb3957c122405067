#pragma once
// A frame whose caption has a colour of its own (the dark red of the
// designs) while its controls keep the window's text colours. A style sheet
// would colour the caption too, but gives the frame and every control in it
// the desktop's palette in place of the window's: on a window of fixed
// colours their text, disabled text most of all, no longer reads.

#include <QColor>
#include <QGroupBox>

namespace common::ui {

class ColorCaptionFrame : public QGroupBox
{
public:
    ColorCaptionFrame(const QString& caption, const QColor& captionColor, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor captionColor_;
};

} // namespace common::ui
