#pragma once
// What the text-column and marker-note tests share: a record with header
// texts for both slots, the analog picture scaled as a pass over samples
// 10..30 leaves it (t(s) = s ms), and readable forms of what was drawn.

#include "quelvor/display/PlotTestRecord.h"

#include "common/NumberFormat.h"
#include "common/RecordingSurface.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace columntest {

inline constexpr double kColumnX = 30.32;
inline constexpr common::Color kMagenta = common::Color::fromBgr(0xFF00FF);
inline constexpr common::Color kReferenceGreen = common::Color::fromBgr(0x008000);

inline quelvor::record::RecordState headerRecord()
{
    auto r = plottest::plotRecord(30);
    auto& ref = r.OscFile[0];
    ref.FileName = "FAULT1.KRV";
    ref.TriggerTimeText = "03/14/2001 10:22:31.125";
    ref.StationName = "NORTH SUB       ";
    ref.BayName = "BAY 4           ";
    ref.LineName = "LINE 12 WEST    ";
    ref.TraceColor = 0x008000;
    auto& sec = r.OscFile[1];
    sec.FileName = "FAULT2.OSC";
    sec.TriggerTimeText = "03/14/2001 10:22:31.140";
    sec.StationName = "SOUTH SUB       ";
    sec.BayName = "BAY 7           ";
    sec.LineName = "LINE 12 EAST    ";
    sec.TraceColor = 0xFF00FF;
    r.SystemFrequency = 60;
    r.MaxVoltageValue = 13.4;
    r.VoltageUnit = " kV";
    r.MaxCurrentValue = 430;
    r.CurrentUnit = " A";
    return r;
}

// A settings report whose system table holds the phase sequence, or not.
inline void giveSettingsReport(quelvor::record::RecordState& r, bool withPhaseSequence)
{
    using quelvor::record::SettingsRecord;
    std::vector<SettingsRecord> system{{"SYS_FREQ", "", "60"}};
    if (withPhaseSequence)
        system.push_back({"SYS_PHASE_SEQ", "", "ACB"});
    system.push_back({"END", "", ""});
    r.Settings.SystemParameterTable = system;
    r.Settings.Group1ParameterTable = std::vector<SettingsRecord>{{"END", "", ""}};
}

// The analog picture as the pass leaves it for the column: x 8..40 ms, black.
inline void scaleAsPass(common::RecordingSurface& P)
{
    P.setScale(8, 0, 32, 6732);
    P.setForeColor(common::Color::black());
}

struct Printed
{
    double x = 0;
    double y = 0;
    std::string text;
    common::Color color;
    bool operator==(const Printed&) const = default;
};

inline void PrintTo(const Printed& p, std::ostream* os)
{
    char colour[8];
    std::snprintf(colour, sizeof colour, "%06X", p.color.rgb());
    *os << "(" << common::shortestText(p.x) << ", " << common::shortestText(p.y) << ") #" << colour
        << " \"" << p.text << "\"";
}

// Text k of the column: at (kColumnX, k x 180).
inline Printed columnLine(int k, std::string text, common::Color color = common::Color::black())
{
    return {kColumnX, k * 180.0, std::move(text), color};
}

inline std::vector<Printed> printedOf(const common::RecordingSurface& P)
{
    std::vector<Printed> out;
    for (const auto& p : P.primitivesOf(common::PrimitiveKind::Text))
        out.push_back({p.user.from.x, p.user.from.y, p.text, p.pen.color});
    return out;
}

// One primitive as a line of text, for comparing whole drawings.
inline std::string describe(const common::RecordedPrimitive& p)
{
    char colour[8];
    std::snprintf(colour, sizeof colour, "%06X", p.pen.color.rgb());
    std::string out = p.kind == common::PrimitiveKind::Text   ? "text"
                      : p.kind == common::PrimitiveKind::Line ? "line"
                                                              : "other";
    out += " (" + common::shortestText(p.user.from.x) + ", " + common::shortestText(p.user.from.y) +
           ")";
    if (p.kind == common::PrimitiveKind::Line)
        out += "-(" + common::shortestText(p.user.to.x) + ", " + common::shortestText(p.user.to.y) +
               ") width " + std::to_string(p.pen.width);
    out += " #" + std::string(colour);
    if (p.kind == common::PrimitiveKind::Text)
        out += " \"" + p.text + "\"";
    return out;
}

inline std::vector<std::string> describeAll(const std::vector<common::RecordedPrimitive>& all)
{
    std::vector<std::string> out;
    for (const auto& p : all)
        out.push_back(describe(p));
    return out;
}

} // namespace columntest
