/*
 * Zeroes the map and inverter words in the groups of the current slot's image. The two map clears
 * share lastGroup and test both of their limits before the first write, so a throw leaves the
 * image as it was.
 */
#include "dandrix/model/MapClears.h"

#include "dandrix/model/IndexChecks.h"

namespace dandrix::model {

namespace {
// Groups 1 to GroupCount of the image, checked before any word changes.
int lastGroup(const ParameterModel& model, const char* source)
{
    if (model.GroupCount < 0 || model.GroupCount > 8)
        outOfRange(source);
    return model.GroupCount;
}
} // namespace

void ClearInputInverterMap(ParameterModel& model)
{
    SettingsSlot& s = model.current();
    for (std::size_t g = 1; g <= 8; ++g)
        s.image.groups[g].inputInverter = 0;
}

void Clear_Input_Map(ParameterModel& model, int16_t inputMapCount)
{
    const int groups = lastGroup(model, "Clear_Input_Map");
    SettingsSlot& s = model.current();
    // inputMapCount is the highest word index, not a number of words, so a value equal to the
    // array size is already one too far; a negative one passes and clears nothing.
    if (inputMapCount >= static_cast<int>(s.image.groups[1].inputMap.size()))
        outOfRange("Clear_Input_Map");
    for (int g = 1; g <= groups; ++g)
        for (int k = 0; k <= inputMapCount; ++k)
            s.image.groups[static_cast<std::size_t>(g)].inputMap[static_cast<std::size_t>(k)] = 0;
}

void Clear_Output_Map(ParameterModel& model)
{
    const int groups = lastGroup(model, "Clear_Output_Map");
    SettingsSlot& s = model.current();
    const int count = model.OutputMapCount;
    if (count >= static_cast<int>(s.image.groups[1].outputMap.size()))
        outOfRange("Clear_Output_Map");
    for (int g = 1; g <= groups; ++g)
        for (int k = 0; k <= count; ++k)
            s.image.groups[static_cast<std::size_t>(g)].outputMap[static_cast<std::size_t>(k)] = 0;
}

} // namespace dandrix::model
