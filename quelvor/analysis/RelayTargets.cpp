/*
 * Turns a record's fault codes and target bits into words and prints them as one page. The bit and
 * code functions give a fixed answer for values out of range, so the page routine passes the
 * record's fields on unchecked. That routine prints from top to bottom, each line starting where
 * the last left the cursor, and takes its lamp lines from the shared table.
 */
#include "quelvor/analysis/RelayTargets.h"

#include "common/NumberFormat.h"
#include "quelvor/analysis/PageTitle.h"

#include <algorithm>

namespace quelvor::analysis {

int16_t BitValueLong(int16_t n, int32_t value)
{
    // Shifting 32 bits by a negative count, or by 32 or more, is undefined in C++, so such a bit
    // number answers 0 before the shift. Within range, value 20 (binary 10100) gives 1 for n = 2,
    // since 20 >> 2 is 5, and 0 for n = 3.
    if (n < 0 || n > 31)
        return 0;
    // The bit of the two's-complement pattern, also for a negative value
    // (dividing by 2^n would round toward zero and give the wrong bit).
    return static_cast<int16_t>((static_cast<uint32_t>(value) >> n) & 1U);
}

bool IsBitSet(int16_t n, int32_t value)
{
    return BitValueLong(n, value) == 1;
}

std::string FaultTypeText(int32_t code)
{
    // The code is the index, so the order is fixed; codes 10 and 11 both read ABC.
    static const std::array<const char*, 17> texts{"NONE",
                                                   "AG",
                                                   "BG",
                                                   "CG",
                                                   "AB",
                                                   "BC",
                                                   "CA",
                                                   "ABG",
                                                   "BCG",
                                                   "CAG",
                                                   "ABC",
                                                   "ABC",
                                                   "DFR 1 (Triggered From Menu)",
                                                   "DFR 2 (Triggered From Input)",
                                                   "LOP ON",
                                                   "LOP OFF",
                                                   "Manual Open"};
    // A negative code must be caught before the cast, which would turn it into a huge index.
    if (code < 0 || code > 16)
        return "UNKNOWN";
    return texts[static_cast<size_t>(code)];
}

std::string faultDistanceText(const record::OscFileRecord& record)
{
    // The flag only picks the unit's name; the number is not converted.
    return common::shortestText(record.FaultDistance) + "  " +
           (record.LineLengthInKm != 0 ? "KM" : "Miles");
}

const std::array<TargetLamp, 11>& targetLamps()
{
    static const std::array<TargetLamp, 11> lamps{{{"Pilot", "Pilot  ", 20},
                                                   {"Zone 1", "Zone 1 ", 18},
                                                   {"Zone 2", "Zone 2 ", 16},
                                                   {"Zone 3", "Zone 3 ", 14},
                                                   {"A Phase", "A Phase", 12},
                                                   {"B Phase", "B Phase", 10},
                                                   {"C Phase", "C Phase", 8},
                                                   {"G / Q", "G/Q    ", 6},
                                                   {"50 / 51", "50/51  ", 4},
                                                   {"Fault", "Fault  ", 2},
                                                   {"Trip", "Trip   ", 0}}};
    return lamps;
}

void drawRelayTargetPage(common::DrawingSurface& page, const std::string& notesTitle,
                         const record::OscFileRecord& record)
{
    // Letter portrait: x from -10 to 75, y downwards from -1800 to 10200.
    page.setScaleTop(-1800);
    page.setScaleHeight(12000);
    page.setScaleLeft(-10);
    page.setScaleWidth(85);
    page.setFont({"Arial", 14, true});
    const double titleEnd = printTitleBefore(page, notesTitle, 0, -1000, 43);
    page.setFontBold(false);
    page.setFontSize(10);
    page.moveTo(43, -1000);
    page.print(record.FileName);
    for (const std::string* line :
         {&record.TriggerTimeText, &record.StationName, &record.BayName, &record.LineName}) {
        // Each print goes back to the left edge, so the column is set again for every name.
        page.setCurrentX(43);
        page.print(*line);
    }
    // Below a title that took more lines than the names.
    page.setCurrentY(std::max(page.currentY(), titleEnd));
    page.newLine();
    page.print("Fault Type:      " + FaultTypeText(record.FaultTypeCode));
    page.print("Fault Distance:  " + faultDistanceText(record));
    page.newLine();
    page.newLine();
    page.print("LED       ON/OFF");
    page.print("-----------------------");
    for (const TargetLamp& lamp : targetLamps()) {
        // Printing inline keeps the line open for the state beside the name. With TargetBits 5
        // (bits 0 and 2), Fault and Trip read ON and the other lamps OFF.
        page.printInline(lamp.pageName);
        page.tab(13);
        page.print(IsBitSet(lamp.bit, record.TargetBits) ? "ON" : "OFF");
    }
}

} // namespace quelvor::analysis
