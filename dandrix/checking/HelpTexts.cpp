/*
 * Fills the current slot's help texts, one column per relay model, and looks them up. The builders
 * walk the built-in entry lists and store each text in column 0, at the row the slot's own table
 * gives the setting. The reader of helpinfo.txt instead finds the row by parameter number and
 * writes column 1. Both therefore need the current slot's table to be built first, and rows they
 * do not write keep their earlier text.
 */
#include "dandrix/checking/HelpTexts.h"

#include "common/FileIo.h"
#include "common/NumberParse.h"
#include "common/ProgramFolder.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"
#include "dandrix/checking/TextLines.h"

#include <algorithm>
#include <vector>

namespace dandrix::checking {

using model::Setting;

const std::string& HelpTextTable::text(int slot, int row, int relayModel) const
{
    // The result is a reference, so the empty text has to be static to outlive the call. Model 1
    // reads column 0, model 2 column 1.
    static const std::string kEmpty;
    if (slot < 1 || slot > 2 || row < 0 || row >= model::kTableSize || relayModel < 1 ||
        relayModel > 2)
        return kEmpty;
    return HelpTexts[static_cast<std::size_t>(slot - 1)][static_cast<std::size_t>(row)]
                    [static_cast<std::size_t>(relayModel - 1)];
}

HelpTextTable::SlotTexts& HelpTexts::currentTexts()
{
    model_.current(); // a slot number out of range throws, as for the table's build
    return table_.HelpTexts[static_cast<std::size_t>(model_.CurrentSlot - 1)];
}

std::string& HelpTexts::row(Setting setting)
{
    // Index variables hold 0-380; a setting the version lacks has the spare row.
    const int16_t index = model_.current().indexOf(setting);
    // The clamp keeps any index inside the rows. Settings that share the spare row overwrite one
    // another there, and the last text stored stays.
    const auto r = static_cast<std::size_t>(std::clamp<int>(index, 0, model::kSpareIndex));
    return currentTexts()[r][0];
}

void HelpTexts::store(Setting setting, std::string text)
{
    row(setting) = std::move(text);
}

void HelpTexts::Load_Help_Texts()
{
    Build_Help_Texts_System();
    Build_Help_Texts_Zones();
    Build_Help_Texts_Supervision();
    Build_Help_Texts_Reclosing();
    Build_Help_Texts_Logic_Outputs();
    Build_Help_Texts_Logic_Inputs();
}

void HelpTexts::Build_Help_Texts_System()
{
    for (const HelpEntry& e : systemHelpEntries())
        store(e.setting, e.text);
}

void HelpTexts::Build_Help_Texts_Zones()
{
    for (const HelpEntry& e : zoneHelpEntries())
        store(e.setting, e.text);
}

void HelpTexts::Build_Help_Texts_Supervision()
{
    for (const HelpEntry& e : supervisionHelpEntries())
        store(e.setting, e.text);
}

void HelpTexts::Build_Help_Texts_Reclosing()
{
    // The list is written in two parts around the reclose programs; k remembers where the first
    // part stopped.
    const auto entries = reclosingHelpEntries();
    // The synchronism-check and reclosing settings up to CLOSE_PULSE come first.
    std::size_t k = 0;
    for (; k < entries.size(); ++k) {
        store(entries[k].setting, entries[k].text);
        if (entries[k].setting == Setting::CLOSE_PULSE) {
            ++k;
            break;
        }
    }
    // Programs 2 to 4 copy program 1's texts before program 1 gets its own prefix.
    const auto programs = recloseProgramHelpEntries();
    for (const HelpEntry& e : programs)
        store(e.setting, e.text);
    // Distance between the same setting of two neighbouring programs. It holds only while the
    // enumerators of programs 1 to 4 follow one another in the same order and spacing; program 3
    // lies two strides after program 1.
    constexpr int kStride =
        static_cast<int>(Setting::RC2_RI_TYPE) - static_cast<int>(Setting::RC1_RI_TYPE);
    for (int program = 2; program <= 4; ++program) {
        const std::string prefix = "Reclose " + std::to_string(program) + " ";
        for (const HelpEntry& e : programs) {
            const auto target =
                static_cast<Setting>(static_cast<int>(e.setting) + (program - 1) * kStride);
            // Program 2's initiate type has a text of its own; the other targets take program 1's,
            // read back from its row.
            if (target == Setting::RC2_RI_TYPE)
                store(target, prefix + reclose2InitiateTypeHelp());
            else
                store(target, prefix + row(e.setting));
        }
    }
    // Done before the loop above, this would give texts such as "Reclose 2 Reclose 1 ...".
    for (const HelpEntry& e : programs)
        store(e.setting, "Reclose 1 " + row(e.setting));
    for (; k < entries.size(); ++k)
        store(entries[k].setting, entries[k].text);
}

void HelpTexts::Build_Help_Texts_Logic_Outputs()
{
    for (const HelpEntry& e : logicOutputHelpEntries())
        store(e.setting, e.text);
}

void HelpTexts::Build_Help_Texts_Logic_Inputs()
{
    // Version 1.26 skips both settings below, 1.27 only BINARY_INPUT_INV, 1.28 neither. The limits
    // are float literals, so a version stored as 1.27f compares equal to its limit. A skipped row
    // is not cleared.
    const float version = model_.current().version;
    for (const HelpEntry& e : logicInputHelpEntries()) {
        if (e.setting == Setting::TRIP_BLOCK && version < 1.27f)
            continue;
        if (e.setting == Setting::BINARY_INPUT_INV && version < 1.28f)
            continue;
        store(e.setting, e.text);
    }
}

void HelpTexts::Load_Help_Info_File()
{
    // Comes before the file check, so the comments files move to the program folder even when
    // helpinfo.txt is missing.
    comments_.CommentsInSettingsFolder = 0;
    const std::string path = common::programFile("helpinfo.txt");
    if (!common::fileExists(path)) {
        for (auto& r : currentTexts())
            r[1] = "NO Help Found";
        return;
    }
    try {
        parseHelpInfo(common::readFileBytes(path, "Load_Help_Info_File"));
    } catch (const common::RuntimeException&) {
        // Help is an aid: an unreadable file leaves the texts as they were.
    }
}

void HelpTexts::parseHelpInfo(std::span<const uint8_t> bytes)
{
    const std::vector<std::string> lines = cp1252Lines(bytes);
    const model::SettingsSlot& s = model_.current();
    // Bounds the search below to rows that exist in both the table and the texts.
    const int count = std::clamp<int>(model_.ParameterCount, 0, model::kTableSize);
    // Moves i past the closing "****", or to the end of the lines when it is missing, so that the
    // next line read is a header again.
    const auto skipRecord = [&](std::size_t& i) {
        while (i < lines.size() && lines[i++] != "****") {
        }
    };
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string& header = lines[i++];
        if (header.empty())
            continue;
        const std::vector<std::string> fields = splitCommas(header);
        // A header without a numeric third field names no parameter.
        const auto number = fields.size() == 3 ? common::parseNumber(fields[2]) : std::nullopt;
        if (!number || *number == 0) {
            skipRecord(i);
            continue;
        }
        // The first row with the number wins. When two records carry the same number, the later
        // one overwrites the text.
        int match = -1;
        for (int k = 0; k < count; ++k) {
            if (s.table[static_cast<std::size_t>(k)].number == *number) {
                match = k;
                break;
            }
        }
        if (match < 0) {
            skipRecord(i);
            continue;
        }
        // Each line gets a CR LF, the last included: a record with lines "x" and "y" gives "x" CR
        // LF "y" CR LF. A record cut off by the end of the file is still stored.
        std::string text;
        while (i < lines.size()) {
            const std::string& line = lines[i++];
            if (line == "****")
                break;
            text += line;
            text += "\r\n";
        }
        currentTexts()[static_cast<std::size_t>(match)][1] = std::move(text);
    }
}

} // namespace dandrix::checking
