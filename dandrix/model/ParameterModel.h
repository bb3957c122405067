#pragma once
// Dandrix32's settings model: the primary and secondary settings slots, the
// building of a slot's parameter table for its settings version and rating,
// show-rule resolution, the catalog number, resets to defaults, and the text
// listing of the current settings.
//
// Operations work on the slot CurrentSlot (1 or 2), which callers set first.
// Numbers that reach an operation from outside (entry and group indices,
// listing lines, slot numbers) are checked: one out of range throws
// common::RuntimeException (subscript out of range), which the file commands
// report like any other run-time error.

#include "common/DialogService.h"
#include "dandrix/model/DefinitionRow.h"
#include "dandrix/model/SettingsSlot.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace dandrix::model {

inline constexpr int kListingSize = 3421; // TextLines 0-3420

// The catalog number of a KRV720 with the options every list starts on, and
// the model code that goes with every KRV720 catalog number.
inline constexpr const char* kDefaultCatalogNumber = "K720H6B1N4NN1N";
inline constexpr const char* kKrv720ModelCode = "K7200000";

// One definition as Define_Parameter takes it: every value already computed
// for the slot's version and rating.
struct ParamDefinition
{
    int32_t versionCode = 1;
    float boundA = 0;
    float boundB = 0;
    int32_t number = 0;
    int32_t unit = 0;
    std::string name;
    double maximum = 0;
    double minimum = 0;
    double step = 0;
    ParamValue defaultValue;
    std::string choices;
    int16_t kind = kNumeric;
    int16_t groupFlag = 0;
    int32_t ruleMode = 0;
    std::array<int32_t, kConditionCount> conditionCodes{};
    std::array<ParamValue, kConditionCount> conditionOperands{};
};

// Whether the version condition (codes 0-9 on bounds A and B) holds for version v.
bool versionConditionHolds(int32_t code, float v, float a, float b);

// Whether a table built for version v has the setting.
bool settingDefinedIn(Setting setting, float v);

class ParameterModel
{
public:
    explicit ParameterModel(common::DialogService& dialogs);

    // Slot 1 (primary) or 2 (secondary); any other number throws.
    SettingsSlot& slot(int number);
    const SettingsSlot& slot(int number) const;
    SettingsSlot& current() { return slot(CurrentSlot); }
    const SettingsSlot& current() const { return slot(CurrentSlot); }
    // Entry of the current slot's table; throws outside 0-380.
    ParamDef& entry(int index);

    int16_t CurrentSlot = 1;
    int16_t ParameterCount = 0; // last defined entry of the slot built last
    int16_t RelayModelFlag = 1; // 1 KRV720, 2 KRV710
    int16_t GroupCount = 8;
    int16_t OutputMapCount = 23; // highest output-map word in use
    // Binary settings-file transfer state.
    int16_t FileWriteFlag = 0;
    int32_t SettingsFilePosition = 0;
    // The text listing of the current settings.
    std::array<std::string, kListingSize> TextLines{};
    int16_t TextLineCount = 0;

    // Filled by the checking side with Load_Help_Texts (the help texts of the
    // current slot) and Load_Comments_File (an empty name: the comments file
    // of the slot's settings file). Unset hooks are skipped.
    std::function<void()> loadHelpTexts;
    std::function<void(std::string& fileName)> loadCommentsFile;
    // The catalog-number window: shown over the current slot's number, it
    // gives the number chosen, or none when it was left without Done. Unset:
    // the number is asked in an input box.
    std::function<std::optional<std::string>(const std::string& slotNumber)> askCatalogNumber;

    common::DialogService& dialogs() { return dialogs_; }

    // --- Definitions ---
    // Enters the definition at the next entry when its version condition
    // holds for the current slot's version; gives that entry, else 380.
    int16_t Define_Parameter(const ParamDefinition& definition, int16_t& counter);
    // The row with its rating- and version-dependent values computed.
    ParamDefinition definitionOf(const DefinitionRow& row) const;
    // Builds the current slot's table for its version and 1 A flag.
    void Define_All_Parameters();
    void Define_System_Parameters(int16_t& counter);
    void Define_Group_Parameters(int16_t& counter);
    void Define_Reclosing_Parameters(int16_t& counter);
    void Define_Output_Map_Signals(int16_t& counter);
    void Define_Input_Map_Signals(int16_t& counter);

    // --- Show rules ---
    void Reset_Show_Rule_Conditions();
    void Resolve_Show_Rule_References();
    // category base + entry index of the setting a show-rule code names; the
    // option and marker codes (-100, -2 to -5) as they are; -1 when no entry
    // has the number.
    int32_t Find_Param_Index_By_ID(int32_t code) const;

    // --- Catalog number ---
    // Whether the character at position (from 1) of the current slot's
    // catalog number is ch; false past its end.
    bool Catalog_Char_Is(int position, std::string_view ch) const;
    bool Catalog_Char_Matches(const ParamValue& position, std::string_view ch) const;
    void Decode_Catalog_Number();
    // The network, recloser and breaker-protection flags alone: from the
    // catalog number, or cleared as in a slot that never held one.
    void Decode_Catalog_Options();
    void Clear_Catalog_Options();
    // Asks for the catalog number and stores it with the model code; a
    // window left without Done keeps the slot's number and code. -1.
    int16_t Ask_Catalog_Number();
    // For a file that has no catalog number of its own (one without a prefix,
    // a new file below 2.30): the slot holds none, and its file prefix the
    // KRV720 default with its model code, which a save writes; nothing of
    // the file held before is kept, not even the options decoded from it.
    void Take_Default_Catalog_Number();
    // The catalog number the current slot's file gives: its prefix's, else
    // the default with the file's frequency and current rating.
    std::string Own_Catalog_Number() const;

    // --- Values ---
    // Every value of the current slot's table, system part and all groups,
    // back to the 16-bit 0: a file read or a new file starts from nothing of
    // the slot's earlier file, whose values the build for another version
    // would leave on other settings.
    void Clear_Parameter_Values();

    // --- Defaults, maps and logic records ---
    void Reset_Parameter_To_Default(int16_t index, int16_t group, int16_t line);
    // The name the shell's new-file code knows the same operation by.
    void Make_Settings_Listing(int16_t index, int32_t group, int16_t line)
    {
        const bool inRange = group >= 0 && group < kGroupIndexCount;
        Reset_Parameter_To_Default(index, inRange ? static_cast<int16_t>(group) : int16_t{-1},
                                   line);
    }
    void Clear_Groups_IO_Maps(int16_t group);
    void Clear_Group_Logic_Records();

    // Stores a listing line; throws outside 0-3420.
    void setTextLine(int index, std::string text);

private:
    void defineRows(std::span<const DefinitionRow> rows, int16_t& counter);

    common::DialogService& dialogs_;
    std::array<std::unique_ptr<SettingsSlot>, 2> slots_;
};

} // namespace dandrix::model
