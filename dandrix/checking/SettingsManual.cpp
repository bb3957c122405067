/*
 * Builds one HTML page that sets out the settings in parts, one table for each part.
 * settingsManualHtml groups the definition rows into parts, and describe turns them into one
 * record per setting by filling a fresh parameter model for each settings version in turn. Later
 * versions overwrite the wording taken from earlier ones, while a bit set collects the versions
 * that list the setting. The page is then written from these records, which stay matched to their
 * parts by position.
 */
#include "dandrix/checking/SettingsManual.h"

#include "common/ScriptedDialogService.h"
#include "dandrix/checking/HelpTexts.h"
#include "dandrix/model/DefinitionRow.h"
#include "dandrix/model/ParameterModel.h"
#include "dandrix/model/SettingsVersion.h"

#include <bitset>
#include <cstddef>
#include <set>
#include <span>
#include <sstream>
#include <vector>

namespace dandrix::checking {

namespace {

using model::DefinitionRow;
using model::kSettingsVersions;

// Bit k of every version set stands for kSettingsVersions[k]. "Newest", "and later" and "to" in
// this code therefore rely on that array running from the oldest version to the newest.
constexpr std::size_t kVersionCount = kSettingsVersions.size();

// The spans only view the definition rows, so the tables behind them must live until describe has
// run.
struct Part
{
    // Serves both as the link target in the contents list and as the id of the part's heading. It
    // is written unescaped, as is the heading, so neither may hold HTML special characters.
    const char* id;
    const char* heading;
    const char* about;
    std::vector<std::span<const DefinitionRow>> rows;
};

// One setting as the newest version that has it describes it.
struct Described
{
    model::Setting id{};
    std::string name;
    std::string unit;
    std::string values;
    std::string help;
    // Stays empty when no version lists the setting; the page then leaves the setting out.
    std::bitset<kVersionCount> versions;
};

// The choices of an enumerated setting are one string of words parted by white space, so "ON OFF"
// becomes "ON, OFF". The result describes what may be entered and does not include numeric limits,
// which depend on more than the setting.
std::string valuesOf(const model::ParamDef& e)
{
    switch (e.kind) {
    case model::kEnumerated: {
        std::string values;
        std::istringstream words(e.choices);
        for (std::string word; words >> word;)
            values += (values.empty() ? "" : ", ") + word;
        return values;
    }
    case model::kText:
        return "text";
    case model::kNumeric:
        return "a number";
    default:
        return {}; // a map signal: the map's grid
    }
}

// Needs at least one bit set, because the scans for the first and last version stop only at a set
// bit; the caller skips settings that have none. With five versions, bits 2 to 4 give "and later",
// bits 1 to 3 give "to", and bits 0 and 2 give a list of two.
std::string versionsText(const std::bitset<kVersionCount>& versions)
{
    if (versions.all())
        return "all";
    std::size_t first = 0;
    while (!versions.test(first))
        ++first;
    std::size_t last = kVersionCount - 1;
    while (!versions.test(last))
        --last;
    bool gapless = true;
    for (std::size_t k = first; k <= last; ++k)
        gapless = gapless && versions.test(k);
    const auto text = [](std::size_t k) {
        return model::settingsVersionText(kSettingsVersions[k]);
    };
    // The test for a single version comes first, so a setting found only in the newest version
    // shows that version alone and not "and later".
    if (gapless)
        return first == last               ? text(first)
               : last == kVersionCount - 1 ? text(first) + " and later"
                                           : text(first) + " to " + text(last);
    std::string list;
    for (std::size_t k = first; k <= last; ++k)
        if (versions.test(k))
            list += (list.empty() ? "" : ", ") + text(k);
    return list;
}

// The settings of the parts, in definition order, each described by the
// newest version that has it; settings no version shows are left out.
std::vector<std::vector<Described>> describe(const std::vector<Part>& parts)
{
    std::vector<std::vector<Described>> described(parts.size());
    std::set<model::Setting> seen; // a setting may have a definition per range of versions
    // The set of seen settings is shared by all parts, so a setting that occurs in two parts stays
    // in the first one only. The order of the records made here is the order of the table rows.
    for (std::size_t p = 0; p < parts.size(); ++p)
        for (const auto rows : parts[p].rows)
            for (const DefinitionRow& row : rows)
                if (seen.insert(row.id).second)
                    described[p].push_back(Described{row.id, {}, {}, {}, {}, {}});

    common::BatchDialogService dialogs("Dandrix32");
    for (std::size_t k = 0; k < kVersionCount; ++k) {
        // A new model for each version keeps the definitions of one pass from mixing with those of
        // the pass before.
        model::ParameterModel model(dialogs);
        model::SettingsSlot& slot = model.current();
        // The version has to be in the slot before the definitions and help texts are made, since
        // the rest of this pass reads them as those of version k.
        slot.version = kSettingsVersions[k];
        slot.targetVersion = slot.version;
        model.Define_All_Parameters();
        HelpTextTable texts;
        CommentTables comments;
        HelpTexts(model, texts, comments).Load_Help_Texts();
        for (auto& part : described)
            for (Described& d : part) {
                // The index is looked up anew in each pass, because it belongs to this pass's
                // model. The spare index means that this version does not have the setting.
                const int16_t index = slot.indexOf(d.id);
                if (index == model::kSpareIndex)
                    continue;
                const model::ParamDef& e = model.entry(index);
                if (e.conditionCodes[0] == -100)
                    continue; // never listed
                // From here on each pass overwrites the texts but only adds to the version bits. A
                // setting listed in versions 0 and 1 ends with bits 0 and 1 set and the name,
                // unit, values and help of version 1.
                d.versions.set(k);
                d.name = e.name;
                d.unit = model::unitText(e.unit);
                // Four dashes stand for "no unit", which the manual shows as an empty cell.
                if (d.unit == "----")
                    d.unit.clear();
                d.values = valuesOf(e);
                d.help = texts.text(model.CurrentSlot, index, 1);
            }
    }
    return described;
}

} // namespace

std::string htmlText(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\r':
            // The CR of a CR LF pair writes nothing and leaves the break to the LF, so "a\r\nb"
            // gives one <br>. A CR on its own gives a break itself.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                break;
            out += "<br>";
            break;
        case '\n':
            out += "<br>";
            break;
        default:
            out += text[i];
        }
    }
    return out;
}

std::string settingsManualHtml()
{
    using namespace model;
    const std::vector<Part> parts = {
        {"system",
         "System settings",
         "The settings of the relay as a whole, listed when the group \"System 0\" is chosen.",
         {systemDefinitionRows()}},
        {"protection",
         "Protection settings of a group",
         "Each of the eight setting groups holds its own value of these settings.",
         {zoneLineDefinitionRows(), overcurrentDefinitionRows(), schemeDefinitionRows()}},
        {"reclosing",
         "Reclosing and synchronism-check settings of a group",
         "Group settings of the recloser; they apply when the relay carries one.",
         {reclosingDefinitionRows()}},
        {"outputs",
         "Output map signals",
         "The signals that the output map of a group can send to the relay's output contacts; "
         "the editing window shows them in the Output Map view.",
         {outputSignalDefinitionRows()}},
        {"inputs",
         "Input map signals",
         "The logic signals that the input map of a group can take from the relay's contact "
         "inputs; the editing window shows them in the Input Map view.",
         {inputSignalDefinitionRows()}},
    };
    // described[p] holds the records of parts[p]; the loop that writes the tables relies on this.
    const auto described = describe(parts);

    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>KRV720 Settings Manual</title>\n<style>\n"
            "body { font-family: sans-serif; margin: 1em 2em; }\n"
            "table { border-collapse: collapse; width: 100%; }\n"
            "th, td { border: 1px solid #999; padding: 0.2em 0.4em; vertical-align: top; "
            "text-align: left; }\n"
            "th { background: #ddd; }\n"
            "td.name { font-family: monospace; white-space: nowrap; }\n"
            "</style>\n</head>\n<body>\n<h1>KRV720 Settings Manual</h1>\n"
            "<p>Every setting of the KRV720 settings files (.bin) that Dandrix32 edits, in the "
            "settings versions 1.10 to 2.31, with the help text that the editing window shows "
            "in its Help Information box when the setting is selected.</p>\n"
            "<p>The limits of a numeric setting (Max, Min and Precision) follow the settings "
            "version and the relay's rated current, 1 A or 5 A: the editing window shows them "
            "under Value Limits for the file that is open, and its Print Limits button prints "
            "them for every setting of that file. Some settings apply only when the relay "
            "carries an option or when another setting has a certain value; the editing window "
            "lists only those that apply.</p>\n"
            "<p>The column Versions names the settings versions whose files hold the setting "
            "(\"all\": every version from 1.10 to 2.31).</p>\n<ul>\n";
    for (const Part& part : parts)
        page << "<li><a href=\"#" << part.id << "\">" << part.heading << "</a></li>\n";
    page << "</ul>\n";
    for (std::size_t p = 0; p < parts.size(); ++p) {
        page << "<h2 id=\"" << parts[p].id << "\">" << parts[p].heading << "</h2>\n<p>"
             << htmlText(parts[p].about) << "</p>\n<table>\n"
             << "<tr><th>Setting</th><th>Unit</th><th>Values</th><th>Versions</th>"
                "<th>Description</th></tr>\n";
        for (const Described& d : described[p]) {
            // This also keeps the precondition of versionsText, which cannot handle an empty set.
            if (d.versions.none())
                continue;
            page << "<tr><td class=\"name\">" << htmlText(d.name) << "</td><td>" << htmlText(d.unit)
                 << "</td><td>" << htmlText(d.values) << "</td><td>" << versionsText(d.versions)
                 << "</td><td>" << htmlText(d.help) << "</td></tr>\n";
        }
        page << "</table>\n";
    }
    page << "</body>\n</html>\n";
    return page.str();
}

} // namespace dandrix::checking
