#pragma once
// The value checks of Dandrix32's main window: the silent correction run over
// a settings slot, the checks of a listing value, the problem records they
// append and the occurrence counters of the listing.
//
// Works on the model's current slot. Table indices, group indices and
// listing lines that reach an operation are checked; one out of range throws
// common::RuntimeException (subscript out of range) and records nothing.

#include "dandrix/checking/CheckingState.h"
#include "dandrix/model/ParameterModel.h"

#include <string>

namespace dandrix::checking {

class SettingsChecker
{
public:
    SettingsChecker(model::ParameterModel& model, CheckingState& state)
        : model_(model), state_(state)
    {
    }

    // --- Records ---
    void Add_Problem_Entry(const std::string& name, int16_t group, const model::ParamValue& initial,
                           const model::ParamValue& corrected, int16_t kind);
    void Save_as_Value_Error(int16_t parameter, int16_t line, int16_t code);
    void Find_Param_Line(int16_t parameter, int16_t code);
    void addNameProblem(int16_t line, int16_t group, int16_t code);
    // True when there are corrections to show (the caller shows the report
    // window); otherwise tells the user there are none.
    bool Show_Error_Report();

    // --- Correction of the current slot ---
    void Check_All_Param_Values();
    void Check_Param_Value(int16_t group, int16_t parameter);

    // --- Checks of a listing value (read from GroupValue(TextParseGroup)) ---
    bool Check_Value_Range_And_Precision(int16_t parameter, int16_t line);
    bool Check_For_Valid_Param_Text(int16_t parameter, int16_t line, bool repeatTest);
    void Incr_SystemParamCounters(int16_t parameter);
    void Decr_SystemParamCounters(int16_t parameter);

    model::ParameterModel& model() { return model_; }
    CheckingState& state() { return state_; }

private:
    int16_t parseGroup() const;
    int16_t problemGroup(int16_t parameter) const;

    model::ParameterModel& model_;
    CheckingState& state_;
};

// First_Char_Is_Number and IntegerPart are the common number routines
// (common/NumberParse.h, common/NumberFormat.h).

} // namespace dandrix::checking
