/*
 * Puts groups of the current slot back to their starting values, so the slot must be chosen before
 * a call. A single entry is reset together with its matrix rows and its listing line, which have
 * to agree with the value. Input and output maps lie either in the file image or in the table's
 * signal entries, and RelayModelFlag decides which of the two is cleared. Logic records are zeroed
 * in the image alone.
 */
#include "dandrix/model/ParameterModel.h"

#include "dandrix/model/IndexChecks.h"

namespace dandrix::model {

void ParameterModel::Reset_Parameter_To_Default(int16_t index, int16_t group, int16_t line)
{
    ParamDef& e = entry(index);
    checkGroupIndex(group, "Reset_Parameter_To_Default");
    if (line < 0 || line >= kListingSize)
        outOfRange("TextLines");
    const auto g = static_cast<std::size_t>(group);
    const SettingsSlot& s = current();

    // Converted before anything changes, and only when a matrix takes it: a
    // default that is no number must not leave a half-reset entry.
    const bool hasMatrix = (g < e.inputMatrix.size() && s.inputMatrixSize > 0) ||
                           (g < e.outputMatrix.size() && s.outputMatrixSize > 0);
    const int32_t matrixDefault = hasMatrix ? valueToInt32(e.defaultValue) : 0;
    e.values[g] = e.defaultValue;
    // The matrices may cover fewer groups than the values do, and a row may be shorter than the
    // slot's matrix size: with size 16 and a row of 8, only 8 elements are written.
    if (g < e.inputMatrix.size()) {
        auto& row = e.inputMatrix[g];
        for (int k = 0; k < s.inputMatrixSize && static_cast<std::size_t>(k) < row.size(); ++k)
            row[static_cast<std::size_t>(k)] = matrixDefault;
    }
    if (g < e.outputMatrix.size()) {
        auto& row = e.outputMatrix[g];
        for (int k = 0; k < s.outputMatrixSize && static_cast<std::size_t>(k) < row.size(); ++k)
            row[static_cast<std::size_t>(k)] = matrixDefault;
    }
    e.setCounts[g] = 1;

    std::string text;
    // Entry 0 lists the group number, not its default: group 3 gives " = 3" after the name, while
    // its value still takes the default.
    if (index == 0)
        text = e.name + " = " + std::to_string(group) + "            //";
    else if (std::holds_alternative<std::string>(e.defaultValue) &&
             std::get<std::string>(e.defaultValue) == "No Setting")
        text = e.name + "                           //";
    else
        text = e.name + " = " + valueText(e.defaultValue) + "            //";
    // The line goes where the entry records it.
    setTextLine(line, std::move(text));
    e.lineIndices[g] = line;
}

void ParameterModel::Clear_Groups_IO_Maps(int16_t group)
{
    if (group == 0)
        return;
    checkGroupIndex(group, "Clear_Groups_IO_Maps");
    SettingsSlot& s = current();
    if (RelayModelFlag == 1) {
        auto& image = s.image.groups[static_cast<std::size_t>(group)];
        // OutputMapCount is used as the last index, not a count: 8 clears words 0 to 8, so a value
        // equal to the map's size is already refused.
        if (OutputMapCount < 0 || OutputMapCount >= static_cast<int>(image.outputMap.size()))
            outOfRange("Clear_Groups_IO_Maps");
        for (int w = 0; w <= OutputMapCount; ++w)
            image.outputMap[static_cast<std::size_t>(w)] = 0;
        image.inputMap.fill(0);
        return;
    }
    // KRV710: the map signals keep their values in the entries.
    const auto resetRun = [&](int first, int16_t kind) {
        // The first entry is reset whatever its kind; the run then ends before the first entry of
        // another kind or at kSpareIndex. A negative start resets nothing.
        for (int i = first; i >= 0 && i < kSpareIndex; ++i) {
            ParamDef& e = s.table[static_cast<std::size_t>(i)];
            if (i != first && e.kind != kind)
                break;
            e.values[static_cast<std::size_t>(group)] = e.defaultValue;
        }
    };
    resetRun(s.firstInputSignalIndex, kInputSignal);
    resetRun(s.firstOutputSignalIndex, kOutputSignal);
}

void ParameterModel::Clear_Group_Logic_Records()
{
    SettingsSlot& s = current();
    // Group 0 is passed over, and a count of 0 clears nothing.
    if (GroupCount < 0 || GroupCount > 8)
        outOfRange("Clear_Group_Logic_Records");
    for (int g = 1; g <= GroupCount; ++g)
        s.image.groups[static_cast<std::size_t>(g)].logic.bytes.fill(0);
}

} // namespace dandrix::model
