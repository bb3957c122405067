/*
 * Builds the current slot's parameter table from the constant definition rows.
 * Define_All_Parameters runs the row lists in a fixed order with one shared counter; for each row,
 * definitionOf works out the limits and default, and Define_Parameter enters the result or returns
 * the spare index when the version lacks the setting. The indices kept for each setting and the
 * limits of each block follow from that order. The slot's version and rated current must be set
 * beforehand, because they choose the rows and scale the numbers.
 */
#include "dandrix/model/ParameterModel.h"

#include "dandrix/model/IndexChecks.h"

namespace dandrix::model {

namespace {

ParamValue defaultOf(const DefaultValue& d)
{
    switch (d.type) {
    case DefaultValue::Type::Int16:
        return static_cast<int16_t>(d.number);
    case DefaultValue::Type::Double:
        return d.number;
    case DefaultValue::Type::Text:
        break;
    }
    return std::string(d.text);
}

ParamValue operandOf(const RuleCondition& c)
{
    // A condition with a text compares against that text; its number counts only when the text is
    // null.
    if (c.text != nullptr)
        return std::string(c.text);
    return c.number;
}

} // namespace

// Codes 0 to 5 compare with a alone; 6 to 9 test a range from a to b and differ in which ends
// belong to it. Code 7 with 1.29 and 2.3 holds for 1.29 but not for 2.3. All three numbers are
// floats, so that a version of 2.3f equals a bound of 2.3f exactly. An unknown code never holds,
// which keeps its row out of the table.
bool versionConditionHolds(int32_t code, float v, float a, float b)
{
    switch (code) {
    case 0:
        return v > a;
    case 1:
        return v >= a;
    case 2:
        return v < a;
    case 3:
        return v <= a;
    case 4:
        return v == a;
    case 5:
        return v != a;
    case 6:
        return a < v && v < b;
    case 7:
        return a <= v && v < b;
    case 8:
        return a < v && v <= b;
    case 9:
        return a <= v && v <= b;
    default:
        return false;
    }
}

// Searches the rows rather than a slot's table, so it answers for a version that is not loaded. A
// setting with two alternative rows counts as defined when either one fits.
bool settingDefinedIn(Setting setting, float v)
{
    for (const auto rows :
         {systemDefinitionRows(), zoneLineDefinitionRows(), overcurrentDefinitionRows(),
          schemeDefinitionRows(), reclosingDefinitionRows(), outputSignalDefinitionRows(),
          inputSignalDefinitionRows()}) {
        for (const DefinitionRow& row : rows)
            if (row.id == setting &&
                versionConditionHolds(row.versionCode, v, row.boundA, row.boundB))
                return true;
    }
    return false;
}

ParameterModel::ParameterModel(common::DialogService& dialogs) : dialogs_(dialogs)
{
    for (auto& s : slots_)
        s = std::make_unique<SettingsSlot>();
}

SettingsSlot& ParameterModel::slot(int number)
{
    if (number < 1 || number > 2)
        outOfRange("SettingsSlots");
    return *slots_[static_cast<std::size_t>(number - 1)];
}

const SettingsSlot& ParameterModel::slot(int number) const
{
    if (number < 1 || number > 2)
        outOfRange("SettingsSlots");
    return *slots_[static_cast<std::size_t>(number - 1)];
}

ParamDef& ParameterModel::entry(int index)
{
    if (index < 0 || index >= kTableSize)
        outOfRange("ParamDef");
    return current().table[static_cast<std::size_t>(index)];
}

void ParameterModel::setTextLine(int index, std::string text)
{
    if (index < 0 || index >= kListingSize)
        outOfRange("TextLines");
    TextLines[static_cast<std::size_t>(index)] = std::move(text);
}

int16_t ParameterModel::Define_Parameter(const ParamDefinition& d, int16_t& counter)
{
    SettingsSlot& s = current();
    // Returns before the counter moves, so a setting the version lacks leaves no gap in the table.
    if (!versionConditionHolds(d.versionCode, s.version, d.boundA, d.boundB))
        return kSpareIndex;
    // The spare entry is never filled.
    if (counter + 1 < 0 || counter + 1 >= kSpareIndex)
        outOfRange("Define_Parameter");
    // Entry 379 is the last one that can be filled: a counter of 378 still passes the test above,
    // 379 throws.
    ++counter;
    ParamDef& e = s.table[static_cast<std::size_t>(counter)];
    e.number = d.number;
    e.name = d.name;
    e.unit = d.unit;
    e.maximum = d.maximum;
    e.minimum = d.minimum;
    e.step = d.step;
    e.defaultValue = d.defaultValue;
    e.choices = d.choices;
    e.kind = d.kind;
    e.groupFlag = d.groupFlag;
    e.ruleMode = d.ruleMode;
    e.conditionCodes = d.conditionCodes;
    e.conditionOperands = d.conditionOperands;
    if (d.kind == kOutputSignal || d.kind == kInputSignal) {
        for (int g = 1; g < kGroupIndexCount; ++g)
            e.setCounts[static_cast<std::size_t>(g)] = 1;
    }
    return counter;
}

ParamDefinition ParameterModel::definitionOf(const DefinitionRow& row) const
{
    const SettingsSlot& s = current();
    ParamDefinition d;
    d.versionCode = row.versionCode;
    d.boundA = row.boundA;
    d.boundB = row.boundB;
    d.number = row.number;
    d.unit = row.unit;
    d.name = row.name;
    d.maximum = row.maximum;
    d.minimum = row.minimum;
    d.step = row.step;
    d.defaultValue = defaultOf(row.defaultValue);
    d.choices = row.choices;
    d.kind = row.kind;
    d.groupFlag = row.groupFlag;
    d.ruleMode = row.rule.mode;
    for (std::size_t i = 0; i < kConditionCount; ++i) {
        d.conditionCodes[i] = row.rule.conditions[i].code;
        d.conditionOperands[i] = operandOf(row.rule.conditions[i]);
    }

    if (row.hasMinimumBefore124 && s.version < 1.24f)
        d.minimum = row.minimumBefore124;
    if (row.defaultFor1A != nullptr && s.isOneAmp())
        d.defaultValue = std::string(row.defaultFor1A);

    // Scaling comes last and starts from the row's own numbers, so a scaled minimum or default
    // replaces the one chosen above. At 5 A, a K of 10 becomes 2 under Divide and 50 otherwise.
    if (row.scaling != InScaling::None) {
        const double in = s.isOneAmp() ? 1.0 : 5.0;
        const auto scale = [&](double k) {
            return row.scaling == InScaling::Divide ? k / in : k * in;
        };
        if (row.scaledFields & kScaleMax)
            d.maximum = scale(row.maximum);
        if (row.scaledFields & kScaleMin)
            d.minimum = scale(row.minimum);
        if (row.scaledFields & kScaleStep)
            d.step = scale(row.step);
        if (row.scaledFields & kScaleDefault) {
            // A 16-bit default stays 16-bit, because the type decides how the value is listed and
            // compared; the cast drops any fraction.
            const double v = scale(row.defaultValue.number);
            if (row.defaultValue.type == DefaultValue::Type::Int16)
                d.defaultValue = static_cast<int16_t>(v);
            else
                d.defaultValue = v;
        }
    }
    return d;
}

void ParameterModel::defineRows(std::span<const DefinitionRow> rows, int16_t& counter)
{
    SettingsSlot& s = current();
    for (const DefinitionRow& row : rows) {
        // A row that is not an alternative always writes the index, even if only the spare one, so
        // an index left from an earlier build cannot make the second row of a pair be skipped.
        auto& index = s.indices[static_cast<std::size_t>(row.id)];
        // The second of two alternative definitions only when the first was not entered.
        if (row.alternative && index != kSpareIndex)
            continue;
        index = Define_Parameter(definitionOf(row), counter);
    }
}

void ParameterModel::Define_System_Parameters(int16_t& counter)
{
    // The counter holds the last entry used and is raised before each entry is filled, hence -1
    // for an empty table.
    counter = -1; // ACTIVE_GROUP takes entry 0
    defineRows(systemDefinitionRows(), counter);
}

void ParameterModel::Define_Group_Parameters(int16_t& counter)
{
    SettingsSlot& s = current();
    s.image.prefix.currentType = s.isOneAmp() ? 1 : 5;
    defineRows(zoneLineDefinitionRows(), counter);
    s.firstGroupSettingIndex = s.indexOf(Setting::Z1_K0_MAG);
    defineRows(overcurrentDefinitionRows(), counter);
    defineRows(schemeDefinitionRows(), counter);
    // The entry of the last protection setting itself, so that it lies inside the block.
    s.lastProtectionSettingIndex = counter;
}

void ParameterModel::Define_Reclosing_Parameters(int16_t& counter)
{
    SettingsSlot& s = current();
    defineRows(reclosingDefinitionRows(), counter);
    s.firstReclosingIndex = s.indexOf(Setting::VOLT_CHECK);
    s.lastReclosingIndex = counter;
}

void ParameterModel::Define_Output_Map_Signals(int16_t& counter)
{
    SettingsSlot& s = current();
    defineRows(outputSignalDefinitionRows(), counter);
    s.firstOutputSignalIndex = s.indexOf(Setting::_50M_SUPV_PHASE);
}

void ParameterModel::Define_Input_Map_Signals(int16_t& counter)
{
    SettingsSlot& s = current();
    defineRows(inputSignalDefinitionRows(), counter);
    s.firstInputSignalIndex = s.indexOf(Setting::_85CO);
    // The counter is now the index of the last entry, so the definitions fill entries 0 to
    // slotCount.
    s.slotCount = counter;
    ParameterCount = counter;
}

void ParameterModel::Clear_Parameter_Values()
{
    // Each value becomes a 16-bit 0, not an empty value, so valueText gives "0" for it.
    for (ParamDef& e : current().table)
        e.values.fill(int16_t{0});
}

void ParameterModel::Define_All_Parameters()
{
    SettingsSlot& s = current();
    s.slotCount = kSpareIndex;
    // The print selection and marks belong to the file the table was built
    // for; the next file starts with none selected.
    for (auto& e : s.table) {
        // Goes over the whole table, so that an entry past the end of a shorter new table does not
        // keep a signal kind from the old one.
        e.kind = kNumeric;
        e.printSelected.fill(0);
        e.printMarks.fill(0);
    }
    Reset_Show_Rule_Conditions();
    int16_t counter = 0;
    Define_System_Parameters(counter);
    Define_Group_Parameters(counter);
    Define_Reclosing_Parameters(counter);
    Define_Output_Map_Signals(counter);
    Define_Input_Map_Signals(counter);
    if (loadHelpTexts)
        loadHelpTexts();
    if (loadCommentsFile) {
        std::string name;
        loadCommentsFile(name);
    }
    // Rules refer to parameter numbers that may lie in any block, so this waits until all the
    // blocks are entered.
    Resolve_Show_Rule_References();
}

} // namespace dandrix::model
