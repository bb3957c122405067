/*
 * Keeps a window's state, position and size in plain fields, so a placement routine reads back
 * what it or the test last stored. Border and screen size have no setter here; a test changes
 * those fields directly.
 */
#pragma once
// A window for the placement routines, without any toolkit.

#include "common/PlacementWindow.h"

namespace testsupport {

struct FakeWindow : common::PlacementWindow
{
    common::WindowState state = common::WindowState::Normal;
    double t = 100, l = 200, h = 4000, w = 6000;
    bool sizable = true;
    double sw = 15360, sh = 11520;

    common::WindowState windowState() const override { return state; }
    // Only the state changes: position and size keep their values, whichever state is set.
    void setWindowState(common::WindowState s) override { state = s; }
    double top() const override { return t; }
    double left() const override { return l; }
    double height() const override { return h; }
    double width() const override { return w; }
    void setTop(double v) override { t = v; }
    void setLeft(double v) override { l = v; }
    void setHeight(double v) override { h = v; }
    void setWidth(double v) override { w = v; }
    bool hasSizableBorder() const override { return sizable; }
    double screenWidth() const override { return sw; }
    double screenHeight() const override { return sh; }
};

} // namespace testsupport
