/*
 * Draws numbered notes onto the analog picture and records them so that they outlast it. Placing a
 * note keeps a fixed order: limit check, time window, drawing, then storing. MarkerCount alone
 * says which stored entries are valid, so removing and deleting work by changing it and leave the
 * picture itself untouched.
 */
#include "quelvor/display/MarkerNoteOps.h"

#include "quelvor/display/PlotTextFit.h"
#include "quelvor/record/RecordModel.h"

#include "common/NumberFormat.h"

namespace quelvor::display {

int markerHeadingLine(const MarkerNotes& markers, bool secondaryFileOpen)
{
    if (markers.HeadingLine > 0)
        return markers.HeadingLine;
    // The header with its phase-sequence line, one or two records.
    return secondaryFileOpen ? 14 : 9;
}

std::string markerNoteLine(int n, std::string_view text1, std::string_view text2)
{
    std::string line = common::signPositionText(n);
    line += ". ";
    line += text1;
    line += ", ";
    line += text2;
    return line;
}

void drawMarkerTick(common::DrawingSurface& P, double x, double y, int n, double span)
{
    // The end point matters: only the current x is set afterwards, so the number takes its height
    // from y + 20. With a span of 500 ms it starts 10 ms left of the tick.
    P.line(x, y - 20, x, y + 20);
    // The number starts where the tick ended, shifted left.
    P.setCurrentX(x - 0.02 * span);
    P.print(common::printText(n));
}

bool placeMarkerNote(common::DrawingSurface& P, const record::RecordState& record,
                     DisplayState& display, bool secondaryFileOpen, double x, double y,
                     std::string_view text1, std::string_view text2, common::DialogService& dialogs)
{
    MarkerNotes& markers = display.Markers;
    if (markers.MarkerCount >= MarkerNotes::kMaxNotes) {
        dialogs.message("Only 10 Notes are allowed.", common::Buttons::Ok, common::Icon::None);
        return false;
    }
    // Read before drawing, so that a failure leaves the picture as it was.
    const double tStart = record::sampleAt(record.SampleTimeAxis, display.PlotStartSample);
    const double tEnd = record::sampleAt(record.SampleTimeAxis, display.PlotEndSample);
    const int heading = markerHeadingLine(markers, secondaryFileOpen);

    if (markers.MarkerCount <= 0) {
        markers.MarkerCount = 0;
        P.moveTo(display.NotesColumnX, heading * display.NotesLineHeight);
        printWithin(P, kMarkerHeading, P.fromDeviceX(P.deviceWidth() - 2), display.NotesLineHeight);
    }
    P.setDrawWidth(2);
    const int n = markers.MarkerCount + 1;
    drawMarkerTick(P, x, y, n, tEnd - tStart);
    const std::string line = markerNoteLine(n, text1, text2);
    P.moveTo(display.NotesColumnX, (heading + n) * display.NotesLineHeight);
    // A long note prints smaller rather than off the picture, and no taller
    // than its line.
    printWithin(P, line, P.fromDeviceX(P.deviceWidth() - 2), display.NotesLineHeight);
    P.setDrawWidth(1);

    const auto i = static_cast<std::size_t>(n);
    markers.MarkerCount = n;
    markers.MarkerNoteTexts[i] = line;
    markers.MarkerXs[i] = x;
    markers.MarkerYs[i] = y;
    return true;
}

bool removeLastMarkerNote(DisplayState& display)
{
    if (display.Markers.MarkerCount <= 0)
        return false;
    --display.Markers.MarkerCount;
    display.PlotRedrawPending = true;
    return true;
}

void deleteAllMarkerNotes(DisplayState& display)
{
    // HeadingLine keeps its value, so a note placed before another pass still prints the heading
    // on the same line.
    display.Markers.MarkerCount = 0;
    display.ActivePlotPicture = 0;
    display.PlotRedrawPending = false;
}

} // namespace quelvor::display
