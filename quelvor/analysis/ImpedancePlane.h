#pragma once
// The impedance plane: the apparent impedance of one fault loop, sample by
// sample, in the resistance-reactance plane. The path is the one-ended fault
// computation in impedance mode (Compute_Fault_Info) for every sample of a
// stretch; the plot frames it with axes and grid circles, clips it to the
// plot's square and marks the selection bars. The reference circle through
// two points and the printed page are drawn from the same pieces.
//
// Standard C++ only: the impedance window (formImpedance) and tests call it
// with the open records and a DrawingSurface.

#include "common/Color.h"
#include "common/DialogService.h"
#include "common/DrawingSurface.h"
#include "quelvor/analysis/FaultAnalysisState.h"
#include "quelvor/analysis/FaultOptions.h"
#include "quelvor/record/RecordState.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelvor::analysis {

// The most grid circles a plot draws: a tiny spacing would otherwise ask
// for millions (of 360 lines each on paper).
inline constexpr int kMaxGridCircles = 100;

// cboFaultType's entries: the ten loops named in the record's phase
// rotation, then "Auto". Entry i asks the computation for loop i.
std::array<std::string, 11> impedanceFaultTypeList(std::string_view PhaseRotation);
// The entry of the relay's own fault code: 10 ("Auto") for no fault,
// three-phase, other causes and any code outside 1 to 9.
int16_t relaysImpedanceTypeIndex(int32_t FaultTypeCode);

// A number of ohms typed in txtMax or txtGridSpacing: the whole text a
// number above 0 (32-bit); nothing otherwise.
std::optional<float> impedanceBoxNumber(std::string_view text);
// The screen plot's half-width: the maximum rounded to a whole number, a
// half to the even neighbour; nothing when that is 0 or beyond 16 bits.
std::optional<int16_t> impedanceHalfWidth(float max);
// The grid circles within a maximum: the whole part of max / spacing, at
// most kMaxGridCircles.
int gridCircleCount(float max, float spacing);
// A coordinate beyond the plot lands on its edge (32-bit, as stored).
double clipToPlot(double value, double max);

struct ImpedancePoint
{
    double R = 0; // ohms
    double X = 0;
    bool operator==(const ImpedancePoint&) const = default;
};

// Why the path cannot be computed on the record the options choose: its
// channels stand in another order than the computation reads
// (channelOrderProblem). computeImpedancePath then tells it once and gives
// no point.
std::optional<std::string> impedancePathProblem(const record::RecordState& records,
                                                const FaultOptions& options);

// ImpedanceR and ImpedanceX of Compute_Fault_Info in impedance mode with
// FaultSample = first to last (only first when last is not above it), on
// the options of the fault calculation window; unclipped. The computation
// shows its own messages, once per sample that gives rise to one, and
// leaves state as the last sample's call does; the window then makes
// faultComputationSlot's record the active one, as after any such call.
// A stretch of analog samples is computed from one table of the window's
// sines and cosines, without the report's work; "Both Files" leaves R and X
// as they were, so one computation gives every point.
std::vector<ImpedancePoint> computeImpedancePath(const record::RecordState& records, int first,
                                                 int last, const FaultOptions& options,
                                                 FaultAnalysisState& state,
                                                 common::DialogService& dialogs);
// The same into path, whose room is used again (a window that keeps its path).
void computeImpedancePath(std::vector<ImpedancePoint>& path, const record::RecordState& records,
                          int first, int last, const FaultOptions& options,
                          FaultAnalysisState& state, common::DialogService& dialogs);

// A path's inputs, for keeping a computed path until one of them changes.
struct ImpedancePathKey
{
    unsigned samplesGeneration = 0;
    int first = 0, last = 0;
    int16_t faultTypeIndex = 0;
    int16_t activeFile = 0;
    bool relayPhasors = false, prefaultLoad = false, skew = false, correction = false, dual = false;
    std::array<int16_t, 2> timeZero{};
    std::array<float, 4> line{}; // R1, X1, K0 magnitude and angle of the computed record
    int16_t samplesPerCycle = 0;
    float frequency = 0;
    int sampleCount = 0;
    bool operator==(const ImpedancePathKey&) const = default;
};
ImpedancePathKey impedancePathKey(const record::RecordState& records, int first, int last,
                                  const FaultOptions& options, int16_t faultTypeIndex);

// --- Drawing ---------------------------------------------------------------

// How a path is drawn: clipped to maxR and maxX (the plot's half-widths),
// sample firstSample being path[0].
struct PathStyle
{
    double maxR = 30, maxX = 30;
    int firstSample = 0;
    int bar1 = 0, bar2 = 0;      // SelectionBar1Sample, SelectionBar2Sample
    bool marks = true;           // a blue plus at the first bar's point, a cross at the second's
    bool blueBetweenBars = true; // the stretch after the first bar up to the second in blue
};

struct DrawnPath
{
    // The clipped points at the bars' samples (a sample after path[0] only).
    std::optional<ImpedancePoint> bar1, bar2;
    ImpedancePoint last; // the clipped last point
    std::size_t lines = 0;
};

// A line from each clipped point to the one before, in the surface's fore
// colour or blue. Points that fall in the pixel already drawn to, in the
// same colour, add no line: a long path costs what its pixels cost.
DrawnPath drawImpedancePath(common::DrawingSurface& s, std::span<const ImpedancePoint> path,
                            const PathStyle& style);

// The screen plot's frame on a cleared picture: the scale of the half-width
// (origin in the middle, X upwards), the axes and gridCount circles.
void drawImpedanceFrame(common::DrawingSurface& s, int16_t halfWidth, float spacing, int gridCount);

// --- Reference circle -------------------------------------------------------

struct PolarValue
{
    double Magnitude = 0;
    double Angle = 0; // degrees, 0 up to 360
};
// The polar form with the decimal pi 3.1415927: an angle of 0 below a
// magnitude of 0.0001, 90 or 270 for R within 0.0001 of 0.
PolarValue RectToPolar(double R, double X);
// Angle in radians; both parts 32-bit.
ImpedancePoint PolarToRect(double Magnitude, double Angle);
// M within a square of half-side 0.01 scaleWidth about P, edges included.
bool IsNearCirclePoint(ImpedancePoint M, ImpedancePoint P, double scaleWidth);
// The boxes' texts: "#0.0#" and "##0.0".
std::string circleMagnitudeText(double magnitude);
std::string circleAngleText(double degrees);

struct ReferenceCircle
{
    ImpedancePoint CirclePoint1, CirclePoint2;
    bool CirclePoint1Set = false, CirclePoint2Set = false;
    ImpedancePoint centre() const;
    double radius() const;
};
inline const common::Color kCircleBlue(0, 0, 255);
inline const common::Color kPoint1Purple(128, 0, 128);
inline const common::Color kPoint2DarkRed(192, 0, 0);
// Over a drawn plot: the circle (both points placed) and the markers of
// the placed points, each a circle of radius 0.01 scale width.
void drawReferenceCircle(common::DrawingSurface& s, const ReferenceCircle& c);

// --- Printed page -------------------------------------------------------------

// 360 chords of one degree each.
void PrinterCircle(common::DrawingSurface& printer, double CentreR, double CentreX, double Radius,
                   common::Color Colour);

struct ImpedancePrint
{
    std::string notesTitle;
    std::string txtMax, txtGridSpacing; // the boxes' texts
    float max = 30, spacing = 2.5f;     // their numbers
    std::string faultType;              // the entry cboFaultType shows
    bool fullRange = true;              // optFullPlotRange selected
    int firstSample = 1;                // of the path
    int bar1 = 0, bar2 = 0;
    std::optional<ImpedancePoint> storedBar2; // ImpedanceBar2R/X of the last screen plot
    ReferenceCircle circle;
};

// The page on a printer whose page size is already set (8.5 in square, 12240
// twips): header, frame, grid, path, text block and circle, in black, blue,
// purple and dark red. Ends no document. The header's trigger time and names
// are those of the active record (activeSlot).
void printImpedancePage(common::DrawingSurface& printer, const record::RecordState& records,
                        int activeSlot, const ImpedancePrint& page,
                        std::span<const ImpedancePoint> path);

} // namespace quelvor::analysis

namespace quelvor::analysis {

// Where a tip label goes next to the point (x, y) of its container, all in
// the container's units: kept within the scale's left and right edges,
// above or below the point by the rule of the plot windows. width and
// height are the label's extent in those units (height negative in a
// scale whose y grows upwards). Gives the label's left and top.
common::PointF tipLabelPlace(double x, double y, double width, double height, double scaleLeft,
                             double scaleWidth, double scaleBottom);

} // namespace quelvor::analysis
