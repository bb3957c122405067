// The two ends of one fault as two recorders keep them (other channel names
// and counts, digital channels and units) open side by side in either
// order: the vector window, the harmonic window and the impedance plane
// show of the record they analyse the names, targets and figures they show
// with it open alone, not those of the record read last.

#include "quelvor/program/analysis/ui/AnalysisWindowSet.h"
#include "quelvor/program/analysis/ui/FaultForm.h"
#include "quelvor/program/analysis/ui/VectorForm.h"
#include "quelvor/program/analysis/ui/formHarmonic.h"
#include "quelvor/program/analysis/ui/formImpedance.h"

#include "common/ScriptedDialogService.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/SampleMainWindow.h"

#include "support/FakeInstalledPrinters.h"
#include "support/Settle.h"
#include "support/TwoEndRecords.h"
#include "support/WindowTestFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using quelvor::program::analysis::ui::AnalysisWindowSet;
using quelvor::program::analysis::ui::formHarmonic;
using quelvor::program::analysis::ui::formImpedance;
using quelvor::program::analysis::ui::VectorForm;
using quelvor::program::ui::ControlForm;
using testsupport::EndRecord;

namespace {

struct TwoEndWindows : ::testing::Test
{
    testsupport::FakeInstalledPrinters noPrinters;
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    testsupport::MainWindowUnderTest main;
    AnalysisWindowSet* analysis = nullptr;
    const EndRecord local = testsupport::writeEndRecord(window.folder.path(), true);
    const EndRecord remote = testsupport::writeEndRecord(window.folder.path(), false);

    void TearDown() override { closeMain(); }
    static void settle() { testsupport::settle(); }

    void closeMain()
    {
        if (!main)
            return;
        main->close();
        settle();
        main.reset();
    }
    // The program started on the records: the reference, then the secondary.
    void start(const std::vector<const EndRecord*>& ends)
    {
        closeMain();
        ControlForm::Options options;
        options.installedPrinters = &noPrinters;
        for (const EndRecord* end : ends)
            options.arguments.push_back(end->path);
        options.dialogs = &dialogs;
        main = testsupport::MainWindowUnderTest(options);
        analysis = &main.program().analysis();
        main->Form_Load();
        main->show();
        settle();
        ASSERT_EQ(main->session().records().OscFile[ends.size() - 1].FileType, "CFG");
        dialogs.clear();
    }

    struct Orders
    {
        const char* name;
        const EndRecord* reference;
        const EndRecord* secondary;
    };
    std::vector<Orders> orders() const
    {
        return {{"local, then remote", &local, &remote}, {"remote, then local", &remote, &local}};
    }
};

// What the vector window shows of the record it analyses, the window on a
// cycle of the steady fault.
struct VectorView
{
    std::vector<std::string> captions; // of the boxes shown
    std::vector<std::string> legendNames;
    std::vector<std::string> targets;
    std::vector<double> magnitudes; // of the ticked boxes
    float currentScale = 0, voltageScale = 0;
    bool operator==(const VectorView&) const = default;
};

void PrintTo(const VectorView& v, std::ostream* out)
{
    for (const auto* list : {&v.captions, &v.legendNames, &v.targets}) {
        for (const std::string& s : *list)
            *out << '"' << s << "\" ";
        *out << "| ";
    }
    for (const double m : v.magnitudes)
        *out << m << ' ';
    *out << "| I x " << v.currentScale << ", V x " << v.voltageScale;
}

constexpr int kStart = 70;

VectorView viewOf(VectorForm& form)
{
    form.HScroll1->setValue(kStart);
    VectorView v;
    const auto page = form.printPage();
    for (size_t i = 0; i < form.VectorCB.size(); ++i) {
        if (!form.VectorCB[i]->isVisibleTo(&form))
            continue;
        v.captions.push_back(form.VectorCB[i]->text().toStdString());
        if (page.ticked[i]) {
            v.legendNames.push_back(page.names[i]);
            v.magnitudes.push_back(page.tables.VectorMagnitude[i]);
        }
    }
    for (int i = 0; i < form.lstTargets->count(); ++i)
        v.targets.push_back(form.lstTargets->item(i)->text().toStdString());
    v.currentScale = form.CurrentScale;
    v.voltageScale = form.VoltageScale;
    return v;
}

} // namespace

// The vector window on either record of the pair: the analysed record's own
// boxes, legend names and targets, which its file gives, and its phasors,
// the model's in its own units; all as with it open alone. A window open on
// the reference follows the secondary once that is analysed.
TEST_F(TwoEndWindows, VectorWindowShowsTheAnalysedRecordsChannelsAndTargets)
{
    for (const EndRecord* end : {&local, &remote}) {
        start({end});
        main->CommandVector_Click();
        settle();
        const VectorView alone = viewOf(*analysis->vectorForm());
        // The file's channels, the phases' fault phasors of the model.
        std::vector<std::string> shown;
        for (size_t i = 0; i < end->names.size(); ++i)
            shown.push_back(end->names[i]);
        EXPECT_EQ(alone.captions, shown) << end->path;
        EXPECT_EQ(alone.targets, end->setAt(kStart)) << end->path;
        ASSERT_GE(alone.magnitudes.size(), 3u);
        for (size_t p = 0; p < 3; ++p)
            EXPECT_NEAR(alone.magnitudes[p], end->faultRms[p], 0.011 + end->faultRms[p] * 2e-3)
                << end->path << " phase " << p;
    }
    for (const auto& order : orders()) {
        SCOPED_TRACE(order.name);
        for (int slot = 0; slot < 2; ++slot) {
            const EndRecord& end = *(slot == 0 ? order.reference : order.secondary);
            SCOPED_TRACE(end.path);
            start({&end});
            main->CommandVector_Click();
            settle();
            const VectorView alone = viewOf(*analysis->vectorForm());
            start({order.reference, order.secondary});
            main->session().setActiveFileIndex(slot); // as a fault computation on it leaves it
            main->CommandVector_Click();
            settle();
            EXPECT_EQ(viewOf(*analysis->vectorForm()), alone);
        }
        // Open on the reference, then the secondary analysed.
        start({order.secondary});
        main->CommandVector_Click();
        settle();
        const VectorView secondaryAlone = viewOf(*analysis->vectorForm());
        start({order.reference, order.secondary});
        main->CommandVector_Click();
        settle();
        VectorForm& form = *analysis->vectorForm();
        main->session().setActiveFileIndex(1);
        form.Form_Activate();
        EXPECT_EQ(viewOf(form), secondaryAlone);
    }
}

// The harmonic window on either record of the pair: its signal list names
// the record's own channels, and the caption and lines name the channel in
// the record's own unit, as with it open alone.
TEST_F(TwoEndWindows, HarmonicWindowNamesTheAnalysedRecordsChannels)
{
    for (const auto& order : orders()) {
        SCOPED_TRACE(order.name);
        for (int slot = 0; slot < 2; ++slot) {
            const EndRecord& end = *(slot == 0 ? order.reference : order.secondary);
            SCOPED_TRACE(end.path);
            start({&end});
            main->mnuAnalyzeHarmonicContent_Click();
            settle();
            formHarmonic* alone = analysis->harmonicForm();
            alone->cmbAnalogSignal->setCurrentIndex(1);
            settle();
            const std::string aloneCaption = alone->windowTitle().toStdString();
            const auto aloneLines = alone->analysis().ResultLines;
            EXPECT_EQ(alone->cmbAnalogSignal->itemText(1).toStdString(), end.names[0]);

            start({order.reference, order.secondary});
            main->mnuAnalyzeHarmonicContent_Click();
            settle();
            formHarmonic& form = *analysis->harmonicForm();
            (slot == 0 ? form.optPrimaryFile : form.optSecondaryFile)->click();
            form.cmbAnalogSignal->setCurrentIndex(1);
            settle();
            // The entries name the channels the set-up ticks, by the file;
            // a channel only the other record carries by the other's name.
            const EndRecord& other = &end == &local ? remote : local;
            for (int k = 1; k < form.cmbAnalogSignal->count(); ++k)
                EXPECT_EQ(form.cmbAnalogSignal->itemText(k).toStdString(),
                          static_cast<size_t>(k) <= end.names.size()
                              ? end.names[static_cast<size_t>(k - 1)]
                          : static_cast<size_t>(k) <= other.names.size()
                              ? other.names[static_cast<size_t>(k - 1)]
                              : std::string())
                    << k;
            EXPECT_EQ(form.windowTitle().toStdString(), aloneCaption);
            EXPECT_EQ(form.analysis().ResultLines, aloneLines);
        }
        // Both files: each entry names the row analysed, by both names where
        // they differ; a row one record lacks is told on each line.
        main->mnuAnalyzeHarmonicContent_Click();
        settle();
        formHarmonic& form = *analysis->harmonicForm();
        form.optBothFiles->click();
        settle();
        const auto& first = order.reference->names;
        const auto& second = order.secondary->names;
        ASSERT_GE(form.cmbAnalogSignal->count(), 13);
        for (size_t c = 0; c < 12; ++c) {
            const std::string expected = c >= first.size()    ? second[c]
                                         : c >= second.size() ? first[c]
                                                              : first[c] + " / " + second[c];
            EXPECT_EQ(form.cmbAnalogSignal->itemText(static_cast<int>(c + 1)).toStdString(),
                      expected);
        }
        form.cmbAnalogSignal->setCurrentIndex(12);
        settle();
        const std::string line = form.analysis().ResultLines[3];
        EXPECT_NE(line.find(first.size() < 12 ? "File 1 holds no V2" : "File 2 holds no V2"),
                  std::string::npos)
            << line;
    }
}

// The impedance plane names its fault types in the phase rotation of the
// record whose loop it plots: an ACB secondary's list reads CG where an ABC
// reference's reads BG, whichever was read last.
TEST_F(TwoEndWindows, ImpedanceFaultTypesFollowThePlottedRecordsRotation)
{
    for (const auto& order : orders()) {
        SCOPED_TRACE(order.name);
        for (int acb : {0, 1}) {
            start({order.reference, order.secondary});
            auto& records = main->session().records();
            // What a relay record's settings report would give it.
            records.OscFile[static_cast<size_t>(acb)].Channels.PhaseRotation = "ACB";
            records.PhaseRotation = acb == 1 ? "ACB" : "ABC"; // the record read last
            for (bool secondary : {false, true}) {
                SCOPED_TRACE(secondary ? "File 2" : "File 1");
                auto& fault = analysis->loadFaultFormHidden();
                (secondary ? fault.optOsc2Data : fault.optOsc1Data)->click();
                main->mnuAnalyzeImpedance_Click();
                settle();
                formImpedance& form = *analysis->impedanceForm();
                form.Form_Activate();
                const bool rotated = (secondary ? 1 : 0) == acb;
                EXPECT_EQ(form.cboFaultType->itemText(1).toStdString(), rotated ? "CG" : "BG");
                EXPECT_EQ(form.cboFaultType->itemText(5).toStdString(), rotated ? "AB" : "CA");
                form.close();
                settle();
            }
        }
    }
}
