#include "quelvor/display/TextColumn.h"

#include "quelvor/display/MarkerNoteOps.h"
#include "quelvor/display/PlotTextFit.h"
#include "quelvor/record/RecordModel.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // rather than off the picture's edge, and no taller than the line's room.
    void print(std::string_view text)
    {
        P_.moveTo(display_.NotesColumnX, line_ * display_.NotesLineHeight);
        printWithin(P_, text, right_, display_.NotesLineHeight);
        ++line_;
    }
    // Every line within the column's width and within its own line's
    // height, so that no line stands over the next.
    bool allFit(const std::vector<std::string>& lines) const
    {
        return std::abs(P_.textHeight()) <= display_.NotesLineHeight &&
               std::all_of(lines.begin(), lines.end(), [&](const std::string& line) {
                   return P_.textWidth(line) <= right_ - display_.NotesColumnX;
               });
    }
    void printLines(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines)
            print(line);
    }
    int nextLine() const { return line_; }

private:
    common::DrawingSurface& P_;
    const DisplayState& display_;
    double right_; // where a line must end, two pixels before the edge
    int line_ = 1;
};

std::vector<std::string> headerOf(const record::OscFileRecord& file, std::string_view caption,
                                  const std::string& frequency)
{
    return {std::string(caption) + file.FileName + " at " + frequency + " Hz", file.TriggerTimeText,
            file.StationName, file.BayName, file.LineName};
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
    // The lines before the marker notes, in their colours.
    const std::vector<std::string> reference =
        headerOf(record.OscFile[0], "Ref. File: ", frequency);
    std::vector<std::string> secondary;
    if (secondaryFileOpen)
        secondary = headerOf(record.OscFile[1], "Sec. File: ", frequency);
    std::vector<std::string> scales{
        "VScale = " + common::signPositionText(scaleReadout(record.MaxVoltageValue)) +
            record.VoltageUnit,
        "IScale = " + common::signPositionText(scaleReadout(record.MaxCurrentValue)) +
            record.CurrentUnit};
    // A setting that fails to read fails after the lines before it print.
    std::exception_ptr failed;
    if (record.RelayFirmwareVersion >= 2.3f) {
        try {
            if (const std::optional<std::string> sequence = phaseSequence(record))
                scales.push_back("Phase Sequence = " + *sequence);
        } catch (...) {
            failed = std::current_exception();
        }
    }
    std::vector<std::string> all = reference;
    all.insert(all.end(), secondary.begin(), secondary.end());
    all.insert(all.end(), scales.begin(), scales.end());
    const common::FontSpec font = P.font();
    const double size = sharedFitSize(P, [&] { return column.allFit(all); });
    if (size != font.size)
        P.setFontSize(size);
    // A picture so low that even the smallest letters are taller than a
    // line's 180 units (a small window on a small screen): the lines stand
    // their letters' height apart instead of over one another.
    display.NotesLineHeight = std::max(kNotesLineHeight, std::abs(P.textHeight()));
    column.printLines(reference);
    if (secondaryFileOpen) {
        P.setForeColor(traceColorOf(record.OscFile[1]));
        column.printLines(secondary);
        P.setForeColor(traceColorOf(record.OscFile[0]));
    }
    column.printLines(scales);
    if (!(P.font() == font))
        P.setFont(font);
    if (failed)
        std::rethrow_exception(failed);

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
