/*
 * Gives the model tests a ParameterModel whose slot version, target version and rating are filled
 * in before its parameters are defined. built() returns a ready one on the heap, while a plain
 * BuiltModel stays undefined until build() is called.
 */
#pragma once
// A model with its table built for a settings version and rating.

#include "common/RuntimeError.h"
#include "common/ScriptedDialogService.h"
#include "dandrix/model/ParameterModel.h"

#include <memory>

namespace dandrix::model::test {

struct BuiltModel
{
    // Must stay declared before the model, because members are constructed in declaration order
    // and the model's constructor takes it.
    common::ScriptedDialogService dialogs;
    ParameterModel model{dialogs};

    SettingsSlot& slot() { return model.current(); }
    const ParamDef& entry(Setting s) { return model.entry(slot().indexOf(s)); }
    void build(float version, bool oneAmp, int slotNumber = 1)
    {
        model.CurrentSlot = static_cast<int16_t>(slotNumber);
        slot().version = version;
        slot().targetVersion = version;
        slot().oneAmpFlag = oneAmp ? -1 : 0;
        model.Define_All_Parameters();
    }
};

inline std::unique_ptr<BuiltModel> built(float version, bool oneAmp)
{
    auto m = std::make_unique<BuiltModel>();
    m->build(version, oneAmp);
    return m;
}

} // namespace dandrix::model::test
