#pragma once
// The comparison window's developer aid: a file in the program folder that
// declares, in C++, the name of every setting of the primary file's table, in
// table order, as the start of new help texts. Not helpinfo.txt, which holds
// the KRV710 help texts the program reads.
//
// Each line: const char* const HELP_<identifier> = "<name>"; // table index <n>
// The identifier is the name with every character other than a letter, a
// digit or "_" turned into "_", followed by "_<n>" when an earlier line took
// it (the input and output signals share names). Windows-1252, CR LF.

#include "dandrix/model/SettingsSlot.h"

#include <string>

namespace dandrix::editing {

inline constexpr const char* kHelpInfoFileName = "HelpInfo.tmp";

// The file's bytes for a slot's table (entries 0 to its last defined one).
std::string helpInfoDeclarations(const model::SettingsSlot& slot);

// Writes the file over any earlier one with the atomic writer, so a failed
// write leaves that one whole; gives the path written. Failures throw
// common::RuntimeException with the run-time error number.
std::string writeHelpInfoFile(const model::SettingsSlot& slot);

} // namespace dandrix::editing
