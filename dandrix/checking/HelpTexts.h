#pragma once
// The help texts of the settings: column 0 the KRV720 texts the program
// carries (HelpTextData.cpp), written by six builders whenever a KRV720
// table is built; column 1 the KRV710 texts read from helpinfo.txt in the
// program folder. Each settings slot has its own texts, whose rows are that
// slot's table indices 0-380: the two slots may hold files of different
// settings versions, whose tables give a setting different indices. The
// texts live for the whole run and a builder or the file reader overwrites
// only the rows of the current slot it writes.

#include "dandrix/checking/CommentsFile.h"
#include "dandrix/model/ParameterModel.h"

#include <array>
#include <span>
#include <string>

namespace dandrix::checking {

struct HelpTextTable
{
    // Rows 0-380 of one slot, columns 0 (KRV720) and 1 (KRV710).
    using SlotTexts = std::array<std::array<std::string, 2>, model::kTableSize>;
    // Per settings slot (index 0 = slot 1).
    std::array<SlotTexts, 2> HelpTexts;

    // The text of a row of a slot (1 or 2) for a relay model (1 KRV720,
    // 2 KRV710); empty for a slot, row or model out of range.
    const std::string& text(int slot, int row, int relayModel) const;
};

class HelpTexts
{
public:
    HelpTexts(model::ParameterModel& model, HelpTextTable& table, CommentTables& comments)
        : model_(model), table_(table), comments_(comments)
    {
    }

    // The six builders in their order; they write the current slot's texts.
    void Load_Help_Texts();
    void Build_Help_Texts_System();
    void Build_Help_Texts_Zones();
    void Build_Help_Texts_Supervision();
    void Build_Help_Texts_Reclosing();
    void Build_Help_Texts_Logic_Outputs();
    void Build_Help_Texts_Logic_Inputs();

    // Reads helpinfo.txt of the program folder into column 1 of the current
    // slot's texts; moves the
    // comments files to the program folder for the rest of the run.
    void Load_Help_Info_File();
    // The records of a helpinfo.txt into column 1 of the current slot's texts.
    void parseHelpInfo(std::span<const uint8_t> bytes);

private:
    void store(model::Setting setting, std::string text);
    std::string& row(model::Setting setting);
    HelpTextTable::SlotTexts& currentTexts();

    model::ParameterModel& model_;
    HelpTextTable& table_;
    CommentTables& comments_;
};

// The KRV720 texts, one list per builder in the order it writes them.
struct HelpEntry
{
    model::Setting setting;
    const char* text;
};
std::span<const HelpEntry> systemHelpEntries();
std::span<const HelpEntry> zoneHelpEntries();
std::span<const HelpEntry> supervisionHelpEntries();
// The reclosing settings other than the reclose programs.
std::span<const HelpEntry> reclosingHelpEntries();
// The eight texts of reclose program 1 (RC1_RI_TYPE ... RC1_EXT_SUPV) before
// their "Reclose 1 " prefix, and the text of RC2_RI_TYPE after its own.
std::span<const HelpEntry> recloseProgramHelpEntries();
const char* reclose2InitiateTypeHelp();
std::span<const HelpEntry> logicOutputHelpEntries();
std::span<const HelpEntry> logicInputHelpEntries();

} // namespace dandrix::checking
