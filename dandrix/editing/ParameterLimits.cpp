/*
 * Walks the slot's table once per section and turns the entries of one kind into printed lines,
 * which gives a print document and draws nothing itself. The section helper appends first a block
 * holding the headings and then one block per matching entry, in table order. The sections differ
 * only in their headings, the kind they look for and the function that lays out a line. The slot
 * is only read, and the order of the section calls is the order on paper.
 */
#include "dandrix/editing/ParameterLimits.h"

#include "common/NumberFormat.h"
#include "dandrix/model/ParamValue.h"

#include <algorithm>

namespace dandrix::editing {

using printing::PrintLine;
using printing::printLine;

namespace {

// Bold, with the columns of the plain lines below, so that each heading
// starts over the values it names in any face.
PrintLine boldLine(std::vector<printing::PrintField> fields)
{
    PrintLine l = printLine(std::move(fields));
    l.bold = true;
    l.plainColumns = true;
    return l;
}

} // namespace

printing::PrintDocument parameterLimitsDocument(const model::SettingsSlot& slot)
{
    printing::PrintDocument document;
    document.bodyTop = -1800;
    document.alignedColumns = true;
    // slotCount serves as the index of the last entry, not as a number of entries, so the loop
    // below includes it. At -1 the loop does not run, and the upper bound keeps the index inside
    // the table whatever the slot holds.
    const int last = std::clamp<int>(slot.slotCount, -1, model::kTableSize - 1);
    // A section: its headings, which head each of its pages, then one line per
    // setting of its kind.
    const auto section = [&](std::vector<PrintLine> headings, int16_t kind, auto&& lineOf) {
        // The headings go in as a block without lines before the table is searched, so a kind that
        // no entry has still gets its headings block.
        document.blocks.push_back({.titles = std::move(headings)});
        for (int p = 0; p <= last; ++p) {
            const model::ParamDef& e = slot.table[static_cast<std::size_t>(p)];
            if (e.kind == kind)
                document.blocks.push_back({.lines = {lineOf(e)}});
        }
    };
    const auto number = [](double v) { return common::printText(v); };

    // Only a currentType of 1 selects the 1 amp title; every other value falls to the 5 amp one.
    PrintLine title =
        boldLine({{10, slot.image.prefix.currentType == 1 ? "PARAMETER LIMITS FOR 1 AMP CT'S"
                                                          : "PARAMETER LIMITS FOR 5 AMP CT'S"}});
    title.underline = true;
    section({title, PrintLine{},
             boldLine({{10, "PARAMETER NANE"},
                       {45, "MAX"},
                       {55, "MIN"},
                       {65, "STEP"},
                       {75, "DEFAULT"},
                       {90, "UNIT"}})},
            model::kNumeric, [&](const model::ParamDef& e) {
                // The columns must stay equal to those of the headings above, since nothing else
                // ties a value to its heading.
                return printLine({{10, e.name},
                                  {45, number(e.maximum)},
                                  {55, number(e.minimum)},
                                  {65, number(e.step)},
                                  {75, model::valuePrintText(e.defaultValue)},
                                  {90, model::unitText(e.unit)}});
            });
    section({PrintLine{},
             boldLine({{10, "PARAMETER NANE"}, {55, "DEFAULT"}, {70, "UNIT"}, {85, "CHOICES"}})},
            model::kEnumerated, [](const model::ParamDef& e) {
                return printLine({{10, e.name},
                                  {55, model::valuePrintText(e.defaultValue)},
                                  {70, model::unitText(e.unit)},
                                  {85, e.choices}});
            });
    section({PrintLine{}, boldLine({{10, "PARAMETER NANE"}, {55, "DEFAULT"}})}, model::kText,
            [](const model::ParamDef& e) {
                return printLine({{10, e.name}, {55, model::valuePrintText(e.defaultValue)}});
            });
    // One call serves both signal kinds because they print a name alone. The order of the pairs
    // puts the output signals first.
    for (const auto& [kind, heading] : {std::pair{model::kOutputSignal, "OUTPUT PARAMETER NANE"},
                                        std::pair{model::kInputSignal, "INPUT PARAMETER NANE"}})
        section({PrintLine{}, boldLine({{10, heading}})}, kind, [](const model::ParamDef& e) {
            return printLine({{10, e.name}});
        });
    return document;
}

} // namespace dandrix::editing
