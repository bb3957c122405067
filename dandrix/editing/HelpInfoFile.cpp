/*
 * Turns the setting names of a slot's table into C++ string constants and writes them to the
 * program folder, using each name once as an identifier and once as escaped text.
 */
#include "dandrix/editing/HelpInfoFile.h"

#include "common/FileIo.h"
#include "common/ProgramFolder.h"
#include "common/TextCodec.h"

#include <algorithm>
#include <set>
#include <vector>

namespace dandrix::editing {

namespace {

// Works byte by byte, so "A-B 1" becomes "A_B_1" and a multi-byte UTF-8 character gives several
// underscores. A leading digit is no problem, as the caller puts "HELP_" in front.
std::string identifierOf(const std::string& name)
{
    std::string id;
    for (const char c : name) {
        const bool plain =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        id += plain ? c : '_';
    }
    return id;
}

std::string literalOf(const std::string& name)
{
    std::string text;
    for (const char c : name) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    return text;
}

} // namespace

std::string helpInfoDeclarations(const model::SettingsSlot& slot)
{
    // slotCount is the last index; -1 gives an empty range and no lines.
    const int last = std::clamp<int>(slot.slotCount, -1, model::kSpareIndex - 1);
    std::set<std::string> taken;
    std::vector<std::string> lines;
    for (int i = 0; i <= last; ++i) {
        const std::string name = common::trimBlanks(slot.table[static_cast<std::size_t>(i)].name);
        std::string id = "HELP_" + identifierOf(name);
        // A second "A B" at index 7 becomes HELP_A_B_7, which is recorded too, so that a later
        // name cannot take it unnoticed.
        if (!taken.insert(id).second) {
            id += "_" + std::to_string(i);
            taken.insert(id);
        }
        lines.push_back("const char* const " + id + " = \"" + literalOf(name) +
                        "\"; // table index " + std::to_string(i));
    }
    return common::utf8ToCp1252(common::joinLinesCrLf(lines));
}

std::string writeHelpInfoFile(const model::SettingsSlot& slot)
{
    const std::string path = common::programFile(kHelpInfoFileName);
    // The path as the error source, so that a failure names the file.
    common::writeFileAtomically(path, helpInfoDeclarations(slot), path);
    return path;
}

} // namespace dandrix::editing
