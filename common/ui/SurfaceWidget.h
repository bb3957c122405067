#pragma once
// A picture control: a widget that owns an ImageSurface the size of the widget
// and shows it. The surface keeps its drawing (a retained picture), so the
// widget repaints from the image without asking the owner; after a resize the
// image has the new size with the old drawing at its top-left, and resized()
// tells the owner to redraw. The image counts 96 pixels to the inch (15
// twips to the pixel), the scale the window layout uses for widget geometry,
// and has the screen's pixels to each (its device pixel ratio): on a screen
// of another ratio it takes that one's, and resized() asks for a redraw.
//
// Mouse events are handed on with the programs' arguments: the button mask
// (1 left, 2 right, 4 middle; a press reports every button held, so two
// buttons pressed together give 3), the shift mask (1 Shift, 2 Ctrl, 4 Alt)
// and the position in the surface's user units.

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
    // The platform's key code of a Qt key (Space 32, Esc 27, the arrows 37 to
    // 40, letters and digits their upper-case character); 0 for others.
    static int keyCode(int qtKey);

    // A picture that answers the pointer and the keys: moves are reported
    // with no button held too, and a click gives it the keyboard focus.
    void setInteractive(bool on);

signals:
    // The image has the widget's new size or the screen's ratio; redraw now.
    void resized();
    // button: the button that changed (press/release) or the buttons held
    // (move), as a mask; x and y in user units.
    void mouseDown(int button, int shift, double x, double y);
    void mouseMove(int button, int shift, double x, double y);
    void mouseUp(int button, int shift, double x, double y);
    // A press and release of a button; comes before doubleClicked, as the
    // first half of a double click.
    void clicked();
    void doubleClicked();
    void keyDown(int keyCode, int shift);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    ImageSurface surface_;
    bool pressed_ = false;
};

} // namespace common::ui
