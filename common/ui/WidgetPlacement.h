#pragma once
// A top-level QWidget as the window-position routines see it (Save/Restore_
// Window_Position, Save/Restore_Window_Placement, Center_Form).
//
// Measures, all in twips at ScreenMetrics' scale:
// - top and left are the outer frame's corner (framePlace: until the window
//   manager has framed the window where it was put, the place it was put);
//   setting them moves the window (moveFrameTo);
// - height and width are the client area's (QWidget::geometry() size);
//   setting them resizes it. The window manager's frame is not known until a
//   window is shown, and windows restore their place before they are shown:
//   storing outer sizes and restoring them as client sizes would make a window
//   grow by its frame on every run. Client sizes round-trip exactly. Under the
//   offscreen platform frame and client geometry coincide.
// - hasSizableBorder() is false when the window cannot be resized by the
//   user: its minimum and maximum sizes are equal, its layout has the
//   SetFixedSize constraint, it carries Qt::MSWindowsFixedSizeDialogHint, or
//   it is a tool window (Qt::Tool, whose border never counts as the ordinary
//   sizable one). Every other window is sizable.
// - windowState() maps Qt::WindowMinimized to Minimized, else
//   Qt::WindowMaximized (or full screen) to Maximized, else Normal.
//
// The widget is not owned and must outlive this adapter, which is meant to
// be made on the stack for one call.

#include "common/PlacementWindow.h"
#include "common/WindowKeys.h"

#include <functional>
#include <string>

#include <QPoint>
#include <QSize>

class QWidget;

namespace common {
class ModUtilLib;
class ScaleTarget;
class UtilLib;
} // namespace common

namespace common::ui {

class WidgetPlacement : public common::PlacementWindow
{
public:
    explicit WidgetPlacement(QWidget& widget) : widget_(widget) {}

    common::WindowState windowState() const override;
    void setWindowState(common::WindowState state) override;

    double top() const override;
    double left() const override;
    double height() const override;
    double width() const override;
    void setTop(double twips) override;
    void setLeft(double twips) override;
    void setHeight(double twips) override;
    void setWidth(double twips) override;

    bool hasSizableBorder() const override;

    double screenWidth() const override;
    double screenHeight() const override;

private:
    QWidget& widget_;
};

// A window's place restored from the configuration (when it loads) and saved
// to it (when it unloads), through a WidgetPlacement of the window; it keeps
// the place as followFrame says. A place restored is where the user left the
// window: it stays there, over an edge of the screen too (keepFrameOnScreen).
// The size saved is the window's, but in a dimension a small screen took
// from it (noteShrunkForScreen) and nothing has changed since, the size it
// had before: a later run on a larger screen gives it that size again.
// Likewise the place saved is where the window stands, but where the screen
// pulled the place the user left it at in (noteMovedForScreen) and it has not
// been moved since, the place it had before, in the twips it was restored
// from.
// Quelvor32's windows: ModUtilLib's keys; scale as in Restore_Window_Position.
void restorePlacement(QWidget& window, common::ModUtilLib& config,
                      const common::WindowPositionKeys& keys, common::ScaleTarget* scale = nullptr);
void savePlacement(QWidget& window, common::ModUtilLib& config,
                   const common::WindowPositionKeys& keys);
// Dandrix32's and Tembrak32's windows: UtilLib's keys in the program's section.
void restorePlacement(QWidget& window, common::UtilLib& config, const std::string& section,
                      const common::WindowPlacementKeys& keys);
void savePlacement(QWidget& window, common::UtilLib& config, const std::string& section,
                   const common::WindowPlacementKeys& keys);

// The window has just been made smaller than `before` for its screen's sake.
// What the screen took is kept per dimension, from the first of several such
// steps, until the window is resized otherwise (by its user, say) in that
// dimension. The fitting routines here say so themselves.
void noteShrunkForScreen(QWidget& window, QSize before);

// The window has just been moved from `before` to keep it on its screen.
// The place it had before the first of several such moves is kept until it
// is moved otherwise (by its user, say). The fitting routines here say so
// themselves.
void noteMovedForScreen(QWidget& window, QPoint before);

// A window whose contents changed after its place was restored: no larger
// than the screen (as far as its layout allows) and on it as keepFrameOnScreen
// keeps it.
void fitOnScreen(QWidget& window);

// The most a window's client area can take on its screen, room left for the
// window manager's frame.
QSize screenRoom(const QWidget& window);

// Moves a window the program placed itself, frame and title bar included,
// just onto its screen (its top-left corner on it when the window is larger
// than the screen); a window not yet framed counts on the frame the program's
// windows get. A window that stands where its user left it (a place restored,
// or moved to by the user, shown again there too) stays, over an edge
// too: only what it grew by since it showed there is pulled back, its title
// bar comes below the screen's top, and one wholly off the screen comes onto
// it.
void keepFrameOnScreen(QWidget& window);

// Where the window's frame has its corner, in pixels: until the window
// manager has framed the window where it was put (a hidden window, one just
// shown), the place it was put; afterwards where the frame stands.
QPoint framePlace(const QWidget& window);

// Whether the window shows and the window manager has framed it where it was
// put (off X11: shows), so that its place is where its frame stands.
bool placeSettled(const QWidget& window);

// Puts the window's frame with its corner at `corner`, now or when it shows:
// a place of the program's own, which it keeps wholly on the screen (a move
// to where the window stands changes nothing). The program moves its windows
// only this way: Qt turns a move into a place of the client area by the frame
// it knows, which for a window not yet framed is none, or an old one.
void moveFrameTo(QWidget& window, QPoint corner);

// The window's place, restored or not, is one the program chose itself (a
// first run's centring that it stored): it is kept wholly on the screen.
void placedByProgram(QWidget& window);

// The window (a box) stands centred over the window it belongs to each time
// it shows, as that one stands or will stand; centred on the screen while
// that one is not shown.
void centreOverOwner(QWidget& window);

// A window larger than its screen (a 640 x 480 one) whose layout, if it has
// one, cannot make it small enough: its controls move, as they stand, into
// an area that scrolls, and the window takes the screen's room. A window that
// fits is left as it is; one that scrolls already is only kept within the
// room. Main windows are left alone.
void scrollWhenLargerThanScreen(QWidget& window);

// A window's place is its frame's corner. Each time the window shows, and at
// each move or resize of the program's until the window manager has framed
// it, the program puts it there itself: the client inside the frame the
// window manager gives the program's windows, or, before any frame is known,
// the corner handed to the window manager as the frame's (X11's north-west
// gravity). Until the window manager has framed the window at that corner
// (where the X server has it, should Qt not have heard), the place read is
// the corner; afterwards where the frame stands. A window hidden keeps the
// place it stood at.
// When the window first shows and each time the frame told changes,
// `framed` runs (a window sized by its outer size takes the frame off its
// client area there), then a window still too large for the screen scrolls
// (one of fixed size or laid out) or shrinks (one placed by hand), and the
// window is kept on its screen, frame included. A box that shows without the
// keyboard takes it once framed. A window follows its frame once: a later call
// only gives it a new `framed`.
void followFrame(QWidget& window, std::function<void()> framed = {});

} // namespace common::ui
