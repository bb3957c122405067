/*
 * Prints the small text header of a page: page number, file names, then the trigger time and names
 * of one record. The overload taking the check mark turns it into a HeaderRecords choice and hands
 * over to the other, which does the printing. The font size, weight and print position stay
 * changed for the caller.
 */
#include "quelvor/export/PrintPageHeader.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace quelvor::exporting {

int headerRecordSlot(int activeSlot, bool mnuDisplayOsc2)
{
    return activeSlot == 1 && mnuDisplayOsc2 ? 1 : 0;
}

void PrintPageHeader(common::DrawingSurface& printer, int16_t PageNo,
                     const record::RecordState& records, int activeSlot, bool mnuDisplayOsc2,
                     double left)
{
    PrintPageHeader(printer, PageNo, records, activeSlot,
                    mnuDisplayOsc2 ? HeaderRecords::Both : HeaderRecords::Reference, left);
}

void PrintPageHeader(common::DrawingSurface& printer, int16_t PageNo,
                     const record::RecordState& records, int activeSlot, HeaderRecords shown,
                     double left)
{
    // Left of the coordinate system's edge lies outside the printable area
    // (the harmonic print's twips): the header starts at the edge.
    const double lo = std::min(printer.scaleLeft(), printer.scaleLeft() + printer.scaleWidth());
    const double hi = std::max(printer.scaleLeft(), printer.scaleLeft() + printer.scaleWidth());
    // On a scale from -10 with width 85, the default -30 lies outside and becomes -10, while 0
    // stays. The far edge itself, 75, counts as outside.
    if (left < lo || left >= hi)
        left = printer.scaleLeft();
    printer.setFontBold(false);
    printer.setFontSize(7);
    printer.moveTo(left, printer.scaleTop());
    auto line = [&](const std::string& text) {
        printer.setCurrentX(left);
        printer.print(text);
    };
    line("Page: " + std::to_string(PageNo));
    int slot = headerRecordSlot(activeSlot, shown == HeaderRecords::Both);
    if (shown == HeaderRecords::Both) {
        line("File: " + records.OscFile[1].FileName + "  (Lower Line)");
        line("File: " + records.OscFile[0].FileName + "  (Upper Line)");
    } else if (shown == HeaderRecords::Secondary) {
        // headerRecordSlot gave 0 here because Both was not chosen; a page of the secondary alone
        // needs slot 1 whatever activeSlot says.
        slot = 1;
        line("File: " + records.OscFile[1].FileName);
    } else {
        line("File: " + records.OscFile[0].FileName);
    }
    const auto& active = records.OscFile[static_cast<std::size_t>(slot)];
    line(active.TriggerTimeText);
    line(active.StationName);
    line(active.BayName);
    line(active.LineName);
}

} // namespace quelvor::exporting
