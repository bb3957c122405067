#pragma once
// The settings manual that Dandrix32's Help menu opens: every KRV720 setting
// the editing window can list, in every settings version, with its unit, its
// values, the versions that have it and its help text, as one self-contained
// HTML page. It is made from the program's own definitions and help texts
// when the program is built, so that it tells what the editor knows.

#include <string>

namespace dandrix::checking {

std::string settingsManualHtml();

// The text with "&", "<", ">" and '"' written as HTML references and each
// line break (CR LF or LF) as <br>.
std::string htmlText(const std::string& text);

} // namespace dandrix::checking
