#pragma once
// The plain parts of the graphic printing: the pause before each diagram,
// where the window's picture lands on the page and the failure message.

#include "common/RuntimeError.h"
#include "tembrak/editor/LogicTextReport.h"

#include <string>

namespace tembrak::editor {

// Milliseconds to wait before each diagram: none for the unit on view, 100
// for the selected groups, 2000 for all groups.
int graphicPause(const PrintRange& range);

// A picture scaled to fit the printable area, keeping its proportions, its
// top-left corner at the area's (area units).
struct PictureRect
{
    double left = 0, top = 0, width = 0, height = 0;
};
PictureRect fitPicture(double pictureWidth, double pictureHeight, double areaWidth,
                       double areaHeight);

// "There was an error trying to Print the Form." with the group, the unit's
// name ("T1".."T6", "LR1", "LS1", "LR2", "LS2") and the error.
std::string printFormErrorText(int group, int unit, const common::RuntimeError& error);

// The run-time error of a printer that fails (482, "Printer error").
common::RuntimeError printerError(std::string source);
// The same, its description naming what the job printed to (the printer or
// the file): "Printer error: Laser".
common::RuntimeError printerError(std::string source, const std::string& printedTo);

} // namespace tembrak::editor
