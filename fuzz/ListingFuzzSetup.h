#pragma once
// A KRV720 model of the newest settings version for the Dandrix32 text
// readers, built afresh for each input so that no input sees another's.

#include "common/ScriptedDialogService.h"
#include "dandrix/model/ParameterModel.h"

namespace fuzz {

struct DandrixModel
{
    common::ScriptedDialogService dialogs;
    dandrix::model::ParameterModel model{dialogs};
    DandrixModel() { model.Define_All_Parameters(); }
};

} // namespace fuzz
