#pragma once
// The reference list of every setting of a slot with its limits, as the
// editing window's "Print Limits" prints it: numeric settings, settings with
// text choices, text settings, output-map and input-map signal names, each
// section from a new page. A section longer than a page goes on over the
// next pages, so every line is printed.

#include "dandrix/editing/PrintLayout.h"
#include "dandrix/model/SettingsSlot.h"

#include <string>

namespace dandrix::editing {

// The five sections of the slot's table, one page each; no page header.
PrintLayout parameterLimitsLayout(const model::SettingsSlot& slot);

} // namespace dandrix::editing
