#pragma once
// The split of the main window's plot area between the analog picture
// PicturePlot[0] (on top), the time-scale strip (PictureHScale and HScroll1)
// and the digital picture PicturePlot[1] below it. Digital plots off: the
// analog picture takes 99 %, the hidden digital one 1 %. On: 2/3 and 1/3, or
// the proportion the user last dragged, kept as "AnalogPlotWinProportion" in
// section "Quelvor" of the configuration file.
//
// These functions change only the vertical geometry (tops and heights) and
// the split values of a MainWindowLayout made by layoutMainWindow(); left
// edges and widths stay as the layout set them. They read and write no file:
// setupDisplay() asks the caller for the stored text, and the caller writes
// analogPlotWinProportionText() when a drag ends. All lengths are twips.

#include "quelvor/display/MainWindowLayout.h"

#include <functional>
#include <string>
#include <string_view>

namespace quelvor::display {

// Key of section "Quelvor" holding AnalogAreaFraction while digital plots are on.
inline constexpr std::string_view kAnalogPlotWinProportionKey = "AnalogPlotWinProportion";
inline constexpr double kDigitalOffAnalogFraction = 0.99;
inline constexpr double kDigitalOffDigitalFraction = 0.01;
inline constexpr double kDefaultAnalogFraction = 2.0 / 3.0;

// The default of "AnalogPlotWinProportion": 2/3 with 15 significant digits,
// "0.666666666666667".
std::string defaultAnalogPlotWinProportion();

// AnalogAreaFraction as it is written to "AnalogPlotWinProportion"
// (15 significant digits, "." as the decimal point).
std::string analogPlotWinProportionText(double analogAreaFraction);

// The fraction a stored text stands for. A text that is not a number
// strictly between 0 and 1 (edited by hand) gives the default 2/3; the
// stored text itself is left for the next drag to replace.
double analogPlotWinProportionValue(std::string_view text);

// (H - H / 72) - LayoutReserveHeight - TimeScaleHeight.
double plotAreaHeight(double windowHeight, double layoutReserveHeight, double timeScaleHeight);

// The layout's own split rule: digital plots off gives 0.99 / 0.01 and hides
// the digital picture; on, with AnalogAreaFraction exactly 0.99, gives 2/3 /
// 1/3 and shows it; on with any other fraction changes nothing.
void applyLayoutSplitRule(MainWindowLayout& layout, bool showDigitalPlots);

// Tops and heights of the plot pictures, the time-scale strip and the
// vertical scroll bars from PlotAreaHeight, TimeScaleHeight and the
// fractions, and AVScrollMax.
void placePlotAreaVertically(MainWindowLayout& layout);

// Setup_Display: recomputes PlotAreaHeight from the window height
// (layout.clientHeight) and re-splits. Digital plots off: 0.99 / 0.01,
// digital picture hidden, readStoredProportion is not called. On:
// AnalogAreaFraction from readStoredProportion() (which the window code backs
// with Get_Ini_String(kAnalogPlotWinProportionKey,
// defaultAnalogPlotWinProportion()), so a missing key gets written), digital
// picture shown. Does not redraw.
void setupDisplay(MainWindowLayout& layout, bool showDigitalPlots,
                  const std::function<std::string()>& readStoredProportion);

// The time scale's drag of the split: the left button alone (button mask 1)
// with any of Shift (1), Ctrl (2) or Alt (4). A mouse-down with this gesture
// does nothing; a move with it drags; anything else is handed on to the
// analog picture. Moves are ignored altogether while digital plots are off.
bool isSplitDragGesture(int button, int shift);

// The pointer's distance below the strip's top edge, y being in twips,
// rounded to a whole number (halves to even).
double splitDragDistance(double yTwips);

enum class SplitDragResult {
    None,    // d = 0: nothing happened, SplitBarMoved stays as it is
    Refused, // beyond a limit: geometry unchanged, but SplitBarMoved is set
    Moved,   // the strip followed the pointer; SplitBarMoved is set
};

// One move of the drag by d twips (negative: up). A move is refused when
// either picture would keep less than a tenth of the strip's height. A move
// shifts the strip and HScroll1, gives the analog picture and AVScroll d more
// height and the digital picture and VScroll2 d less (their tops follow the
// strip), and sets the fractions from the analog height / PlotAreaHeight.
// AVScrollMax stays until the next split; nothing is redrawn.
SplitDragResult dragSplit(MainWindowLayout& layout, double d);

} // namespace quelvor::display
