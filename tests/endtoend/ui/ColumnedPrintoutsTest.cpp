// Every printout of the suite whose text stands in columns, printed to a PDF
// file on A5, A4 and Letter, upright and across, in a proportional and a
// fixed face, and read back word by word with its box: wherever a column's
// text and the next column's stand side by side on a row, the blank between
// them is at least two blanks of the face the first is printed in.

#include "dandrix/checking/ui/formDisplayParamErrors.h"
#include "dandrix/editing/PrintMarks.h"
#include "dandrix/editing/PrintedSettingsReport.h"
#include "dandrix/editing/SettingsReport.h"
#include "dandrix/editing/ui/SettingsPrinting.h"
#include "dandrix/editing/ui/formCompare.h"
#include "dandrix/model/ParamValue.h"
#include "dandrix/printing/ui/ProgramPrinting.h"
#include "dandrix/program/ui/DandrixProgram.h"
#include "quelvor/analysis/PhasorMath.h"
#include "quelvor/analysis/RelayTargets.h"
#include "quelvor/analysis/VectorPhasors.h"
#include "quelvor/program/analysis/ui/AnalysisWindowSet.h"
#include "quelvor/program/analysis/ui/VectorForm.h"
#include "quelvor/program/analysis/ui/formImpedance.h"
#include "quelvor/program/analysis/ui/formRelayTargetData.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/QuelvorProgram.h"
#include "tools/fixtures/dandrix/DefaultSettingsFile.h"

#include "common/NumberFormat.h"
#include "common/PrinterSelection.h"
#include "common/ScriptedDialogService.h"
#include "common/ui/ProgramPrinter.h"

#include "support/Artefacts.h"
#include "support/FakeInstalledPrinters.h"
#include "support/PdfPages.h"
#include "support/PrintoutRows.h"
#include "support/Settle.h"
#include "support/WindowTestFolder.h"

#include <QDialog>
#include <QFont>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using dandrix::model::Setting;

namespace {

// The texts of a row of a printout, column by column. face: the family the
// row is printed in; empty: the printout's own (the job's font); bold: the
// texts before the last are bold. firstMayWrap: the first text may go on
// over rows of its own, or leave the others a row of their own; the others
// are found together, and whatever stands before them on their row.
struct Row
{
    std::vector<std::string> fields;
    std::string face = {};
    bool bold = false;
    bool firstMayWrap = false;
};

// Each place on the page where the words stand one after the other on a
// row: the row and its word the first is.
std::vector<std::pair<std::size_t, std::size_t>>
wordsInARow(const std::vector<testsupport::PdfRow>& rows, const std::vector<std::string>& words)
{
    std::vector<std::pair<std::size_t, std::size_t>> places;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t w = 0; !words.empty() && w + words.size() <= rows[r].size(); ++w)
            if (std::equal(words.begin(), words.end(), rows[r].begin() + static_cast<long>(w),
                           [](const std::string& a, const testsupport::PdfWord& b) {
                               return a == b.text;
                           }))
                places.emplace_back(r, w);
    return places;
}

// Two blanks of the face the word is printed in, at the size it is printed
// in: the word's width as read back, times a blank's share of the word's
// width in that face.
double twoBlanks(const testsupport::PdfWord& word, const std::string& face, bool bold)
{
    QFont font(QString::fromStdString(face));
    font.setBold(bold);
    font.setPixelSize(1000);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(QString::fromStdString(word.text));
    return width > 0 ? 2 * (word.xMax - word.xMin) * metrics.horizontalAdvance(' ') / width : 0;
}

// What one printout needs of a test: the printer selection it prints with,
// how it prints, and the texts that stand side by side in it.
struct Printout
{
    common::PrinterSelection* selection = nullptr;
    std::function<void()> print;
    std::vector<Row> rows;
};

struct ColumnedPrintouts;

struct PrintoutCase;
void PrintTo(const PrintoutCase& c, std::ostream* out);

struct PrintoutCase
{
    std::string name;
    std::function<Printout(ColumnedPrintouts&)> open;
};

void PrintTo(const PrintoutCase& c, std::ostream* out)
{
    *out << c.name;
}

struct ColumnedPrintouts : ::testing::TestWithParam<PrintoutCase>
{
    testsupport::WindowTestFolder window;
    testsupport::TempFolder& folder = window.folder;
    common::ScriptedDialogService dialogs{"Suite"};
    testsupport::FakeInstalledPrinters printers;
    std::unique_ptr<dandrix::program::ui::DandrixProgram> dandrix;
    std::unique_ptr<quelvor::program::ui::QuelvorProgram> quelvor;

    void TearDown() override
    {
        if (quelvor)
            quelvor->mainWindow().close();
    }

    ColumnedPrintouts()
    {
        printers.printers = {{"Laser", {"Times New Roman", "Courier New", "Arial"}}};
        printers.defaultName = "Laser";
    }

    dandrix::shell::ui::FormSEA&
    dandrixWith(const std::string& name, float version,
                const std::function<void(dandrix::model::ParameterModel&)>& edit)
    {
        dandrix::shell::ui::FormSEA::Options options;
        options.startFolder = folder.path();
        options.dialogs = &dialogs;
        options.printers = &printers;
        options.runEditSettings = [](QDialog& w) { w.hide(); };
        dandrix = std::make_unique<dandrix::program::ui::DandrixProgram>(options);
        auto& form = dandrix->mainWindow();
        form.Form_Load();
        const auto bytes = fixtures::defaultSettingsFile(version, edit);
        folder.write(name, std::string(bytes.begin(), bytes.end()));
        EXPECT_EQ(form.commands().OpenDownLoadFile(false, folder.file(name), name),
                  dandrix::shell::OpenResult::Opened);
        return form;
    }
};

Printout correctionReport(ColumnedPrintouts& t)
{
    // The setting of the report that came in, past its maximum, and a
    // ratio below its minimum.
    auto& form = t.dandrixWith("Line1.bin", 2.31f, [](dandrix::model::ParameterModel& m) {
        m.entry(m.current().indexOf(Setting::DNP_Class_2_Event_Resp)).values[0] = int16_t{32639};
        auto& vt = m.entry(m.current().indexOf(Setting::VT_RATIO));
        vt.values[0] = vt.minimum - 1;
    });
    Printout p;
    p.selection = &form.printer().selection();
    auto* report = form.errorReport();
    EXPECT_NE(report, nullptr);
    p.print = [report] { report->cmdPrint_Click(); };
    p.rows = {{{"Group", "Name", "Initial Value", "Corrected Value"}}};
    const auto& checking = form.session().state().checking;
    for (int i = 0; i < checking.ParamErrorCount; ++i) {
        const auto& r = checking.ParamErrorList[static_cast<std::size_t>(i)];
        p.rows.push_back(
            {{std::to_string(r.group), r.name, dandrix::model::valuePrintText(r.initial),
              dandrix::model::valuePrintText(r.corrected)}});
    }
    return p;
}

// Two files of long names: their names head the page side by side.
Printout comparison(ColumnedPrintouts& t)
{
    const std::string first = "Riverside_North_Yard_Line4_Main1.bin";
    const std::string second = "Old.bin";
    // A text of the field's whole length beside the other file's.
    auto& form = t.dandrixWith(first, 2.31f, [](dandrix::model::ParameterModel& m) {
        m.entry(m.current().indexOf(Setting::STATION_NAME)).values[0] =
            std::string("ABCDEFGHIJKLMNOP");
    });
    const auto bytes = fixtures::defaultSettingsFile(1.28f, [](dandrix::model::ParameterModel& m) {
        m.entry(m.current().indexOf(Setting::VT_RATIO)).values[0] = int16_t{1500};
    });
    t.folder.write(second, std::string(bytes.begin(), bytes.end()));
    t.dialogs.answerOpen(t.folder.file(second));
    form.commands().mnuEditorAdvisorLoadSecondSettingsFile_Click();
    form.mnuEditorAdvisorCompare->trigger();
    dandrix::editing::ui::formCompare* w = form.compareWindow();
    EXPECT_NE(w, nullptr);
    Printout p;
    p.selection = &form.printer().selection();
    p.print = [w] { EXPECT_TRUE(w->cmdPrint_Click()); };
    p.rows = {{{first, second}, "", true, true},
              {{"System", "Primary", "Secondary"}, "", true},
              {{"Parameter Name", "Settings", "Settings"}, "", true}};
    for (int i = 0; i < w->List1->count(); ++i) {
        const std::string line = w->List1->item(i)->text().toStdString();
        const auto bar1 = line.find('|');
        const auto bar2 = line.find('|', bar1 + 1);
        const std::string name = line.substr(0, 1) + " - " + line.substr(1, bar1 - 1);
        const std::string left = line.substr(bar1 + 1, bar2 - bar1 - 1);
        p.rows.push_back({{name, left, line.substr(bar2 + 1)}});
    }
    return p;
}

Printout parameterLimits(ColumnedPrintouts& t)
{
    auto& form = t.dandrixWith("Line1.bin", 2.31f, [](dandrix::model::ParameterModel&) {});
    const dandrix::model::SettingsSlot& slot = form.session().state().model.current();
    Printout p;
    p.selection = &form.printer().selection();
    p.print = [&t, &form, &slot] {
        EXPECT_TRUE(dandrix::editing::ui::printParameterLimits(form.printer(), slot, t.dialogs));
    };
    const auto number = [](double v) { return common::printText(v); };
    for (int k = 0; k <= slot.slotCount; ++k) {
        const dandrix::model::ParamDef& e = slot.table[static_cast<std::size_t>(k)];
        const std::string def = dandrix::model::valuePrintText(e.defaultValue);
        const std::string unit = dandrix::model::unitText(e.unit);
        std::vector<std::string> fields;
        if (e.kind == dandrix::model::kNumeric)
            fields = {e.name, number(e.maximum), number(e.minimum), number(e.step), def, unit};
        else if (e.kind == dandrix::model::kEnumerated)
            fields = {e.name, def, unit};
        else if (e.kind == dandrix::model::kText)
            fields = {e.name, def};
        std::erase_if(fields,
                      [](const std::string& f) { return testsupport::splitWords(f).empty(); });
        if (fields.size() > 1)
            p.rows.push_back({fields});
    }
    return p;
}

Printout settingsReport(ColumnedPrintouts& t)
{
    auto& form = t.dandrixWith("Line1.bin", 2.31f, [](dandrix::model::ParameterModel& m) {
        for (const auto& [setting, text] : {std::pair{Setting::STATION_NAME, "ABCDEFGHIJKLMNO"},
                                            std::pair{Setting::BAY_NAME, "Bay 4 Riverside"},
                                            std::pair{Setting::LINE_NAME, "Riverside North"}})
            m.entry(m.current().indexOf(setting)).values[0] = std::string(text);
    });
    auto& model = form.session().state().model;
    Printout p;
    p.selection = &form.printer().selection();
    auto choices = std::make_shared<dandrix::editing::PrintChoices>(
        dandrix::editing::initialPrintChoices(model));
    choices->chkPrintGroup.fill(0);
    choices->chkPrintGroup[0] = 1;
    dandrix::editing::MarkForPrinting(model, *choices);
    auto report = std::make_shared<dandrix::editing::SettingsReport>(
        model, *choices, dandrix::editing::krv720Contacts(2.31f));
    p.print = [&t, &form, &model, choices, report] {
        EXPECT_TRUE(dandrix::printing::ui::printDocument(
            form.printer(), dandrix::editing::printedSettingsReport(model, *report, *choices),
            t.dialogs, {}));
    };
    p.rows = {{{"SUBSTATION: ABCDEFGHIJKLMNO", "Settings Version 2.31"}},
              {{"BAY: Bay 4 Riverside", report->headerTimeText()}},
              {{"LINE: Riverside North", "page 1"}}};
    return p;
}

// A notes title as a user may give it.
const std::string kLongTitle = "Fault on Line 4 Riverside North, breaker 52-4 tripped at 14:32";

// Quelvor32 on the sample record, with a title of a long line on its notes page.
quelvor::program::ui::ControlForm& quelvorWith(ColumnedPrintouts& t)
{
    const std::string path = t.folder.file("Sample.krv");
    std::filesystem::copy_file(std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv",
                               path);
    quelvor::program::ui::ControlForm::Options options;
    options.arguments = {path};
    options.dialogs = &t.dialogs;
    options.installedPrinters = &t.printers;
    t.quelvor = std::make_unique<quelvor::program::ui::QuelvorProgram>(options);
    auto& main = t.quelvor->mainWindow();
    main.Form_Load();
    main.show();
    testsupport::settle();
    t.dialogs.clear();
    // As read from the record's notes file: ended by a line break.
    main.session().notes().text.title = kLongTitle + "\r\n";
    return main;
}

// The relay target page of a record: its title beside the record's file,
// each lamp's name beside its state.
std::vector<Row> relayTargetRows(const quelvor::record::OscFileRecord& record)
{
    std::vector<Row> rows = {{{kLongTitle, record.FileName}, "Arial", true, true}};
    for (const auto& lamp : quelvor::analysis::targetLamps())
        rows.push_back({{lamp.pageName,
                         quelvor::analysis::IsBitSet(lamp.bit, record.TargetBits) ? "ON" : "OFF"},
                        "Arial"});
    return rows;
}

// The vector page (the table of the phasors, currents left, voltages right)
// and the relay target page after it.
Printout vectorPrint(ColumnedPrintouts& t)
{
    auto& main = quelvorWith(t);
    main.CommandVector_Click();
    testsupport::settle();
    quelvor::program::analysis::ui::VectorForm* form = t.quelvor->analysis().vectorForm();
    EXPECT_NE(form, nullptr);
    Printout p;
    p.selection = &main.programPrinter().selection();
    p.print = [form] { form->CommandPrint->click(); };
    const quelvor::analysis::VectorPrintPage page = form->printPage();
    p.rows = {{{kLongTitle, page.recordTitleLine}, "Arial", true, true}};
    const auto phasor = [&page](int i) {
        const auto u = static_cast<std::size_t>(i);
        return page.names[u] + "= " +
               common::formatNumber(page.tables.VectorMagnitude[u], "000.0") + " < " +
               common::formatNumber(static_cast<double>(page.tables.VectorAngle[u]) * 180 /
                                        quelvor::analysis::kPi,
                                    "000");
    };
    for (int i = 0; i < quelvor::analysis::kFirstVoltageVector; ++i)
        if (page.ticked[static_cast<std::size_t>(i)] &&
            page.ticked[static_cast<std::size_t>(i + quelvor::analysis::kFirstVoltageVector)])
            p.rows.push_back(
                {{phasor(i), phasor(i + quelvor::analysis::kFirstVoltageVector)}, "Arial"});
    for (const Row& r : relayTargetRows(main.session().records().OscFile[0]))
        p.rows.push_back(r);
    return p;
}

// The relay target window's own page.
Printout relayTargets(ColumnedPrintouts& t)
{
    auto& main = quelvorWith(t);
    main.mnuRelayTargetData_Click();
    testsupport::settle();
    auto* form = t.quelvor->analysis().relayTargetData();
    EXPECT_NE(form, nullptr);
    Printout p;
    p.selection = &main.programPrinter().selection();
    p.print = [form] { form->cmdPrint_Click(); };
    p.rows = relayTargetRows(main.session().records().OscFile[0]);
    return p;
}

// The impedance plane's page with both points of a reference circle: the
// plot's values left, the circle's points right of them.
Printout impedancePlot(ColumnedPrintouts& t)
{
    auto& main = quelvorWith(t);
    main.mnuAnalyzeImpedance_Click();
    testsupport::settle();
    auto* form = t.quelvor->analysis().impedanceForm();
    EXPECT_NE(form, nullptr);
    for (const auto& [x, y] : {std::pair{10.0, 5.0}, std::pair{0.0, -4.0}}) {
        form->picImpedance_MouseDown(1, 0, x, y);
        form->picImpedance_MouseUp();
    }
    Printout p;
    p.selection = &main.programPrinter().selection();
    p.print = [form] { form->cmdPrint_Click(); };
    const std::string max = form->txtMax->text().toStdString();
    const std::string spacing = form->txtGridSpacing->text().toStdString();
    const std::string first =
        "Z @ Circle Point 1 = " + form->txtImpCirclePt1Mag->text().toStdString() + " < " +
        form->txtImpCirclePt1Ang->text().toStdString();
    const std::string second =
        "Z @ Circle Point 2 = " + form->txtImpCirclePt2Mag->text().toStdString() + " < " +
        form->txtImpCirclePt2Ang->text().toStdString();
    p.rows = {{{kLongTitle, "File: Sample.KRV"}, "Arial", true, true},
              {{"Max. Impedance magnitude = " + max + " ohms", first}, "Arial"},
              {{"Grid Lines spaced at increments of " + spacing + " ohms.", second}, "Arial"}};
    return p;
}

} // namespace

TEST_P(ColumnedPrintouts, ColumnsStandTwoBlanksApartOnEveryPaper)
{
    const Printout printout = GetParam().open(*this);
    ASSERT_TRUE(printout.selection && printout.print);
    for (const testsupport::PaperCase& c : testsupport::paperCases()) {
        SCOPED_TRACE(c.name());
        const std::string pdf =
            testsupport::artefactPath(GetParam().name + " " + c.name() + ".pdf");
        std::filesystem::remove(pdf);
        common::PrinterChoice setup;
        setup.printerName = "Laser";
        setup.orientation =
            c.landscape ? common::PageOrientation::Landscape : common::PageOrientation::Portrait;
        setup.options.paper = c.paper;
        printout.selection->takeSetupChoice(setup);
        printout.selection->setOutputFile(pdf);
        printout.selection->chooseFont(c.font);
        printout.print();
        const auto pages = testsupport::pdfWordBoxes(pdf);
        ASSERT_FALSE(pages.empty());
        std::vector<int> found(printout.rows.size());
        for (std::size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            EXPECT_EQ(testsupport::wordsOverEachOther(pages[p]), std::vector<std::string>{});
            const auto rows = testsupport::pdfRows(pages[p]);
            for (std::size_t k = 0; k < printout.rows.size(); ++k) {
                const Row& row = printout.rows[k];
                // The texts found together, and each one's first word among them.
                const std::size_t from = row.firstMayWrap ? 1 : 0;
                std::vector<std::string> words;
                std::vector<std::size_t> starts;
                for (std::size_t f = from; f < row.fields.size(); ++f) {
                    starts.push_back(words.size());
                    for (std::string& w : testsupport::splitWords(row.fields[f]))
                        words.push_back(std::move(w));
                }
                // A wrapping first text: what stands before the others.
                if (!row.firstMayWrap)
                    starts.erase(starts.begin());
                const auto firstWords = testsupport::splitWords(row.fields.front());
                for (const auto& [r, w] : wordsInARow(rows, words)) {
                    ++found[k];
                    const testsupport::PdfRow& printed = rows[r];
                    for (const std::size_t start : starts) {
                        if (w + start == 0)
                            continue; // nothing before it on its row
                        const testsupport::PdfWord& end = printed[w + start - 1];
                        // Before a text found alone: the first text's, not another's.
                        if (start == 0 && std::find(firstWords.begin(), firstWords.end(),
                                                    end.text) == firstWords.end())
                            continue;
                        const testsupport::PdfWord& next = printed[w + start];
                        const double gap = next.xMin - end.xMax;
                        const double need =
                            twoBlanks(end, row.face.empty() ? c.font : row.face, row.bold);
                        // To a twenty-fifth of a blank: the page's measure
                        // of a word and the face's own part by less.
                        EXPECT_GE(gap, 0.98 * need)
                            << "\"" << end.text << "\" and \"" << next.text << "\" of "
                            << testing::PrintToString(row.fields) << " stand " << gap
                            << " points apart, two blanks are " << need;
                    }
                }
            }
        }
        for (std::size_t k = 0; k < printout.rows.size(); ++k)
            EXPECT_GT(found[k], 0)
                << "on one row: " << testing::PrintToString(printout.rows[k].fields);
    }
}

INSTANTIATE_TEST_SUITE_P(Printouts, ColumnedPrintouts,
                         ::testing::Values(PrintoutCase{"CorrectionReport", correctionReport},
                                           PrintoutCase{"Comparison", comparison},
                                           PrintoutCase{"ParameterLimits", parameterLimits},
                                           PrintoutCase{"SettingsReport", settingsReport},
                                           PrintoutCase{"VectorPrint", vectorPrint},
                                           PrintoutCase{"RelayTargets", relayTargets},
                                           PrintoutCase{"ImpedancePlot", impedancePlot}),
                         [](const auto& info) { return info.param.name; });
