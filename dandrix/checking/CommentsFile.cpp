/*
 * Turns the current settings slot's comments into the text of a comments file and back. Saving
 * lays out the groups, then the settings, as blocks and replaces the file atomically; loading
 * empties the slot's tables before filling them from the parsed blocks. Both record the file name
 * in SavedIn, which commentsUnsaved tries before it compares texts. That comparison, the save and
 * the mark of a told failure share one rendering, so equal texts mean there is nothing to store.
 */
#include "dandrix/checking/CommentsFile.h"

#include "common/FileIo.h"
#include "common/NumberParse.h"
#include "common/ProgramFolder.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"
#include "common/UtilLib.h"
#include "dandrix/checking/TextLines.h"

#include <algorithm>
#include <vector>

namespace dandrix::checking {

namespace {

constexpr const char* kEndMarker = "*****";
constexpr const char* kProgramName = "Dandrix32";

// A comment line that would end its block: "NONE" or "*****", with any
// number of escaping "\" in front.
bool needsEscape(std::string_view line)
{
    // Shortens only the local view. "\NONE" counts as well: it is written as "\\NONE" and loses
    // one "\" when read. A line of nothing but "\" ends up empty and needs no escape.
    while (!line.empty() && line.front() == '\\')
        line.remove_prefix(1);
    return line == "NONE" || line == kEndMarker;
}

// Comment lines as held in memory: CR LF (also LF or CR alone) between them,
// an empty piece kept at either end.
std::vector<std::string> commentLines(const std::string& comment)
{
    // Starting with one empty piece makes "a" CR LF yield "a" and "", so a break at the end
    // survives the round trip.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < comment.size(); ++i) {
        const char c = comment[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < comment.size() && comment[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

void writeBlock(std::vector<std::string>& out, const char* kind, int index,
                const std::string& comment)
{
    out.push_back(std::string(kind) + "," + std::to_string(index));
    if (comment.empty()) {
        out.emplace_back("NONE");
    } else {
        for (std::string& line : commentLines(comment))
            out.push_back(needsEscape(line) ? "\\" + line : std::move(line));
    }
    out.emplace_back(kEndMarker);
}

} // namespace

SlotComments parseCommentsFile(std::span<const uint8_t> bytes)
{
    SlotComments result;
    const std::vector<std::string> lines = cp1252Lines(bytes);
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::vector<std::string> fields = splitCommas(lines[i++]);
        // Lines that are no header are passed over, so stray text between blocks does no harm to
        // the blocks after it.
        if (fields.size() != 2)
            continue;
        const bool group = fields[0] == "GROUP";
        if (!group && fields[0] != "SETTING")
            continue;
        // The range test below is phrased so that a NaN fails it too, and it precedes the cast,
        // which is undefined for a value int cannot hold. "GROUP,2.5" passes the range but fails
        // the whole-number test.
        const auto n = common::parseNumber(fields[1]);
        const int limit = group ? model::kGroupIndexCount : model::kTableSize;
        // A damaged header: keep what was read, ignore the rest.
        if (!n || !(*n >= 0 && *n < limit) || *n != static_cast<int>(*n))
            break;
        std::string comment;
        bool first = true;
        while (i < lines.size()) {
            const std::string& line = lines[i++];
            if (line == kEndMarker)
                break;
            // Ends the block at once and drops lines gathered before it. The "*****" that follows
            // is left to the outer loop, which skips it as no header.
            if (line == "NONE") {
                comment.clear();
                break;
            }
            // The flag, not an empty comment, marks the first line; otherwise a comment that opens
            // with an empty line would lose its leading break.
            if (!first)
                comment += "\r\n";
            first = false;
            // "\NONE" becomes "NONE", but "\note" keeps its "\" because it was never escaped.
            comment += needsEscape(line) && line.front() == '\\' ? line.substr(1) : line;
        }
        // A later block for the same index replaces the earlier one.
        const auto index = static_cast<std::size_t>(*n);
        (group ? result.groups[index] : result.settings[index]) = std::move(comment);
    }
    return result;
}

std::size_t CommentsFile::slotIndex() const
{
    // slot() refuses anything but 1 and 2.
    (void)model_.current();
    return static_cast<std::size_t>(model_.CurrentSlot - 1);
}

// Once CommentsInSettingsFolder is cleared, the name depends on the relay model alone and
// settingsPath is ignored. Otherwise "Line7.set" with RelayModelFlag 1 gives "KRV720_Line7.cmt" in
// the same folder.
std::string CommentsFile::commentsFileName(const std::string& settingsPath) const
{
    const std::string prefix = model_.RelayModelFlag == 1 ? "KRV720_" : "KRV710_";
    if (!tables_.CommentsInSettingsFolder)
        return common::programFile(prefix + kProgramName + ".cmt");
    const std::string path = settingsPath.empty() ? model_.current().fullName : settingsPath;
    if (path.empty())
        return {};
    std::string folder, name, extension;
    common::Split_Path_Parts(path, folder, name, extension);
    return folder + prefix + name + ".cmt";
}

std::string CommentsFile::commentsText() const
{
    const std::size_t slot = slotIndex();
    return blocksText(tables_.SettingComments[slot], tables_.GroupComments[slot]);
}

std::string
CommentsFile::blocksText(const std::array<std::string, model::kTableSize>& settings,
                         const std::array<std::string, model::kGroupIndexCount>& groups) const
{
    std::vector<std::string> out;
    const int lastGroup = model_.RelayModelFlag == 1 ? 8 : std::clamp<int>(model_.GroupCount, 0, 8);
    for (int g = 0; g <= lastGroup; ++g)
        writeBlock(out, "GROUP", g, groups[static_cast<std::size_t>(g)]);
    // slotCount serves as the last index here, not as a length: 100 writes blocks 0 to 100. The
    // cap keeps the index inside the array.
    const int last = std::min<int>(model_.current().slotCount, model::kTableSize - 1);
    for (int s = 0; s <= last; ++s)
        writeBlock(out, "SETTING", s, settings[static_cast<std::size_t>(s)]);
    return common::utf8ToCp1252(common::joinLinesCrLf(out));
}

bool CommentsFile::Save_Comments_File(std::string& settingsPath, common::RuntimeError* failure)
{
    // This return and the next leave failure untouched; only a failed write fills it.
    if (model_.current().fullName.empty())
        return false;
    const std::string file = commentsFileName(settingsPath);
    if (file.empty())
        return false;
    try {
        common::writeFileAtomically(file, commentsText(), "Save_Comments_File");
        // Reached only when the write did not throw, so a failed save leaves both records as they
        // were.
        tables_.SavedIn[slotIndex()] = file;
        tables_.ToldUnsaved[slotIndex()].clear();
        return true;
    } catch (const common::RuntimeException& e) {
        if (failure != nullptr)
            *failure = e.error();
        return false;
    }
}

bool CommentsFile::commentsUnsaved() const
{
    const std::string file = commentsFileName({});
    // SavedIn is emptied when a comment changes, so a matching name settles the question without
    // reading the disk.
    if (file.empty() || file == tables_.SavedIn[slotIndex()])
        return false;
    // A comment changed and changed back, or cleared where the file holds
    // none, leaves nothing to save.
    SlotComments held;
    if (const std::string found = common::findFileIgnoringExtensionCase(file); !found.empty()) {
        try {
            held = parseCommentsFile(common::readFileBytes(found, "Load_Comments_File"));
        } catch (const common::RuntimeException&) {
            // What the file holds is unknown here, so the comments count as unsaved.
            return true;
        }
    }
    return blocksText(held.settings, held.groups) != commentsText();
}

bool CommentsFile::unsavedTold() const
{
    const std::string& told = tables_.ToldUnsaved[slotIndex()];
    // Empty can stand for "not told" because commentsText always holds at least the block of group
    // 0.
    return !told.empty() && told == commentsText();
}

void CommentsFile::markUnsavedTold()
{
    tables_.ToldUnsaved[slotIndex()] = commentsText();
}

void CommentsFile::Load_Comments_File(std::string& path)
{
    if (model_.RelayModelFlag == 0)
        return;
    const std::size_t slot = slotIndex();
    const std::string file = path.empty() ? commentsFileName({}) : path;
    tables_.SettingComments[slot].fill({});
    tables_.GroupComments[slot].fill({});
    // Set even when the file turns out to be missing: the emptied tables then match it. A file
    // other than the slot's own makes commentsUnsaved go on to compare the texts.
    tables_.SavedIn[slot] = file;
    tables_.ToldUnsaved[slot].clear();
    if (file.empty())
        return;
    const std::string found = common::findFileIgnoringExtensionCase(file);
    if (found.empty())
        return;
    try {
        // Parsed into a local first, so a failed read leaves the tables empty, not half filled.
        SlotComments read = parseCommentsFile(common::readFileBytes(found, "Load_Comments_File"));
        tables_.SettingComments[slot] = std::move(read.settings);
        tables_.GroupComments[slot] = std::move(read.groups);
    } catch (const common::RuntimeException&) {
        // An unreadable file gives no comments, as a missing one does.
    }
}

} // namespace dandrix::checking
