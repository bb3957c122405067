#pragma once
// A picture control: a widget that owns an ImageSurface the size of the widget
// and shows it. The surface keeps its drawing (a retained picture), so the
// widget repaints from the image without asking the owner; after a resize the
// image has the new size with the old drawing at its top-left, and resized()
// tells the owner to redraw. The image counts 96 pixels to the inch (15
// twips to the pixel), the scale the window layout uses for widget geometry.
//
// Mouse events are handed on with the programs' arguments: the button mask
// (1 left, 2 right, 4 middle), the shift mask (1 Shift, 2 Ctrl, 4 Alt) and the
// position in the surface's user units.

#include "common/ui/ImageSurface.h"

#include <QWidget>

namespace common::ui {

class SurfaceWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SurfaceWidget(QWidget* parent = nullptr);
    ~SurfaceWidget() override;

    // Owned by the widget; lives as long as it.
    ImageSurface& surface() { return surface_; }

    // The programs' button and shift masks of a Qt event's state.
    static int buttonMask(Qt::MouseButtons buttons);
    static int shiftMask(Qt::KeyboardModifiers modifiers);

signals:
    // The image has the widget's new size; redraw now.
    void resized();
    // button: the button that changed (press/release) or the buttons held
    // (move), as a mask; x and y in user units.
    void mouseDown(int button, int shift, double x, double y);
    void mouseMove(int button, int shift, double x, double y);
    void mouseUp(int button, int shift, double x, double y);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ImageSurface surface_;
};

} // namespace common::ui
