#pragma once
// The KRV710 tables of one settings slot: the header of a KRV710 settings file
// and its parameter records (definition, values, map words and show rule),
// with the routines that store one definition line or one value line, find a
// parameter by its identifier and resolve the show-rule references.
//
// A KRV710 file describes its own settings. The reader (Krv710SettingsFile.h)
// and the information-file loader (Krv710InfoFiles.h) build a whole new
// Krv710Table and hand it over only when it is complete; the conversion
// (Krv710Conversion.h) turns it into the settings slot and back.
//
// The routines check every index and field they use: a line they cannot
// store throws Krv710LineError with a sentence that says why; what was stored
// before the failing field stays, so callers work on a table of their own
// and drop it on failure.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dandrix::shell {

inline constexpr int kKrv710TableSize = 381;    // table indices 0-380
inline constexpr int kKrv710ValueSlots = 7;     // 0 system, 1-6 groups
inline constexpr int kKrv710RefSlots = 11;      // show-rule conditions 0-10
inline constexpr int kKrv710ResolvedSlots = 10; // slot 10 is never resolved
inline constexpr int kKrv710MaxGroups = 6;
// RefIndex of a condition whose parameter is not in the file: the show-rule
// evaluation treats a code below -5 as a condition that never holds.
inline constexpr int32_t kKrv710Unresolved = -999;

// A line that cannot be stored; what() is the reason, for the reader's message.
class Krv710LineError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum Krv710ParamType : int16_t {
    kKrv710Numeric = 1,
    kKrv710Choice = 2,
    kKrv710Text = 3,
    kKrv710InputMap = 4,
    kKrv710OutputMap = 5,
};

struct Krv710HeaderRecord
{
    std::string IdentText;     // key 1
    float SecondVersion = 0;   // key 2, written back with two decimals
    float SettingsVersion = 0; // key 3
    int16_t CTRating = 0;      // key 4, A
    int16_t Frequency = 0;     // key 5, Hz
    int16_t OptionsCode = 0;   // key 6
    int16_t FirstInput = 0;    // key 7
    int16_t LastInput = 0;
    int16_t FirstOutput = 0; // key 8
    int16_t LastOutput = 0;
    // Runs of the parameter table: system, group (types 1-3), output map
    // (type 5), input map (type 4); each first index and count.
    int32_t SystemStart = 0;
    int32_t SystemCount = 0;
    int32_t GroupParamStart = 0;
    int32_t GroupParamCount = 0;
    int32_t OutputParamStart = 0;
    int32_t OutputParamCount = 0;
    int32_t InputParamStart = 0;
    int32_t InputParamCount = 0;
    int32_t TotalParams = 0; // entries 0 to TotalParams - 1 are in use
    // 16-bit words per group for one bit per contact input / output relay.
    int16_t InputWords = 0;
    int16_t OutputWords = 0;
    int16_t GroupsInFile = 0;  // key 9, 1-6
    std::string CatalogNumber; // key 10
    std::string ModelCode;     // key 11

    // The runs laid out one after the other from index 0: system, group,
    // input map, output map; TotalParams is their sum.
    void setRuns(int32_t system, int32_t group, int32_t input, int32_t output);
};

struct Krv710ParamRecord
{
    int16_t ParamType = 0; // Krv710ParamType; 0 for a record no definition filled
    int32_t ParamID = 0;
    std::string ParamName;
    int32_t ChoiceCount = 0;
    int32_t DefaultValue = 0;
    std::vector<std::string> Choices; // ChoiceCount texts
    int32_t MaxTextLength = 0;
    std::string DefaultText;
    int32_t MinValue = 0;
    int32_t MaxValue = 0;
    int32_t StepValue = 0;
    int32_t ScaleDivisor = 0; // real value = stored integer / ScaleDivisor; never 0 once stored
    std::string ExtraText;
    std::array<int32_t, kKrv710ValueSlots> Values{};
    // [group 0..GroupsInFile][word]; row 0 unused. Contact (input or relay) n
    // is bit 15 - ((n - 1) mod 16) of word (n - 1) div 16.
    std::vector<std::vector<int32_t>> InputMapWords;
    std::vector<std::vector<int32_t>> OutputMapWords;
    std::array<std::string, kKrv710ValueSlots> TextValues{};
    // Show rule: reference number = category (0, 100000 ... 500000) +
    // ParamID of the parameter compared; -1 marks an empty slot.
    std::array<int32_t, kKrv710RefSlots> RefCodes{};
    std::array<int32_t, kKrv710RefSlots> RefValues{};
    // Resolved: category + table index, kKrv710Unresolved, or -1 (cleared).
    std::array<int32_t, kKrv710RefSlots> RefIndex{};
    std::array<int16_t, kKrv710RefSlots> RefOperand{};
    int32_t RuleMode = 0; // 0 no rule, 1 all conditions, 2 any condition

    Krv710ParamRecord();
};

// The KRV710 header and the 381 parameter records of one slot.
struct Krv710Table
{
    Krv710HeaderRecord header;
    std::vector<Krv710ParamRecord> params = std::vector<Krv710ParamRecord>(kKrv710TableSize);

    // Record i; throws Krv710LineError outside 0-380.
    Krv710ParamRecord& record(int32_t index);
    const Krv710ParamRecord& record(int32_t index) const;
};

// Splits a line at every "," (no quoting); fields view the line.
std::vector<std::string_view> splitKrv710Fields(std::string_view line);

// A text as a whole decimal number (blanks around it allowed) rounded to a
// 32-bit integer, halves to even; nothing when it is none or does not fit.
std::optional<int32_t> krv710Number(std::string_view text);

// A field as a whole decimal number (blanks around it allowed), rounded
// halves to even; throws Krv710LineError naming the field when it is no
// number or does not fit.
int32_t krv710Int32(std::span<const std::string_view> fields, std::size_t index);
int16_t krv710Int16(std::span<const std::string_view> fields, std::size_t index);

// Stores a definition line (kind, count, type, identifier, name, the fields
// of the type, for types 1 and 2 "*" and the show rule) in record index after
// clearing it, so that nothing of an earlier definition stays. Gives the type
// stored, or -1 for a type other than 1-5 (the record is then left cleared).
// Throws Krv710LineError for a line too short for its type, a field that is
// no number, fewer than one choice, ScaleDivisor 0, a missing "*", a
// condition pair cut short, more than 11 pairs or an operand past 16 bits.
// The runs are the caller's to set.
int16_t Parse_Krv710_Setting_Fields(Krv710Table& table, int32_t index,
                                    std::span<const std::string_view> fields);

// Stores the values of a value line (kind, count, identifier, values) in
// record index: a system line (system true) its slot 0, a group line (group
// true) groups 1 to GroupsInFile, or for map parameters the map words of every
// group (a word the line lacks is 0). A choice is stored as the index of the
// first choice text equal to the field; a text matching none keeps the
// record's value. Throws Krv710LineError for too few values or a field that
// is no number.
void Set_Krv710_Parameter_Value(Krv710Table& table, int32_t index, bool system, bool group,
                                std::span<const std::string_view> fields);

// The first index 0..last whose ParamID is id; -1 when none or last < 0.
int32_t Find_Krv710_Parameter_Index(const Krv710Table& table, int32_t id, int32_t last);

// Category + table index of the parameter a reference number names, searched
// over the table's own entries (0 to TotalParams - 1); -1 when none.
int32_t Find_Krv710_Reference_Index(const Krv710Table& table, int32_t number);

// Resolves conditions 0-9 of every entry in use with a show rule; a reference
// to a parameter the table does not hold becomes kKrv710Unresolved.
void Resolve_Krv710_References(Krv710Table& table);

// RefIndex and RefOperand of every entry in use back to -1.
void Clear_Krv710_Reference_Slots(Krv710Table& table);

// The show rules of entries 0-300 cleared (rule mode 0, every slot -1).
void Clear_Krv710_Parameter_Table(Krv710Table& table);

// Gives every map parameter (types 4 and 5) its word tables for groups 1 to
// GroupsInFile with InputWords / OutputWords words, keeping the words it has.
void sizeKrv710MapWords(Krv710Table& table);

} // namespace dandrix::shell
