#include "dandrix/editing/ParameterLimits.h"

#include "common/NumberFormat.h"
#include "dandrix/model/ParamValue.h"

#include <algorithm>

namespace dandrix::editing {

namespace {

PrintLine boldLine(std::vector<PrintField> fields)
{
    PrintLine l = printLine(std::move(fields));
    l.bold = true;
    return l;
}

} // namespace

PrintLayout parameterLimitsLayout(const model::SettingsSlot& slot)
{
    PrintLayout layout;
    layout.bodyTop = -1800;
    const int last = std::clamp<int>(slot.slotCount, -1, model::kTableSize - 1);
    const auto each = [&](int16_t kind, auto&& add) {
        for (int p = 0; p <= last; ++p) {
            const model::ParamDef& e = slot.table[static_cast<std::size_t>(p)];
            if (e.kind == kind)
                add(e);
        }
    };
    const auto number = [](double v) { return common::printText(v); };

    std::vector<PrintLine> numeric;
    PrintLine title =
        boldLine({{10, slot.image.prefix.currentType == 1 ? "PARAMETER LIMITS FOR 1 AMP CT'S"
                                                          : "PARAMETER LIMITS FOR 5 AMP CT'S"}});
    title.underline = true;
    numeric.push_back(title);
    numeric.emplace_back();
    numeric.push_back(boldLine({{10, "PARAMETER NANE"},
                                {45, "MAX"},
                                {55, "MIN"},
                                {65, "STEP"},
                                {75, "DEFAULT"},
                                {90, "UNIT"}}));
    each(model::kNumeric, [&](const model::ParamDef& e) {
        numeric.push_back(printLine({{10, e.name},
                                     {45, number(e.maximum)},
                                     {55, number(e.minimum)},
                                     {65, number(e.step)},
                                     {75, model::valuePrintText(e.defaultValue)},
                                     {90, model::unitText(e.unit)}}));
    });
    layout.pages.push_back(std::move(numeric));

    std::vector<PrintLine> choices{
        PrintLine{},
        boldLine({{10, "PARAMETER NANE"}, {55, "DEFAULT"}, {70, "UNIT"}, {85, "CHOICES"}})};
    each(model::kEnumerated, [&](const model::ParamDef& e) {
        choices.push_back(printLine({{10, e.name},
                                     {55, model::valuePrintText(e.defaultValue)},
                                     {70, model::unitText(e.unit)},
                                     {85, e.choices}}));
    });
    layout.pages.push_back(std::move(choices));

    std::vector<PrintLine> texts{PrintLine{}, boldLine({{10, "PARAMETER NANE"}, {55, "DEFAULT"}})};
    each(model::kText, [&](const model::ParamDef& e) {
        texts.push_back(printLine({{10, e.name}, {55, model::valuePrintText(e.defaultValue)}}));
    });
    layout.pages.push_back(std::move(texts));

    for (const auto& [kind, heading] : {std::pair{model::kOutputSignal, "OUTPUT PARAMETER NANE"},
                                        std::pair{model::kInputSignal, "INPUT PARAMETER NANE"}}) {
        std::vector<PrintLine> names{PrintLine{}, boldLine({{10, heading}})};
        each(kind, [&](const model::ParamDef& e) { names.push_back(printLine({{10, e.name}})); });
        layout.pages.push_back(std::move(names));
    }
    return layout;
}

} // namespace dandrix::editing
