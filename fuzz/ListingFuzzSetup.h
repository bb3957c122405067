#pragma once
// A KRV720 model of the newest settings version, built once for the
// Dandrix32 text readers.

#include "common/ScriptedDialogService.h"
#include "dandrix/model/ParameterModel.h"

namespace fuzz {

inline dandrix::model::ParameterModel& builtDandrixModel()
{
    static common::ScriptedDialogService dialogs;
    static dandrix::model::ParameterModel* model = [] {
        auto* m = new dandrix::model::ParameterModel(dialogs);
        m->Define_All_Parameters();
        return m;
    }();
    return *model;
}

} // namespace fuzz
