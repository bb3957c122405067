#include "quelvor/display/TextColumn.h"

#include "quelvor/display/MarkerNoteOps.h"
#include "quelvor/display/PlotTextFit.h"
#include "quelvor/record/RecordModel.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quelvor::display {

namespace {

constexpr double kNotesLineHeight = 180;

// The relay's phase-sequence setting, or nothing for a record opened without
// the settings report.
std::optional<std::string> phaseSequence(const record::RecordState& record)
{
    try {
        return record::Get_Setting_Value(record.Settings, "SYS_PHASE_SEQ", false).value_or("0");
    } catch (const common::RuntimeException& e) {
        if (e.error().number != common::err::SubscriptOutOfRange)
            throw;
        return std::nullopt;
    }
}

class Column
{
public:
    Column(common::DrawingSurface& P, const DisplayState& display)
        : P_(P), display_(display), right_(P.fromDeviceX(P.deviceWidth() - 2))
    {
    }

    // A line longer than the column (a long file name) prints smaller
    // rather than off the picture's edge.
    void print(std::string_view text)
    {
        P_.moveTo(display_.NotesColumnX, line_ * display_.NotesLineHeight);
        printWithin(P_, text, right_);
        ++line_;
    }
    int nextLine() const { return line_; }

private:
    common::DrawingSurface& P_;
    const DisplayState& display_;
    double right_; // where a line must end, two pixels before the edge
    int line_ = 1;
};

void printHeader(Column& column, const record::OscFileRecord& file, std::string_view caption,
                 const std::string& frequency)
{
    column.print(std::string(caption) + file.FileName + " at " + frequency + " Hz");
    column.print(file.TriggerTimeText);
    column.print(file.StationName);
    column.print(file.BayName);
    column.print(file.LineName);
}

common::Color traceColorOf(const record::OscFileRecord& file)
{
    return common::Color::fromBgr(static_cast<std::uint32_t>(file.TraceColor));
}

} // namespace

float scaleReadout(double maxValue)
{
    // The quotient is a float peak again, give or take the double's last bits;
    // cut in single precision a peak of whole hundredths stays whole.
    return common::cutDown(static_cast<float>(maxValue / 1.075), 2);
}

void drawTextColumn(common::DrawingSurface& P, const record::RecordState& record,
                    DisplayState& display, bool secondaryFileOpen)
{
    const double tStart = record::sampleAt(record.SampleTimeAxis, display.PlotStartSample);
    const double tEnd = record::sampleAt(record.SampleTimeAxis, display.PlotEndSample);
    display.NotesLineHeight = kNotesLineHeight;
    Column column(P, display);

    const std::string frequency = common::shortestText(record.SystemFrequency);
    printHeader(column, record.OscFile[0], "Ref. File: ", frequency);
    if (secondaryFileOpen) {
        P.setForeColor(traceColorOf(record.OscFile[1]));
        printHeader(column, record.OscFile[1], "Sec. File: ", frequency);
        P.setForeColor(traceColorOf(record.OscFile[0]));
    }
    column.print("VScale = " + common::signPositionText(scaleReadout(record.MaxVoltageValue)) +
                 record.VoltageUnit);
    column.print("IScale = " + common::signPositionText(scaleReadout(record.MaxCurrentValue)) +
                 record.CurrentUnit);
    if (record.RelayFirmwareVersion >= 2.3f) {
        if (const std::optional<std::string> sequence = phaseSequence(record))
            column.print("Phase Sequence = " + *sequence);
    }

    MarkerNotes& markers = display.Markers;
    markers.HeadingLine = column.nextLine();
    const int count = std::clamp(markers.MarkerCount, 0, MarkerNotes::kMaxNotes);
    if (count > 0) {
        column.print(kMarkerHeading);
        P.setDrawWidth(2);
        for (int i = 1; i <= count; ++i) {
            const auto n = static_cast<std::size_t>(i);
            const double x = markers.MarkerXs[n];
            if (tStart <= x && x <= tEnd)
                drawMarkerTick(P, x, markers.MarkerYs[n], i, tEnd - tStart);
            column.print(markers.MarkerNoteTexts[n]);
        }
    }
    P.setDrawWidth(1);
}

} // namespace quelvor::display
