/*
 * Turns the corrections recorded in CheckingState into text for the window and the printer,
 * without changing that state. One table of texts, indexed by the correction kind, feeds both the
 * single description string and the two printed lines, so the two cannot drift apart. The print
 * document is one title block followed by one block per counted entry, each built from the entry's
 * record and the texts of its kind.
 */
#include "dandrix/checking/ParamErrorReport.h"

#include "common/NumberFormat.h"
#include "common/TextCodec.h"
#include "dandrix/model/ParamValue.h"

#include <algorithm>

namespace dandrix::checking {

namespace {

struct KindTexts
{
    const char* first;
    const char* second;
    const char* joint;
};

// The position in the table is the correction kind, so rows must keep their order. The joint goes
// between the two sentences only when they are shown as one string; the printout puts them on
// separate lines.
constexpr KindTexts kKinds[] = {
    {"The Minimum value was below the lower limit.", "It has been changed to the minimum value.",
     "  "},
    {"The Maximum value was greater than the upper limit.",
     "It has been changed to the maximum value.", "  "},
    {"The value used a higher precision number than what is allowed.",
     "The value has been rounded up to the nearest allowed precision.", " "},
    {"The value did not correspond to a valid option.", "The value was set to the default value.",
     "  "},
};

const KindTexts* kindTexts(int16_t kind)
{
    // The 4 is the number of rows above and has to change with them. The lower bound matters as
    // well, because kind is signed.
    return kind >= 0 && kind < 4 ? &kKinds[kind] : nullptr;
}

// The first `width` characters, then blanks to `width` by their trimmed length.
std::string padded(const std::string& text, std::size_t width)
{
    const std::string head = common::utf8Left(text, width);
    const std::size_t used = common::utf8Length(common::trimBlanks(head));
    // "ABC" at width 30 gets 27 blanks. The min keeps the unsigned subtraction from wrapping to a
    // huge length.
    return head + std::string(width - std::min(used, width), ' ');
}

} // namespace

std::string paramErrorReportCaption(const std::string& displayName)
{
    return "Parameter Error and Correction Report for file:  " + displayName;
}

std::string paramErrorListLine(const ParamErrorRecord& record)
{
    // A one-digit group and 7 blanks make 8 characters, 30 for the name end at 38 and 18 for the
    // initial value at 56: the offsets in kParamErrorListColumns, which must change together with
    // these widths.
    return std::to_string(record.group) + "       " + padded(record.name, 30) +
           padded(model::valueText(record.initial), 18) + model::valueText(record.corrected);
}

std::optional<std::string> correctionDescription(int16_t kind)
{
    const KindTexts* k = kindTexts(kind);
    if (!k)
        return std::nullopt;
    return std::string(k->first) + k->joint + k->second;
}

std::array<std::string, 2> correctionPrintedLines(int16_t kind)
{
    const KindTexts* k = kindTexts(kind);
    if (!k)
        return {};
    // An unknown kind still gives two strings, both empty, so the printout can read lines[0] and
    // lines[1] without a test.
    return {k->first, k->second};
}

printing::PrintDocument paramErrorReportDocument(const CheckingState& state,
                                                 const std::string& displayName)
{
    using printing::printLine;
    using printing::PrintLine;
    printing::PrintDocument document;
    document.bodyTop = 0;
    // The headings and each entry's first line are the table, fitted to
    // the page's width; the caption, the rule and the descriptions go
    // across it, the rule in a smaller size where it is wider than the page.
    document.alignedColumns = true;
    const auto across = [](PrintLine line) {
        line.spansColumns = true;
        return line;
    };
    PrintLine rule = across(printLine({{1, std::string(84, '-')}}));
    rule.shrinkToWidth = true;
    document.blocks.push_back(
        {.titles = std::vector<PrintLine>{
             {},
             across(printLine({{1, paramErrorReportCaption(displayName)}})),
             {},
             {},
             printLine({{1, "Group"}, {8, "Name"}, {33, "Initial Value"}, {53, "Corrected Value"}}),
             rule,
         }});
    // The list's size cannot serve as the count, since the checker keeps a spare element past the
    // counted entries. The clamp also makes a negative count print no entries and stops a too
    // large one at the list's end.
    const int count =
        std::clamp<int>(state.ParamErrorCount, 0, static_cast<int>(state.ParamErrorList.size()));
    for (int i = 0; i < count; ++i) {
        const ParamErrorRecord& r = state.ParamErrorList[static_cast<std::size_t>(i)];
        const auto lines = correctionPrintedLines(r.kind);
        // Each entry is a block of its own with a blank last line that sets it apart from the
        // next. A kind without texts still takes five lines, two of them empty.
        document.blocks.push_back(
            {.lines = {
                 printLine({{1, common::printText(r.group)},
                            {8, r.name},
                            {33, model::valuePrintText(r.initial)},
                            {53, model::valuePrintText(r.corrected)}}),
                 across(printLine({{8, "Problem Description and corrective action:"}})),
                 across(printLine({{8, lines[0]}})),
                 across(printLine({{8, lines[1]}})),
                 {},
             }});
    }
    return document;
}

} // namespace dandrix::checking
