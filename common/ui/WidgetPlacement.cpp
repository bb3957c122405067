#include "common/ui/WidgetPlacement.h"

#include "common/GlobalProc.h"
#include "common/ModUtilLib.h"
#include "common/UtilLib.h"
#include "common/ui/ScreenMetrics.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMargins>
#include <QPointF>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>

namespace common::ui {

namespace {
QPoint framePlace(const QWidget& window);
} // namespace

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
    return ScreenMetrics::pixelsToTwips(framePlace(widget_).y());
}

double WidgetPlacement::left() const
{
    return ScreenMetrics::pixelsToTwips(framePlace(widget_).x());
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

// What a small screen took from a window's size, kept on the window: per
// dimension the size it had before (wanted) and the size the screen left it
// (given); -1 where the screen took nothing.
constexpr const char* kSizeBeforeScreen = "sizeBeforeScreen";
constexpr const char* kSizeScreenGave = "sizeScreenGave";

QSize sizeProperty(const QWidget& window, const char* name)
{
    const QVariant value = window.property(name);
    return value.isValid() ? value.toSize() : QSize(-1, -1);
}

// The size a window's placement is saved with (see restorePlacement).
QSize sizeToSave(const QWidget& window)
{
    const QSize wanted = sizeProperty(window, kSizeBeforeScreen);
    const QSize given = sizeProperty(window, kSizeScreenGave);
    QSize size = window.size();
    if (given.width() >= 0 && size.width() == given.width())
        size.setWidth(wanted.width());
    if (given.height() >= 0 && size.height() == given.height())
        size.setHeight(wanted.height());
    return size;
}

// What a small screen did to a window's place, kept on the window: the place
// in twips it had before (wanted), the place in pixels the screen moved it to
// (given), and the place in twips its restore put it at.
constexpr const char* kPlaceBeforeScreen = "placeBeforeScreen";
constexpr const char* kPlaceScreenGave = "placeScreenGave";
constexpr const char* kPlaceRestored = "placeRestored";

QPoint pixelsAt(QPointF twips)
{
    return {ScreenMetrics::twipsToPixels(twips.x()), ScreenMetrics::twipsToPixels(twips.y())};
}

// The window as its placement is saved: where the user has not moved it since
// a small screen pulled it in, the place it had before.
class SavedPlacement : public WidgetPlacement
{
public:
    explicit SavedPlacement(QWidget& widget) : WidgetPlacement(widget), size_(sizeToSave(widget))
    {
        const QVariant given = widget.property(kPlaceScreenGave);
        if (given.isValid() && framePlace(widget) == given.toPoint())
            place_ = widget.property(kPlaceBeforeScreen).toPointF();
    }
    double top() const override { return place_ ? place_->y() : WidgetPlacement::top(); }
    double left() const override { return place_ ? place_->x() : WidgetPlacement::left(); }
    double height() const override { return ScreenMetrics::pixelsToTwips(size_.height()); }
    double width() const override { return ScreenMetrics::pixelsToTwips(size_.width()); }

private:
    QSize size_;
    std::optional<QPointF> place_;
};

// The window as its place is restored: the place the configuration gives it,
// before anything brings it onto the screen, is kept on it.
class RestoredPlacement : public WidgetPlacement
{
public:
    explicit RestoredPlacement(QWidget& widget) : WidgetPlacement(widget), widget_(widget) {}
    void setTop(double twips) override
    {
        if (!top_)
            top_ = twips;
        WidgetPlacement::setTop(twips);
    }
    void setLeft(double twips) override
    {
        if (!left_)
            left_ = twips;
        WidgetPlacement::setLeft(twips);
    }
    // After the restore: what it moved the window from, if anything.
    void noteRestored()
    {
        if (!top_ || !left_)
            return;
        const QPointF restored(*left_, *top_);
        widget_.setProperty(kPlaceRestored, restored);
        noteMovedForScreen(widget_, pixelsAt(restored));
    }

private:
    QWidget& widget_;
    std::optional<double> top_, left_;
};

// A window laid out by a layout gets its size only when it is first shown:
// placed before that, it was centred (and saved) for a size it never had.
// It takes the size its layout asks for, as far as the screen has room (with
// room left for the window manager's frame), never below what its layout
// needs.
void takeLaidOutSize(QWidget& window)
{
    if (window.layout() == nullptr || window.testAttribute(Qt::WA_Resized))
        return;
    const QSize asked = window.sizeHint();
    window.resize(asked.boundedTo(screenRoom(window)).expandedTo(window.minimumSizeHint()));
    noteShrunkForScreen(window, asked);
}

// The area a window too large for its screen scrolls its controls in.
constexpr const char* kScrollerName = "scrollWhenLargerThanScreen";

bool fitsIn(QSize size, QSize room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

} // namespace

void noteShrunkForScreen(QWidget& window, QSize before)
{
    const QSize now = window.size();
    QSize wanted = sizeProperty(window, kSizeBeforeScreen);
    QSize given = sizeProperty(window, kSizeScreenGave);
    const auto note = [](int before, int now, int& wanted, int& given) {
        if (now >= before)
            return;
        // A step after another from the size the screen gave: what the
        // first one took is still what the window would have.
        if (given < 0 || before != given)
            wanted = before;
        given = now;
    };
    note(before.width(), now.width(), wanted.rwidth(), given.rwidth());
    note(before.height(), now.height(), wanted.rheight(), given.rheight());
    window.setProperty(kSizeBeforeScreen, wanted);
    window.setProperty(kSizeScreenGave, given);
}

void noteMovedForScreen(QWidget& window, QPoint before)
{
    const QPoint now = window.pos();
    if (now == before)
        return;
    const QVariant given = window.property(kPlaceScreenGave);
    // A step after another from the place the screen gave keeps what the
    // window had before the first; a restored place is kept in its own twips.
    if (!given.isValid() || before != given.toPoint()) {
        const QVariant restored = window.property(kPlaceRestored);
        const QPointF wanted =
            !given.isValid() && restored.isValid() && before == pixelsAt(restored.toPointF())
                ? restored.toPointF()
                : QPointF(ScreenMetrics::pixelsToTwips(before.x()),
                          ScreenMetrics::pixelsToTwips(before.y()));
        window.setProperty(kPlaceBeforeScreen, wanted);
    }
    window.setProperty(kPlaceScreenGave, now);
}

namespace {

// The part of the window's screen that windows may take: the screen less
// what panels and docks keep for themselves (the whole of a pinned screen).
QRect workArea(const QWidget& window)
{
    const auto screen = ScreenMetrics::screenSizeTwips(&window);
    const QRect whole(0, 0, ScreenMetrics::twipsToPixels(screen.width),
                      ScreenMetrics::twipsToPixels(screen.height));
    if (ScreenMetrics::screenSizeOverride() || window.screen() == nullptr)
        return whole;
    // Screens beside the first one start elsewhere on the desktop.
    const QRect free = window.screen()->availableGeometry();
    return free.isEmpty() ? whole.translated(window.screen()->geometry().topLeft()) : free;
}

// The frame the window manager has told for a shown window; none before that
// (or offscreen), where Qt's idea of the window's corner is the corner. A
// pinned frame (tests) is measured from Qt's corner as well.
QMargins toldFrame(const QWidget& window)
{
    if (ScreenMetrics::frameMarginsOverridden())
        return {};
    const QWindow* handle = window.windowHandle();
    const QMargins frame = handle != nullptr ? handle->frameMargins() : QMargins();
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return {};
    return frame;
}

// Where the frame's corner stands. Qt's own idea of it (pos()) may still
// hold an earlier frame, or none, just after the window manager framed the
// window: the corner is then taken from the client area and the frame told.
QPoint frameCorner(const QWidget& window)
{
    const QMargins frame = toldFrame(window);
    if (frame.isNull())
        return window.pos();
    return window.geometry().topLeft() - QPoint(frame.left(), frame.top());
}

// Puts the frame's corner at `corner`, by the client area where the frame is
// told (see frameCorner).
void moveFrameTo(QWidget& window, QPoint corner)
{
    const QMargins frame = toldFrame(window);
    if (frame.isNull())
        window.move(corner);
    else
        window.setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window.size()));
}

} // namespace

QSize screenRoom(const QWidget& window)
{
    // Before the window is shown its frame is not known: room for a common one.
    QMargins frame = ScreenMetrics::frameMargins(window);
    if (frame.isNull())
        frame = {4, 28, 4, 4};
    const QRect work = workArea(window);
    return {work.width() - frame.left() - frame.right(),
            work.height() - frame.top() - frame.bottom()};
}

void keepFrameOnScreen(QWidget& window)
{
    const QMargins frame = ScreenMetrics::frameMargins(window);
    const QRect work = workArea(window);
    const QSize outer = window.size().grownBy(frame);
    const int right = work.width() - outer.width();
    const int bottom = work.height() - outer.height();
    const QPoint corner = frameCorner(window);
    const QPoint at(work.x() + std::max(0, std::min(corner.x() - work.x(), right)),
                    work.y() + std::max(0, std::min(corner.y() - work.y(), bottom)));
    if (at != corner) {
        const QPoint before = window.pos();
        moveFrameTo(window, at);
        noteMovedForScreen(window, before);
    }
}

namespace {

// A window of fixed size, or laid out, too large for its screen scrolls; one
// placed by hand that can be resized is made smaller.
void fitToRoom(QWidget& window)
{
    const bool fixed = window.minimumSize() == window.maximumSize();
    if (fixed || window.layout() != nullptr) {
        scrollWhenLargerThanScreen(window);
        return;
    }
    const QSize room = screenRoom(window);
    const QSize before = window.size();
    if (!fitsIn(before, room)) {
        window.resize(before.boundedTo(room).expandedTo(window.minimumSize()));
        noteShrunkForScreen(window, before);
    }
}

// While the window manager wraps the window, the frame may be told as a
// pixel, or as the room below and right of a client not yet moved into its
// frame: it is known once it lies round the window.
bool frameKnown(const QMargins& frame)
{
    return frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0 &&
           (frame.left() > 0 || frame.top() > 0);
}

class FrameFollower : public QObject
{
public:
    FrameFollower(QWidget& window, std::function<void()> framed)
        : QObject(&window), window_(window), framed_(std::move(framed))
    {
        window.installEventFilter(this);
    }
    void setFramed(std::function<void()> framed) { framed_ = std::move(framed); }
    // The window's place was restored: each time it shows, its frame goes
    // where it was put.
    void keepPlace() { keepsPlace_ = true; }
    // Where the frame's corner stands: until the window manager has framed a
    // window just shown, where it was put, not where the window manager first
    // maps it.
    QPoint place() const { return place_.value_or(window_.pos()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window mapped, its frame told by now: a window that shows with
        // its client where it was put gets no move, nor perhaps a picture,
        // to tell it.
        if (watched == handle_) {
            if (event->type() == QEvent::Expose && (place_ || untilExposed_))
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        follow();
                        keepPlaceTillExposed();
                    },
                    Qt::QueuedConnection);
            return false;
        }
        if (watched != &window_)
            return false;
        if (event->type() == QEvent::Show && window_.windowHandle() != handle_) {
            handle_ = window_.windowHandle();
            if (handle_ != nullptr)
                handle_->installEventFilter(this);
        }
        // Its place as it shows (frame unknown, or kept since it last showed);
        // a maximised or minimised window has none of its own.
        if (event->type() == QEvent::Show && keepsPlace_ &&
            (window_.windowState() &
             (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0) {
            place_ = frameCorner(window_);
            untilExposed_ = place_;
            const OwnMoves own{ownMove_};
            putClientInsideLastFrame();
        }
        // The program's own move before the window shows on the screen
        // (not the window manager's) is where it is to stand.
        if (event->type() == QEvent::Move && !event->spontaneous() && !ownMove_)
            untilExposed_.reset();
        if (event->type() == QEvent::Move || event->type() == QEvent::Show) {
            follow();
        } else if (event->type() == QEvent::Paint && seen_ &&
                   ScreenMetrics::frameMargins(window_) != *seen_) {
            // A busy window manager may frame the window after its Show and
            // leave the client where it was, so no Move comes: the first
            // picture after the frame tells. Its geometry changes after it.
            QMetaObject::invokeMethod(
                this, [this] { follow(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // While it lives, the window's moves are the follower's own.
    struct OwnMoves
    {
        bool& flag;
        bool was = std::exchange(flag, true);
        ~OwnMoves() { flag = was; }
    };

    void follow()
    {
        const OwnMoves own{ownMove_};
        const bool placed = place_ && takePlace();
        const QMargins frame = ScreenMetrics::frameMargins(window_);
        if (seen_ && frame == *seen_) {
            // Put back where it was put, a frame known already: still
            // wholly on the screen.
            if (placed)
                keepFrameOnScreen(window_);
            return;
        }
        seen_ = frame;
        // The window's own fitting first; what it leaves too large
        // scrolls or shrinks.
        if (framed_)
            framed_();
        fitToRoom(window_);
        keepFrameOnScreen(window_);
    }

    // A window resized as it shows, before its frame is known, is mapped
    // with its client area where its frame was meant to stand (20 pixels
    // lower at each start), and a window manager that first maps a window at
    // the screen's corner may leave it there (saved as 0,0): once the window
    // manager tells the frame, the frame goes where the window was put.
    // True when the window was put where it was meant to stand.
    bool takePlace()
    {
        const QWindow* handle = window_.windowHandle();
        const QMargins frame = handle ? handle->frameMargins() : QMargins();
        if (frame.isNull()) {
            // No frame told yet (or none at all, offscreen): a move is the
            // program's own (the client put inside the frame expected, the
            // frame's corner is that much above and left of it).
            place_ = window_.pos() - QPoint(expected_.left(), expected_.top());
            return false;
        }
        if (!frameKnown(frame))
            return false;
        expected_ = {};
        lastFrame() = frame;
        // Qt's own idea of the frame may still be the old one: the client
        // area is placed by the frame the window manager tells.
        const QPoint client =
            *std::exchange(place_, std::nullopt) + QPoint(frame.left(), frame.top());
        if (window_.geometry().topLeft() == client)
            return false;
        window_.setGeometry(QRect(client, window_.size()));
        return true;
    }

    // A busy window manager may place the window elsewhere after its frame
    // was told and the window put in it: until it first shows on the screen
    // (when no user can have moved it yet) it goes back where it was put.
    void keepPlaceTillExposed()
    {
        const QWindow* handle = window_.windowHandle();
        if (!untilExposed_ || place_ || handle == nullptr || !handle->isExposed())
            return;
        const QPoint at = *std::exchange(untilExposed_, std::nullopt);
        const QMargins frame = handle->frameMargins();
        if (!frameKnown(frame))
            return;
        // A box of the program standing meanwhile was centred over the window
        // where it then stood: it stays there, under its box.
        if (const QWidget* modal = QApplication::activeModalWidget();
            modal != nullptr && modal != &window_)
            return;
        // A place off the screen was pulled onto it, which stands.
        const QRect work = workArea(window_);
        if (!work.contains(QRect(at, window_.size().grownBy(frame))))
            return;
        const QPoint client = at + QPoint(frame.left(), frame.top());
        if (window_.geometry().topLeft() != client) {
            const OwnMoves own{ownMove_};
            window_.setGeometry(QRect(client, window_.size()));
        }
    }

    // The frame the window manager last gave a window of the program: a
    // window shown again is mapped with its client area where its frame was
    // meant to stand (and Qt may not hear of the frame in time to move it),
    // so the client goes inside the frame it will get before it is mapped.
    static QMargins& lastFrame()
    {
        static QMargins frame;
        return frame;
    }
    void putClientInsideLastFrame()
    {
        const QMargins frame = lastFrame();
        if (frame.isNull() || !toldFrame(window_).isNull() ||
            (window_.windowFlags() & Qt::FramelessWindowHint) ||
            ScreenMetrics::frameMarginsOverridden())
            return;
        expected_ = frame;
        window_.move(*place_ + QPoint(frame.left(), frame.top()));
    }

    QWidget& window_;
    std::function<void()> framed_;
    QMargins expected_; // the frame the client was put inside before it is told
    QWindow* handle_ = nullptr;
    std::optional<QMargins> seen_; // none until the window is first shown or moved
    bool keepsPlace_ = false;
    std::optional<QPoint> place_;        // shown, not yet framed
    std::optional<QPoint> untilExposed_; // shown, not yet on the screen
    bool ownMove_ = false;               // moving the window itself
};

FrameFollower* followerOf(const QWidget& window)
{
    for (QObject* child : window.children())
        if (auto* follower = dynamic_cast<FrameFollower*>(child))
            return follower;
    return nullptr;
}

QPoint framePlace(const QWidget& window)
{
    const FrameFollower* follower = followerOf(window);
    return follower != nullptr ? follower->place() : window.pos();
}

} // namespace

void followFrame(QWidget& window, std::function<void()> framed)
{
    if (FrameFollower* follower = followerOf(window)) {
        if (framed)
            follower->setFramed(std::move(framed));
        return;
    }
    new FrameFollower(window, std::move(framed));
}

namespace {

// A window whose place was restored keeps it when it shows (followFrame).
void keepRestoredPlace(QWidget& window)
{
    followFrame(window);
    followerOf(window)->keepPlace();
}

} // namespace

void scrollWhenLargerThanScreen(QWidget& window)
{
    const QSize room = screenRoom(window);
    const bool fixed = window.minimumSize() == window.maximumSize();
    auto bound = [&](QSize size) {
        const QSize before = window.size();
        if (fixed)
            window.setFixedSize(size);
        else
            window.resize(size);
        noteShrunkForScreen(window, before);
    };
    // Scrolling already: a frame known since may leave less room.
    if (window.findChild<QScrollArea*>(kScrollerName, Qt::FindDirectChildrenOnly) != nullptr) {
        if (!fitsIn(window.size(), room))
            bound(window.size().boundedTo(room));
        return;
    }
    if (qobject_cast<QMainWindow*>(&window) != nullptr)
        return; // its layout holds its menu bar: it fits itself
    QLayout* laid = window.layout();
    // What the controls need: a layout's least size, else the window's own.
    QSize needed = window.size();
    if (laid != nullptr) {
        // A layout that lets the window shrink to the room is enough.
        laid->activate();
        const QSize least = window.minimumSizeHint();
        if (fitsIn(least, room)) {
            const QSize before = window.size();
            if (!fitsIn(before, room)) {
                window.resize(before.boundedTo(room).expandedTo(least));
                noteShrunkForScreen(window, before);
            }
            return;
        }
        needed = least;
    }
    const QSize size = window.size();
    if (fitsIn(size, room))
        return;
    // Room for the bars beside what the controls need: a window restored at
    // the width a bar gave it before must not take another bar's width.
    const int barWidth = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize shown = size;
    if (size.height() > room.height())
        shown.setWidth(std::max(size.width(), needed.width() + barWidth));
    if (size.width() > room.width())
        shown.setHeight(std::max(size.height(), needed.height() + barWidth));
    shown = shown.boundedTo(room);

    QWidget* focused = window.focusWidget();
    // Made with the window as parent, they keep the controls' tab order.
    auto* scroller = new QScrollArea(&window);
    scroller->setObjectName(kScrollerName);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(&window);
    auto* whole = new QVBoxLayout;
    whole->setContentsMargins(0, 0, 0, 0);
    if (laid != nullptr) {
        // The layout, with the controls it places, moves into the area; its
        // menu bar stays at the window's top.
        QWidget* menu = laid->menuBar();
        laid->setMenuBar(nullptr);
        content->setLayout(laid);
        whole->setMenuBar(menu);
        scroller->setWidgetResizable(true);
        window.setMinimumSize(0, 0);
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        content->setFixedSize(size);
        const auto controls = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* w : controls) {
            if (w == content || w == scroller || w->isWindow())
                continue;
            const QRect at = w->geometry();
            const bool hidden = w->isHidden();
            w->setParent(content);
            w->setGeometry(at);
            w->setHidden(hidden);
        }
    }
    scroller->setWidget(content);
    content->show();
    window.setLayout(whole);
    whole->addWidget(scroller);
    scroller->show();
    bound(shown);
    whole->activate();
    if (focused != nullptr)
        focused->setFocus();
    // A control given the focus, by the keyboard or by the program, scrolls
    // into view.
    QObject::connect(qApp, &QApplication::focusChanged, scroller,
                     [scroller, content](QWidget*, QWidget* now) {
                         if (now != nullptr && content->isAncestorOf(now))
                             scroller->ensureWidgetVisible(now);
                     });
}

void fitOnScreen(QWidget& window)
{
    // The layout takes in the frames shown or hidden since it last ran, and
    // with them the window's least size.
    if (window.layout() != nullptr)
        window.layout()->activate();
    const QSize before = window.size();
    const QSize fitted = before.boundedTo(screenRoom(window)).expandedTo(window.minimumSizeHint());
    if (fitted != before) {
        window.resize(fitted);
        noteShrunkForScreen(window, before);
    }
    WidgetPlacement placement(window);
    const QPoint at = window.pos();
    common::moveOntoScreen(placement);
    noteMovedForScreen(window, at);
    keepFrameOnScreen(window); // with its frame, once it has one
}

void restorePlacement(QWidget& window, common::ModUtilLib& config,
                      const common::WindowPositionKeys& keys, common::ScaleTarget* scale)
{
    takeLaidOutSize(window);
    RestoredPlacement placement(window);
    config.Restore_Window_Position(placement, keys, scale);
    placement.noteRestored();
    keepRestoredPlace(window);
}

void savePlacement(QWidget& window, common::ModUtilLib& config,
                   const common::WindowPositionKeys& keys)
{
    const SavedPlacement placement(window);
    config.Save_Window_Position(placement, keys);
}

void restorePlacement(QWidget& window, common::UtilLib& config, const std::string& section,
                      const common::WindowPlacementKeys& keys)
{
    takeLaidOutSize(window);
    RestoredPlacement placement(window);
    config.Restore_Window_Placement(section, placement, keys);
    placement.noteRestored();
    keepRestoredPlace(window);
}

void savePlacement(QWidget& window, common::UtilLib& config, const std::string& section,
                   const common::WindowPlacementKeys& keys)
{
    const SavedPlacement placement(window);
    config.Save_Window_Placement(section, placement, keys);
}

} // namespace common::ui
