#pragma once
// The two test plots of the File menu's hidden items: an empty frequency
// against time frame, and a frame with three synthetic cosines 120 degrees
// apart with two cursor lines. They read no record; their windows
// (FormFrequency, FormImpedancePlot) hand them the picture and the ratios of
// its size to its size when loaded.

#include "common/DrawingSurface.h"

#include <string>

namespace quelvor::analysis {

// What both windows keep about their picture.
struct TestPlotRatios
{
    float HeightRatio = 1;
    float WidthRatio = 1;
    float LabelOffset = 0; // half the picture's font size, in points
};

// FormFrequency's frame: the time axis 0 to 320, the frequency labels
// NominalFrequency - 5 to + 5 against 0 to 100.
void PlotFrequencyFrame(common::DrawingSurface& s, const TestPlotRatios& r,
                        float NominalFrequency = 60);

// FormImpedancePlot's frame (x 0 to PlotXMax 500, y -100 to 100) and the
// three cosines in red, green and blue.
void PlotThreePhaseCurves(common::DrawingSurface& s, const TestPlotRatios& r);

// A cursor line of FormImpedancePlot: the line at kept is inverted away (not
// exclusive-or, which the surface keeps), then with draw the line at x is
// inverted in and kept. Gives the kept position.
float MoveCursorLine(common::DrawingSurface& s, bool draw, float x, float& kept);

// The window caption of the pointer's position: "Cordinates: 12.500, -3.250".
std::string coordinateCaption(float x, float y);

} // namespace quelvor::analysis
