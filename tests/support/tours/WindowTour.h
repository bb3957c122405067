#pragma once
// What a tour of a program's windows hands the test at each window it opens:
// the window on show and the state it is in. A tour opens every window of its
// program in turn, on its own records and files, calls the test's look for
// each and closes it afterwards: the text-fit tests and the screen tests take
// the same walk, so a window added to the program is added to one tour.

#include "common/DrawingSurface.h"
#include "common/ui/SurfaceWidget.h"

#include "support/Settle.h"

#include <QApplication>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>

namespace testsupport {

struct WindowStop
{
    WindowStop(QWidget& window, std::string what = {}, common::ui::SurfaceWidget* picture = nullptr,
               std::function<void(common::DrawingSurface&)> draw = {}, bool edgesClear = false)
        : window(window), what(std::move(what)), picture(picture), draw(std::move(draw)),
          edgesClear(edgesClear)
    {
    }

    QWidget& window;
    // The state the window is in ("" as it opens), for messages and grabs.
    std::string what;
    // A picture of the window with texts drawn into it, and the window's own
    // drawing of them, to be traced on a surface of the test's.
    common::ui::SurfaceWidget* picture;
    std::function<void(common::DrawingSurface&)> draw;
    // Whether the drawing keeps off the picture's edges (no frame, no axis
    // to the edge), so that ink on an edge is a text cut there.
    bool edgesClear;
};

using WindowLook = std::function<void(const WindowStop&)>;

// One window, once the events its opening posted have run.
inline void lookAt(const WindowLook& look, const WindowStop& stop)
{
    if (!stop.window.isVisible())
        stop.window.show();
    settle();
    look(stop);
}

// Every window on show but `main`, each looked at and then hidden.
inline void lookAtOthers(const WindowLook& look, const QWidget& main, const std::string& what = {})
{
    settle();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w == &main)
            continue;
        look({*w, what});
        w->hide();
    }
}

} // namespace testsupport
