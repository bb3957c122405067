#pragma once
// The comparison of the primary and the secondary settings file: the merge
// of their two setting tables by parameter number, the list of the settings
// whose values differ or that exist in one file only, group by group, and
// the printed pages of that list.

#include "dandrix/model/SettingsSlot.h"
#include "dandrix/printing/PrintLayout.h"

#include <array>
#include <string>
#include <vector>

namespace dandrix::editing {

// One merged row. An index is -1 where the setting is absent in that file.
struct CompareEntry
{
    std::string EntryName; // trimmed, padded to the name width
    int32_t ParamNumber = 0;
    int16_t PrimaryIndex = -1;
    int16_t SecondaryIndex = -1;
    bool OneFileOnly = false;
    int16_t EntryKind = 0;
    bool IsGroupSetting = false;
    bool operator==(const CompareEntry&) const = default;
};

// The settings of both tables (entries 0 to each slot's last entry) in
// definition order. A setting is paired with the first unpaired setting of
// the other file that has its parameter number; the others get entries of
// their own, where both walks stand on one-file-only settings the primary's
// first. Computed afresh at every call.
std::vector<CompareEntry> Prepare_Compare_Names(const model::SettingsSlot& primary,
                                                const model::SettingsSlot& secondary);

// Two values of one setting: numbers as numbers (in single precision when
// either came as one, so a file's 0.7 equals a typed 0.7), texts character
// by character, a number and a text by their texts.
bool compareValuesEqual(const model::ParamValue& a, const model::ParamValue& b);

// A value's text in the list: a choice as its word (a KRV710 choice by its
// position in the choice words, "INVALID_INDEX(n)" where there is none), a
// text as it is, a number "#0.000" for kind 1 or a step below 1, else as a
// whole number. `step` is the primary setting's for both sides.
std::string compareValueText(const model::ParamDef& def, const model::ParamValue& value,
                             double step, bool krv720);

// The text centred in 30 characters; a longer one cut to its first 30.
std::string centredCompareText(const std::string& text);

struct CompareList
{
    std::vector<std::string> lines;
    // The group boxes: ticked exactly where a group index has lines.
    std::array<bool, model::kGroupIndexCount> groupHasLines{};
};

// "0"-"8", 6 blanks, the entry's name, "|", primary text, "|", secondary
// text, for the group indices 0 to groupCount. The input-inverter word is
// compared as the group image holds it.
CompareList Build_Compare_List(const std::vector<CompareEntry>& entries,
                               const model::SettingsSlot& primary,
                               const model::SettingsSlot& secondary, int groupCount, bool krv720);

// What the printed page header tells of each file.
struct CompareFileInfo
{
    std::string name; // without folder
    float version = 0;
    std::string time; // the file's last change, or now
};

inline constexpr int kCompareLinesPerPage = 50;

// The lines of ticked groups, at most 50 a page (fewer where the printer's
// font fits fewer), the group lines from a new page after the system lines;
// every page with the file header and the column titles. No printable line:
// an empty document.
printing::PrintDocument compareDocument(const std::vector<std::string>& lines,
                                        const std::array<bool, model::kGroupIndexCount>& ticked,
                                        const CompareFileInfo& primary,
                                        const CompareFileInfo& secondary);

} // namespace dandrix::editing
