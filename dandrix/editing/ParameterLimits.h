#pragma once
// The reference list of every setting of a slot with its limits, as the
// editing window's "Print Limits" prints it: numeric settings, settings with
// text choices, text settings, output-map and input-map signal names, each
// section from a new page. A section longer than a page goes on over the
// next pages, each starting with the section's headings, so every line is
// printed under its column headings.

#include "dandrix/model/SettingsSlot.h"
#include "dandrix/printing/PrintLayout.h"

namespace dandrix::editing {

// The five sections of the slot's table, each from a new page; no page
// header.
printing::PrintDocument parameterLimitsDocument(const model::SettingsSlot& slot);

} // namespace dandrix::editing
