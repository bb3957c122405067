#pragma once
// The window flags of a window a program opens beside its main window. Its
// parent is its owner: it stays above the owner, is minimised with it and
// goes when the program ends. A plain Qt::Window is stacked freely by the
// window manager, so one click on the main window's plot sent it behind.

#include <Qt>

namespace common::ui {

// Sizable, with title, system menu, minimise, maximise and close buttons.
inline Qt::WindowFlags ownedWindowFlags()
{
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
}

} // namespace common::ui
