#pragma once
// Geometry of Quelvor32's main window ControlForm, without any windowing
// toolkit. The window is designed for 12000 x 9000 twips and is never resized
// by its border: the 50 % ... 100 % screen-size menu sets WindowScale, and
// layoutMainWindow() then gives the window its size as a fraction of the
// screen width, places the large elements (control panel, plot pictures,
// time scale, scroll bars) as fractions of that size and scales the small
// panel controls from their design geometry. The window code applies the
// result and converts twips to pixels in one place (common/Twips.h).
//
// Units: every length is twips as a double, unrounded: the window code rounds
// once when it turns twips into pixels. ScreenScaleFactor, WindowScale and
// the font size are single precision, as the configuration and the phasor
// window that share them hold them.
//
// The analog/digital split of the plot area and its drag live in
// PlotAreaSplit.h and work on the MainWindowLayout made here.

#include "common/DrawingSurface.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace quelvor::display {

// A control's place in twips, in the coordinates of its container (the
// window's client area, the control panel or a frame; screen coordinates for
// the window itself).
struct TwipsRect
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool operator==(const TwipsRect&) const = default;
};

// The panel font that Scale_Controls_To_Screen chooses; the window code gives
// it to the panel controls and to the plot pictures (PicturePlot(0),
// PicturePlot(1), PictureHScale), which print the plot's text in it.
struct PanelFontChoice
{
    std::string_view name; // "MS Sans Serif" or "Small Fonts"
    float size = 8.0f;     // points; the font system may round it
    bool bold = true;
    bool operator==(const PanelFontChoice&) const = default;

    // The font as a picture takes it, its other attributes plain.
    common::FontSpec fontSpec() const { return {std::string(name), size, bold}; }
};

inline constexpr double kDesignWindowWidth = 12000.0;
inline constexpr double kDesignWindowHeight = 9000.0;
// Logical height of the analog drawing, set by every layout.
inline constexpr double kAnalogCanvasHeight = 6800.0;
// Screens at most this wide (640 pixels) use "Small Fonts" and do not offer
// the 50 % and 60 % sizes.
inline constexpr double kSmallScreenWidth = 9600.0;

// What a layout starts from.
struct MainWindowLayoutInput
{
    // Width of the screen the window is on, twips.
    double screenWidth = 15360.0;
    // 0.5 ... 1.0 from the screen-size menu (windowScaleForMenuIndex) or from
    // "WinScale"; other positive values are laid out the same way.
    float WindowScale = 1.0f;
    // The factor of the previous scaling (1 before the first one; positive): the
    // window's position is moved by ScreenScaleFactor / PreviousScaleFactor.
    float PreviousScaleFactor = 1.0f;
    // The window's current position on the screen, twips.
    double windowLeft = 0.0;
    double windowTop = 0.0;
    // W and H of the layout: the window's size as read back after it was
    // given ControlForm's width and height (the toolkit may snap it to whole
    // pixels). 0 takes ControlForm's computed width or height.
    double clientWidth = 0.0;
    double clientHeight = 0.0;
    // The height the window's client area has below its menu bar: the
    // window's height less the window manager's frame and the menu bar, which
    // do not scale with the window. 0: not known, the design's own share
    // (LayoutReserveHeight) is taken for them.
    double roomHeight = 0.0;
    // The Digital menu's "&Show Digital Plots" check mark.
    bool showDigitalPlots = false;
    // The split as the previous layout or split left it, and whether the
    // digital picture and VScroll2 are visible now.
    double AnalogAreaFraction = 0.99;
    double DigitalAreaFraction = 0.01;
    bool digitalPlotVisible = false;
};

// Everything a layout sets. Rectangles are named after the controls they
// place; the panel controls' rectangles are in their container's coordinates
// (see panelControlDesigns()).
struct MainWindowLayout
{
    // Derived values.
    float ScreenScaleFactor = 1.0f; // screen width / 12000 x WindowScale
    double clientWidth = 0.0;       // W used
    double clientHeight = 0.0;      // H used, times verticalFit
    // Where the room below the menu bar is less than the design needs (a
    // small scale under a window manager), the share of every vertical
    // length below the menu bar that the room allows: the panel controls and
    // the plot area are laid out that much lower. 1 where the room suffices.
    double verticalFit = 1.0;
    double roomHeight = 0.0; // the input's, kept for the next layout to compare
    double AnalogCanvasHeight = kAnalogCanvasHeight;
    double LayoutReserveHeight = 0.0; // 0.111 x H left free by the plots
    double TimeScaleHeight = 0.0;     // 0.05 x H
    double PlotAreaHeight = 0.0;      // shared by the analog and digital pictures
    double plotWidth = 0.0;           // 0.8 x W
    double scaleScrollWidth = 0.0;    // HScroll1's width, 0.22 x W
    double AnalogAreaFraction = 0.99;
    double DigitalAreaFraction = 0.01;
    bool digitalPlotVisible = false; // PicturePlot[1] and VScroll2
    int AVScrollMax = 0;             // DigitalAreaFraction x AnalogCanvasHeight, rounded
    PanelFontChoice PanelFont;

    // The window itself, screen coordinates: size to give it and its moved
    // position (not yet kept on the screen: keepWindowOnScreen()).
    TwipsRect ControlForm;

    // Large elements, client-area coordinates.
    TwipsRect PictureControl;             // control panel
    std::array<TwipsRect, 2> PicturePlot; // [0] analog, [1] digital
    TwipsRect PictureHScale;              // time scale, also the split bar
    TwipsRect HScroll1;                   // right of the time scale, same strip
    TwipsRect AVScroll;                   // beside the analog picture
    TwipsRect VScroll2;                   // beside the digital picture

    // Panel controls, scaled from their design geometry by ScreenScaleFactor.
    TwipsRect frmCursor, Text1, Text2;
    TwipsRect frmDelta, LabelX, LabelD;
    TwipsRect frmZoom, Text3, Text4, Label2, Label3, ZoomIn, ZoomOut;
    TwipsRect frmTask, OptionDelta, OptionZFault, OptionMarker;
    TwipsRect CommandSet, CommandPlot, CommandInit, CommandVector, CommandPrint, CommandText,
        cmdHarmonics, cmdPlotImpedance, CommandCopy, CommandQuit;
    TwipsRect Text7, Text8;
    TwipsRect frmSample, txtSample;
    TwipsRect picBanner, imgQuelvor, ImgQuelvorTitle1, SpinButton1;

    bool operator==(const MainWindowLayout&) const = default;
};

// One control that Scale_Controls_To_Screen scales: its name, the control
// that holds it ("ControlForm" for the window's client area), its geometry at
// factor 1 and where the layout keeps its scaled rectangle.
struct PanelControlDesign
{
    std::string_view name;
    std::string_view container;
    TwipsRect design;
    TwipsRect MainWindowLayout::*field;
};

// The 35 scaled controls in scaling order (the order of DesignGeometry).
// Static data, valid for the program's life.
std::span<const PanelControlDesign> panelControlDesigns();

// Layout_Main_Window followed by the geometry and font of
// Scale_Controls_To_Screen. The caller keeps ScreenScaleFactor as the next
// PreviousScaleFactor, leaves ActivePlotPicture at 0 and paints the banner.
MainWindowLayout layoutMainWindow(const MainWindowLayoutInput& input);

// Screen width / 12000 x WindowScale, in single precision.
float screenScaleFactor(double screenWidth, float windowScale);

// WindowScale for item index (0 ... 5) of the screen-size menu: 0.5 ... 1.0.
float windowScaleForMenuIndex(int index);

// True for screens at most 9600 twips wide.
bool isSmallScreen(double screenWidth);

// Whether item index of the screen-size menu is offered: "50%" and "60%"
// are not on small screens.
bool percentFullScreenItemEnabled(int index, double screenWidth);

// The panel font for a screen width and WindowScale.
PanelFontChoice choosePanelFont(double screenWidth, float windowScale);

// After a change of size from the menu: a window that reaches past the
// screen's bottom edge gets top 0, past its right edge left 0. It is never
// moved right or down.
TwipsRect keepWindowOnScreen(TwipsRect window, double screenWidth, double screenHeight);

} // namespace quelvor::display
