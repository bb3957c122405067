// The analysis windows reach the rest of the program only through what they
// are handed: built on a session with a stand-in for the main window, they
// read the session's record and active record and ask the stand-in for the
// notes window.

#include "common/RecordingSurface.h"
#include "common/ScriptedDialogService.h"
#include "common/ui/ProgramPrinter.h"
#include "quelvor/analysis/VectorPhasors.h"
#include "quelvor/program/analysis/ui/AnalysisWindowSet.h"
#include "quelvor/program/analysis/ui/VectorForm.h"
#include "quelvor/record/KrvRecordReader.h"
#include "quelvor/session/QuelvorSession.h"
#include "quelvor/session/ui/WindowContext.h"

#include "support/RecordReads.h"
#include "support/WindowTestFolder.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using quelvor::session::AnalysisCommand;

struct StandInMain : quelvor::session::MainWindowCommands
{
    StandInMain(const quelvor::record::RecordState& records,
                quelvor::display::DisplayState& display)
        : overlaysOnShow(records, display, analog, digital)
    {
    }
    void CommandPlot_Click() override { ++plots; }
    void Setup_Display() override {}
    void showWholeRecordWindow() override {}
    void Show_Plot_Time_Range() override {}
    void Turn_Vertical_Lines_Off() override {}
    void Move_Vertical_Line(quelvor::display::Bar, int) override {}
    quelvor::display::PlotOverlays& overlays() override { return overlaysOnShow; }
    void setBusy(bool) override {}
    void showNotesWindow() override { ++notesShown; }
    void setNotesText(const std::string&) override {}
    bool deleteMarkersWhenOpeningFiles() const override { return false; }
    void enableFaultTask() override {}
    void EnableAnalyzeHarmonicsMenu() override {}
    void EnableAnalyzeImpedanceMenu() override {}
    void enableAnalysisCommand(AnalysisCommand, bool) override {}

    common::RecordingSurface analog{640, 400}, digital{640, 200};
    quelvor::display::PlotOverlays overlaysOnShow;
    int plots = 0;
    int notesShown = 0;
};

struct AnalysisWindowsAlone : ::testing::Test
{
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    quelvor::session::QuelvorSession session{dialogs};
    StandInMain main{session.records(), session.display()};
    common::ui::ProgramPrinter printer{nullptr, true};
    QWidget owner;

    void SetUp() override
    {
        const std::string path = window.folder.file("Sample.krv");
        std::filesystem::copy_file(std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv",
                                   path);
        for (int slot : {0, 1}) {
            const auto read = testsupport::readRecordInto(
                session.records(), slot, path, [&](quelvor::record::RecordRead table) {
                    return quelvor::record::Read_KRV_Binary_File(path, std::move(table), {});
                });
            ASSERT_FALSE(read.refused);
        }
        // The secondary's samples, halved: which record a window reads shows.
        auto& secondary = session.records().OscFile[1].AnalogSamples;
        for (int c = 0; c < secondary.rows(); ++c)
            for (int s = 0; s < secondary.columns(); ++s)
                secondary.at(c, s) /= 2;
        owner.show();
    }
};

TEST_F(AnalysisWindowsAlone, VectorWindowReadsTheActiveRecordAndAsksForTheNotes)
{
    auto* set =
        new quelvor::program::analysis::ui::AnalysisWindowSet({session, main, printer, owner});
    const auto& records = session.records();
    for (int active : {0, 1}) {
        session.setActiveFileIndex(active);
        set->showVectorForm();
        quelvor::program::analysis::ui::VectorForm* form = set->vectorForm();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->parentWidget(), &owner);
        form->Form_Activate();
        form->VectorCB[0]->setChecked(true);
        form->HScroll1->setValue(41);
        form->HScroll1->setValue(42); // a change, so the window computes for the active record
        const auto want = quelvor::analysis::Compute_Vector_Phasor(records, active, 0, 42, 20);
        EXPECT_EQ(form->printPage().tables.VectorMagnitude[0], want.Magnitude) << active;
        EXPECT_GT(want.Magnitude, 1) << active;
    }
    EXPECT_NE(quelvor::analysis::Compute_Vector_Phasor(records, 0, 0, 42, 20).Magnitude,
              quelvor::analysis::Compute_Vector_Phasor(records, 1, 0, 42, 20).Magnitude);

    set->vectorForm()->CommandNote->click();
    EXPECT_EQ(main.notesShown, 1);
    EXPECT_TRUE(dialogs.messageTexts().empty());
    delete set;
}

} // namespace
