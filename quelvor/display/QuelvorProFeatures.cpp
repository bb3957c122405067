#include "quelvor/display/QuelvorProFeatures.h"

namespace quelvor::display {

std::string quelvorProDescription()
{
    return "QUELVOR PRO extends the features of QUELVOR\r\n"
           "with more fault analysis and presentation capabilites\r\n"
           "It is designed for the professional fault analysist.";
}

void printQuelvorProFeatures(common::DrawingSurface& picFeatures)
{
    static constexpr const char* kFeatures[] = {
        "    -  Analysing multiple files simultaneously", "    -  Two terminal fault location",
        "    -  Analysis of QVTX and KRV 401/2 files", "    -  Impedance plotting",
        "    -  Harmonic Analysis"};
    picFeatures.setFontSize(10);
    picFeatures.cls();
    picFeatures.newLine();
    for (const char* feature : kFeatures)
        picFeatures.print(feature);
}

} // namespace quelvor::display
