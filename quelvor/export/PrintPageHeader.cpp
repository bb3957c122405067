#include "quelvor/export/PrintPageHeader.h"

#include <string>

namespace quelvor::exporting {

void PrintPageHeader(common::DrawingSurface& printer, int16_t PageNo,
                     const record::RecordState& records, int activeSlot, bool mnuDisplayOsc2,
                     double left)
{
    printer.setFontBold(false);
    printer.setFontSize(7);
    printer.moveTo(left, printer.scaleTop());
    auto line = [&](const std::string& text) {
        printer.setCurrentX(left);
        printer.print(text);
    };
    line("Page: " + std::to_string(PageNo));
    if (mnuDisplayOsc2) {
        line("File: " + records.OscFile[1].FileName + "  (Lower Line)");
        line("File: " + records.OscFile[0].FileName + "  (Upper Line)");
    } else {
        line("File: " + records.OscFile[0].FileName);
    }
    const auto& active = records.OscFile[activeSlot == 1 ? 1 : 0];
    line(active.TriggerTimeText);
    line(active.StationName);
    line(active.BayName);
    line(active.LineName);
}

} // namespace quelvor::exporting
