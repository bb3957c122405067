#include "quelvor/program/ui/PopupTip.h"

#include "common/ui/ScreenMetrics.h"
#include "common/ui/WidgetColors.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace quelvor::program::ui {

namespace {
using common::ui::px;
} // namespace

PopupTip::PopupTip(QWidget& host) : QObject(&host), host_(host)
{
    pic_ = new QWidget(&host);
    pic_->hide();
    label_ = new QLabel(pic_);
    label_->move(0, 0);
    common::ui::setBackgroundColor(label_, QColor(255, 255, 128));
    timer_ = new QTimer(this);
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, [this] { tmrPopupTip_Timer(); });
}

void PopupTip::addTip(QWidget* control, const QString& text)
{
    tips_[control] = text;
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

void PopupTip::addHider(QWidget* widget)
{
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

bool PopupTip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        const auto tip = tips_.find(watched);
        const QPointF at = static_cast<QMouseEvent*>(event)->globalPosition();
        if (tip != tips_.end()) {
            Show_Popup_Tip(static_cast<QWidget*>(watched), tip->second);
            tipAt_ = at;
        } else if (at != tipAt_) {
            // Not the move that a control with a tip passed on to its frame.
            Hide_Popup_Tip();
        }
    }
    return QObject::eventFilter(watched, event);
}

void PopupTip::Show_Popup_Tip(QWidget* control, const QString& text)
{
    label_->setText(text);
    label_->adjustSize();
    // One level of nesting is added, as the tip always was placed: a control
    // in a frame is measured from the frame's place within its own parent.
    const QWidget* container = control->parentWidget();
    const QPoint containerPos = container ? container->pos() : QPoint();
    pic_->move(containerPos.x() + control->x(),
               containerPos.y() + control->y() + control->height() + px(250));
    pic_->resize(label_->width(), static_cast<int>(std::lround(label_->height() * 1.2)));
    pic_->raise();
    timer_->start();
}

void PopupTip::Hide_Popup_Tip()
{
    pic_->hide();
    timer_->stop();
}

void PopupTip::tmrPopupTip_Timer()
{
    pic_->show();
    pic_->raise();
}

} // namespace quelvor::program::ui
