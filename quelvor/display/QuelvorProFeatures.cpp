/*
 * Prints a fixed list of features into a picture, measures the room that list takes, and supplies
 * the description text. Measuring and printing set the same font size and walk the same array, so
 * a room measured beforehand holds for the printing that follows.
 */
#include "quelvor/display/QuelvorProFeatures.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace quelvor::display {

std::string quelvorProDescription()
{
    return "QUELVOR PRO extends the features of QUELVOR\r\n"
           "with more fault analysis and presentation capabilites\r\n"
           "It is designed for the professional fault analysist.";
}

namespace {
constexpr const char* kFeatures[] = {"    -  Analysing multiple files simultaneously",
                                     "    -  Two terminal fault location",
                                     "    -  Analysis of QVTX and KRV 401/2 files",
                                     "    -  Impedance plotting", "    -  Harmonic Analysis"};
constexpr double kFeaturePoints = 10;
} // namespace

FeatureListRoom quelvorProFeaturesRoom(common::DrawingSurface& picFeatures)
{
    picFeatures.setFontSize(kFeaturePoints);
    FeatureListRoom room;
    for (const char* feature : kFeatures)
        room.width = std::max(room.width, picFeatures.textWidth(feature));
    // One line more than there are features, for the empty line printed first: 1 + 5 = 6 line
    // heights. abs() keeps the room positive should the surface report a negative text height.
    room.height = (1 + std::size(kFeatures)) * std::abs(picFeatures.textHeight());
    return room;
}

void printQuelvorProFeatures(common::DrawingSurface& picFeatures)
{
    picFeatures.setFontSize(kFeaturePoints);
    picFeatures.cls();
    picFeatures.newLine();
    for (const char* feature : kFeatures)
        picFeatures.print(feature);
}

} // namespace quelvor::display
