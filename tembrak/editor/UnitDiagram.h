#pragma once
// The unit diagram of the main window: where every gate, line, box and label
// of the unit on view stands, and its drawing on a drawing surface. All
// positions are twips of the window's client area (origin top left, y down),
// already multiplied by the screen scale factor.

#include "common/DrawingSurface.h"

#include <array>
#include <string>

namespace tembrak::editor {

struct RectT
{
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool contains(double x, double y) const
    {
        return x >= left && x < right() && y >= top && y < bottom();
    }
    bool operator==(const RectT&) const = default;
};

struct LineT
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const LineT&) const = default;
};

inline constexpr double kDesignClientWidth = 11490;
inline constexpr double kDesignClientHeight = 9030;

// Design places of the fixed elements, input i (1-16) at index i - 1.
RectT txtPloRect(int input, double scale);
RectT lblInputLineRect(int input, double scale);
LineT line2(int input, double scale);
RectT shpInvertRect(int input, double scale);
// Gate position 1-4: rectangle, circle and caption of the AND gate.
RectT andRectangle(int gate, double scale);
RectT andCircle(int gate, double scale);
RectT lblANDRect(int gate, double scale);
// The three wires of gate position 1-4.
std::array<LineT, 3> gateWiring(int gate, double scale);

// The elements the unit operations place from.
struct DiagramDesign
{
    double scale = 1.0;
    RectT orGate{5820, 4665, 1815, 1185};  // Shape1(4)
    RectT box{8025, 4615, 1455, 1275};     // shpTimerLatch
    RectT frame{10050, 3480, 1275, 3555};  // fraMapRelayOutput
    RectT setReset{5640, 7680, 2715, 690}; // pctSetReset
    RectT txtTimerPU{8025, 3780, 1455, 345};
    RectT txtTimerDO{8025, 6420, 1455, 330};
    RectT lblR{8655, 5655, 195, 240};
    RectT lblQ{9240, 5160, 195, 240};
    RectT lblLSR{8520, 5115, 465, 330};
    RectT lblS{8655, 4710, 195, 240};

    // The design values times scale.
    static DiagramDesign scaled(double scale);
};

// Where the output side of a unit stands (Draw_Timer_Unit,
// Draw_Latch_Reset_Unit, Draw_Latch_Set_Unit).
struct OutputSide
{
    bool timer = true;
    bool latchReset = false;
    RectT box;
    LineT line3;
    LineT arrow;
    double frameTop = 0;
    // timer
    LineT line11, lineTimerPU, lineTimerDO;
    std::string tpuCaption, tdoCaption;
    // latch
    RectT lblS, lblR, lblQ, lblLSR;
    std::string lsrCaption;
    LineT lineORToLatch;
    RectT setReset;
    RectT lblSetReset; // window coordinates
    std::string setResetCaption;
    LineT lineSetReset, lineSignalToLatch;
};

// frameHeight: the frame's current height (Part of the relay map's size).
OutputSide Draw_Timer_Unit(const DiagramDesign& d, const std::string& unitName, double frameHeight);
OutputSide Draw_Latch_Reset_Unit(const DiagramDesign& d, const std::string& unitName,
                                 double frameHeight);
OutputSide Draw_Latch_Set_Unit(const DiagramDesign& d, const std::string& unitName,
                               double frameHeight);

// Everything the diagram shows for one unit.
struct DiagramView
{
    DiagramDesign design;
    OutputSide out;
    bool outerGates = true; // Show_Outer_Gates
    std::array<bool, 16> inverted{};
    std::array<std::string, 16> inputLineCaptions;
    std::array<std::string, 4> andCaptions;
    std::string orCaption;
    bool krv710 = false; // the KRV710 feedback box and lines
};

// Draws the whole diagram (shapes, lines and captions; not the text boxes
// and check boxes that the window lays over it) on a twips surface.
void drawUnitDiagram(common::DrawingSurface& surface, const DiagramView& view);

// The drawn captions "Pick Up Timer (1msec)" (which 1) and "Drop Out Timer
// (1msec)" (which 2).
RectT timerCaptionRect(int which, double scale);
// Whether the point (twips of the diagram) lies on a timer caption on view,
// which carries the timer limits tip as the timer boxes do.
bool timerLimitsTipAt(const DiagramView& view, double x, double y);

} // namespace tembrak::editor
