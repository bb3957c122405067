#include "common/ui/WidgetPlacement.h"

#include "common/GlobalProc.h"
#include "common/ModUtilLib.h"
#include "common/UtilLib.h"
#include "common/ui/ScreenMetrics.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMargins>
#include <QPointF>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <utility>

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
    moveFrameTo(widget_, QPoint(framePlace(widget_).x(), ScreenMetrics::twipsToPixels(twips)));
}

void WidgetPlacement::setLeft(double twips)
{
    moveFrameTo(widget_, QPoint(ScreenMetrics::twipsToPixels(twips), framePlace(widget_).y()));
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

// Whether the window stands where its user left it (FrameFollower).
bool standsAsLeft(const QWidget& window);

// The window as its placement is saved: where the user has not moved it since
// a small screen pulled the place the user left it at in, the place it had
// before. A place the program chose is saved where it stands.
class SavedPlacement : public WidgetPlacement
{
public:
    explicit SavedPlacement(QWidget& widget) : WidgetPlacement(widget), size_(sizeToSave(widget))
    {
        const QVariant given = widget.property(kPlaceScreenGave);
        if (given.isValid() && framePlace(widget) == given.toPoint() && standsAsLeft(widget))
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
    const QPoint now = framePlace(window);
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

// Whether a window manager frames the windows and tells their frames (X11);
// elsewhere (offscreen, a pinned frame in tests) a window is placed as soon
// as it shows.
bool managerFrames()
{
    return !ScreenMetrics::frameMarginsOverridden() &&
           QGuiApplication::platformName() == QLatin1String("xcb");
}

// While the window manager wraps the window, the frame may be told as a
// pixel, or as the room below and right of a client not yet moved into its
// frame: it is known once it lies round the window.
bool frameKnown(const QMargins& frame)
{
    return frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0 &&
           (frame.left() > 0 || frame.top() > 0);
}

// The frame the window manager has told for a window, where it has; none
// elsewhere (a pinned frame in tests is measured from Qt's corner).
QMargins toldFrame(const QWidget& window)
{
    if (ScreenMetrics::frameMarginsOverridden())
        return {};
    const QWindow* handle = window.windowHandle();
    const QMargins frame = handle != nullptr ? handle->frameMargins() : QMargins();
    return frameKnown(frame) ? frame : QMargins();
}

// Room for the frame of a common window manager, where none is known.
constexpr QMargins kCommonFrame(4, 28, 4, 4);

// A window manager frames windows of one kind alike: of one type, and
// either sizable by the user or not (openbox gives only the former a handle
// below).
int frameKind(const QWidget& window)
{
    const QLayout* layout = window.layout();
    const bool fixed = window.minimumSize() == window.maximumSize() ||
                       (layout != nullptr && layout->sizeConstraint() == QLayout::SetFixedSize);
    return static_cast<int>(window.windowType()) * 2 + (fixed ? 0 : 1);
}

// The frames a window manager last told for the program's windows, by kind.
std::map<int, QMargins>& lastFrames()
{
    static std::map<int, QMargins> frames;
    return frames;
}

// The frame a window has, or will have once framed, where it is known: the
// one told for it, else the one last told for a window of its kind, else for
// any window (its left and top at least are a window manager's own). None
// before the first window manager's frame is told.
std::optional<QMargins> knownFrame(const QWidget& window)
{
    if (!managerFrames())
        return ScreenMetrics::frameMargins(window);
    if (const QMargins told = toldFrame(window); !told.isNull())
        return told;
    if (window.windowFlags() & Qt::FramelessWindowHint)
        return QMargins();
    const std::map<int, QMargins>& frames = lastFrames();
    if (const auto kind = frames.find(frameKind(window)); kind != frames.end())
        return kind->second;
    if (frames.empty())
        return std::nullopt;
    return frames.begin()->second;
}

// The frame known, else room for a common one.
QMargins expectedFrame(const QWidget& window)
{
    return knownFrame(window).value_or(kCommonFrame);
}

// The corner at which a frame of `outer` size lies wholly in `work` (its
// top-left corner in it where it is larger).
QPoint within(const QRect& work, QSize outer, QPoint corner)
{
    return {work.x() + std::max(0, std::min(corner.x() - work.x(), work.width() - outer.width())),
            work.y() +
                std::max(0, std::min(corner.y() - work.y(), work.height() - outer.height()))};
}

// The corner a window its user left at `corner` keeps, its frame of `outer`
// size: over an edge too, but what its growth since (`grown`) newly took past
// a far edge is pulled back, its title bar stays below the top of `work`, and
// a window wholly off `work` comes onto it.
QPoint asLeftCorner(const QRect& work, QPoint corner, QSize outer, QSize grown)
{
    if (!QRect(corner, outer).intersects(work))
        return within(work, outer, corner);
    const auto along = [](int at, int size, int grown, int start, int length) {
        const int past = at + size - (start + length);
        const int back = std::max(0, std::min(past, grown));
        // Not past the near edge on the way back, unless it stood past it.
        return std::max(at - back, std::min(at, start));
    };
    return {along(corner.x(), outer.width(), grown.width(), work.x(), work.width()),
            std::max(work.y(),
                     along(corner.y(), outer.height(), grown.height(), work.y(), work.height()))};
}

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

// Where the window manager has put a shown window's frame, against the
// corner it was handed: there as Qt has heard it (always so off X11, where
// nothing frames the window), there on the X server but not yet as Qt has
// heard it, or elsewhere. Qt asks the server where the window stands when it
// hears of a move, which may be while the window manager is still framing
// the window (it maps the window in a frame that it places only afterwards),
// and a window manager need not tell the window of the frame's move that
// follows: where the server has the frame at the corner and Qt does not
// know, Qt is told as the window manager would tell it (a synthetic
// ConfigureNotify). Elsewhere, the window manager may still be framing the
// window, or have taken the client's place that Qt asks with a resize for
// the frame's, or have framed the window before Qt's request came.
enum class Framed { There, Telling, Elsewhere };

// Asks the X server for the client at `client` itself: Qt asks nothing when
// the place asked is the one it last asked, whatever the server did.
void askClientAt(const QWidget& window, QPoint client)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || window.windowHandle() == nullptr)
        return;
    const double ratio = window.windowHandle()->devicePixelRatio();
    const uint32_t at[] = {static_cast<uint32_t>(std::lround(client.x() * ratio)),
                           static_cast<uint32_t>(std::lround(client.y() * ratio))};
    xcb_configure_window(x11->connection(), static_cast<xcb_window_t>(window.winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
    xcb_flush(x11->connection());
}

// Where the X server has a window's client, in the server's pixels, and its
// size; none where it cannot tell (or off X11).
struct OnServer
{
    int x = 0, y = 0;
    uint16_t width = 0, height = 0, border = 0;
};

std::optional<OnServer> onServer(const QWidget& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || window.windowHandle() == nullptr)
        return std::nullopt;
    xcb_connection_t* c = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> size(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
    if (!size)
        return std::nullopt;
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, size->root, 0, 0),
                                        nullptr),
        &std::free);
    if (!at)
        return std::nullopt;
    return OnServer{at->dst_x, at->dst_y, size->width, size->height, size->border_width};
}

// Whether Qt's idea of a place, in its own pixels, is where the server has it:
// Qt's pixels are the screen's scaled, each measure rounded on its own.
bool sameOnServer(const QWidget& window, QPoint client, const OnServer& at)
{
    const double ratio = window.windowHandle()->devicePixelRatio();
    const double slack = ratio > 1 ? ratio : 0;
    return std::abs(client.x() * ratio - at.x) <= slack &&
           std::abs(client.y() * ratio - at.y) <= slack;
}

// Tells Qt where the server has the window, as a window manager would (a
// synthetic ConfigureNotify).
void tellQt(const QWidget& window, const OnServer& at)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
    // The event goes as the protocol's 32 bytes.
    union {
        xcb_configure_notify_event_t event;
        char bytes[32];
    } told{};
    told.event.response_type = XCB_CONFIGURE_NOTIFY;
    told.event.event = id;
    told.event.window = id;
    told.event.above_sibling = XCB_NONE;
    told.event.x = static_cast<int16_t>(at.x);
    told.event.y = static_cast<int16_t>(at.y);
    told.event.width = at.width;
    told.event.height = at.height;
    told.event.border_width = at.border;
    xcb_send_event(c, false, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, told.bytes);
    xcb_flush(c);
}

Framed frameStandsAt(const QWidget& window, QPoint corner, const QMargins& frame)
{
    if (qGuiApp->nativeInterface<QNativeInterface::QX11Application>() == nullptr)
        return Framed::There;
    const QPoint client = corner + QPoint(frame.left(), frame.top());
    const std::optional<OnServer> at = onServer(window);
    if (!at || !sameOnServer(window, client, *at))
        return Framed::Elsewhere;
    // Qt's idea of the place is also what it last asked: only the server's
    // says the window manager has done it.
    const QPoint heard = window.geometry().topLeft() - client;
    const int slack = window.windowHandle()->devicePixelRatio() > 1 ? 1 : 0;
    if (std::abs(heard.x()) <= slack && std::abs(heard.y()) <= slack)
        return Framed::There;
    tellQt(window, *at);
    return Framed::Telling;
}

// A framed window that Qt heard move: where the server has it elsewhere (Qt
// asks the server where the window stands when it hears of a move, which may
// be while the window manager still moves the frame), Qt is told where.
void keepQtToServer(const QWidget& window)
{
    if (const std::optional<OnServer> at = onServer(window);
        at && !sameOnServer(window, window.geometry().topLeft(), *at))
        tellQt(window, *at);
}

// A window's place is its frame's corner. Each time the window shows, and at
// each move or resize of the program's until the window manager has framed
// it, the program puts it there itself (hand). Until the window manager has
// framed the window at that corner, the place read is the corner; afterwards
// where the frame stands. What Qt knows of a frame before the window manager
// tells it (none for a new window, an old one for a window shown again), and
// where Qt heard the window stand while it was being framed, never place a
// window.
class FrameFollower : public QObject
{
public:
    FrameFollower(QWidget& window, std::function<void()> framed)
        : QObject(&window), window_(window), fitting_(std::move(framed))
    {
        window.installEventFilter(this);
        recheck_.setSingleShot(true);
        recheck_.setInterval(20);
        connect(&recheck_, &QTimer::timeout, this, [this] { checkFramed(); });
        // Followed from its own show event on, or once shown.
        handle_ = window.windowHandle();
        if (handle_ != nullptr) {
            handle_->installEventFilter(this);
            shown_ = window.isVisible() && handle_->isVisible();
            checkFramed();
        }
    }
    void setFramed(std::function<void()> framed) { fitting_ = std::move(framed); }
    // The window stands, or will show, where its user left it (a place
    // restored, or one the user moved it to): fitting it to the screen keeps
    // it there, over an edge too, and pulls back only what it grew by since
    // it showed there.
    void keepAsLeft()
    {
        asLeft_ = true;
        leftSize_.reset();
        if (framed_ && window_.isVisible())
            leftSize_ = window_.size();
    }
    // The program places the window itself: it is kept wholly on the screen.
    void placedByProgram() { asLeft_ = false; }
    bool asLeft() const { return asLeft_; }
    // Where the window's frame, of `outer` size, at `corner` goes to stand on
    // the screen.
    QPoint onScreen(QPoint corner, QSize outer) const
    {
        const QRect work = workArea(window_);
        if (!asLeft_ || centred_)
            return within(work, outer, corner);
        return asLeftCorner(work, corner, outer,
                            leftSize_ ? window_.size() - *leftSize_ : QSize(0, 0));
    }
    // Each time it shows, the window stands centred over the window it
    // belongs to (on the screen while that one is not shown).
    void centreOverOwner() { centred_ = true; }

    bool settled() const { return framed_ && window_.isVisible(); }

    QPoint place() const
    {
        if (place_ && !framed_)
            return *place_;
        // Framed, the frame Qt tells may be unknown for a moment while Qt
        // asks again: the frame the window has stands meanwhile.
        const QMargins frame =
            framed_ && managerFrames() ? expectedFrame(window_) : toldFrame(window_);
        return frame.isNull() ? window_.pos()
                              : window_.geometry().topLeft() - QPoint(frame.left(), frame.top());
    }

    void moveTo(QPoint corner)
    {
        if (framed_ && window_.isVisible()) {
            put_ = corner;
            placeInsideFrame(corner);
            return;
        }
        if (shown_) {
            place_ = corner;
            if (normal())
                placeInsideFrame(corner);
            return;
        }
        // A window never made takes Qt's place for its frame's; one shown
        // before may hold an old frame in Qt's idea of it.
        if (window_.testAttribute(Qt::WA_WState_Created))
            place_ = corner;
        const OwnMoves own{ownMove_};
        window_.move(corner);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == handle_) {
            // The native window shows next: the widget has placed itself.
            if (event->type() == QEvent::Show)
                showing();
            else if (event->type() == QEvent::Expose)
                checkFramed();
            return false;
        }
        if (watched != &window_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (window_.windowHandle() != handle_) {
                handle_ = window_.windowHandle();
                if (handle_ != nullptr)
                    handle_->installEventFilter(this);
            }
            break;
        case QEvent::Hide:
            // Where it stood is where it shows again.
            noteUsersPlace();
            if (shown_ && normal())
                place_ = place();
            shown_ = framed_ = false;
            recheck_.stop();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (event->type() == QEvent::Resize && !event->spontaneous())
                asked_ = window_.size();
            if (event->spontaneous() || framed_) {
                const bool heardMove = framed_ && event->type() == QEvent::Move &&
                                       event->spontaneous() && managerFrames();
                if (heardMove)
                    keepQtToServer(window_);
                checkFramed(); // the frame may have changed with it
                if (event->type() == QEvent::Move)
                    noteUsersPlace();

                // A title bar above the screen's top cannot be taken to move
                // the window back (a window manager has put one there, asked
                // by a stale place).
                if (heardMove && normal() && place().y() < workArea(window_).top())
                    keepFrameOnScreen(window_);
                // The size the program asked, told only after the window
                // was framed (Qt hears each size asked on its way), may
                // take the frame off the screen.
                if (framed_ && event->type() == QEvent::Resize && event->spontaneous() &&
                    asked_ == window_.size()) {
                    asked_.reset();
                    keepFrameOnScreen(window_);
                }
            } else if (shown_ && !ownMove_) {
                // The program's own move or resize before the frame is
                // known: a move says where the frame goes; Qt asked either
                // at a place of the client's.
                if (event->type() == QEvent::Move)
                    place_ = window_.pos();
                if (place_ && normal())
                    placeInsideFrame(*place_);
            }
            break;
        default:
            break;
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

    bool normal() const
    {
        return (window_.windowState() &
                (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0;
    }

    void showing()
    {
        shown_ = true;
        framed_ = false;
        rechecks_ = 0;
        if (!seen_) {
            // First shown: the window's own fitting to what is known of
            // its frame.
            seen_ = ScreenMetrics::frameMargins(window_);
            adapt();
        }
        if (!normal())
            return;
        QPoint corner = place_.value_or(window_.pos());
        const QSize outer = window_.size().grownBy(expectedFrame(window_));
        if (centred_)
            corner = centredCorner(outer);
        place_ = onScreen(corner, outer);
        if (*place_ != corner)
            noteMovedForScreen(window_, corner);
        hand();
    }

    // Centred over the owner's frame as it stands or will stand.
    QPoint centredCorner(QSize outer) const
    {
        const QWidget* parent = window_.parentWidget();
        const QWidget* owner = parent != nullptr ? parent->window() : nullptr;
        QRect over = workArea(window_);
        if (owner != nullptr && owner->isVisible())
            over = QRect(framePlace(*owner), owner->size().grownBy(expectedFrame(*owner)));
        return over.center() - QPoint(outer.width() / 2, outer.height() / 2) + QPoint(1, 1);
    }

    // The window goes to its corner as a client inside the frame it will
    // get, where that is known (the window manager frames the program's
    // windows alike): Qt asks every resize at the client's place as Qt
    // knows it, and a window manager may take either request first. Before
    // any frame is known (the program's first window), and where no window
    // manager frames it, the frame's corner itself is handed (X11's
    // north-west gravity: the frame's corner goes there, whatever the frame),
    // before the window is mapped.
    void hand()
    {
        QWindow* handle = window_.windowHandle();
        if (handle == nullptr || !place_ || !normal())
            return;
        if (managerFrames() && knownFrame(window_)) {
            placeInsideFrame(*place_);
            return;
        }
        const OwnMoves own{ownMove_};
        handle->setFramePosition(*place_);
    }

    // The client goes inside the frame the window has or is expected to get,
    // with the frame's corner at `corner`.
    void placeInsideFrame(QPoint corner)
    {
        const OwnMoves own{ownMove_};
        if (!managerFrames()) {
            window_.move(corner); // Qt's own frame is the window's
            return;
        }
        const QMargins frame = expectedFrame(window_);
        window_.setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window_.size()));
    }

    // The window manager has mapped the window in its frame, at the corner
    // handed as Qt hears it: from now on the frame tells the place.
    void checkFramed()
    {
        if (!shown_ || handle_ == nullptr || !handle_->isExposed())
            return;
        const QMargins frame = toldFrame(window_);
        if (!framed_) {
            if (managerFrames() && frame.isNull() &&
                !(window_.windowFlags() & Qt::FramelessWindowHint))
                return;
            // Framed where it was handed, as Qt hears it. Elsewhere, the
            // client goes inside the frame now told, at the corner (a
            // window manager need not move a window asked to stand where
            // its client already does).
            if (place_ && !frame.isNull())
                if (const std::optional<QPoint> in = backTowardWanted(*place_, frame))
                    place_ = in;
            if (managerFrames() && place_ && normal() && !frame.isNull()) {
                const Framed at = frameStandsAt(window_, *place_, frame);
                // A window manager that keeps the window elsewhere has the
                // last word.
                if (at != Framed::There && ++rechecks_ <= kRechecks) {
                    if (at == Framed::Elsewhere) {
                        placeInsideFrame(*place_);
                        askClientAt(window_, *place_ + QPoint(frame.left(), frame.top()));
                    }
                    // Neither the window manager nor Qt need tell the window
                    // once it stands where Qt already has it: looked at
                    // again in a moment.
                    recheck_.start();
                    return;
                }
            }
            framed_ = true;
            place_.reset();
            put_ = place();

            if (!frame.isNull())
                lastFrames()[frameKind(window_)] = frame;
            activateIfModal();
        }
        if (managerFrames() && frame.isNull())
            return; // told again in a moment
        const QMargins now = ScreenMetrics::frameMargins(window_);
        if (seen_ && now == *seen_) {
            takeLeftSize();
            return;
        }
        seen_ = now;
        adapt();
        takeLeftSize();
        if (normal())
            if (const std::optional<QPoint> in =
                    backTowardWanted(framePlace(window_), expectedFrame(window_)))
                moveTo(*in);
        keepFrameOnScreen(window_);
    }

    // Where the screen pulled the window in from the place it wanted with a
    // frame or a size it did not keep (a frame guessed or another window's; a
    // size fitted to the frame once told), the frame and size it has now
    // decide how far: the corner it goes to, if another.
    std::optional<QPoint> backTowardWanted(QPoint corner, const QMargins& frame)
    {
        // A window as left is moved by no frame's guess (the rules that bring
        // it onto the screen measure none).
        if (asLeft_)
            return std::nullopt;
        const QVariant given = window_.property(kPlaceScreenGave);
        if (!given.isValid() || given.toPoint() != corner)
            return std::nullopt;
        const QPoint wanted = pixelsAt(window_.property(kPlaceBeforeScreen).toPointF());
        const QPoint in = within(workArea(window_), window_.size().grownBy(frame), wanted);
        if (in == corner)
            return std::nullopt;
        window_.setProperty(kPlaceScreenGave, in == wanted ? QVariant() : QVariant(in));
        return in;
    }

    // The window's own fitting first; what it leaves too large scrolls or
    // shrinks.
    void adapt()
    {
        if (fitting_)
            fitting_();
        fitToRoom(window_);
    }

    // A window as left takes the size it first shows at there, fitted to
    // its frame, as its own.
    void takeLeftSize()
    {
        if (asLeft_ && !leftSize_)
            leftSize_ = window_.size();
    }

    // A framed window that stands elsewhere than the program last put it was
    // moved by its user (or the window manager): it stands as left.
    void noteUsersPlace()
    {
        if (!framed_ || ownMove_ || !normal() || !put_)
            return;
        if (const QPoint at = place(); at != *put_) {
            put_ = at;
            keepAsLeft();
        }
    }

    // A box that the window manager mapped without the keyboard (another
    // window took it back meanwhile) takes it: its default button is
    // pressed by Enter.
    void activateIfModal()
    {
        if (QApplication::activeModalWidget() == &window_ && !window_.isActiveWindow())
            window_.activateWindow();
    }

    QWidget& window_;
    std::function<void()> fitting_; // the window's own fitting to a frame told
    QWindow* handle_ = nullptr;
    bool centred_ = false;
    std::optional<QMargins> seen_;        // the frame the window last fitted itself to
    std::optional<QPoint> place_;         // handed to the window manager, not yet framed there
    std::optional<QSize> asked_;          // the size the program last gave the window
    QTimer recheck_;                      // looks again whether it is framed at its place
    int rechecks_ = 0;                    // ... since it last showed
    static constexpr int kRechecks = 250; // some seconds
    bool shown_ = false;                  // since the native window last showed
    bool framed_ = false;                 // ... and the window manager framed it
    bool ownMove_ = false;                // moving the window itself
    bool asLeft_ = false;                 // stands where its user left it ...
    std::optional<QSize> leftSize_;       // ... at this size, once shown there
    std::optional<QPoint> put_;           // where the program last put the framed window
};

FrameFollower* followerOf(const QWidget& window)
{
    for (QObject* child : window.children())
        if (auto* follower = dynamic_cast<FrameFollower*>(child))
            return follower;
    return nullptr;
}

bool standsAsLeft(const QWidget& window)
{
    const FrameFollower* follower = followerOf(window);
    return follower != nullptr && follower->asLeft();
}

FrameFollower& follower(QWidget& window)
{
    followFrame(window);
    return *followerOf(window);
}

} // namespace

QPoint framePlace(const QWidget& window)
{
    const FrameFollower* follower = followerOf(window);
    return follower != nullptr ? follower->place() : window.pos();
}

bool placeSettled(const QWidget& window)
{
    if (const FrameFollower* follower = followerOf(window))
        return follower->settled();
    const QWindow* handle = window.windowHandle();
    return window.isVisible() && handle != nullptr && handle->isExposed();
}

void moveFrameTo(QWidget& window, QPoint corner)
{
    FrameFollower& f = follower(window);
    // (A move to where the window stands leaves it as it was placed.)
    if (corner != framePlace(window))
        f.placedByProgram();
    f.moveTo(corner);
}

void placedByProgram(QWidget& window)
{
    follower(window).placedByProgram();
}

void centreOverOwner(QWidget& window)
{
    follower(window).centreOverOwner();
}

QSize screenRoom(const QWidget& window)
{
    // Before the window is shown its frame is not known: room for a common one.
    QMargins frame = ScreenMetrics::frameMargins(window);
    if (frame.isNull())
        frame = kCommonFrame;
    const QRect work = workArea(window);
    return {work.width() - frame.left() - frame.right(),
            work.height() - frame.top() - frame.bottom()};
}

void keepFrameOnScreen(QWidget& window)
{
    FrameFollower& f = follower(window);
    const QSize outer = window.size().grownBy(expectedFrame(window));
    const QPoint corner = framePlace(window);
    const QPoint at = f.onScreen(corner, outer);
    if (at != corner) {
        f.moveTo(at);
        noteMovedForScreen(window, corner);
    }
}

void followFrame(QWidget& window, std::function<void()> framed)
{
    if (FrameFollower* follower = followerOf(window)) {
        if (framed)
            follower->setFramed(std::move(framed));
        return;
    }
    new FrameFollower(window, std::move(framed));
}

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
    keepFrameOnScreen(window); // with its frame, once it has one
}

void restorePlacement(QWidget& window, common::ModUtilLib& config,
                      const common::WindowPositionKeys& keys, common::ScaleTarget* scale)
{
    takeLaidOutSize(window);
    RestoredPlacement placement(window);
    const bool asLeft = config.Restore_Window_Position(placement, keys, scale);
    placement.noteRestored();
    followFrame(window);
    if (asLeft)
        follower(window).keepAsLeft();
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
    const bool asLeft = config.Restore_Window_Placement(section, placement, keys);
    placement.noteRestored();
    followFrame(window);
    if (asLeft)
        follower(window).keepAsLeft();
}

void savePlacement(QWidget& window, common::UtilLib& config, const std::string& section,
                   const common::WindowPlacementKeys& keys)
{
    const SavedPlacement placement(window);
    config.Save_Window_Placement(section, placement, keys);
}

} // namespace common::ui
