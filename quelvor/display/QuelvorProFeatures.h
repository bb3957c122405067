#pragma once
// The feature list of the professional edition (formQuelvorPro): the lines
// printed into its picture and the description beside them.

#include "common/DrawingSurface.h"

#include <string>

namespace quelvor::display {

// The description, three lines joined by CR LF.
std::string quelvorProDescription();

// The room the printed list takes, in the picture's user units: the width
// of its widest line and the height of its six lines. Sets the picture's
// font size to the printing's.
struct FeatureListRoom
{
    double width = 0;
    double height = 0;
};
FeatureListRoom quelvorProFeaturesRoom(common::DrawingSurface& picFeatures);

// Clears the picture and prints, at 10 points, an empty line and the five
// features, one a line. Run on every activation: the list is never doubled.
void printQuelvorProFeatures(common::DrawingSurface& picFeatures);

} // namespace quelvor::display
