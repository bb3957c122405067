#include "common/ui/SurfaceWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace common::ui {

namespace {
// Widget geometry is in device-independent pixels, which the window layout
// counts at 15 twips each; pictures use the same scale, so a picture's twips
// agree with the twips its window was laid out in.
constexpr double kPictureDpi = common::kDefaultDpi;
} // namespace

SurfaceWidget::SurfaceWidget(QWidget* parent) : QWidget(parent)
{
    // The image covers the whole widget: no background to paint first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_.setDevicePixelRatio(devicePixelRatioF());
    surface_.resize(width(), height(), kPictureDpi);
    surface_.setChangedHandler([this] { update(); });
}

SurfaceWidget::~SurfaceWidget()
{
    surface_.setChangedHandler({});
}

int SurfaceWidget::buttonMask(Qt::MouseButtons buttons)
{
    int mask = 0;
    if (buttons & Qt::LeftButton)
        mask |= 1;
    if (buttons & Qt::RightButton)
        mask |= 2;
    if (buttons & Qt::MiddleButton)
        mask |= 4;
    return mask;
}

int SurfaceWidget::shiftMask(Qt::KeyboardModifiers modifiers)
{
    int mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= 1;
    if (modifiers & Qt::ControlModifier)
        mask |= 2;
    if (modifiers & Qt::AltModifier)
        mask |= 4;
    return mask;
}

int SurfaceWidget::keyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    default:
        break;
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // Qt numbers them by their upper-case character too
    return 0;
}

void SurfaceWidget::setInteractive(bool on)
{
    setMouseTracking(on);
    setFocusPolicy(on ? Qt::ClickFocus : Qt::NoFocus);
}

void SurfaceWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QImage& image = surface_.image();
    const QRectF area(event->rect());
    const double ratio = image.devicePixelRatio();
    painter.drawImage(area, image, QRectF(area.topLeft() * ratio, area.size() * ratio));
}

void SurfaceWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    surface_.setDevicePixelRatio(devicePixelRatioF());
    surface_.resize(width(), height(), kPictureDpi);
    emit resized();
}

bool SurfaceWidget::event(QEvent* event)
{
    const bool done = QWidget::event(event);
    // On a screen of another pixel ratio the image takes the screen's
    // pixels, and the owner draws anew into them.
    if ((event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show) &&
        surface_.devicePixelRatio() != devicePixelRatioF()) {
        surface_.setDevicePixelRatio(devicePixelRatioF());
        emit resized();
    }
    return done;
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    pressed_ = true;
    emit mouseDown(buttonMask(event->buttons() | event->button()), shiftMask(event->modifiers()),
                   surface_.fromDeviceX(p.x()), surface_.fromDeviceY(p.y()));
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    emit mouseMove(buttonMask(event->buttons()), shiftMask(event->modifiers()),
                   surface_.fromDeviceX(p.x()), surface_.fromDeviceY(p.y()));
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    emit mouseUp(buttonMask(event->button()), shiftMask(event->modifiers()),
                 surface_.fromDeviceX(p.x()), surface_.fromDeviceY(p.y()));
    if (pressed_ && event->buttons() == Qt::NoButton) {
        pressed_ = false;
        if (rect().contains(p.toPoint()))
            emit clicked();
    }
}

void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    // Not handed on as a second press: a double click reports press, release,
    // double click, release, as the programs expect.
    pressed_ = false; // its release is no click of its own
    emit doubleClicked();
}

void SurfaceWidget::keyPressEvent(QKeyEvent* event)
{
    const int code = keyCode(event->key());
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit keyDown(code, shiftMask(event->modifiers()));
}

} // namespace common::ui
