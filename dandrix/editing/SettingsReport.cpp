/*
 * Turns the current slot's setting table into a plain-text report and writes it to a file.
 * Print_TextFile_To_A_File settles the path, has reportLines build the lines and shows failures to
 * the user. reportLines reads the CT and VT ratios first, because settingLine takes its primary
 * values from those two members; it then goes through the ticked groups and hands map signals to
 * the formatters of the relay model. KRV720 maps are decoded from the slot's group images, KRV710
 * maps from matrices held in the table entries. Page breaks depend on a line counter that is
 * passed along by reference.
 */
#include "dandrix/editing/SettingsReport.h"

#include "common/FileIo.h"
#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"
#include "common/UtilLib.h"
#include "dandrix/model/IndexChecks.h"

#include <chrono>
#include <ctime>
#include <filesystem>

namespace dandrix::editing {

using model::outOfRange;
using model::ParamDef;
using model::ParamValue;
using model::Setting;

namespace {

const std::string kSeparator(42, '-');
const std::string kBreakLine(80, '-');
constexpr int kLinesPerPage = 50;
// One-based column where the right half of a page header starts, so the left half is padded to 54
// characters.
constexpr int kSecondColumn = 55;

// An empty list gives an empty string, so the callers test for it first and put in their own
// wording.
std::string joinItems(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items) {
        if (!out.empty())
            out += ", ";
        out += item;
    }
    return out;
}

std::string localTimeText(std::time_t t)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    // The format gives 19 characters for a four-digit year, so 32 bytes hold it with its
    // terminator.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
    return buffer;
}

} // namespace

// The file queries take an error code and so do not throw for a missing or unreadable file. An
// empty path, a path that is no regular file and a failed time query all end at the last line,
// which gives the present time.
std::string settingsFileTimeText(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path p(common::nativePath(path));
    if (!path.empty() && std::filesystem::is_regular_file(p, ec)) {
        const auto written = std::filesystem::last_write_time(p, ec);
        if (!ec) {
            // The file clock's epoch is not the system clock's; go through "now".
            const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                written - std::filesystem::file_time_type::clock::now() +
                std::chrono::system_clock::now());
            return localTimeText(std::chrono::system_clock::to_time_t(system));
        }
    }
    return localTimeText(std::time(nullptr));
}

namespace {

// The quantity in the value's own precision: single for a single or a
// 16-bit integer, double for a double or a 32-bit integer.
template <class F>
std::string primaryNumber(const ParamValue& v, F compute)
{
    // The argument is narrowed before compute sees it and the result again afterwards, so that
    // shortestText gets a float. The single value 0.1 passed on as a double would bring digits
    // such as 0.10000000149011612 into the report.
    if (std::holds_alternative<float>(v) || std::holds_alternative<int16_t>(v))
        return common::shortestText(
            static_cast<float>(compute(static_cast<float>(model::valueNumber(v)))));
    return common::shortestText(static_cast<double>(compute(model::valueNumber(v))));
}

const model::SettingsGroupImage& groupImage(const model::SettingsSlot& s, int group)
{
    // Group 0 is refused although the container is indexed from 0, because maps belong to groups 1
    // and up. outOfRange must not return, since the next line indexes without a check.
    if (group < 1 || group >= static_cast<int>(s.image.groups.size()))
        outOfRange("SettingsGroupImage");
    return s.image.groups[static_cast<std::size_t>(group)];
}

const ParamDef& tableEntry(const model::SettingsSlot& s, int index)
{
    if (index < 0 || index >= model::kTableSize)
        outOfRange("ParamDef");
    return s.table[static_cast<std::size_t>(index)];
}

// Floating-point division by a ratio of 0 would give infinity or NaN and no exception, so the ohms
// case in settingLine calls this to stop the report.
[[noreturn]] void divisionByZero()
{
    throw common::RuntimeException(
        common::runtimeError(common::err::DivisionByZero, "Print_TextFile_To_A_File"));
}

} // namespace

ContactRange krv720Contacts(float settingsVersion)
{
    ContactRange c;
    // The literal must be single precision: a version held as the float 2.3 lies slightly below
    // the double 2.3 and would fail a comparison with it. The last relay also fixes the word order
    // in Format_Output_Map_Text, so a range made for the wrong version shows wrong relays, not
    // just fewer.
    c.LastOutputRelay = settingsVersion >= 2.3f ? 13 : 9;
    return c;
}

const ParamDef* SettingsReport::entryOf(Setting s) const
{
    // A setting the file lacks gives null, which readRatios takes as a ratio of 0 and the page
    // header as an empty text. The pointer goes straight into the current slot's table, so it must
    // not be kept across a change of slot.
    const int16_t index = model_.current().indexOf(s);
    if (index < 0 || index >= model::kSpareIndex)
        return nullptr;
    return &model_.current().table[static_cast<std::size_t>(index)];
}

std::string SettingsReport::headerTimeText() const
{
    // An empty function object tests as false, so the file's own time is used until a replacement
    // is set.
    return fileTimeText ? fileTimeText(model_.current().fullName)
                        : settingsFileTimeText(model_.current().fullName);
}

// Both ratios are 0 until this has run. A settingLine call before it would show primary values of
// 0, or throw for an ohms setting.
void SettingsReport::readRatios()
{
    const auto ratio = [&](Setting s) -> int16_t {
        const ParamDef* e = entryOf(s);
        if (e == nullptr)
            return 0;
        // A text that is no number stops the report (type mismatch) rather than
        // printing every secondary value from a ratio of 0.
        const ParamValue& v = e->values[0];
        if (const auto* text = std::get_if<std::string>(&v); text && !common::parseNumber(*text))
            throw common::RuntimeException(
                common::runtimeError(common::err::TypeMismatch, "Print_TextFile_To_A_File"));
        return model::valueToInt16(v);
    };
    ctRatio_ = ratio(Setting::CT_RATIO);
    vtRatio_ = ratio(Setting::VT_RATIO);
}

std::string SettingsReport::settingLine(int index, int group) const
{
    const ParamDef& e = tableEntry(model_.current(), index);
    if (group < 0 || group >= model::kGroupIndexCount)
        outOfRange("GroupValue");
    const ParamValue& v = e.values[static_cast<std::size_t>(group)];
    std::string line = e.name + " = " + model::valueText(v);
    const model::SettingsSlot& s = model_.current();
    // Primary values are added to numbers from the first group setting to the last protection
    // setting, both included. System settings, later entries and texts end here as a bare name and
    // value.
    if (index < s.firstGroupSettingIndex || index > s.lastProtectionSettingIndex ||
        !model::isNumber(v))
        return line;
    const float vtF = vtRatio_;
    const float ctF = ctRatio_;
    const double vtD = vtRatio_;
    const double ctD = ctRatio_;
    // This must stay the same test as in primaryNumber, because it picks the branch that suits the
    // type compute is called with: x is a float when it is true and a double otherwise.
    const bool single = std::holds_alternative<float>(v) || std::holds_alternative<int16_t>(v);
    switch (e.unit) {
    case 5:
        // The value is multiplied by the VT ratio and divided by 1000: 110 at a ratio of 2000
        // gives 220000 / 1000, so " / 220KV" is added. In the single branch the product is rounded
        // to float before the division.
        line += " / " +
                primaryNumber(v,
                              [&](auto x) {
                                  return single ? static_cast<double>(static_cast<float>(x * vtF) /
                                                                      1000.0f)
                                                : x * vtD / 1000.0;
                              }) +
                "KV";
        break;
    case 3:
        // The same with the CT ratio: 5 at a ratio of 600 gives 3000 / 1000, so " / 3KA" is added.
        line += " / " +
                primaryNumber(v,
                              [&](auto x) {
                                  return single ? static_cast<double>(static_cast<float>(x * ctF) /
                                                                      1000.0f)
                                                : x * ctD / 1000.0;
                              }) +
                "KA";
        break;
    case 4:
        // Ohms are multiplied by the VT ratio and divided by the CT ratio: 2 with ratios of 2000
        // and 400 gives " / 10 P - ohms". A VT ratio of 0 needs no check, as it is no divisor.
        if (ctRatio_ == 0)
            divisionByZero();
        line +=
            " / " +
            primaryNumber(v,
                          [&](auto x) {
                              return single ? static_cast<double>(static_cast<float>(x * vtF) / ctF)
                                            : x * vtD / ctD;
                          }) +
            " P - ohms";
        break;
    default:
        break;
    }
    return line;
}

std::string SettingsReport::mapLine(int index, const std::vector<std::string>& items,
                                    const char* empty) const
{
    // Format_Input_Map_Text relies on the index check made here, since it uses the index itself
    // just to work out a word number.
    const std::string& name = tableEntry(model_.current(), index).name;
    return name + " = " + (items.empty() ? std::string(empty) : joinItems(items));
}

std::string SettingsReport::Format_Input_Inverter_Text(int group) const
{
    const auto& image = groupImage(model_.current(), group);
    std::vector<std::string> items;
    for (int n = 1; n <= 12; ++n) {
        // Input 1 is the highest of the 12 bits and input 12 the lowest: a word of 2049 has bits
        // 11 and 0 set and gives "Inp1, Inp12".
        if (common::Bit_Is_Set(12 - n, image.inputInverter))
            items.push_back("Inp" + std::to_string(n));
    }
    return "Inputs Inverted = " + (items.empty() ? std::string("None") : joinItems(items));
}

std::string SettingsReport::Format_Input_Map_Text(int group, int index) const
{
    const model::SettingsSlot& s = model_.current();
    const auto& image = groupImage(s, group);
    // Each input signal has one word, counted from the first input signal: if that is entry 200,
    // entry 203 reads word 3. A number outside the stored words leaves the list empty.
    const int word = index - s.firstInputSignalIndex;
    std::vector<std::string> items;
    if (word >= 0 && word < static_cast<int>(image.inputMap.size())) {
        for (int n = 1; n <= 12; ++n) {
            if (common::Bit_Is_Set(12 - n, image.inputMap[static_cast<std::size_t>(word)]))
                items.push_back("Inp" + std::to_string(n));
        }
    }
    return mapLine(index, items, "No Connections");
}

std::string SettingsReport::Format_Output_Map_Text(int group, int index) const
{
    const model::SettingsSlot& s = model_.current();
    const auto& image = groupImage(s, group);
    const ParamDef& e = tableEntry(s, index);
    // For an output signal the default value serves as its bit number in the relay words. A
    // default that is no number becomes -1, fails the range test below and gives a line without
    // connections.
    const int b = model::isNumber(e.defaultValue) ? model::valueToInt16(e.defaultValue) : -1;
    std::vector<std::string> items;
    // Bit numbers 0-63: the lower word holds 0-31, the upper 32-63.
    if (b >= 0 && b < 64) {
        const int upper = b >= 32 ? 1 : 0;
        for (int r = contacts_.FirstOutputRelay; r <= contacts_.LastOutputRelay; ++r) {
            // A relay has two words, lower then upper, and the last relay comes first. With relays
            // 2 to 13, relay 12 has words 2 and 3 and relay 2 has words 22 and 23; with relays 2
            // to 9, relay 2 has words 14 and 15. A signal with bit number 35 is tested as bit 3 of
            // the upper word.
            const int entry = (contacts_.LastOutputRelay - r) * 2 + upper;
            if (entry < 0 || entry >= static_cast<int>(image.outputMap.size()))
                continue;
            if (common::Bit_Is_Set(b - 32 * upper,
                                   image.outputMap[static_cast<std::size_t>(entry)]))
                items.push_back("RLY" + std::to_string(r));
        }
    }
    return mapLine(index, items, "No Connections");
}

namespace {

// KRV710: contact k is bit 15 - ((k - 1) mod 16) of word (k - 1) div 16,
// as the file and the editing window's grids hold it.
std::vector<std::string> krv710Items(const std::vector<std::vector<int32_t>>& words, int group,
                                     int first, int last, const char* prefix)
{
    std::vector<std::string> items;
    // A matrix without a row for the group counts as having no connections, so the signal still
    // gets its line.
    if (group < 0 || group >= static_cast<int>(words.size()))
        return items;
    const std::vector<int32_t>& row = words[static_cast<std::size_t>(group)];
    for (int k = first; k <= last; ++k) {
        // A contact number of 0 would work out as bit 16 of word 0, outside the 16 bits used of a
        // word.
        if (k < 1)
            continue;
        // Contact 1 is bit 15 of word 0, contact 16 is bit 0 of word 0 and contact 18 is bit 14 of
        // word 1.
        const auto word = static_cast<std::size_t>((k - 1) / 16);
        const int bit = 15 - (k - 1) % 16;
        if (word < row.size() && common::Bit_Is_Set(bit, row[word]))
            items.push_back(prefix + std::to_string(k));
    }
    return items;
}

} // namespace

// An empty list reads "No Connection" here and in the KRV710 output map, but "No Connections" for
// a KRV720. The report is read back by another program, so the two wordings must not be merged.
std::string SettingsReport::Format_Krv710_Input_Map_Text(int group, int index) const
{
    const ParamDef& e = tableEntry(model_.current(), index);
    return mapLine(index,
                   krv710Items(e.inputMatrix, group, contacts_.FirstContactInput,
                               contacts_.LastContactInput, "Inp"),
                   "No Connection");
}

std::string SettingsReport::Format_Krv710_Output_Map_Text(int group, int index) const
{
    const ParamDef& e = tableEntry(model_.current(), index);
    return mapLine(index,
                   krv710Items(e.outputMatrix, group, contacts_.FirstOutputRelay,
                               contacts_.LastOutputRelay, "RLY"),
                   "No Connection");
}

void SettingsReport::Print_Text_Page_Header(int& pageNumber, std::vector<std::string>& lines) const
{
    // Counted up before it is printed, so a caller that starts from 0 gets page 1 first.
    ++pageNumber;
    const model::SettingsSlot& s = model_.current();
    const auto valueOf = [&](Setting setting) {
        const ParamDef* e = entryOf(setting);
        return e == nullptr ? std::string{} : model::valueText(e->values[0]);
    };
    const auto twoColumns = [&](std::string first, const std::string& second) {
        const auto width = static_cast<std::size_t>(kSecondColumn - 1);
        // Lengths are taken in characters, because the text is UTF-8 here and a byte count would
        // shift the second column after an accented letter. A first text of more than 54
        // characters keeps its line, and the second follows on the next line at the usual column.
        if (common::utf8Length(first) > width) {
            lines.push_back(std::move(first));
            lines.push_back(std::string(width, ' ') + second);
            return;
        }
        first += std::string(width - common::utf8Length(first), ' ');
        lines.push_back(first + second);
    };
    lines.push_back("FILE: " + s.displayName);
    twoColumns("SUBSTATION: " + valueOf(Setting::STATION_NAME),
               "Settings Version " + common::formatNumber(s.version, "#0.00"));
    twoColumns("BAY: " + valueOf(Setting::BAY_NAME), headerTimeText());
    twoColumns("LINE: " + valueOf(Setting::LINE_NAME), "Page: " + std::to_string(pageNumber));
}

void SettingsReport::Check_Text_Page_Break(int& counter, int linesPerPage, int& pageNumber,
                                           std::vector<std::string>& lines, bool noHeaders) const
{
    if (noHeaders)
        return;
    ++counter;
    // The count restarts at 0 before the header is added, so the header lines and the blank line
    // after it are not part of it.
    if (counter % linesPerPage == 0) {
        counter = 0;
        lines.push_back(kBreakLine);
        Print_Text_Page_Header(pageNumber, lines);
        lines.emplace_back();
    }
}

void SettingsReport::reportLines(std::vector<std::string>& lines, bool pageHeaders,
                                 bool stopAfterGroup1)
{
    // Done before any line is made, so a ratio that is no number fails with nothing added to the
    // report.
    readRatios();
    const model::SettingsSlot& s = model_.current();
    const bool noHeaders = !pageHeaders;
    // This is the last used entry and belongs to the report, so loops with an exclusive end use
    // last + 1. The two clamps keep a slot count or group count that is too large from indexing
    // past the arrays.
    const int last = std::min<int>(s.slotCount, model::kTableSize - 1);
    const int groups = std::clamp<int>(model_.GroupCount, 0, model::kGroupIndexCount - 1);
    const bool krv720 = model_.RelayModelFlag == 1;
    int pageNumber = 0;
    int counter = 0;
    const auto pageCheck = [&] {
        Check_Text_Page_Break(counter, kLinesPerPage, pageNumber, lines, noHeaders);
    };
    const auto marked = [&](int p, int g) {
        return s.table[static_cast<std::size_t>(p)].printMarks[static_cast<std::size_t>(g)] != 0;
    };

    for (int g = 0; g <= groups; ++g) {
        // Index 0 is the system part, so at most two parts are left: the system settings and group
        // 1.
        if (stopAfterGroup1 && g > 1)
            break;
        if (choices_.chkPrintGroup[static_cast<std::size_t>(g)] != 1)
            continue;
        lines.insert(lines.end(), 3, std::string{});
        if (g == 0) {
            if (pageHeaders)
                Print_Text_Page_Header(pageNumber, lines);
            lines.emplace_back("System Parameters");
        } else {
            lines.push_back("Group " + std::to_string(g) + " Parameters");
        }
        lines.push_back(kSeparator);
        // The title and its separator are the two lines counted so far, so the first page break
        // comes at the 48th setting line of the part.
        counter = 2;

        const int first = g == 0 ? 0 : s.firstGroupSettingIndex;
        // The table holds system settings, group settings, output signals and input signals in
        // this order, and each part ends where the next begins.
        const int end = g == 0 ? s.firstGroupSettingIndex : s.firstOutputSignalIndex;
        for (int p = std::max(first, 0); p < std::min(end, last + 1); ++p) {
            const std::string& name = s.table[static_cast<std::size_t>(p)].name;
            if (name == "Not used" || name == "END" || !marked(p, g))
                continue;
            lines.push_back(settingLine(p, g));
            pageCheck();
        }
        if (g == 0)
            continue;

        if (choices_.chkPrintInputMap == 1) {
            // The literal is single precision for the same reason as in krv720Contacts.
            if (krv720 && s.version >= 1.28f) {
                lines.emplace_back();
                lines.emplace_back("Input Inverter Settings");
                lines.push_back(kSeparator);
                lines.push_back(Format_Input_Inverter_Text(g));
            }
            lines.emplace_back();
            lines.emplace_back("Input Map Settings");
            lines.push_back(kSeparator);
            counter += 3;
            // Input signals are the last part of the table and run to its last used entry, though
            // they are printed before the output signals.
            for (int p = std::max<int>(s.firstInputSignalIndex, 0); p <= last; ++p) {
                if (!marked(p, g))
                    continue;
                lines.push_back(krv720 ? Format_Input_Map_Text(g, p)
                                       : Format_Krv710_Input_Map_Text(g, p));
                pageCheck();
            }
        }
        if (choices_.chkPrintOutputMap == 1) {
            lines.emplace_back();
            lines.emplace_back("Output Map Settings");
            lines.push_back(kSeparator);
            counter += 3;
            const int endOut = std::min<int>(s.firstInputSignalIndex, last + 1);
            for (int p = std::max<int>(s.firstOutputSignalIndex, 0); p < endOut; ++p) {
                if (!marked(p, g))
                    continue;
                lines.push_back(krv720 ? Format_Output_Map_Text(g, p)
                                       : Format_Krv710_Output_Map_Text(g, p));
                pageCheck();
            }
        }
    }
}

bool SettingsReport::Print_TextFile_To_A_File(bool askFileName, bool noHeaders,
                                              bool stopAfterGroup1)
{
    common::DialogService& dialogs = model_.dialogs();
    const model::SettingsSlot& s = model_.current();
    std::string folder, name, extension;
    common::Split_Path_Parts(s.fullName, folder, name, extension);
    // Without a dialog the report lands beside the settings file, under the same name with the
    // extension txt.
    std::string path = folder + name + ".txt";
    if (askFileName) {
        common::FileDialogRequest request;
        request.title = "Print Settings to a File";
        request.filter = "Text File (*.txt)|*.txt |All Files (*.*)|*.*";
        request.filterIndex = 1;
        request.defaultExtension = "txt";
        request.fileName = name + ".txt";
        request.confirmOverwrite = true;
        request.pathMustExist = true;
        const auto chosen = dialogs.saveFile(request);
        // A cancelled dialog ends quietly: nothing is written and no message is shown.
        if (!chosen)
            return false;
        path = chosen->path;
    }

    std::vector<std::string> lines;
    std::optional<common::RuntimeError> failure;
    if (!askFileName && name.empty()) {
        // No settings file to name the report after.
        failure = common::runtimeError(common::err::BadFileName, "Print_TextFile_To_A_File");
    }
    try {
        if (!failure)
            reportLines(lines, !noHeaders, stopAfterGroup1);
    } catch (const common::RuntimeException& e) {
        // The lines made before the throw are still in the vector, so the dialog form can write
        // them below.
        failure = e.error();
    }
    // Up to here the report is UTF-8 in separate lines; the file gets code page 1252 and CR LF
    // line ends.
    try {
        // The batch form writes a whole report or none: the report before it
        // stays rather than one that stopped part way.
        if ((askFileName || !name.empty()) && (askFileName || !failure))
            common::writeFileAtomically(path, common::utf8ToCp1252(common::joinLinesCrLf(lines)),
                                        "Print_TextFile_To_A_File");
    } catch (const common::RuntimeException& e) {
        // The first failure is the one shown; a write that fails after it does not replace it.
        if (!failure)
            failure = e.error();
    }
    if (failure) {
        // An error without a source is shown as the program's own.
        if (failure->source.empty())
            failure->source = "Dandrix32";
        dialogs.message(common::errorReportText(common::FileAction::Save, *failure),
                        common::Buttons::Ok, common::Icon::Exclamation);
        // A partly written dialog report ends here too, so false does not mean that there is no
        // file.
        return false;
    }
    if (askFileName)
        dialogs.message("The Settings were saved to the text file: " + path, common::Buttons::Ok,
                        common::Icon::None);
    return true;
}

} // namespace dandrix::editing
