#include "common/ui/WidgetPlacement.h"

#include "common/GlobalProc.h"
#include "common/ModUtilLib.h"
#include "common/UtilLib.h"
#include "common/ui/ScreenMetrics.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMargins>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace common::ui {

common::WindowState WidgetPlacement::windowState() const
{
    const Qt::WindowStates s = widget_.windowState();
    if (s & Qt::WindowMinimized)
        return common::WindowState::Minimized;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return common::WindowState::Maximized;
    return common::WindowState::Normal;
}

void WidgetPlacement::setWindowState(common::WindowState state)
{
    Qt::WindowStates s =
        widget_.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    switch (state) {
    case common::WindowState::Normal:
        break;
    case common::WindowState::Minimized:
        s |= Qt::WindowMinimized;
        break;
    case common::WindowState::Maximized:
        s |= Qt::WindowMaximized;
        break;
    }
    widget_.setWindowState(s);
}

double WidgetPlacement::top() const
{
    return ScreenMetrics::pixelsToTwips(widget_.pos().y());
}

double WidgetPlacement::left() const
{
    return ScreenMetrics::pixelsToTwips(widget_.pos().x());
}

double WidgetPlacement::height() const
{
    return ScreenMetrics::pixelsToTwips(widget_.height());
}

double WidgetPlacement::width() const
{
    return ScreenMetrics::pixelsToTwips(widget_.width());
}

void WidgetPlacement::setTop(double twips)
{
    widget_.move(widget_.pos().x(), ScreenMetrics::twipsToPixels(twips));
}

void WidgetPlacement::setLeft(double twips)
{
    widget_.move(ScreenMetrics::twipsToPixels(twips), widget_.pos().y());
}

void WidgetPlacement::setHeight(double twips)
{
    widget_.resize(widget_.width(), ScreenMetrics::twipsToPixels(twips));
}

void WidgetPlacement::setWidth(double twips)
{
    widget_.resize(ScreenMetrics::twipsToPixels(twips), widget_.height());
}

bool WidgetPlacement::hasSizableBorder() const
{
    if (widget_.windowType() == Qt::Tool)
        return false;
    if (widget_.windowFlags() & Qt::MSWindowsFixedSizeDialogHint)
        return false;
    // A fixed-size layout sets the limits only when it first activates, which
    // may be after the window restores its place; ask the layout itself.
    if (const QLayout* layout = widget_.layout();
        layout && layout->sizeConstraint() == QLayout::SetFixedSize)
        return false;
    return widget_.minimumSize() != widget_.maximumSize();
}

double WidgetPlacement::screenWidth() const
{
    return ScreenMetrics::screenSizeTwips(&widget_).width;
}

double WidgetPlacement::screenHeight() const
{
    return ScreenMetrics::screenSizeTwips(&widget_).height;
}

namespace {

// A window laid out by a layout gets its size only when it is first shown:
// placed before that, it was centred (and saved) for a size it never had.
// It takes the size its layout asks for, as far as the screen has room (with
// room left for the window manager's frame), never below what its layout
// needs.
void takeLaidOutSize(QWidget& window)
{
    if (window.layout() == nullptr || window.testAttribute(Qt::WA_Resized))
        return;
    window.resize(
        window.sizeHint().boundedTo(screenRoom(window)).expandedTo(window.minimumSizeHint()));
}

} // namespace

QSize screenRoom(const QWidget& window)
{
    // Before the window is shown its frame is not known: room for a common one.
    QMargins frame = ScreenMetrics::frameMargins(window);
    if (frame.isNull())
        frame = {4, 28, 4, 4};
    const auto screen = ScreenMetrics::screenSizeTwips(&window);
    return {ScreenMetrics::twipsToPixels(screen.width) - frame.left() - frame.right(),
            ScreenMetrics::twipsToPixels(screen.height) - frame.top() - frame.bottom()};
}

void keepFrameOnScreen(QWidget& window)
{
    const QMargins frame = ScreenMetrics::frameMargins(window);
    const auto screen = ScreenMetrics::screenSizeTwips(&window);
    const QSize outer = window.size().grownBy(frame);
    const int right = ScreenMetrics::twipsToPixels(screen.width) - outer.width();
    const int bottom = ScreenMetrics::twipsToPixels(screen.height) - outer.height();
    const QPoint at(std::max(0, std::min(window.x(), right)),
                    std::max(0, std::min(window.y(), bottom)));
    if (at != window.pos())
        window.move(at);
}

namespace {

class FrameFollower : public QObject
{
public:
    FrameFollower(QWidget& window, std::function<void()> framed)
        : QObject(&window), window_(window), framed_(std::move(framed))
    {
        window.installEventFilter(this);
    }
    void setFramed(std::function<void()> framed) { framed_ = std::move(framed); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ &&
            (event->type() == QEvent::Move || event->type() == QEvent::Show)) {
            const QMargins frame = ScreenMetrics::frameMargins(window_);
            if (!seen_ || frame != *seen_) {
                if (!seen_)
                    scrollWhenLargerThanScreen(window_);
                seen_ = frame;
                if (framed_)
                    framed_();
                keepFrameOnScreen(window_);
            }
        }
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> framed_;
    std::optional<QMargins> seen_; // none until the window is first shown or moved
};

} // namespace

void followFrame(QWidget& window, std::function<void()> framed)
{
    for (QObject* child : window.children())
        if (auto* follower = dynamic_cast<FrameFollower*>(child)) {
            if (framed)
                follower->setFramed(std::move(framed));
            return;
        }
    new FrameFollower(window, std::move(framed));
}

void scrollWhenLargerThanScreen(QWidget& window)
{
    const QSize room = screenRoom(window);
    const QSize size = window.size();
    if (size.width() <= room.width() && size.height() <= room.height())
        return;
    const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize shown = size;
    if (size.height() > room.height())
        shown.rwidth() += bar;
    if (size.width() > room.width())
        shown.rheight() += bar;
    shown = shown.boundedTo(room);
    auto* scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    if (QLayout* laid = window.layout()) {
        // A main window's layout holds its menu bar: it is left alone.
        if (qobject_cast<QMainWindow*>(&window)) {
            delete scroller;
            return;
        }
        // The layout, with the controls it places, moves into the area; its
        // menu bar stays at the window's top.
        QWidget* bar = laid->menuBar();
        laid->setMenuBar(nullptr);
        auto* content = new QWidget;
        content->setLayout(laid);
        scroller->setWidgetResizable(true);
        scroller->setWidget(content);
        auto* whole = new QVBoxLayout(&window);
        whole->setContentsMargins(0, 0, 0, 0);
        whole->setMenuBar(bar);
        whole->addWidget(scroller);
        window.setMinimumSize(0, 0);
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window.resize(shown);
        return;
    }
    scroller->setParent(&window);
    auto* content = new QWidget(&window);
    content->setFixedSize(size);
    for (QObject* child : window.children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w == nullptr || w == content || w == scroller || w->isWindow())
            continue;
        const QRect at = w->geometry();
        const bool hidden = w->isHidden();
        w->setParent(content);
        w->setGeometry(at);
        w->setHidden(hidden);
    }
    scroller->setWidget(content);
    window.setFixedSize(shown);
    scroller->setGeometry(0, 0, shown.width(), shown.height());
}

void fitOnScreen(QWidget& window)
{
    // The layout takes in the frames shown or hidden since it last ran, and
    // with them the window's least size.
    if (window.layout() != nullptr)
        window.layout()->activate();
    const QSize fitted =
        window.size().boundedTo(screenRoom(window)).expandedTo(window.minimumSizeHint());
    if (fitted != window.size())
        window.resize(fitted);
    WidgetPlacement placement(window);
    common::moveOntoScreen(placement);
    keepFrameOnScreen(window); // with its frame, once it has one
}

void restorePlacement(QWidget& window, common::ModUtilLib& config,
                      const common::WindowPositionKeys& keys, common::ScaleTarget* scale)
{
    takeLaidOutSize(window);
    WidgetPlacement placement(window);
    config.Restore_Window_Position(placement, keys, scale);
    followFrame(window);
}

void savePlacement(QWidget& window, common::ModUtilLib& config,
                   const common::WindowPositionKeys& keys)
{
    const WidgetPlacement placement(window);
    config.Save_Window_Position(placement, keys);
}

void restorePlacement(QWidget& window, common::UtilLib& config, const std::string& section,
                      const common::WindowPlacementKeys& keys)
{
    takeLaidOutSize(window);
    WidgetPlacement placement(window);
    config.Restore_Window_Placement(section, placement, keys);
    followFrame(window);
}

void savePlacement(QWidget& window, common::UtilLib& config, const std::string& section,
                   const common::WindowPlacementKeys& keys)
{
    const WidgetPlacement placement(window);
    config.Save_Window_Placement(section, placement, keys);
}

} // namespace common::ui
