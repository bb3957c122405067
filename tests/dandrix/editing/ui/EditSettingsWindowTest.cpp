// The settings editing window as the main window shows it after each open:
// value entry with its checks and rounding, the map and inverter grids, group
// copy and defaults, Configure and Catalog Number, comments, and the edited
// file saved from the main window and read back.

#include "dandrix/editing/ui/formEditSettings.h"
#include "dandrix/shell/ui/FormSEA.h"
#include "tools/fixtures/dandrix/DefaultSettingsFile.h"

#include "common/AboutText.h"
#include "common/FileIo.h"
#include "common/NumberFormat.h"
#include "common/ScriptedDialogService.h"
#include "common/ui/ProgramPrinter.h"
#include "dandrix/model/BinarySettingsFile.h"
#include "dandrix/shell/ui/FormCatalogNumber.h"
#include "tools/fixtures/dandrix/Krv710DownloadFile.h"

#include "support/Artefacts.h"
#include "support/WindowTestFolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <optional>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

using dandrix::editing::ui::formEditSettings;
using dandrix::model::Setting;
using dandrix::shell::ui::FormSEA;

namespace {

std::vector<uint8_t> settingsFile(float version)
{
    return fixtures::defaultSettingsFile(version);
}

struct DandrixEditWindow : ::testing::Test
{
    testsupport::WindowTestFolder window;
    testsupport::TempFolder& folder = window.folder;
    common::ScriptedDialogService dialogs{"Dandrix32"};
    std::unique_ptr<FormSEA> form;
    std::function<void(formEditSettings&)> drive;
    int shown = 0;

    FormSEA& start()
    {
        FormSEA::Options options;
        options.startFolder = folder.path();
        options.dialogs = &dialogs;
        options.runEditSettings = [this](QDialog& d) {
            ++shown;
            auto& w = static_cast<formEditSettings&>(d);
            EXPECT_TRUE(w.isModal());
            if (drive)
                drive(w);
            if (w.isVisible())
                w.cmdClose_Click();
        };
        // The catalog window types what the test gives and takes it.
        options.runDialog = [this](QDialog& d) {
            auto* c = dynamic_cast<dandrix::shell::ui::FormCatalogNumber*>(&d);
            if (!c || !catalogNumber)
                return;
            c->txtCatalogNumber->setText(QString::fromStdString(*catalogNumber));
            emit c->txtCatalogNumber->textEdited(c->txtCatalogNumber->text());
            c->cmdDone->click();
        };
        form = std::make_unique<FormSEA>(options);
        form->Form_Load();
        return *form;
    }
    std::optional<std::string> catalogNumber;
    std::string file(const std::string& name, float version = 2.31f)
    {
        const auto bytes = settingsFile(version);
        folder.write(name, std::string(bytes.begin(), bytes.end()));
        return folder.file(name);
    }
    void open(const std::string& name, float version = 2.31f)
    {
        const std::string path = file(name, version);
        form->commands().OpenDownLoadFile(false, path, name);
    }
    dandrix::model::ParameterModel& model() { return form->state().model; }
    dandrix::model::SettingsSlot& slot() { return model().current(); }
    int16_t index(Setting s) { return slot().indexOf(s); }

    // Selects the list entry of table index p; false when it is not listed.
    static bool select(formEditSettings& w, int p)
    {
        for (int row = 0; row < w.lstProblemList->count(); ++row) {
            if (w.lstProblemList->item(row)->data(Qt::UserRole).toInt() == p) {
                w.lstProblemList->setCurrentRow(row);
                return true;
            }
        }
        return false;
    }
    // Keys into the value box, then Enter.
    static void type(formEditSettings& w, const std::string& text)
    {
        w.Text1->clear();
        for (char c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
            QApplication::sendEvent(w.Text1, &key);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w.Text1, &enter);
    }
    static void click(QTableWidget* grid, int row, int column)
    {
        grid->setCurrentCell(row, column);
    }
    // Saves the current slot from the main window and reads the file back.
    std::unique_ptr<dandrix::model::ParameterModel> saveAndReadBack(const std::string& name)
    {
        dialogs.answerSave(folder.file(name));
        form->mnuSaveUploadFile->trigger();
        EXPECT_EQ(slot().modifiedFlag, 0);
        static common::BatchDialogService quiet("Dandrix32");
        auto back = std::make_unique<dandrix::model::ParameterModel>(quiet);
        dandrix::model::SettingsFileState state;
        const auto bytes = common::readFileBytes(folder.file(name), "test");
        back->TextLineCount = 1;
        EXPECT_EQ(dandrix::model::readSettingsFile(*back, state, bytes, 1).status,
                  dandrix::model::SettingsReadStatus::Read);
        return back;
    }
};

// A numeric group setting listed in the view whose step leaves room for a
// value half a step off.
int steppedSetting(formEditSettings& w, const dandrix::model::SettingsSlot& s)
{
    for (int row = 0; row < w.lstProblemList->count(); ++row) {
        const int p = w.lstProblemList->item(row)->data(Qt::UserRole).toInt();
        const auto& e = s.table[static_cast<std::size_t>(p)];
        if (e.kind == dandrix::model::kNumeric && e.step >= 0.01 && e.step < 1 &&
            e.maximum - e.minimum > 4 * e.step && e.minimum >= 0)
            return p;
    }
    return -1;
}

} // namespace

// On first use the window is centred at the size its layout gives it, wholly
// on a 1024 x 768 screen; it was placed before it had its size, its corner at
// the screen's centre and its buttons off the screen.
TEST_F(DandrixEditWindow, FirstUseCentresTheWindowAtItsOwnSize)
{
    start();
    QRect placed;
    QSize needed;
    drive = [&](formEditSettings& w) {
        placed = w.geometry();
        needed = w.minimumSizeHint();
    };
    open("a.bin");
    ASSERT_EQ(shown, 1);
    EXPECT_GE(placed.width(), needed.width());
    EXPECT_GE(placed.height(), needed.height());
    EXPECT_NEAR(placed.left(), (1024 - placed.width()) / 2, 4);
    EXPECT_GE(placed.top(), 0);
    EXPECT_LE(placed.bottom(), 768);
}

TEST_F(DandrixEditWindow, ValueEntryChecksRoundsAndSavesWhatPassed)
{
    FormSEA& f = start();
    int p = -1;
    double rounded = 0;
    std::string lineAfterRounding;
    drive = [&](formEditSettings& w) {
        EXPECT_EQ(w.windowTitle().toStdString(),
                  "Edit Krv720 Settings File - ( Settings Ver.2.31 File: a.bin )");
        EXPECT_FALSE(w.frmGroupView->isVisible());
        EXPECT_EQ(w.lblProblemList->text().toStdString(), "System Parameters");
        w.optGroup_Click(2);
        EXPECT_TRUE(w.optGroupLogic->isChecked());
        p = steppedSetting(w, slot());
        ASSERT_GE(p, 0);
        ASSERT_TRUE(select(w, p));
        auto& e = slot().table[static_cast<std::size_t>(p)];
        const double k = std::ceil(e.minimum / e.step) + 1;
        rounded = (k + 1) * e.step;
        const double typed = (k + 0.5) * e.step;
        dialogs.clear();
        type(w, common::shortestText(typed));
        ASSERT_EQ(dialogs.messageTexts().size(), 1u);
        EXPECT_EQ(dialogs.last().message.text,
                  "The value entered exceeded the allowed precision.\n\rThe number entered has "
                  "been rounded up.");
        EXPECT_NEAR(dandrix::model::valueNumber(e.values[2]), rounded, 1e-9);
        EXPECT_EQ(w.Text1->text().toStdString(), dandrix::model::valueText(e.values[2]));
        lineAfterRounding = model().TextLines[static_cast<std::size_t>(e.lineIndices[2])];
        EXPECT_NE(lineAfterRounding.find("= " + dandrix::model::valueText(e.values[2])),
                  std::string::npos)
            << lineAfterRounding;
        // Blocked: the list snaps back and the group stays.
        EXPECT_TRUE(w.valueEntry().blocked());
        const int row = w.lstProblemList->currentRow();
        w.lstProblemList->setCurrentRow(row == 0 ? 1 : 0);
        EXPECT_EQ(w.lstProblemList->currentRow(), row);
        w.optGroupInput->setChecked(true);
        w.optGroupInput_Click();
        EXPECT_TRUE(w.optGroupLogic->isChecked());
        EXPECT_FALSE(w.optGroupInput->isChecked());
        w.optGroup_Click(3);
        EXPECT_EQ(form->state().checking.CurrentGroup, 2);
        // Neither Copy nor Defaults runs over a blocked entry.
        dialogs.clear();
        w.cmdSetGroupDefaults_Click();
        w.cmdCopyGroup_Click();
        EXPECT_TRUE(dialogs.shown().empty());
        // The next focus loss finds the rounded value good, though the
        // program, not the user, wrote it into the box.
        dialogs.clear();
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w.Text1, &out);
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_FALSE(w.valueEntry().blocked());

        // Letters and numbers beyond a double are refused; closing puts the
        // good value back.
        for (const char* bad : {"12abc", "1e400"}) {
            dialogs.clear();
            type(w, bad);
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_EQ(dialogs.last().message.text.rfind("An improper value was detected.\n\r"
                                                        "Problem description:  ",
                                                        0),
                      0u);
        }
        EXPECT_NE(dialogs.last().message.text.find("Parameter value out of Range."),
                  std::string::npos);
        EXPECT_TRUE(w.valueEntry().blocked());
    };
    open("a.bin");
    EXPECT_EQ(shown, 1);
    ASSERT_GE(p, 0);
    // Closed while blocked: the last good value, no block left.
    const auto& e = slot().table[static_cast<std::size_t>(p)];
    EXPECT_NEAR(dandrix::model::valueNumber(e.values[2]), rounded, 1e-9);
    EXPECT_EQ(slot().valueEntryFlag, 0);
    EXPECT_NE(slot().modifiedFlag, 0);

    const auto back = saveAndReadBack("b.bin");
    EXPECT_NEAR(
        dandrix::model::valueNumber(back->current().table[static_cast<std::size_t>(p)].values[2]),
        rounded, 1e-6);
    // Reopened: nothing to correct.
    drive = nullptr;
    f.commands().OpenDownLoadFile(false, folder.file("b.bin"), "b.bin");
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(f.state().checking.ParamErrorCount, 0);
}

TEST_F(DandrixEditWindow, MapCellsCopyAndDefaults)
{
    start();
    const auto& groups = slot().image.groups;
    drive = [&](formEditSettings& w) {
        // A view needs a group.
        dialogs.clear();
        w.optGroupInput->setChecked(true);
        w.optGroupInput_Click();
        EXPECT_EQ(dialogs.last().message.text,
                  "A Group number in the range 1 to 8 must be selected first.");
        EXPECT_FALSE(w.optGroupInput->isChecked());

        w.optGroup_Click(3);
        w.optGroupInput->setChecked(true);
        w.optGroupInput_Click();
        ASSERT_TRUE(select(w, slot().firstInputSignalIndex));
        EXPECT_FALSE(w.frmInputInverter->isHidden());
        EXPECT_EQ(w.grdIOValue->columnCount(), 13);
        EXPECT_EQ(w.grdIOValue->item(0, 0)->text().toStdString(), "Inp#");
        EXPECT_EQ(w.grdIOValue->item(0, 12)->text().toStdString(), "12");
        slot().modifiedFlag = 0;
        click(w.grdIOValue, 0, 1); // the heading row
        w.grdIOValue_Click();
        EXPECT_EQ(slot().modifiedFlag, 0);
        click(w.grdIOValue, 1, 1);
        w.grdIOValue_Click();
        EXPECT_EQ(groups[3].inputMap[0], 2048);
        EXPECT_EQ(w.grdIOValue->item(1, 1)->text().toStdString(), "X");
        EXPECT_NE(slot().modifiedFlag, 0);
        click(w.grdInputInverter, 1, 12);
        w.grdInputInverter_Click();
        EXPECT_EQ(groups[3].inputInverter, 1);

        w.optGroupOutput->setChecked(true);
        w.optGroupOutput_Click();
        EXPECT_EQ(w.grdIOValue->item(0, 0)->text().toStdString(), "RLY#");
        ASSERT_TRUE(select(w, index(Setting::HS_TRIP)));
        click(w.grdIOValue, 1, 12); // relay 13
        w.grdIOValue_Click();
        EXPECT_EQ(groups[3].outputMap[0], 1 << 16);

        // Copy group 3 onto all groups.
        w.cmbCopyGroupFrom->setCurrentIndex(2);
        w.cmbCopyGroupTo->setCurrentIndex(8);
        EXPECT_EQ(w.cmbCopyGroupTo->itemText(8).toStdString(), "All Grps");
        w.cmdCopyGroup_Click();
        for (int g = 1; g <= 8; ++g) {
            EXPECT_EQ(groups[static_cast<std::size_t>(g)].inputMap[0], 2048) << g;
            EXPECT_EQ(groups[static_cast<std::size_t>(g)].outputMap[0], 1 << 16) << g;
        }
        dialogs.clear();
        w.cmbCopyGroupTo->setCurrentIndex(2);
        w.cmdCopyGroup_Click();
        EXPECT_EQ(dialogs.last().message.text, "Can not copy to the same group.");

        // The value box shows what a copy left: it must not store its old text back.
        w.optGroup_Click(4);
        w.optGroupLogic->setChecked(true);
        w.optGroupLogic_Click();
        const int p = steppedSetting(w, slot());
        ASSERT_TRUE(select(w, p));
        auto& e = slot().table[static_cast<std::size_t>(p)];
        const double copied = (std::ceil(e.minimum / e.step) + 2) * e.step;
        e.values[3] = copied;
        w.cmbCopyGroupTo->setCurrentIndex(3);
        w.cmdCopyGroup_Click();
        EXPECT_EQ(w.Text1->text().toStdString(), dandrix::model::valueText(copied));
        w.Text1_LostFocus();
        EXPECT_NEAR(dandrix::model::valueNumber(e.values[4]), copied, 1e-9);

        // Group 5 back to its defaults; Cancel first changes nothing.
        w.optGroup_Click(5);
        dialogs.clear();
        dialogs.answer(common::Answer::Cancel);
        w.cmdSetGroupDefaults_Click();
        EXPECT_EQ(dialogs.last().message.buttons, common::Buttons::OkCancel);
        EXPECT_EQ(groups[5].inputMap[0], 2048);
        dialogs.answer(common::Answer::Ok);
        w.cmdSetGroupDefaults_Click();
        EXPECT_EQ(groups[5].inputMap[0], 0);
        EXPECT_EQ(groups[5].inputInverter, 0);
        EXPECT_EQ(groups[5].outputMap[0], 0);
        EXPECT_EQ(groups[4].inputMap[0], 2048);
    };
    open("a.bin");

    // The problem window's re-test of the rebuilt listing finds nothing.
    form->listing().retestListing();
    EXPECT_EQ(form->state().checking.NameProblemCount, 0);
    EXPECT_EQ(form->state().checking.ValueProblemCount, 0);

    const auto back = saveAndReadBack("b.bin");
    const auto& read = back->current().image.groups;
    EXPECT_EQ(read[3].inputMap[0], 2048);
    EXPECT_EQ(read[3].inputInverter, 1);
    EXPECT_EQ(read[8].outputMap[0], 1 << 16);
    EXPECT_EQ(read[5].inputMap[0], 0);
}

TEST_F(DandrixEditWindow, ConfigureAndCatalogNumber)
{
    start();
    drive = [&](formEditSettings& w) {
        EXPECT_EQ(w.formEditSettingsConfigure->title().toStdString(), "Modify &Configuration");
        EXPECT_FALSE(w.mnuCatalogNumber->menuAction()->isVisible());
        EXPECT_TRUE(w.formEditSettingsConfigureCommNone->isChecked());
        w.formEditSettingsConfigureCommDNP->trigger();
        EXPECT_NE(slot().dnpFlag, 0);
        EXPECT_EQ(slot().noNetworkFlag, 0);
        EXPECT_FALSE(w.formEditSettingsConfigureCommNone->isChecked());
        w.formEditSettingsConfigureCommDNP->trigger(); // already checked: nothing
        EXPECT_TRUE(w.formEditSettingsConfigureCommDNP->isChecked());
        w.formEditSettingsConfigureHardwareRecloser->trigger();
        EXPECT_NE(slot().recloserFlag, 0);
        EXPECT_TRUE(w.formEditSettingsConfigureHardwareRecloser->isChecked());
    };
    open("old.bin", 1.29f);

    drive = [&](formEditSettings& w) {
        EXPECT_EQ(w.formEditSettingsConfigure->title().toStdString(), "View &Configuration");
        const auto flags = slot().dnpFlag;
        w.formEditSettingsConfigureCommDNP->trigger(); // only shows the configuration
        EXPECT_EQ(slot().dnpFlag, flags);
        EXPECT_TRUE(w.mnuCatalogNumber->menuAction()->isVisible());
        slot().modifiedFlag = 0;
        catalogNumber = "K720H5B1N3MN1N";
        w.mnuCatalogNumberModify->trigger();
        EXPECT_EQ(slot().catalogNumber, "K720H5B1N3MN1N");
        EXPECT_NE(slot().modifiedFlag, 0);
        EXPECT_NE(slot().modbusPlusFlag, 0);
        EXPECT_NE(slot().recloserFlag, 0);
        EXPECT_EQ(w.lblCatalogNumber->text().toStdString(), "K720H5B1N3MN1N");
        EXPECT_TRUE(w.formEditSettingsConfigureCommMBP->isChecked());

        // Print Limits prints on the program's printer, here its PDF file
        // entry, which asks for the file.
        const std::string pdf = testsupport::artefactPath("EditWindowLimits.pdf");
        std::filesystem::remove(pdf);
        form->printer().selection().choosePrinter(common::kPdfFileEntry);
        dialogs.clear();
        dialogs.answerSave(pdf);
        w.cmdPrintLimits_Click();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].kind, common::DialogKind::SaveFile);
        EXPECT_GT(std::filesystem::exists(pdf) ? std::filesystem::file_size(pdf) : 0u, 1000u);
    };
    open("new.bin");
}

TEST_F(DandrixEditWindow, CommentsAreSavedByEveryWayOfClosing)
{
    start();
    drive = [&](formEditSettings& w) {
        ASSERT_TRUE(select(w, index(Setting::STATION_NAME)));
        EXPECT_EQ(w.txtParamComments->placeholderText().toStdString(), "NO Comment Available");
        EXPECT_TRUE(w.txtParamComments->toPlainText().isEmpty());
        w.txtParamComments->setPlainText("Checked\nin the field");
        // A cancelled load changes nothing.
        dialogs.answerOpen(std::nullopt);
        w.formEditSettingsFileloadCommentFile_Click();
        EXPECT_EQ(dialogs.last().file.title, "Load Comment File");
        EXPECT_EQ(w.txtParamComments->toPlainText().toStdString(), "Checked\nin the field");
        w.reject(); // Escape and the close box
    };
    open("a.bin");
    const std::string comments = common::readFileText(folder.file("KRV720_a.cmt"));
    EXPECT_NE(comments.find("Checked\r\nin the field"), std::string::npos);
    EXPECT_EQ(comments.find("NO Comment Available"), std::string::npos);
}

TEST_F(DandrixEditWindow, Krv710FileShrinksTheGroupsAndItsMapsFollowTheStorageRule)
{
    FormSEA& f = start();
    drive = [&](formEditSettings& w) {
        EXPECT_EQ(w.cmbCopyGroupFrom->count(), 8);
        w.optGroup_Click(7);
    };
    open("a.bin");

    const std::string path = folder.file("Line7.DAT");
    folder.write("Line7.DAT", fixtures::krv710DownloadFile({}));
    drive = [&](formEditSettings& w) {
        EXPECT_EQ(
            w.windowTitle().toStdString().rfind("Edit Krv710 Settings File - ( Settings Ver.", 0),
            0u);
        EXPECT_EQ(w.cmbCopyGroupFrom->count(), 6);
        ASSERT_EQ(w.cmbCopyGroupTo->count(), 7);
        EXPECT_EQ(w.cmbCopyGroupTo->itemText(6).toStdString(), "All Grps");
        EXPECT_FALSE(w.optGroup[7]->isEnabled());
        EXPECT_EQ(f.state().checking.CurrentGroup, 6); // group 7 reopens on 6
        EXPECT_FALSE(w.formEditSettingsConfigure->menuAction()->isVisible());

        w.optGroup_Click(1);
        w.optGroupInput->setChecked(true);
        w.optGroupInput_Click();
        ASSERT_TRUE(select(w, slot().firstInputSignalIndex));
        EXPECT_EQ(w.grdIOValue->item(1, 1)->text().toStdString(), "X"); // input 1
        EXPECT_TRUE(w.frmInputInverter->isHidden());
        w.optGroupOutput->setChecked(true);
        w.optGroupOutput_Click();
        const int out = slot().firstOutputSignalIndex;
        ASSERT_TRUE(select(w, out));
        // Relays 2 to 9; the file set relay 3 (bit 13 of word 0).
        EXPECT_EQ(w.grdIOValue->item(0, 1)->text().toStdString(), "2");
        EXPECT_EQ(w.grdIOValue->item(1, 1)->text().toStdString(), " ");
        EXPECT_EQ(w.grdIOValue->item(1, 2)->text().toStdString(), "X");
        click(w.grdIOValue, 1, 2);
        w.grdIOValue_Click();
        EXPECT_EQ(slot().table[static_cast<std::size_t>(out)].outputMatrix[1][0], 0);
        click(w.grdIOValue, 1, 1);
        w.grdIOValue_Click();
        EXPECT_EQ(slot().table[static_cast<std::size_t>(out)].outputMatrix[1][0], 1 << 14);

        // Copy onto all six groups.
        w.cmbCopyGroupFrom->setCurrentIndex(0);
        w.cmbCopyGroupTo->setCurrentIndex(6);
        w.cmdCopyGroup_Click();
        EXPECT_EQ(slot().table[static_cast<std::size_t>(out)].outputMatrix[6][0], 1 << 14);
    };
    dialogs.answerOpen(path, 2);
    f.mnuOpenDownload->trigger();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(model().RelayModelFlag, 2);

    // A KRV720 file again: groups 7 and 8 come back before "All Grps".
    drive = [&](formEditSettings& w) {
        ASSERT_EQ(w.cmbCopyGroupTo->count(), 9);
        EXPECT_EQ(w.cmbCopyGroupTo->itemText(6).toStdString(), "Grp 7");
        EXPECT_EQ(w.cmbCopyGroupTo->itemText(8).toStdString(), "All Grps");
        EXPECT_TRUE(w.optGroup[8]->isEnabled());
    };
    slot().modifiedFlag = 0;
    dialogs.answerOpen(file("b.bin"), 1);
    f.mnuOpenDownload->trigger();
    EXPECT_EQ(shown, 3);
}

TEST_F(DandrixEditWindow, ListMarksPrintSelectionTextChoicesAndIndexFrame)
{
    // The same program version, so that the section is kept.
    const std::string version = common::formatNumber(
        common::programVersionOf(SUITE_VERSION_MAJOR, SUITE_VERSION_MINOR), "#0.000000");
    window.folder.write("Haldrix.ini",
                        "[Dandrix]\r\nDandrixVersion=" + version + "\r\nIndexDisplay=TRUE\r\n");
    start();
    drive = [&](formEditSettings& w) {
        EXPECT_FALSE(w.frmIndex->isHidden());
        w.optGroup_Click(1);
        ASSERT_GE(w.lstProblemList->count(), 4);
        // Held settings are marked; one the file lacks is refused in the value box.
        EXPECT_EQ(w.lstProblemList->item(0)->text().left(5).toStdString(), "* 1  ");
        const int p = w.lstProblemList->item(1)->data(Qt::UserRole).toInt();
        slot().table[static_cast<std::size_t>(p)].setCounts[1] = 0;
        w.Fill_Parameter_List();
        EXPECT_EQ(w.lstProblemList->item(1)->text().left(5).toStdString(), "  1  ");
        w.lstProblemList->setCurrentRow(1);
        dialogs.clear();
        w.Text1_Click();
        EXPECT_EQ(dialogs.last().message.text,
                  "You must add the parameter to the file before a value is assigned");
        EXPECT_EQ(w.lblIndex->text().toStdString(),
                  std::to_string(slot().table[static_cast<std::size_t>(p)].number) + ", " +
                      std::to_string(p) + ", 1");

        // Selected entries are the print selection, and stay selected after a rebuild.
        w.lstProblemList->clearSelection();
        for (int row : {0, 2, 3})
            w.lstProblemList->item(row)->setSelected(true);
        const auto selected = [&] {
            int n = 0;
            for (const auto& e : slot().table)
                n += e.printSelected[1] != 0;
            return n;
        };
        EXPECT_EQ(selected(), 3);
        w.Fill_Parameter_List();
        EXPECT_EQ(w.lstProblemList->selectedItems().size(), 3);

        // A text-choice setting: its words, a pick stores the word.
        int choice = -1;
        for (int row = 0; row < w.lstProblemList->count() && choice < 0; ++row) {
            const int q = w.lstProblemList->item(row)->data(Qt::UserRole).toInt();
            const auto& e = slot().table[static_cast<std::size_t>(q)];
            if (e.kind == dandrix::model::kEnumerated && e.choices.find(' ') != std::string::npos &&
                e.setCounts[1] != 0)
                choice = row;
        }
        ASSERT_GE(choice, 0);
        w.lstProblemList->setCurrentRow(choice);
        EXPECT_FALSE(w.frmTextOptions->isHidden());
        EXPECT_TRUE(w.frmValue->isHidden());
        const int q = w.lstProblemList->item(choice)->data(Qt::UserRole).toInt();
        auto& e = slot().table[static_cast<std::size_t>(q)];
        ASSERT_GE(w.cmbTextOptions->count(), 2);
        EXPECT_EQ(w.cmbTextOptions->currentText().toStdString(),
                  dandrix::model::valueText(e.values[1]));
        slot().modifiedFlag = 0;
        w.cmbTextOptions->setCurrentIndex(1);
        w.cmbTextOptions_Click();
        EXPECT_EQ(dandrix::model::valueText(e.values[1]),
                  w.cmbTextOptions->itemText(1).toStdString());
        EXPECT_NE(slot().modifiedFlag, 0);
        e.values[1] = std::string();
        dialogs.clear();
        w.cmbTextOptions_LostFocus();
        EXPECT_EQ(dialogs.last().message.text,
                  "A text setting must be selected for the parameter.");
    };
    open("a.bin");
}
