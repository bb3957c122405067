/*
 * Works out the pause, page placement and error texts for printing diagrams; the functions keep no
 * state between calls.
 */
#include "tembrak/editor/GraphicPrinting.h"

#include "common/RuntimeError.h"
#include "tembrak/editor/LogicEditing.h"

#include <algorithm>

namespace tembrak::editor {

int graphicPause(const PrintRange& range)
{
    switch (range.kind) {
    case PrintRange::Kind::CurrentForm:
        return 0;
    case PrintRange::Kind::SelectedGroups:
        return 100;
    case PrintRange::Kind::AllGroups:
        return 2000;
    }
    // Reached only when kind holds none of the three values above; there is then no pause.
    return 0;
}

PictureRect fitPicture(double pictureWidth, double pictureHeight, double areaWidth,
                       double areaHeight)
{
    // A zero picture size would divide by zero below, so such input yields an all-zero rectangle.
    if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return {};
    // The smaller ratio makes both sides fit: 400 x 200 in an area of 800 x 300 scales by 1.5 to
    // 600 x 300.
    const double k = std::min(areaWidth / pictureWidth, areaHeight / pictureHeight);
    return {0, 0, pictureWidth * k, pictureHeight * k};
}

std::string printFormErrorText(int group, int unit, const common::RuntimeError& error)
{
    return common::errorReportText(
        "There was an error trying to Print the Form.\r\nGroup: " + std::to_string(group) +
            "\r\nT/L Unit: " + unitLabelCaption(unit),
        error);
}

common::RuntimeError printerError(std::string source)
{
    return common::runtimeError(common::err::PrinterError, std::move(source));
}

common::RuntimeError printerError(std::string source, const std::string& printedTo)
{
    common::RuntimeError e = printerError(std::move(source));
    // With no name the description stays as it is, without a dangling colon.
    if (!printedTo.empty())
        e.description += ": " + printedTo;
    return e;
}

} // namespace tembrak::editor
