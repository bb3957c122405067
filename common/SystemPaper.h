#pragma once
// The machine's own paper: the one a printout takes where neither a printer
// nor a set-up names one (a PDF file). It is the system's paper setting as
// the printing tools read it: $PAPERSIZE, else the file $PAPERCONF names,
// else /etc/papersize.

#include "common/DialogService.h"

#include <optional>
#include <string>
#include <string_view>

namespace common {

// A4: the paper where the machine names none.
PaperSize a4Paper();

// The paper a paper setting names ("a4", "Letter", case aside); nullopt
// for a name unknown here.
std::optional<PaperSize> paperNamed(std::string_view name);

// The name a paper-setting file holds: its first word outside comments
// ("#" to the end of the line); empty when it holds none.
std::string paperNameIn(std::string_view fileText);

// The machine's default paper; A4 where the setting names none, or a paper
// unknown here, or its file cannot be read.
PaperSize machinePaper();

} // namespace common
