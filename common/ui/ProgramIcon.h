#pragma once
// Each program's icon, drawn here at the sizes a title bar, a task list and
// the about box ask for: a dark square for the program's colour and a sign
// of its work in light strokes.

#include <QIcon>

namespace common::ui {

enum class SuiteProgram { Quelvor32, Dandrix32, Tembrak32 };

// The square's colour: what tells the three apart at a glance.
QColor programIconColor(SuiteProgram program);

QIcon programIcon(SuiteProgram program);

} // namespace common::ui
