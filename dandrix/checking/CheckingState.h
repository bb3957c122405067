#pragma once
// Dandrix32's program-wide state of the settings checks and the text listing:
// the problem lists of the open listing, the correction list of the last
// opened or converted settings file, the group parts of the listing and the
// parser state that lives from one listing line to the next. One instance,
// part of the program's DandrixState; every operation runs on the
// user-interface thread.

#include "dandrix/model/ParamValue.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dandrix::checking {

inline constexpr int32_t kColorBlack = 0;
inline constexpr int32_t kColorRed = 255;

// How a value was corrected.
enum CorrectionKind : int16_t {
    kBelowMinimum = 0,
    kAboveMaximum = 1,
    kOffStep = 2,
    kInvalidChoice = 3,
};

struct ParamErrorRecord
{
    std::string name;
    int16_t group = 0;
    model::ParamValue initial;
    model::ParamValue corrected;
    int16_t kind = 0;
};

struct NameProblem
{
    int16_t line = 0;
    int16_t group = 0;
    int16_t code = 0;
};

struct ValueProblem
{
    int16_t line = 0;
    int16_t parameter = 0;
    int16_t group = 0;
    int16_t code = 0;
};

struct CheckingState
{
    // Each list keeps one spare element after its last entry; only entries
    // below the count are valid.
    std::vector<NameProblem> NameProblemList = std::vector<NameProblem>(1);
    int16_t NameProblemCount = 0;
    std::vector<ValueProblem> ValueProblemList = std::vector<ValueProblem>(1);
    int16_t ValueProblemCount = 0;
    std::vector<ParamErrorRecord> ParamErrorList = std::vector<ParamErrorRecord>(1);
    int16_t ParamErrorCount = 0;

    std::array<int16_t, 9> GroupStartLine{};
    std::array<int16_t, 9> GroupEndLine{};
    int16_t TextParseGroup = 0;
    int16_t CurrentGroup = 0;
    // The selected problem of the problem window (and the setting selected in
    // the editing window): its setting's table index, its listing line, and
    // -1 when that setting has a step other than 0.
    int16_t CurrentParameter = 0;
    int16_t CurrentTextLine = 0;
    int16_t SelectedParamHasPrecision = 0;
    int16_t ListingEndFound = 0;
    int16_t InBlockComment = 0;
    int16_t NoActiveGroupFlag = 0;
    int16_t EditAllowedFlag = 0;
    std::string TextFileName;
    std::string MergeFileName;
    std::string MergeText;
    int16_t MergeLineCount = 0;
    // Caption colours of the problem window's group buttons: red once a value
    // problem was recorded in that group.
    std::array<int32_t, 9> GroupCaptionColor{};

    // Empties the correction list (opening a settings file).
    void clearCorrections()
    {
        ParamErrorList.assign(1, {});
        ParamErrorCount = 0;
    }
};

} // namespace dandrix::checking
