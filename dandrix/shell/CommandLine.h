#pragma once
// Dandrix32's command line: the arguments joined by single blanks, split at
// every comma into tokens that are neither trimmed nor unquoted. The file form
// names the primary and the secondary file; the batch form, "Quelvor," and a
// path, asks for the settings report that Quelvor32 reads back.

#include <optional>
#include <string>
#include <vector>

namespace dandrix::shell {

// The arguments (without the program's name) joined by single blanks.
std::string commandLineText(const std::vector<std::string>& arguments);

// The tokens of a command line; an empty line has none.
std::vector<std::string> commandLineTokens(const std::string& text);

// Whether the first token is "Quelvor" in any mix of cases.
bool isBatchForm(const std::string& text);

// The batch form's candidate paths, to be tried in this order: everything
// after the first comma (a path holding commas reaches the report whole),
// then, when there are further tokens, the second token alone. None when
// there is no comma.
std::vector<std::string> batchPaths(const std::string& text);

// The paths of a command line for a program started in startFolder (see
// common/StartFolder.h), made absolute against it: the start-up makes the
// home folder current before it opens them.
// The file form: one path per token, an empty token stays empty.
std::vector<std::string> fileFormPaths(const std::string& text, const std::string& startFolder);
// The batch form's candidate paths, made absolute.
std::vector<std::string> batchPaths(const std::string& text, const std::string& startFolder);

} // namespace dandrix::shell
