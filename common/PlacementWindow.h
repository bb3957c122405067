#pragma once
// What the window-position routines need of a window, in twips, without any
// windowing toolkit: the Qt adapter is common/ui/WidgetPlacement.h; tests use
// a plain fake.

namespace common {

// Window states as they are stored: 0 normal, 1 minimised, 2 maximised.
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

class PlacementWindow
{
public:
    virtual ~PlacementWindow() = default;

    virtual WindowState windowState() const = 0;
    virtual void setWindowState(WindowState state) = 0;

    // Outer edges and size in twips.
    virtual double top() const = 0;
    virtual double left() const = 0;
    virtual double height() const = 0;
    virtual double width() const = 0;
    virtual void setTop(double twips) = 0;
    virtual void setLeft(double twips) = 0;
    virtual void setHeight(double twips) = 0;
    virtual void setWidth(double twips) = 0;

    // Only the ordinary sizable border counts; fixed dialogs keep their size.
    virtual bool hasSizableBorder() const = 0;

    // The screen the window is on, in twips.
    virtual double screenWidth() const = 0;
    virtual double screenHeight() const = 0;
};

} // namespace common
