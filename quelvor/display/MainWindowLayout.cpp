#include "quelvor/display/MainWindowLayout.h"

#include "quelvor/display/PlotAreaSplit.h"

namespace quelvor::display {

namespace {

using L = MainWindowLayout;

// Design geometry (left, top, width, height) at factor 1. Text7, Text8 and
// SpinButton1 sit on the window just below the control panel: their design
// tops lie beyond the panel's height at every scale.
constexpr std::array<PanelControlDesign, 35> kDesigns{{
    {"frmCursor", "PictureControl", {105, 60, 1275, 1035}, &L::frmCursor},
    {"Text1", "frmCursor", {165, 270, 975, 285}, &L::Text1},
    {"Text2", "frmCursor", {165, 660, 975, 285}, &L::Text2},
    {"frmDelta", "PictureControl", {105, 1140, 1275, 975}, &L::frmDelta},
    {"LabelX", "frmDelta", {45, 300, 1155, 255}, &L::LabelX},
    {"LabelD", "frmDelta", {45, 600, 1155, 255}, &L::LabelD},
    {"frmZoom", "PictureControl", {105, 2160, 1275, 1545}, &L::frmZoom},
    {"Text3", "frmZoom", {585, 270, 630, 285}, &L::Text3},
    {"Text4", "frmZoom", {585, 600, 630, 285}, &L::Text4},
    {"Label2", "frmZoom", {75, 240, 555, 255}, &L::Label2},
    {"Label3", "frmZoom", {135, 600, 465, 255}, &L::Label3},
    {"ZoomIn", "frmZoom", {90, 930, 1095, 270}, &L::ZoomIn},
    {"ZoomOut", "frmZoom", {90, 1230, 1095, 270}, &L::ZoomOut},
    {"frmTask", "PictureControl", {105, 3765, 1275, 1095}, &L::frmTask},
    {"OptionDelta", "frmTask", {120, 240, 1110, 255}, &L::OptionDelta},
    {"OptionZFault", "frmTask", {120, 480, 1110, 255}, &L::OptionZFault},
    {"OptionMarker", "frmTask", {120, 720, 1125, 255}, &L::OptionMarker},
    // Command buttons: columns at 45 and 720, rows at 4950, 5355, 5775,
    // 6200 and 6615, all 660 x 375.
    {"CommandSet", "PictureControl", {45, 4950, 660, 375}, &L::CommandSet},
    {"CommandPlot", "PictureControl", {720, 4950, 660, 375}, &L::CommandPlot},
    {"CommandInit", "PictureControl", {45, 5355, 660, 375}, &L::CommandInit},
    {"CommandVector", "PictureControl", {720, 5355, 660, 375}, &L::CommandVector},
    {"CommandPrint", "PictureControl", {45, 6200, 660, 375}, &L::CommandPrint},
    {"CommandText", "PictureControl", {45, 5775, 660, 375}, &L::CommandText},
    {"cmdHarmonics", "PictureControl", {720, 5775, 660, 375}, &L::cmdHarmonics},
    {"cmdPlotImpedance", "PictureControl", {720, 6200, 660, 375}, &L::cmdPlotImpedance},
    {"CommandCopy", "PictureControl", {45, 6615, 660, 375}, &L::CommandCopy},
    {"CommandQuit", "PictureControl", {720, 6615, 660, 375}, &L::CommandQuit},
    {"Text7", "ControlForm", {540, 7860, 375, 315}, &L::Text7},
    {"Text8", "ControlForm", {900, 7875, 615, 285}, &L::Text8},
    {"frmSample", "PictureControl", {60, 7020, 1275, 615}, &L::frmSample},
    {"txtSample", "frmSample", {180, 240, 915, 315}, &L::txtSample},
    {"picBanner", "ControlForm", {180, 180, 9000, 5460}, &L::picBanner},
    {"imgQuelvor", "ControlForm", {470, 660, 8250, 4500}, &L::imgQuelvor},
    {"ImgQuelvorTitle1", "ControlForm", {3780, 5700, 1650, 600}, &L::ImgQuelvorTitle1},
    {"SpinButton1", "ControlForm", {120, 7860, 435, 315}, &L::SpinButton1},
}};

TwipsRect scaled(const TwipsRect& design, double factor, double verticalFactor)
{
    return {design.left * factor, design.top * verticalFactor, design.width * factor,
            design.height * verticalFactor};
}

// The lowest edge of the design below the menu bar (the scroll step's row,
// under the control panel) and a margin as high as the panel's top one.
constexpr double kDesignLowestBottom = 7860.0 + 315.0;
constexpr double kDesignBottomMargin = kDesignWindowHeight / 72.0;

// The banner keeps its shape: it lies over the plot area, well above the
// lowest controls.
bool isBanner(const PanelControlDesign& control)
{
    return control.field == &L::picBanner || control.field == &L::imgQuelvor ||
           control.field == &L::ImgQuelvorTitle1;
}

} // namespace

std::span<const PanelControlDesign> panelControlDesigns()
{
    return kDesigns;
}

float screenScaleFactor(double screenWidth, float windowScale)
{
    // Single precision throughout, as the factor is kept.
    return static_cast<float>(screenWidth) / static_cast<float>(kDesignWindowWidth) * windowScale;
}

float windowScaleForMenuIndex(int index)
{
    return static_cast<float>(index * 0.1 + 0.5);
}

bool isSmallScreen(double screenWidth)
{
    // screen width / 12000 <= 0.8, without the division's rounding at 9600.
    return screenWidth <= kSmallScreenWidth;
}

bool percentFullScreenItemEnabled(int index, double screenWidth)
{
    return index >= 2 || !isSmallScreen(screenWidth);
}

PanelFontChoice choosePanelFont(double screenWidth, float windowScale)
{
    // The single is compared with the double 0.7, so 70 % (0.7f, a little
    // below 0.7) counts as "not above 70 %".
    const bool above70 = static_cast<double>(windowScale) > 0.7;
    if (isSmallScreen(screenWidth)) {
        if (above70)
            return {"Small Fonts", 6.0f, true};
        return {"Small Fonts", 4.0f, false};
    }
    const float size = 8.0f * screenScaleFactor(screenWidth, windowScale);
    return {above70 ? "MS Sans Serif" : "Small Fonts", size, true};
}

TwipsRect keepWindowOnScreen(TwipsRect window, double screenWidth, double screenHeight)
{
    if (window.top + window.height > screenHeight)
        window.top = 0.0;
    if (window.left + window.width > screenWidth)
        window.left = 0.0;
    return window;
}

MainWindowLayout layoutMainWindow(const MainWindowLayoutInput& input)
{
    MainWindowLayout l;

    // 1-3. The window: its size a fraction of the screen width (single
    // precision, so 1024 pixels at 100 % give exactly 15360 x 11520), its
    // position following the change of scale.
    l.AnalogCanvasHeight = kAnalogCanvasHeight;
    const float f = screenScaleFactor(input.screenWidth, input.WindowScale);
    l.ScreenScaleFactor = f;
    const double move = static_cast<double>(f) / static_cast<double>(input.PreviousScaleFactor);
    l.ControlForm.top = input.windowTop * move;
    l.ControlForm.left = input.windowLeft * move;
    l.ControlForm.height = static_cast<double>(static_cast<float>(kDesignWindowHeight) * f);
    l.ControlForm.width = static_cast<double>(static_cast<float>(kDesignWindowWidth) * f);

    const double W = input.clientWidth > 0.0 ? input.clientWidth : l.ControlForm.width;
    const double fullH = input.clientHeight > 0.0 ? input.clientHeight : l.ControlForm.height;
    // The design leaves a share of the window's height to the title bar,
    // menu bar and borders, as if they scaled with the window; they do not.
    // Where the room below the menu bar is less than the design's lowest
    // control needs, everything below the menu bar is laid out for a window
    // that much lower, so that all of it lies in the room.
    const double needed = (kDesignLowestBottom + kDesignBottomMargin) * static_cast<double>(f);
    l.roomHeight = input.roomHeight;
    l.verticalFit =
        input.roomHeight > 0.0 && input.roomHeight < needed ? input.roomHeight / needed : 1.0;
    const double H = fullH * l.verticalFit;
    l.clientWidth = W;
    l.clientHeight = H;

    // 4-5. Control panel and the vertical scroll bars right of it.
    l.PictureControl = {0.008 * W, H / 72.0, 0.1225 * W, 0.86 * H};
    l.AVScroll.width = W / 28.0;
    l.AVScroll.left = 1.5 * l.PictureControl.left + l.PictureControl.width;
    l.VScroll2.width = l.AVScroll.width;
    l.VScroll2.left = l.AVScroll.left;

    // 6. Heights shared by the plot area.
    l.LayoutReserveHeight = 0.111 * H;
    l.plotWidth = 0.8 * W;
    l.TimeScaleHeight = 0.05 * H;
    l.scaleScrollWidth = 0.22 * W;
    l.PlotAreaHeight = plotAreaHeight(H, l.LayoutReserveHeight, l.TimeScaleHeight);

    // 7. The split.
    l.AnalogAreaFraction = input.AnalogAreaFraction;
    l.DigitalAreaFraction = input.DigitalAreaFraction;
    l.digitalPlotVisible = input.digitalPlotVisible;
    applyLayoutSplitRule(l, input.showDigitalPlots);

    // 8-11. Left edges and widths: both pictures and the strip of time scale
    // plus HScroll1 share one left edge and one width.
    const double plotLeft = l.AVScroll.width + l.AVScroll.left + l.PictureControl.left / 2.0;
    for (TwipsRect& picture : l.PicturePlot) {
        picture.left = plotLeft;
        picture.width = l.plotWidth;
    }
    l.PictureHScale.left = plotLeft;
    l.PictureHScale.width = l.plotWidth - l.scaleScrollWidth;
    l.HScroll1.left = l.PictureHScale.left + l.PictureHScale.width;
    l.HScroll1.width = l.scaleScrollWidth;

    // 8-12. Tops and heights.
    placePlotAreaVertically(l);

    // Scale_Controls_To_Screen: always from the design values, so changing
    // the size back and forth never accumulates rounding.
    for (const PanelControlDesign& control : kDesigns)
        l.*control.field =
            scaled(control.design, static_cast<double>(f),
                   static_cast<double>(f) * (isBanner(control) ? 1.0 : l.verticalFit));
    l.PanelFont = choosePanelFont(input.screenWidth, input.WindowScale);
    return l;
}

} // namespace quelvor::display
