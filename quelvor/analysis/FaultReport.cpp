/*
 * Turns the figures of a finished fault computation into text twice over: rows for the window and,
 * when recording is on, one string for the notes page. buildFaultSummaryReport formats the phasor
 * pairs once and feeds the same pairs to both layouts, so a change to a pair shows in both. It
 * also refreshes the two time-window texts kept in the shared analysis state. drawFaultReport
 * later places the rows on a surface, with piecesBefore wrapping a text that would pass the right
 * limit, and appendToNotes joins the notes string to what the page already holds.
 */
#include "quelvor/analysis/FaultReport.h"
#include "quelvor/record/ChannelUnits.h"

#include "common/NumberFormat.h"
#include "quelvor/record/RecordModel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace quelvor::analysis {

namespace {

const std::string kHyphens73(73, '-');
const std::string kHyphens68(68, '-');
const std::string kSecondColumnGap(25, ' '); // notes: the second text follows 25 blanks
const std::string kNotesLineEnd = "\r\n";

// The unit is appended as given, so it must bring its own leading blank, as " V" does; the
// impedance row passes an empty one and shows the bare number.
std::string phasorText(std::string_view label, const Phasor& p, std::string_view unit)
{
    std::string t(label);
    t += common::formatNumber(p.Magnitude, "#####0.00");
    t += unit;
    t += " < ";
    t += common::formatNumber(p.Angle, "#####0.00");
    return t;
}

// The first and last sample of a cycle in power cycles from the reference
// record's time zero.
std::string cycleWindowText(const record::RecordState& records, int lastSample, int n)
{
    // The caller gives the last sample of the cycle and the first is derived from it: with n = 16
    // and lastSample = 40 the text covers samples 25 to 40, both included.
    return " @ " +
           common::signPositionText(record::Sample_Index_To_Cycles(records, lastSample - (n - 1))) +
           "/" + common::signPositionText(record::Sample_Index_To_Cycles(records, lastSample)) +
           " cyc.";
}

// A pair of phasor texts: voltage left, current right.
struct PhasorPair
{
    std::string left;
    std::string right;
};

} // namespace

// Reads the results, the fault type name and RecordFaultInfo from state and writes nothing there
// but the two window texts. working supplies the prefault end sample and the selection values;
// both windows are taken as one cycle of n samples counted back from their last sample.
FaultReport buildFaultSummaryReport(const record::RecordState& records, int slot, int FaultSample,
                                    const FaultOptions& options, FaultAnalysisState& state,
                                    const FaultWorkingValues& working)
{
    const int n = records.SamplesPerCycle;
    const FaultResults& f = state.Results;
    // The relay's phasors are in volts and amperes, whatever the samples
    // are shown in.
    const record::OscFileRecord& rec = records.OscFile[slot == 1 ? 1 : 0];
    // The box must be exactly 1: a greyed box (2) keeps the record's own units, and so does a
    // ticked box on a file type other than "KRV".
    const bool relayPhasors = options.cbxUseRelayPhasors == 1 && rec.FileType == "KRV";
    const std::string vu = relayPhasors ? " V" : record::recordVoltageUnit(rec);
    const std::string cu = relayPhasors ? " A" : record::recordCurrentUnit(rec);

    if (options.CycOption) {
        state.FaultWindowText = cycleWindowText(records, FaultSample, n);
        state.PrefaultWindowText = cycleWindowText(records, working.PrefaultEndSample, n);
    }
    const std::string& fwt = state.FaultWindowText;
    const std::string& pwt = state.PrefaultWindowText;

    auto pair = [&](std::string_view vLabel, const Phasor& v, std::string_view iLabel,
                    const Phasor& i) {
        return PhasorPair{phasorText(vLabel, v, vu), phasorText(iLabel, i, cu)};
    };
    // These labels are all five characters long, so in a fixed-pitch font the figures of the rows
    // start in line.
    const PhasorPair phaseRows[] = {
        pair("Va = ", f.FaultVa, "Ia = ", f.FaultIa),
        pair("Vb = ", f.FaultVb, "Ib = ", f.FaultIb),
        pair("Vc = ", f.FaultVc, "Ic = ", f.FaultIc),
        pair("3Vo= ", f.Fault3V0, "3Io= ", f.Fault3I0),
        pair("3V2= ", f.Fault3V2, "3I2= ", f.Fault3I2),
    };
    const PhasorPair sequenceRows[] = {
        pair("V1 = ", f.FaultV1, "I1 = ", f.FaultI1),
        pair("V2 = ", f.FaultV2, "I2 = ", f.FaultI2),
        pair("V0 = ", f.FaultV0, "I0 = ", f.FaultI0),
    };
    const PhasorPair prefaultRows[] = {
        pair("Va  = ", f.PrefaultVa, "Ia = ", f.PrefaultIa),
        pair("Vb  = ", f.PrefaultVb, "Ib = ", f.PrefaultIb),
        pair("Vc  = ", f.PrefaultVc, "Ic = ", f.PrefaultIc),
    };
    const std::string ipText = phasorText("Ip = ", f.FaultIp, cu);
    const bool showIp = options.AnalogCheckBox3 == 1;
    const bool prefault = options.CheckPFL == 1;
    const int p = working.PrefaultEndSample;
    const std::string vaAngle = "VAAngle = " + common::formatNumber(working.VAAngle, "####.0##");
    const std::string type = "Type = " + state.FaultTypeName;
    const std::string zf = phasorText("Zf  = ", f.FaultZ, "");
    const std::string distance = "Distance = " + common::formatNumber(f.DistanceToFault, "##0.00") +
                                 options.lblLineLengthUnits;
    // The bracket that closes here is opened by "(DA=" on the line before, in the window and in
    // the notes alike, so those two lines must stay together and in this order.
    const std::string selectionTail = "DA1=" + common::formatNumber(working.DA1, "##0.0##") +
                                      ", DB1=" + common::formatNumber(working.DB1, "##0.0##") +
                                      ", DC1=" + common::formatNumber(working.DC1, "##0.0##") + ")";

    FaultReport report;
    report.firstColumn = options.ControlsShown ? 53 : 1;
    report.secondColumn = options.ControlsShown ? 78 : 25;

    // --- The window -----------------------------------------------------
    auto& rows = report.windowRows;
    // A second text of nullopt marks a one-column row; if its first text is empty as well, drawing
    // it just moves down a line.
    auto text = [&](std::string t) { rows.push_back({std::move(t), std::nullopt}); };
    auto both = [&](const PhasorPair& pp) { rows.push_back({pp.left, pp.right}); };
    text("Phasors" + fwt + "(Samples " + common::printText(FaultSample - (n - 1)) + " to " +
         common::printText(FaultSample) + ")");
    for (const auto& r : phaseRows)
        both(r);
    // The empty first text puts Ip into the second column, under the phase currents.
    if (showIp)
        rows.push_back({"", ipText});
    text("");
    text("Sequence Quantities" + fwt);
    for (const auto& r : sequenceRows)
        both(r);
    if (prefault) {
        text("");
        text("Prefault " + pwt + "  (Samples " + common::printText(p - (n - 1)) + " to " +
             common::printText(p) + ")");
        for (const auto& r : prefaultRows)
            both(r);
        text(vaAngle);
    } else {
        // This branch fills four rows where the other fills six, so the fault block below stands
        // two rows higher without prefault values.
        text("");
        text("");
        text("");
        text("Prefault quantities not used.");
    }
    text("");
    text("Fault" + fwt);
    text(type);
    text(zf);
    text(distance);
    text(kHyphens73);
    text("");
    text(common::printText(working.EffectiveFaultTypeIndex) + "-" + state.FaultTypeName +
         " (DA=" + common::formatNumber(working.DA, "##0.0##") +
         ", DB=" + common::formatNumber(working.DB, "##0.0##") +
         ", DC=" + common::formatNumber(working.DC, "##0.0##"));
    text(selectionTail);

    // --- The notes page ---------------------------------------------------
    if (state.RecordFaultInfo == 0)
        return report;
    // Reached only when the notes are wanted. Otherwise notesText has stayed unset, which a caller
    // can tell from an empty text.
    std::string notes;
    // Each line brings its own line end, the last one too, so a later appendToNotes finds the text
    // closed and adds no further break.
    auto line = [&](std::string_view t) {
        notes += t;
        notes += kNotesLineEnd;
    };
    // The gap is a fixed run of blanks, not a column: after a left text of 20 characters the right
    // one starts at character 46, after 22 at character 48.
    auto columns = [&](const PhasorPair& pp) { line(pp.left + kSecondColumnGap + pp.right); };
    auto recordLines = [&](const record::OscFileRecord& r) {
        line(r.TriggerTimeText);
        line(r.StationName);
        line(r.BayName);
        line(r.LineName);
    };
    if (!options.NotesLoaded)
        line("");
    line(kHyphens68);
    line("-                     Fault Summary                   -");
    // The first flag wins if both are set. With neither set, as when both files are used, the
    // heading goes without a source line.
    if (options.optOsc1Data)
        line("-  Fault Calculation using only the Ref. data file.   -");
    else if (options.optOsc2Data)
        line("-  Fault Calculation using only the Sec. data file.   -");
    line(kHyphens68);
    line("Ref. File: " + records.OscFile[0].FileName);
    recordLines(records.OscFile[0]);
    // Follows whether the second record is displayed, not which record the calculation used.
    if (options.mnuDisplayOsc2) {
        line("");
        line("Sec. File: " + records.OscFile[1].FileName);
        recordLines(records.OscFile[1]);
    }
    line("");
    line("Phasors" + fwt + "  (Samples " + std::to_string(FaultSample - (n - 1)) + " to " +
         std::to_string(FaultSample) + ")");
    for (const auto& r : phaseRows)
        columns(r);
    // With no left text before the gap, Ip starts at character 26, left of the currents above it.
    if (showIp)
        line(kSecondColumnGap + ipText);
    line("");
    line("Sequence Quantities");
    for (const auto& r : sequenceRows)
        columns(r);
    line("");
    if (prefault) {
        line("Prefault " + pwt + "  (Samples " + std::to_string(p - (n - 1)) + " to " +
             std::to_string(p) + ")");
        for (const auto& r : prefaultRows)
            columns(r);
        line(vaAngle);
    } else {
        line("Prefault quantities not used.");
    }
    line("");
    line("Fault " + fwt);
    line(type);
    line(zf);
    line(distance);
    line("");
    // The notes format DA, DB and DC with another pattern than the window, while DA1, DB1 and DC1
    // share one text, so a change to one layout's pattern does not reach the other.
    line(std::to_string(working.EffectiveFaultTypeIndex) + "-" + state.FaultTypeName +
         " (DA=" + common::formatNumber(working.DA, "###.###") +
         ", DB=" + common::formatNumber(working.DB, "###.###") +
         ", DC=" + common::formatNumber(working.DC, "###.###"));
    line(selectionTail);
    line("");
    report.notesText = std::move(notes);
    return report;
}

namespace {

// A text starting at x cut into pieces that end before the device x `right`:
// at its blanks, a word too wide for the room broken between its letters,
// a rule of hyphens shortened to the room.
std::vector<std::string> piecesBefore(const common::DrawingSurface& surface, std::string_view text,
                                      double x, double right)
{
    // Compares in device pixels, taking the width as an absolute distance from x. The small
    // tolerance lets a text that ends exactly at the limit count as fitting despite rounding; with
    // an infinite limit everything fits and nothing is cut.
    const auto fits = [&](std::string_view t) {
        return surface.toDeviceX(x) +
                   std::abs(surface.toDeviceX(x + surface.textWidth(t)) - surface.toDeviceX(x)) <=
               right + 1e-6;
    };
    // The most whole characters of t that fit, one at least.
    const auto letters = [&](std::string_view t) {
        // The first character is accepted even where it does not fit, so the loop below shortens
        // its text on every turn and must end.
        std::size_t end = 0;
        for (std::size_t next = 1; next <= t.size(); ++next) {
            // A byte of the form 10xxxxxx continues a UTF-8 character, so no cut may fall before
            // it; a two-byte letter is taken whole or not at all.
            if (next < t.size() && (static_cast<unsigned char>(t[next]) & 0xC0) == 0x80)
                continue;
            if (end > 0 && !fits(t.substr(0, next)))
                break;
            end = next;
        }
        return end;
    };
    // A column with no room to speak of (a window narrower than its
    // columns): the text stays whole.
    if (!fits("0000000000"))
        return {std::string(text)};
    std::vector<std::string> pieces;
    std::string_view rest = text;
    // A rule is cut, not wrapped: the hyphens beyond the room are dropped instead of forming a
    // second line.
    if (!fits(rest) && rest.find_first_not_of('-') == std::string_view::npos)
        return {std::string(rest.substr(0, letters(rest)))};
    while (!rest.empty() && !fits(rest)) {
        std::size_t cut = std::string_view::npos;
        // Looks for the last blank whose preceding text still fits, not counting blanks at that
        // text's end. With room for 12 equal characters, "Phasors @ 12.5 cyc." is cut at index 9,
        // because the text up to "12.5" needs 14; the pieces are "Phasors @" and "12.5 cyc.".
        for (std::size_t blank = rest.find(' '); blank != std::string_view::npos;
             blank = rest.find(' ', blank + 1)) {
            const std::size_t end = rest.find_last_not_of(' ', blank);
            if (end == std::string_view::npos)
                continue;
            if (!fits(rest.substr(0, end + 1)))
                break;
            cut = blank;
        }
        std::size_t next = cut;
        // No usable blank means the first word alone is too wide. It is split between letters and
        // the rest resumes right at the cut, so no character is lost.
        if (cut == std::string_view::npos)
            cut = next = letters(rest);
        else
            cut = rest.find_last_not_of(' ', cut) + 1;
        pieces.emplace_back(rest.substr(0, cut));
        // Blanks at the break are dropped, so a continuation starts with a letter at its column.
        next = rest.find_first_not_of(' ', next);
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next);
    }
    // An empty text still gives one empty piece, so the result is never an empty list.
    if (!rest.empty() || pieces.empty())
        pieces.emplace_back(rest);
    return pieces;
}

} // namespace

common::PointF drawFaultReport(common::DrawingSurface& surface, const FaultReport& report,
                               double right)
{
    // Updated after each printed piece, while the current point still stands at that piece's end.
    // A report without texts leaves it at 0.
    double reach = 0;
    auto reached = [&] { reach = std::max(reach, surface.toDeviceX(surface.currentX())); };
    // A text at its column, going on at that column on the lines below
    // where it would pass `right`.
    auto place = [&](int column, const std::string& text) {
        // The room is measured from the current point, so the caller must tab to the column first;
        // the later pieces tab there themselves.
        const auto pieces = piecesBefore(surface, text, surface.currentX(), right);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0) {
                surface.newLine();
                surface.tab(column);
            }
            surface.printInline(pieces[i]);
            reached();
        }
    };
    for (const auto& row : report.windowRows) {
        if (!row.first.empty() || row.second) {
            surface.tab(report.firstColumn);
            place(report.firstColumn, row.first);
            if (row.second) {
                // A first column that reaches the second goes on the next
                // line: the two texts never run together.
                surface.tab(report.secondColumn - 1);
                // The tab to one column earlier has already gone to the next line if the first
                // text ended at or beyond the second column. A single tab here would accept a text
                // ending exactly at it, and the two would touch.
                surface.tab(report.secondColumn);
                place(report.secondColumn, *row.second);
            }
        }
        surface.newLine();
    }
    return {reach, surface.toDeviceY(surface.currentY())};
}

// "abc" plus "x" gives "abc", CR LF, "x". A lone LF at the end counts as a line break too, and an
// empty page gets no leading break.
std::string appendToNotes(std::string notes, std::string_view addition)
{
    if (!notes.empty() && notes.back() != '\n')
        notes += kNotesLineEnd;
    notes += addition;
    return notes;
}

} // namespace quelvor::analysis
