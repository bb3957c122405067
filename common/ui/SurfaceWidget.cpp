#include "common/ui/SurfaceWidget.h"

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

void SurfaceWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), surface_.image(), event->rect());
}

void SurfaceWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    surface_.resize(width(), height(), kPictureDpi);
    emit resized();
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    emit mouseDown(buttonMask(event->button()), shiftMask(event->modifiers()),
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
}

void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    // Not handed on as a second press: a double click reports press, release,
    // double click, release, as the programs expect.
    emit doubleClicked();
}

} // namespace common::ui
