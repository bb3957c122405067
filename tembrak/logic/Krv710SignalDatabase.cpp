/*
 * Keeps a list of the signal database files in the program folder and turns those files into state
 * and back. List_Krv710_Signal_Databases scans the folder and numbers what it finds in
 * state.Krv710Databases. The lookups and Read_Krv710_Signal_Database work from that list rather
 * than the folder, so it has to be filled first; saving refreshes it. krv710DatabaseLines and
 * readKrv710DatabaseLines are the two directions of one text format and must change together.
 */
#include "tembrak/logic/Krv710SignalDatabase.h"

#include "common/FileIo.h"
#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "common/ProgramFolder.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"
#include "common/TextFile.h"
#include "tembrak/logic/Krv710Fields.h"
#include "tembrak/logic/Krv710LogicFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

namespace tembrak::logic {

namespace {

using krv710::fail;
using krv710::kSource;
using krv710::numberOf;

// sameDatabaseVersion keeps the size within 1e15, so the product stays within 1e17 and fits 64
// bits. A float 1.2 widens to about 1.20000005, yet times 100 it rounds to 120, just as 120 /
// 100.0 from a file name does.
int64_t hundredths(double version)
{
    return static_cast<int64_t>(common::roundHalfEven(version * 100.0));
}

// The value of the leading digits of a digit field, 0 when it begins with none.
long leadingDigits(std::string_view digits)
{
    long value = 0;
    for (const char ch : digits) {
        if (ch < '0' || ch > '9')
            break;
        // The fields passed in have at most five characters, so the value stays within 99999 and
        // cannot overflow.
        value = value * 10 + (ch - '0');
    }
    return value;
}

// std::string::substr throws when from lies beyond the end. With this test a short name such as
// "PLC1.710" (8 characters, option field at 12) gives empty option digits, which then count as
// option 0.
std::string substrOrEmpty(const std::string& s, std::size_t from, std::size_t count)
{
    return from < s.size() ? s.substr(from, count) : std::string();
}

// The words are tried before the number, and a number other than 0 is normalized to kTrue, so "1"
// and "-1" give the same flag.
int16_t flagOf(const std::string& field)
{
    const std::string t = common::trimBlanks(field);
    if (common::equalsIgnoreCase(t, "True"))
        return kTrue;
    if (common::equalsIgnoreCase(t, "False"))
        return kFalse;
    return numberOf(t) != 0 ? kTrue : kFalse;
}

const char* flagText(int16_t flag)
{
    return flag != 0 ? "True" : "False";
}

} // namespace

std::string Krv710DatabaseFileName(float version, int16_t options)
{
    const double scaled = static_cast<double>(version) * 100.0;
    // The negated range test also refuses NaN, for which both comparisons are false. The limits
    // allow for the rounding below: 327.67 becomes 32767 and passes, 327.68 becomes 32768 and
    // fails.
    if (!(scaled > -0.5 && scaled < 32767.5) || options < 0)
        fail(common::err::Overflow);
    const auto digits = static_cast<long long>(common::roundHalfEven(scaled));
    return "PLC" + common::zeroPadded(digits, 5) + "_OPT" + common::zeroPadded(options, 5) + ".710";
}

bool sameDatabaseVersion(double a, double b)
{
    // Infinite, NaN or huge values cannot go through the 64-bit conversion in hundredths, so they
    // are compared directly; NaN then equals nothing, not even itself.
    if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > 1e15 || std::fabs(b) > 1e15)
        return a == b;
    return hundredths(a) == hundredths(b);
}

std::vector<Krv710DatabaseEntry> buildKrv710DatabaseList(const std::vector<std::string>& names)
{
    std::vector<Krv710DatabaseEntry> list;
    for (const std::string& name : names) {
        Krv710DatabaseEntry e;
        e.FileName = name;
        // In "PLC00120_OPT00005.710" the version digits start at position 3 and the option digits
        // at 12, giving version 1.2 and option 5.
        e.VersionDigits = substrOrEmpty(name, 3, 5);
        e.OptionDigits = substrOrEmpty(name, 12, 5);
        e.VersionNumber = static_cast<double>(leadingDigits(e.VersionDigits)) / 100.0;
        const long option = leadingDigits(e.OptionDigits);
        if (option > 32767)
            continue; // no option number of a relay; it would overflow
        e.OptionNumber = static_cast<int16_t>(option);
        list.push_back(std::move(e));
    }
    // This exchange sort does not keep the order of equal versions: 2.00 A, 2.00 B, 1.00 becomes
    // 1.00, 2.00 B, 2.00 A. The option indexes below follow the resulting order, so another
    // sorting method could renumber them.
    for (std::size_t a = 0; a + 1 < list.size(); ++a)
        for (std::size_t b = a + 1; b < list.size(); ++b)
            if (list[a].VersionNumber > list[b].VersionNumber)
                std::swap(list[a], list[b]);
    int16_t versionId = 0;
    int16_t optionIndex = 0;
    // Entries of one version are neighbours after the sort, so comparing with the next entry is
    // enough. Versions 1.00, 1.00, 1.20 get the id and index pairs (0,0), (0,1), (1,0).
    for (std::size_t n = 0; n < list.size(); ++n) {
        list[n].VersionId = versionId;
        list[n].OptionIndex = optionIndex;
        if (n + 1 < list.size() &&
            sameDatabaseVersion(list[n + 1].VersionNumber, list[n].VersionNumber)) {
            ++optionIndex;
        } else {
            optionIndex = 0;
            ++versionId;
        }
    }
    // The count lives in the first entry alone, limited to what int16_t holds; an empty list has
    // nowhere to carry one.
    if (!list.empty())
        list.front().EntryCount = static_cast<int16_t>(std::min<std::size_t>(list.size(), 32767));
    return list;
}

void List_Krv710_Signal_Databases(LogicState& state)
{
    std::vector<std::string> names;
    std::error_code ec;
    // An error opening the folder ends the loop before it starts, and the state then gets an empty
    // list.
    for (std::filesystem::directory_iterator it(common::programFolder(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Seven characters are the three of "PLC" plus the four of ".710", so the two substrings
        // cannot overlap or start before the name.
        if (name.size() >= 7 && common::equalsIgnoreCase(name.substr(0, 3), "PLC") &&
            common::equalsIgnoreCase(name.substr(name.size() - 4), ".710") &&
            it->is_regular_file(ec))
            names.push_back(name);
    }
    // The file system's own order is not fixed here; name order is.
    std::sort(names.begin(), names.end());
    state.Krv710Databases = buildKrv710DatabaseList(names);
}

// The first match will do, because entries sharing an id agree in hundredths. Versions from file
// names are not negative, so -1 is distinct from them.
double Get_Database_Version(const LogicState& state, int16_t versionId)
{
    for (const auto& e : state.Krv710Databases)
        if (e.VersionId == versionId)
            return e.VersionNumber;
    return -1;
}

int16_t Get_Database_Index(const LogicState& state, int16_t versionId, int16_t optionIndex)
{
    for (const auto& e : state.Krv710Databases)
        if (e.VersionId == versionId && e.OptionIndex == optionIndex)
            return e.OptionNumber;
    return -1;
}

int16_t Find_Database_Version(const LogicState& state, double version, int16_t option,
                              int16_t& versionId, int16_t& optionIndex)
{
    // Comparing in hundredths lets a version widened from float match the one computed from the
    // file name.
    for (const auto& e : state.Krv710Databases)
        if (sameDatabaseVersion(e.VersionNumber, version) && e.OptionNumber == option) {
            versionId = e.VersionId;
            optionIndex = e.OptionIndex;
            return e.VersionId;
        }
    return -1;
}

std::vector<std::string> krv710DatabaseLines(const LogicState& state)
{
    // The FALSE code follows the header lines directly, where readKrv710Header expects it as the
    // thirteenth value. Category lines have three fields and label lines six, the counts by which
    // readKrv710DatabaseLines accepts them.
    std::vector<std::string> lines = krv710HeaderLines(state.Krv710Header);
    lines.push_back(common::printText(state.FalseSignalCode));
    lines.emplace_back("<CATEGORY INFO>");
    for (int32_t c = 0;
         c < state.CategoryCount && c < static_cast<int32_t>(state.Categories.size()); ++c) {
        const LogicCategory& e = state.Categories[static_cast<std::size_t>(c)];
        lines.push_back(std::to_string(e.Number) + "," + e.MenuCaption + "," + e.WindowCaption);
    }
    lines.emplace_back("<LABEL INFO>");
    for (int32_t s = 0;
         s < state.SignalInfoCount && s < static_cast<int32_t>(state.SignalInfo.size()); ++s) {
        const LogicSignalInfo& e = state.SignalInfo[static_cast<std::size_t>(s)];
        lines.push_back(std::to_string(e.Category) + "," + std::to_string(e.Code) + "," + e.Label +
                        "," + e.ButtonCaption + "," + flagText(e.Enabled) + "," +
                        flagText(e.Visible));
    }
    return lines;
}

void Save_Krv710_Signal_Database(LogicState& state)
{
    const std::string path = common::programFile(
        Krv710DatabaseFileName(state.Krv710Header.DatabaseVersion, state.Krv710Header.Options));
    // A file already present is left untouched, whatever the tables in state hold. The list is
    // rebuilt in either case, so a newly written database can be found afterwards.
    if (!common::pathExists(path))
        common::writeTextLines(path, krv710DatabaseLines(state), kSource);
    List_Krv710_Signal_Databases(state);
}

void readKrv710DatabaseLines(const std::vector<std::string>& lines, LogicState& state)
{
    const Krv710HeaderRead head = readKrv710Header(lines, true);
    // Has to come before the section loop, since it sizes the tables that the loop fills by
    // position.
    applyKrv710Header(head.header, state);
    state.FalseSignalCode = head.falseSignalCode;
    int16_t id = 0;
    int16_t index = 0;
    // Only the returned version id is kept; id and index just satisfy the signature. The result is
    // -1 when the list has no such version and option.
    state.Krv710SelectedVersionId = Find_Database_Version(
        state, static_cast<double>(head.header.DatabaseVersion), head.header.Options, id, index);

    enum class Section { None, Category, Label } section = Section::None;
    int32_t counter = 0;
    for (std::size_t n = head.bodyLine; n < lines.size(); ++n) {
        // Even an empty line yields one field, so f[0] can be read without a size check.
        const std::vector<std::string> f = splitFields(lines[n]);
        if (f[0] == "<CATEGORY INFO>") {
            section = Section::Category;
            counter = 0;
            continue;
        }
        if (f[0] == "<LABEL INFO>") {
            section = Section::Label;
            counter = 0;
            continue;
        }
        if (f[0].empty())
            continue;
        if (section == Section::Category && f.size() == 3) {
            // Position CategoryCount itself still passes, so the table needs CategoryCount + 1
            // entries; the label check below works the same way. The counter moves only on
            // accepted lines, so skipped ones leave no gaps.
            if (counter > state.CategoryCount)
                fail(common::err::SubscriptOutOfRange);
            LogicCategory& c = state.Categories[static_cast<std::size_t>(counter)];
            c.Number = common::toInteger32(numberOf(f[0]));
            c.MenuCaption = f[1];
            c.WindowCaption = f[2];
            // A category line carries no flags, so both are set here.
            c.Enabled = kTrue;
            c.Visible = kTrue;
            ++counter;
        } else if (section == Section::Label && f.size() == 6) {
            if (counter > state.SignalInfoCount)
                fail(common::err::SubscriptOutOfRange);
            LogicSignalInfo& s = state.SignalInfo[static_cast<std::size_t>(counter)];
            s.Category = common::toInteger16(numberOf(f[0]));
            s.Code = common::toInteger32(numberOf(f[1]));
            s.Label = f[2];
            s.ButtonCaption = f[3];
            s.Enabled = flagOf(f[4]);
            s.Visible = flagOf(f[5]);
            ++counter;
        }
    }
}

void Read_Krv710_Signal_Database(LogicState& state, float version, int16_t options)
{
    const Krv710DatabaseEntry* found = nullptr;
    for (const auto& e : state.Krv710Databases)
        if (sameDatabaseVersion(e.VersionNumber, static_cast<double>(version)) &&
            e.OptionNumber == options) {
            found = &e;
            break;
        }
    if (found == nullptr)
        fail(common::err::FileNotFound);
    const std::vector<std::string> lines =
        common::readTextLines(common::programFile(found->FileName), kSource);
    // The copy includes the database list, which readKrv710DatabaseLines searches for the version
    // id. An exception while parsing discards the copy and leaves state alone.
    LogicState next = state;
    readKrv710DatabaseLines(lines, next);
    state = std::move(next);
}

} // namespace tembrak::logic
