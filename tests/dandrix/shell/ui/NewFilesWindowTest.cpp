// New settings files, "Open & Update", the KRV710 version change and their
// windows (options, catalog number), driven through the main window with
// every modal window run by the test.

#include "dandrix/program/ui/DandrixProgram.h"
#include "tools/fixtures/dandrix/DefaultSettingsFile.h"

#include "common/FileIo.h"
#include "common/ScriptedDialogService.h"
#include "common/TextCodec.h"
#include "dandrix/checking/ui/formDisplayParamErrors.h"
#include "dandrix/editing/ui/formEditSettings.h"
#include "dandrix/model/BinarySettingsFile.h"
#include "dandrix/shell/NewFileOptions.h"
#include "dandrix/shell/ui/FormCatalogNumber.h"
#include "dandrix/shell/ui/formKrv710Options.h"
#include "dandrix/shell/ui/formNewFileOptions.h"
#include "tools/fixtures/dandrix/Krv710DownloadFile.h"

#include "support/WindowTestFolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

using dandrix::program::ui::DandrixProgram;
using dandrix::shell::ui::FormCatalogNumber;
using dandrix::shell::ui::formKrv710Options;
using dandrix::shell::ui::formNewFileOptions;
using dandrix::shell::ui::FormSEA;

namespace {

void choose(QComboBox* box, int position)
{
    box->setCurrentIndex(position);
    emit box->activated(position);
}

void type(FormCatalogNumber& c, const std::string& text)
{
    c.txtCatalogNumber->setText(QString::fromStdString(text));
    emit c.txtCatalogNumber->textEdited(c.txtCatalogNumber->text());
}

std::vector<std::string> folderFiles(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What the editing window shows for a setting in groups `first` to `last`
// (0: the system settings), as the user reads it: the group's button, the
// setting's line of the list, the value box or the list of choices; "-"
// where the list has no such line.
std::vector<std::string> shownValues(dandrix::editing::ui::formEditSettings& w,
                                     const std::string& name, int first, int last)
{
    std::vector<std::string> values;
    for (int g = first; g <= last; ++g) {
        w.optGroup[static_cast<std::size_t>(g)]->click();
        int row = -1;
        for (int r = 0; r < w.lstProblemList->count(); ++r)
            if (w.lstProblemList->item(r)->text().mid(5).toStdString() == name)
                row = r;
        if (row < 0) {
            values.push_back("-");
            continue;
        }
        w.lstProblemList->setCurrentRow(row);
        values.push_back(
            (w.frmTextOptions->isVisibleTo(&w) ? w.cmbTextOptions->currentText() : w.Text1->text())
                .toStdString());
    }
    return values;
}

// The fields of the first line of a text that begins with `start`; empty
// when there is none.
std::vector<std::string> lineFields(const std::string& text, const std::string& start)
{
    std::size_t at = text.rfind(start, 0) == 0 ? 0 : text.find("\n" + start);
    if (at == std::string::npos)
        return {};
    if (at != 0)
        ++at;
    std::string line = text.substr(at, text.find('\n', at) - at);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
        fields.push_back(line.substr(from, comma - from));
    fields.push_back(line.substr(from));
    return fields;
}

struct DandrixNewFiles : ::testing::Test
{
    testsupport::WindowTestFolder window;
    testsupport::TempFolder& folder = window.folder;
    common::ScriptedDialogService dialogs{"Dandrix32"};
    std::unique_ptr<DandrixProgram> program;
    FormSEA* form = nullptr; // the program's main window
    // What the test does in each window; a window left as it is counts as
    // closed by its close box.
    std::function<void(formNewFileOptions&)> onNewFile;
    std::function<void(FormCatalogNumber&)> onCatalog;
    std::function<void(formKrv710Options&)> onKrv710;
    std::function<void(dandrix::editing::ui::formEditSettings&)> onEdit;
    int newFileShown = 0;
    int catalogShown = 0;
    int editShown = 0;

    FormSEA& start()
    {
        FormSEA::Options options;
        options.startFolder = folder.path();
        options.dialogs = &dialogs;
        options.runEditSettings = [this](QDialog& window) {
            ++editShown;
            if (onEdit)
                onEdit(dynamic_cast<dandrix::editing::ui::formEditSettings&>(window));
            window.hide();
        };
        options.runDialog = [this](QDialog& d) {
            if (auto* n = dynamic_cast<formNewFileOptions*>(&d)) {
                ++newFileShown;
                if (onNewFile)
                    onNewFile(*n);
            } else if (auto* c = dynamic_cast<FormCatalogNumber*>(&d)) {
                ++catalogShown;
                if (onCatalog)
                    onCatalog(*c);
            } else if (auto* k = dynamic_cast<formKrv710Options*>(&d)) {
                if (onKrv710)
                    onKrv710(*k);
            }
        };
        program = std::make_unique<DandrixProgram>(options);
        form = &program->mainWindow();
        form->Form_Load();
        return *form;
    }
    std::string krv720(const std::string& name, float version)
    {
        const auto bytes = fixtures::defaultSettingsFile(version);
        folder.write(name, std::string(bytes.begin(), bytes.end()));
        return folder.file(name);
    }
    dandrix::model::SettingsSlot& slot(int n) { return form->session().state().model.slot(n); }
    std::string title() const { return form->windowTitle().toStdString(); }
    // The settings the correction report on screen lists, one per line.
    std::vector<std::string> reportedNames() const
    {
        std::vector<std::string> names;
        if (auto* r = form->errorReport(); r != nullptr && r->isVisible())
            for (int i = 0; i < r->lstParamName->count(); ++i)
                names.push_back(
                    r->lstParamName->item(i)->text().mid(8, 30).trimmed().toStdString());
        return names;
    }
};

struct NewCase
{
    int position;       // in the version list
    bool oneAmp;        // below 2.30
    const char* number; // 2.30 and later: the catalog number made
    float version;
    int16_t inputMapCount, outputMapCount, lastRelay, currentType, frequency;
};

const NewCase kNewCases[] = {
    {0, false, nullptr, 1.10f, 15, 15, 9, 5, 60},
    {1, true, nullptr, 1.20f, 15, 15, 9, 1, 60},
    {2, false, nullptr, 1.24f, 15, 15, 9, 5, 60},
    {3, true, nullptr, 1.25f, 15, 15, 9, 1, 60},
    {4, false, nullptr, 1.26f, 15, 15, 9, 5, 60},
    {5, true, nullptr, 1.27f, 16, 15, 9, 1, 60},
    {6, false, nullptr, 1.28f, 16, 15, 9, 5, 60},
    {7, true, nullptr, 1.29f, 16, 15, 9, 1, 60},
    {8, false, "K720H6B1N4NN1N", 2.30f, 16, 23, 13, 5, 60},
    {9, true, "K720V5A2B3DN2D", 2.31f, 16, 23, 13, 1, 50},
    {9, false, "K720H5B1N4MN1N", 2.31f, 16, 23, 13, 5, 50},
};

} // namespace

TEST_F(DandrixNewFiles, NewInEveryVersionAndRatingSavesAndReadsBack)
{
    FormSEA& f = start();
    for (const NewCase& c : kNewCases) {
        SCOPED_TRACE(testing::Message() << c.version << (c.oneAmp ? " 1 A" : " 5 A"));
        dialogs.clear();
        onNewFile = [&](formNewFileOptions& d) {
            choose(d.cboSettingsFileVersion, c.position);
            EXPECT_EQ(d.Frame1->isVisibleTo(&d), c.number == nullptr);
            EXPECT_EQ(d.frmMakeCatalogNumber->isVisibleTo(&d), c.number != nullptr);
            if (c.oneAmp)
                d.optOneAmpRelay->click();
            else
                d.optFiveAmpRelay->click();
            if (c.number) {
                onCatalog = [&](FormCatalogNumber& w) {
                    type(w, c.number);
                    w.cmdDone->click();
                };
                d.cmdCreateCatalogNumber->click();
                EXPECT_EQ(d.lblCatalogNumber->text().toStdString(), c.number);
            }
            ASSERT_TRUE(d.cmdDone->isEnabled());
            d.cmdDone->click();
        };
        f.mnuNew->trigger();
        const auto& s = slot(1);
        EXPECT_EQ(s.displayName, "New_File.bin");
        EXPECT_EQ(s.fullName, "New_File.bin");
        EXPECT_FLOAT_EQ(s.version, c.version);
        EXPECT_EQ(s.versionIndex, c.position);
        EXPECT_EQ(s.isOneAmp(), c.currentType == 1);
        EXPECT_EQ(s.modifiedFlag, 0);
        EXPECT_EQ(f.session().state().file.InputMapCount, c.inputMapCount);
        EXPECT_EQ(f.session().state().model.OutputMapCount, c.outputMapCount);
        EXPECT_EQ(f.session().state().file.LastOutputRelay, c.lastRelay);
        EXPECT_EQ(f.session().state().checking.EditAllowedFlag, -1);
        EXPECT_EQ(f.session().state().checking.TextFileName, "New_File.bin");
        EXPECT_EQ(f.session().state().model.TextLines[static_cast<std::size_t>(
                      f.session().state().model.TextLineCount)],
                  "END");
        EXPECT_EQ(f.mnuSaveAsOldVersion->menuAction()->isEnabled(), c.position != 0);
        EXPECT_EQ(f.mnuSavePLG->isVisible(), c.version < 2.3f);
        EXPECT_TRUE(f.Editor->menuAction()->isEnabled());
        EXPECT_TRUE(f.FilePrint->isEnabled());
        EXPECT_FALSE(f.mnuErrorReport->isEnabled());
        EXPECT_NE(title().find("File: New_File.bin )"), std::string::npos);
        for (const auto& g : s.image.groups) {
            EXPECT_EQ(g.inputInverter, 0);
            EXPECT_EQ(g.outputMap[0], 0);
        }
        // No question but those of the windows.
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.messageTexts().front();

        const std::string saved = folder.file("new_" + std::to_string(c.position) + ".bin");
        dialogs.answerSave(saved);
        f.mnuSaveUploadFile->trigger();
        common::BatchDialogService quiet("Dandrix32");
        dandrix::model::ParameterModel back(quiet);
        dandrix::model::SettingsFileState state;
        back.current().oneAmpFlag = c.currentType == 1 ? -1 : 0;
        const auto bytes = common::readFileBytes(saved, "test");
        ASSERT_EQ(dandrix::model::readSettingsFile(back, state, bytes, 1).status,
                  dandrix::model::SettingsReadStatus::Read);
        EXPECT_FLOAT_EQ(back.current().version, c.version);
        EXPECT_EQ(state.InputMapCount, c.inputMapCount);
        if (c.version >= 1.24f) {
            EXPECT_EQ(back.current().image.prefix.currentType, c.currentType);
            EXPECT_EQ(back.current().image.prefix.frequency, c.frequency);
            // The frequency the file's prefix holds, before the catalog number is decoded.
            EXPECT_EQ(back.current().fiftyHzFlag, c.frequency == 50 ? -1 : 0);
        }
        EXPECT_EQ(s.image.prefix.tag, 0x73687230);
        if (c.number) {
            EXPECT_EQ(back.current().catalogNumber.substr(0, 14), c.number);
        }
        // Every value read back is its default.
        const auto& t = back.current().table;
        for (int i = 1; i < back.current().firstOutputSignalIndex; ++i) {
            const auto& e = t[static_cast<std::size_t>(i)];
            if (e.kind == dandrix::model::kInputInverter)
                continue;                                   // held in the group image
            const std::size_t g = e.groupFlag != 0 ? 1 : 0; // group 1, or the system part
            EXPECT_EQ(dandrix::model::valueText(e.values[g]),
                      dandrix::model::valueText(s.table[static_cast<std::size_t>(i)].values[g]))
                << e.name;
        }
    }
    EXPECT_TRUE(dialogs.mismatches().empty());
}

TEST_F(DandrixNewFiles, CancelAtEachQuestionKeepsSlotNamesAndComments)
{
    const std::string path = krv720("Line.bin", 1.29f);
    struct Case
    {
        const char* name;
        std::function<void()> script;
        int optionsShown;
    };
    const Case cases[] = {
        {"Cancel at the save question", [&] { dialogs.answer(common::Answer::Cancel); }, 0},
        {"Yes and a cancelled save",
         [&] { dialogs.answer(common::Answer::Yes).answerSave(std::nullopt); }, 0},
        {"No and Cancel after a new version and catalog number",
         [&] {
             dialogs.answer(common::Answer::No);
             onNewFile = [&](formNewFileOptions& d) {
                 choose(d.cboSettingsFileVersion, 8);
                 onCatalog = [](FormCatalogNumber& w) {
                     type(w, "K720V5A2B3DN2D");
                     w.cmdDone->click();
                 };
                 d.cmdCreateCatalogNumber->click();
                 d.cmdCancel->click();
             };
         },
         1},
        {"No and the close box",
         [&] {
             dialogs.answer(common::Answer::No);
             onNewFile = [](formNewFileOptions& d) { choose(d.cboSettingsFileVersion, 2); };
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormSEA& f = start();
        dialogs.clear();
        ASSERT_EQ(f.commands().OpenDownLoadFile(false, path, "Line.bin"),
                  dandrix::shell::OpenResult::Opened);
        auto& comments = f.session().state().comments;
        comments.SettingComments[0][5] = "kept";
        comments.GroupComments[0][1] = "group kept";
        slot(1).modifiedFlag = -1;
        slot(1).catalogNumber = "K720H6B1N4NN1N";
        const std::string before = title();
        newFileShown = 0;
        onNewFile = nullptr;
        c.script();
        f.mnuNew->trigger();
        EXPECT_EQ(newFileShown, c.optionsShown);
        EXPECT_EQ(f.commands().NewFileOptionsCancelled, c.optionsShown ? -1 : 0);
        const auto& s = slot(1);
        EXPECT_EQ(s.fullName, path);
        EXPECT_EQ(s.displayName, "Line.bin");
        EXPECT_FLOAT_EQ(s.version, 1.29f);
        EXPECT_EQ(s.versionIndex, 7);
        EXPECT_EQ(s.modifiedFlag, -1);
        EXPECT_EQ(s.catalogNumber, "K720H6B1N4NN1N");
        EXPECT_EQ(s.title, "KRV720 Settings Editor-Advisor");
        EXPECT_EQ(f.session().state().model.RelayModelFlag, 1);
        EXPECT_EQ(f.session().state().model.CurrentSlot, 1);
        EXPECT_EQ(comments.SettingComments[0][5], "kept");
        EXPECT_EQ(comments.GroupComments[0][1], "group kept");
        EXPECT_EQ(title(), before);
        EXPECT_TRUE(f.mnuSavePLG->isVisible());
        EXPECT_FALSE(folder.exists("New_File.bin"));
        program.reset();
    }
}

TEST_F(DandrixNewFiles, OptionWindowRefusesOneAmpBelow120AndCancelPutsEverythingBack)
{
    FormSEA& f = start();
    auto& s = slot(1);
    s.catalogNumber.clear();
    f.commands().menus.mnuFileChangeVerTo.visible = true; // as after a KRV710 file
    f.commands().showMenus();
    std::vector<std::string> warnings;
    onNewFile = [&](formNewFileOptions& d) {
        // Opening: 2.31 without a catalog number: Done disabled.
        EXPECT_EQ(d.cboSettingsFileVersion->currentText().toStdString(), "Version 2.31");
        EXPECT_EQ(d.cboSettingsFileVersion->count(), 10);
        EXPECT_EQ(d.cboSelectRelay->currentText().toStdString(), "Krv720");
        EXPECT_FALSE(d.cmdDone->isEnabled());
        EXPECT_FALSE(f.mnuFileChangeVerTo->isVisible());
        EXPECT_EQ(d.Label1->text().left(40).toStdString(),
                  "The settings database version is not nec");
        // 1 A at 1.25, then 1.10 is refused and 1.25 stays.
        choose(d.cboSettingsFileVersion, 3);
        EXPECT_TRUE(d.cmdDone->isEnabled());
        d.optOneAmpRelay->click();
        choose(d.cboSettingsFileVersion, 0);
        EXPECT_EQ(d.cboSettingsFileVersion->currentIndex(), 3);
        EXPECT_FLOAT_EQ(s.version, 1.25f);
        warnings.push_back(dialogs.last().message.text);
        // At 1.10, 1 A is refused and 5 A selected again.
        d.optFiveAmpRelay->click();
        choose(d.cboSettingsFileVersion, 0);
        d.optOneAmpRelay->click();
        EXPECT_TRUE(d.optFiveAmpRelay->isChecked());
        warnings.push_back(dialogs.last().message.text);
        EXPECT_EQ(dialogs.last().message.title, "Warning");
        EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
        // A catalog number left with Escape stores nothing; Done stays off.
        choose(d.cboSettingsFileVersion, 9);
        onCatalog = [](FormCatalogNumber& w) { w.reject(); };
        d.cmdCreateCatalogNumber->click();
        EXPECT_FALSE(d.cmdDone->isEnabled());
        onCatalog = [](FormCatalogNumber& w) { w.cmdDone->click(); };
        d.cmdCreateCatalogNumber->click();
        EXPECT_EQ(d.lblCatalogNumber->text().toStdString(), "K720H6B1N4NN1N");
        EXPECT_TRUE(d.cmdDone->isEnabled());
        d.cmdCancel->click();
    };
    f.mnuNew->trigger();
    EXPECT_EQ(warnings[0], "Relay software prior to version 1.20 does not support 1 Amp Relays.  ");
    EXPECT_EQ(warnings[1], "Relay software prior to version 1.20 does not support 1 Amp Relays.");
    EXPECT_EQ(f.commands().NewFileOptionsCancelled, -1);
    EXPECT_TRUE(s.catalogNumber.empty());
    EXPECT_TRUE(s.modelCode.empty());
    EXPECT_FLOAT_EQ(s.version, 2.31f);
    EXPECT_EQ(s.versionIndex, 9);
    EXPECT_TRUE(f.mnuFileChangeVerTo->isVisible());
    EXPECT_EQ(s.displayName, "None Selected");

    // The unsupported-version note shows once.
    f.session().state().file.UnknownVersionFlag = -1;
    std::string note;
    onNewFile = [&](formNewFileOptions& d) { note = d.Label1->text().toStdString(); };
    f.mnuNew->trigger();
    EXPECT_EQ(note, "Version 1.00 No Longer Supported!\nSelect Another Version!");
    EXPECT_EQ(f.session().state().file.UnknownVersionFlag, 0);
}

TEST_F(DandrixNewFiles, CatalogWindowShowsTheSlotsNumberAndKeepsItOnEscape)
{
    FormSEA& f = start();
    slot(1).catalogNumber = "K720V5A2B3DN2D      ";
    std::string shown, lists;
    onCatalog = [&](FormCatalogNumber& w) {
        shown = w.txtCatalogNumber->text().toStdString();
        for (QComboBox* box : w.cboCatalogNumber)
            lists += box->currentText().at(0).toLatin1();
        EXPECT_FALSE(w.cboCatalogNumber[0]->isEditable());
        EXPECT_EQ(w.cboCatalogNumber[4]->toolTip().toStdString(), "Catalog Digit 9");
        // X at the end: position 14 red, Done off.
        type(w, "K720V5A2B3DN2X");
        EXPECT_FALSE(w.cmdDone->isEnabled());
        EXPECT_EQ(w.lblCatalogNumberID[9]->palette().color(QPalette::WindowText),
                  QColor(255, 0, 0));
        EXPECT_NE(w.lblCatalogNumberID[8]->palette().color(QPalette::WindowText),
                  QColor(255, 0, 0));
        // A typed letter enters upper-cased.
        w.txtCatalogNumber->setCursorPosition(w.txtCatalogNumber->text().size());
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
        QApplication::sendEvent(w.txtCatalogNumber, &key);
        EXPECT_EQ(w.txtCatalogNumber->text().toStdString(), "K720V5A2B3DN2XQ");
        w.reject();
    };
    f.session().state().model.Ask_Catalog_Number();
    EXPECT_EQ(shown, "K720V5A2B3DN2D");
    EXPECT_EQ(lists, "V5A2B3DN2D");
    EXPECT_EQ(slot(1).catalogNumber, "K720V5A2B3DN2D      ");

    // Choosing 50 Hz over the default.
    slot(1).catalogNumber.clear();
    onCatalog = [](FormCatalogNumber& w) {
        type(w, "K720H6B1N4NN1N");
        choose(w.cboCatalogNumber[1], 0);
        w.cmdDone->click();
    };
    f.session().state().model.Ask_Catalog_Number();
    EXPECT_EQ(slot(1).catalogNumber, "K720H5B1N4NN1N");
    EXPECT_EQ(slot(1).image.prefix.modelCode, "K7200000            ");
    EXPECT_EQ(catalogShown, 2);
}

TEST_F(DandrixNewFiles, OpenAndUpdateAsksTheCatalogNumberFrom230AndKeepsTheSlotsOnCancel)
{
    const std::string old = krv720("Old.bin", 1.28f);
    FormSEA& f = start();
    // "&H)": no catalog number, the file converted to 1.29.
    dialogs.answerOpen(old);
    f.mnuUpdateVersion[7]->trigger();
    EXPECT_EQ(catalogShown, 0);
    EXPECT_EQ(dialogs.shown()[0].file.title, "Open & Update Primary Binary File To Version 1.29");
    EXPECT_FLOAT_EQ(slot(1).version, 1.29f);
    EXPECT_EQ(slot(1).updateFlag, 0);

    // "&J)": the catalog number once the file is chosen and read, proposed
    // from it (60 Hz, 5 A), kept on the file.
    dialogs.clear();
    bool afterOpen = false;
    std::string proposed;
    onCatalog = [&](FormCatalogNumber& w) {
        afterOpen = dialogs.shown().size() == 1;
        proposed = w.txtCatalogNumber->text().toStdString();
        type(w, "K720V5A2B3DN2D");
        w.cmdDone->click();
    };
    dialogs.answerOpen(old);
    f.mnuUpdateVersion[9]->trigger();
    EXPECT_TRUE(afterOpen);
    EXPECT_EQ(proposed, "K720H6B1N4NN1N");
    EXPECT_EQ(dialogs.shown()[0].file.title, "Open & Update Primary Binary File To Version 2.31");
    EXPECT_FLOAT_EQ(slot(1).version, 2.31f);
    EXPECT_EQ(slot(1).catalogNumber, "K720V5A2B3DN2D");
    EXPECT_EQ(slot(1).updateFlag, 0);
    EXPECT_NE(title().find("Settings Ver.2.31"), std::string::npos);

    // Cancelled: the number asked does not stay on the open file.
    const std::string prefixNumber = slot(1).image.prefix.catalogNumber;
    dialogs.clear();
    onCatalog = [](FormCatalogNumber& w) {
        type(w, "K720H6B1N4NN1N");
        w.cmdDone->click();
    };
    dialogs.answerOpen(std::nullopt);
    const int asked = catalogShown;
    f.mnuUpdateVersion[8]->trigger();
    EXPECT_EQ(catalogShown, asked) << "nothing to ask for without a file";
    EXPECT_EQ(slot(1).catalogNumber, "K720V5A2B3DN2D");
    EXPECT_EQ(slot(1).image.prefix.catalogNumber, prefixNumber);
    EXPECT_EQ(slot(1).modelCode, "K7200000");
    EXPECT_EQ(slot(1).updateFlag, 0);
    EXPECT_EQ(slot(1).fullName, old);
}

// Open & Update after a file of other options and frequency: the window
// proposes the updated file's own number, never the one the slot held, and
// the file saved says in its prefix the frequency its number names. Files
// of 50 and 60 Hz, in both orders.
TEST_F(DandrixNewFiles, OpenAndUpdateProposesTheFilesOwnNumberAndSavesItsFrequency)
{
    // A prefix's frequency (16 bits at 12) and catalog number (20 at 14).
    const auto withPrefix = [&](const std::string& name, float version, int frequency,
                                const std::string& number) {
        auto bytes = fixtures::defaultSettingsFile(version);
        bytes[12] = static_cast<uint8_t>(frequency >> 8);
        bytes[13] = static_cast<uint8_t>(frequency & 0xFF);
        const std::string field = number + std::string(20 - number.size(), ' ');
        std::copy(field.begin(), field.end(), bytes.begin() + 14);
        folder.write(name, std::string(bytes.begin(), bytes.end()));
        return folder.file(name);
    };
    const auto savedPrefix = [&](const std::string& name) {
        const std::string b = folder.read(name);
        return std::make_pair((static_cast<uint8_t>(b[12]) << 8) | static_cast<uint8_t>(b[13]),
                              common::trimBlanks(b.substr(14, 20)));
    };
    const struct
    {
        const char* what;
        std::string before; // opened first
        std::string updated;
        int item;             // of "Open & Update"
        const char* proposed; // the window's proposal
        bool choose50;        // the user then picks "5=50 Hz"
        const char* savedNumber;
        int savedFrequency;
    } cases[] = {
        {"60 Hz 1.29 after a 50 Hz 2.31 with options",
         withPrefix("Options.bin", 2.31f, 50, "K720H5B1B3DN1N"),
         withPrefix("Sixty.bin", 1.29f, 60, "K720H6B1N4NN1N"), 8, "K720H6B1N4NN1N", false,
         "K720H6B1N4NN1N", 60},
        {"60 Hz 1.24 to 2.31, 50 Hz chosen", withPrefix("Plain.bin", 2.31f, 60, "K720H6B1N4NN1N"),
         withPrefix("Old24.bin", 1.24f, 60, "K720H6B1N4NN1N"), 9, "K720H6B1N4NN1N", true,
         "K720H5B1N4NN1N", 50},
        {"50 Hz 1.29 after a 60 Hz 2.31", withPrefix("Sixty231.bin", 2.31f, 60, "K720H6B1N4NN1N"),
         withPrefix("Fifty.bin", 1.29f, 50, "K720H5B1N4NN1N"), 9, "K720H5B1N4NN1N", false,
         "K720H5B1N4NN1N", 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FormSEA& f = start();
        f.commands().OpenDownLoadFile(false, c.before, "Before.bin");
        std::string proposed;
        onCatalog = [&](FormCatalogNumber& w) {
            proposed = w.txtCatalogNumber->text().toStdString();
            if (c.choose50)
                choose(w.cboCatalogNumber[1], 0);
            w.cmdDone->click();
        };
        dialogs.clear();
        dialogs.answerOpen(c.updated);
        f.mnuUpdateVersion[c.item]->trigger();
        EXPECT_EQ(proposed, c.proposed);
        dialogs.answerSave(folder.file("Updated.bin"));
        f.mnuSaveUploadFile->trigger();
        EXPECT_EQ(savedPrefix("Updated.bin"),
                  std::make_pair(c.savedFrequency, std::string(c.savedNumber)));
        program.reset();
    }
}

// "Open & Update" to a version that adds settings: each holds the new
// version's default, on screen and in the file saved, and nothing is
// corrected for it; a setting both versions have keeps its value. Version
// 1.26 defines DNP settings for which the files of 1.20 to 1.25 already hold
// bytes, zeros; 2.30 adds the overvoltage elements to the file too.
TEST_F(DandrixNewFiles, OpenAndUpdateGivesASettingNewInTheTargetItsDefault)
{
    using dandrix::model::Setting;
    struct Bytes
    {
        std::size_t at;
        std::vector<uint8_t> bytes; // most significant first
    };
    // A 2.30 file: the 128-byte prefix, the 68-byte header, the 200-byte
    // system part, then eight group parts of 828 bytes whose settings end 698
    // bytes in with OV_59P1, OV_59P2_TRIP, OV_59P2, OV_59P2_DLY and
    // PHASE_SELECTION_FACTOR: OV_59P1 (76.0) at 680.
    std::vector<Bytes> overvoltage;
    for (std::size_t g = 0; g < 8; ++g)
        overvoltage.push_back({128 + 68 + 200 + g * 828 + 680, {0x42, 0x98, 0x00, 0x00}});
    const struct
    {
        float from;
        int item; // of "Open & Update"
        const char* version;
        std::size_t length; // of the file saved
        Setting kept;       // set to keptValue in the old file
        float keptValue;
        int first, last; // the groups looked at
        std::vector<std::pair<std::string, std::string>> shown;
        std::vector<Bytes> saved;
    } cases[] = {
        // The system part of a 1.26 file after the prefix and its 64-byte
        // header: three 16-byte texts, 21 two-byte values, the USHORT "DNP
        // Device Address" (282), 11 two-byte values and two FLOATs, the FLOAT
        // "DNP App Layer Confirm Timeout" (312), the SHORT "DNP Unsol Resp
        // Delay" (316).
        {1.25f,
         4,
         "1.26",
         8452,
         Setting::DNP_Device_Address,
         7,
         0,
         0,
         {{"DNP App Layer Confirm Timeout", "5"},
          {"DNP Unsol Resp Delay", "15"},
          {"DNP App Layer Frag Size", "2048"},
          {"DNP Device Address", "7"}},
         {{282, {0x00, 0x07}}, {312, {0x40, 0xA0, 0x00, 0x00}}, {316, {0x00, 0x0F}}}},
        {1.29f,
         8,
         "2.30",
         7020,
         Setting::Z1_GND_REACH,
         21,
         1,
         8,
         {{"OV_59P1", "76"}, {"Z1_GND_REACH", "21"}},
         overvoltage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const auto bytes =
            fixtures::defaultSettingsFile(c.from, [&](dandrix::model::ParameterModel& m) {
                auto& e = m.current().table[static_cast<std::size_t>(m.current().indexOf(c.kept))];
                e.values.fill(c.keptValue);
            });
        folder.write("Old.bin", std::string(bytes.begin(), bytes.end()));
        FormSEA& f = start();
        onCatalog = [](FormCatalogNumber& w) {
            type(w, "K720H6B1N4NN1N");
            w.cmdDone->click();
        };
        std::vector<std::vector<std::string>> shown;
        onEdit = [&](dandrix::editing::ui::formEditSettings& w) {
            w.formEditSettingsConfigureCommDNP->trigger(); // the DNP settings listed
            for (const auto& s : c.shown)
                shown.push_back(shownValues(w, s.first, c.first, c.last));
        };
        dialogs.answerOpen(folder.file("Old.bin"));
        f.mnuUpdateVersion[c.item]->trigger();
        ASSERT_NE(title().find(std::string("Settings Ver.") + c.version), std::string::npos)
            << title();
        ASSERT_EQ(shown.size(), c.shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i],
                      std::vector<std::string>(static_cast<std::size_t>(c.last - c.first + 1),
                                               c.shown[i].second))
                << c.shown[i].first;
            for (const std::string& name : reportedNames())
                EXPECT_NE(name, c.shown[i].first);
        }

        dialogs.answerSave(folder.file("New.bin"));
        f.mnuSaveUploadFile->trigger();
        const std::string saved = folder.read("New.bin");
        ASSERT_EQ(saved.size(), c.length);
        for (const Bytes& b : c.saved)
            EXPECT_EQ(std::vector<uint8_t>(saved.begin() + static_cast<std::ptrdiff_t>(b.at),
                                           saved.begin() +
                                               static_cast<std::ptrdiff_t>(b.at + b.bytes.size())),
                      b.bytes)
                << "at " << b.at;
        program.reset();
    }
}

// Settings whose place a 1.25 file's layout holds (its DNP settings, zeros
// there), updated to 1.26: each is in the file at once with the new
// version's default, and takes a typed value at once, which the file saved
// carries.
TEST_F(DandrixNewFiles, OpenAndUpdateSettingsOfTheFilesLayoutTakeAValueAtOnce)
{
    const auto bytes = fixtures::defaultSettingsFile(1.25f);
    folder.write("Old.bin", std::string(bytes.begin(), bytes.end()));
    FormSEA& f = start();
    std::vector<std::string> told;
    onEdit = [&](dandrix::editing::ui::formEditSettings& w) {
        w.formEditSettingsConfigureCommDNP->trigger(); // the DNP settings listed
        w.optGroup[0]->click();
        for (const char* name : {"DNP Unsol Resp Delay", "DNP App Layer Frag Size"}) {
            SCOPED_TRACE(name);
            int row = -1;
            for (int r = 0; r < w.lstProblemList->count(); ++r)
                if (w.lstProblemList->item(r)->text().mid(5).toStdString() == name)
                    row = r;
            ASSERT_GE(row, 0);
            w.lstProblemList->setCurrentRow(row);
            w.Text1_Click();
            w.Text1->clear();
            for (char c : std::string(name[4] == 'U' ? "9" : "1024")) {
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
                QApplication::sendEvent(w.Text1, &key);
            }
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(w.Text1, &enter);
        }
        told = dialogs.messageTexts();
    };
    dialogs.answerOpen(folder.file("Old.bin"));
    f.mnuUpdateVersion[4]->trigger();
    ASSERT_NE(title().find("Settings Ver.1.26"), std::string::npos) << title();
    EXPECT_EQ(told, std::vector<std::string>{});
    auto& m = f.session().state().model;
    const auto& delay = m.entry(m.current().indexOf(dandrix::model::Setting::DNP_Unsol_Resp_Delay));
    EXPECT_NE(delay.setCounts[0], 0);
    dialogs.answerSave(folder.file("New.bin"));
    f.mnuSaveUploadFile->trigger();
    const std::string saved = folder.read("New.bin");
    ASSERT_GE(saved.size(), 318u);
    EXPECT_EQ(static_cast<uint8_t>(saved[316]), 0);
    EXPECT_EQ(static_cast<uint8_t>(saved[317]), 9);
}

TEST_F(DandrixNewFiles, Krv710ChangeToAnotherVersionAndBackKeepsValuesById)
{
    fixtures::Krv710Download other;
    other.settingsVersion = "2.40";
    other.extraGroupSettings = 2;
    folder.write("Other.DAT", fixtures::krv710DownloadFile(other));
    folder.write("Line.DAT", fixtures::krv710DownloadFile({}));
    FormSEA& f = start();
    f.commands().OpenDownLoadFile(false, folder.file("Other.DAT"), "Other.DAT", 2);
    f.commands().OpenDownLoadFile(false, folder.file("Line.DAT"), "Line.DAT", 2);
    ASSERT_EQ(f.session().state().krv710.versionTable.EntryCount(), 2);
    auto reach = [&]() -> dandrix::model::ParamDef& {
        for (auto& e : slot(1).table)
            if (e.name == "Z1 REACH")
                return e;
        throw std::runtime_error("Z1 REACH missing");
    };
    const double maximum = reach().maximum;
    reach().values[1] = maximum;
    slot(1).modifiedFlag = -1;
    const std::vector<std::string> files = folderFiles(folder.path());

    std::vector<std::string> versions, ct, frequencies;
    const auto changeTo = [&](int key) {
        onKrv710 = [&, key](formKrv710Options& d) {
            versions.clear();
            for (int i = 0; i < d.cboSettingsFileVersionKrv710->count(); ++i)
                versions.push_back(d.cboSettingsFileVersionKrv710->itemText(i).toStdString());
            choose(d.cboSettingsFileVersionKrv710, key);
            ct = {d.cboSelectCTType->itemText(0).toStdString(),
                  d.cboSelectCTType->itemText(1).toStdString()};
            frequencies = {d.cboSelectFrequency->itemText(0).toStdString(),
                           d.cboSelectFrequency->itemText(1).toStdString()};
            EXPECT_EQ(d.cboSelectOptions->itemText(0).toStdString(), " 3");
            d.cmdDone->click();
        };
        f.mnuFileChangeVerTo->trigger();
    };
    changeTo(1);
    EXPECT_EQ(versions, (std::vector<std::string>{"2.31", "2.40"}));
    EXPECT_EQ(ct, (std::vector<std::string>{"1 Amp Not Avail.", "5 Amp"}));
    EXPECT_EQ(frequencies, (std::vector<std::string>{"50 Hertz Not Avail.", "60 Hertz"}));
    EXPECT_FLOAT_EQ(slot(1).version, 2.4f);
    EXPECT_EQ(slot(1).versionIndex, 1);
    EXPECT_EQ(f.session().state().krv710.SelectedCTType, 1);
    EXPECT_EQ(f.session().state().krv710.SelectedFrequency, 1);
    EXPECT_DOUBLE_EQ(dandrix::model::valueNumber(reach().values[1]), maximum);
    bool extra = false;
    for (const auto& e : slot(1).table)
        extra = extra || e.name == "SETTING 2";
    EXPECT_TRUE(extra);
    EXPECT_EQ(slot(1).modifiedFlag, -1);
    EXPECT_NE(title().find("Settings Ver.2.40"), std::string::npos);

    changeTo(0);
    EXPECT_FLOAT_EQ(slot(1).version, 2.31f);
    EXPECT_DOUBLE_EQ(dandrix::model::valueNumber(reach().values[1]), maximum);
    for (const auto& e : slot(1).table)
        EXPECT_NE(e.name, "SETTING 2");
    // Nothing written on the way, in the folder or the current one.
    EXPECT_EQ(folderFiles(folder.path()), files);
    EXPECT_FALSE(std::filesystem::exists("TempSettings.skv"));

    // Cancelled after a choice: nothing changes and nothing is written.
    onKrv710 = [](formKrv710Options& d) {
        choose(d.cboSettingsFileVersionKrv710, 1);
        d.cmdCancel->click();
    };
    const std::string before = title();
    f.mnuFileChangeVerTo->trigger();
    EXPECT_EQ(f.commands().Krv710OptionsCancelled, -1);
    EXPECT_FLOAT_EQ(slot(1).version, 2.31f);
    EXPECT_EQ(slot(1).versionIndex, 0);
    EXPECT_EQ(title(), before);
    EXPECT_EQ(folderFiles(folder.path()), files);

    // A version whose information file has gone: everything put back, and said.
    std::filesystem::remove(folder.file("00240_00003_60_5_K710LINE.INFO"));
    dialogs.clear();
    changeTo(1);
    EXPECT_FLOAT_EQ(slot(1).version, 2.31f);
    EXPECT_EQ(slot(1).versionIndex, 0);
    EXPECT_DOUBLE_EQ(dandrix::model::valueNumber(reach().values[1]), maximum);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().message.text,
              "The definitions of KRV710 settings version 2.40 could not be loaded.\r\n"
              "The file keeps settings version 2.31.");
}

// A version change adds what it corrected after what the open corrected,
// also in a report left open.
TEST_F(DandrixNewFiles, Krv710ChangeOfVersionAddsItsCorrectionsToTheOpens)
{
    // Version 2.40 allows a Z1 REACH of 180 at most.
    fixtures::Krv710Download narrower;
    narrower.settingsVersion = "2.40";
    std::string other;
    for (std::string line : fixtures::krv710DownloadLines(narrower)) {
        if (const auto at = line.find(",Z1 REACH,10,2000,"); at != std::string::npos)
            line.replace(at, 18, ",Z1 REACH,10,180,");
        other += line + "\r\n";
    }
    folder.write("Other.DAT", other);
    folder.write("Line.DAT", fixtures::krv710DownloadFile({}));
    FormSEA& f = start();
    f.commands().OpenDownLoadFile(false, folder.file("Other.DAT"), "Other.DAT", 2);
    f.commands().OpenDownLoadFile(false, folder.file("Line.DAT"), "Line.DAT", 2);
    const auto report = [&] {
        std::vector<std::string> names;
        if (auto* r = f.errorReport(); r != nullptr && r->isVisible())
            for (int i = 0; i < r->lstParamName->count(); ++i)
                names.push_back(
                    r->lstParamName->item(i)->text().mid(8, 30).trimmed().toStdString());
        return names;
    };
    ASSERT_EQ(report(), std::vector<std::string>{"VT RATIO"}) << "the open corrected it";
    const auto changeTo = [&](int key) {
        onKrv710 = [key](formKrv710Options& d) {
            choose(d.cboSettingsFileVersionKrv710, key);
            d.cmdDone->click();
        };
        f.mnuFileChangeVerTo->trigger();
    };

    // The report still open from the open lists the change's corrections
    // after the open's.
    changeTo(1);
    ASSERT_FLOAT_EQ(slot(1).version, 2.4f);
    const std::vector<std::string> both{"VT RATIO", "Z1 REACH", "Z1 REACH", "Z1 REACH", "Z1 REACH"};
    EXPECT_EQ(report(), both);
    EXPECT_EQ(f.session().state().checking.ParamErrorCount, 5);
    EXPECT_TRUE(f.mnuErrorReport->isEnabled());

    // Back to 2.31: nothing more to correct; the list keeps what it held.
    f.errorReport()->cmdClose_Click();
    QApplication::processEvents();
    changeTo(0);
    ASSERT_FLOAT_EQ(slot(1).version, 2.31f);
    EXPECT_EQ(report(), both);
    EXPECT_EQ(f.session().state().checking.ParamErrorCount, 5);
    EXPECT_TRUE(f.mnuErrorReport->isEnabled());
}

// A setting that the target version adds holds that version's default in
// every group, and nothing is corrected for it; the settings both versions
// have keep their values, on screen and in the upload file.
TEST_F(DandrixNewFiles, Krv710ChangeGivesASettingNewInTheTargetItsDefault)
{
    // Version 2.10 adds Z3 REACH: 0.1 to 15 ohms in steps of 0.1, default 3.
    fixtures::Krv710Download newer;
    newer.settingsVersion = "2.10";
    std::string info;
    for (const std::string& line : fixtures::krv710DownloadLines(newer)) {
        if (line.empty() || line[0] < '0' || line[0] > '2')
            continue;
        info += line + "\r\n";
        if (line.find(",Z1 REACH,") != std::string::npos)
            info += "2,13,1,205,Z3 REACH,10,1500,10,100,OHMS,300,*,0\r\n";
    }
    folder.write("00210_00003_60_5_K710LINE.INFO", info);
    fixtures::Krv710Download older;
    older.settingsVersion = "2.00";
    folder.write("Line.DAT", fixtures::krv710DownloadFile(older));
    FormSEA& f = start();
    f.commands().OpenDownLoadFile(false, folder.file("Line.DAT"), "Line.DAT", 2);
    ASSERT_EQ(f.session().state().krv710.versionTable.EntryCount(), 2);
    const std::vector<std::string> opened = reportedNames();

    onKrv710 = [](formKrv710Options& d) {
        choose(d.cboSettingsFileVersionKrv710, 1);
        d.cmdDone->click();
    };
    f.mnuFileChangeVerTo->trigger();
    ASSERT_NE(title().find("Settings Ver.2.10"), std::string::npos) << title();
    EXPECT_EQ(reportedNames(), opened);

    std::vector<std::string> z3, z1;
    onEdit = [&](dandrix::editing::ui::formEditSettings& w) {
        z3 = shownValues(w, "Z3 REACH", 1, 6);
        z1 = shownValues(w, "Z1 REACH", 1, 6);
    };
    f.mnuEditSettings[1]->trigger();
    EXPECT_EQ(z3, std::vector<std::string>(6, "3"));
    EXPECT_EQ(z1, (std::vector<std::string>{"1.5", "2", "2.5", "1.5", "2", "2.5"}));

    dialogs.answerSave(folder.file("Line.SKV"), 2);
    f.mnuSaveUploadFile->trigger();
    const std::string upload = folder.read("Line.SKV");
    EXPECT_EQ(
        lineFields(upload, "0,3,205,"),
        (std::vector<std::string>{"0", "3", "205", "300", "300", "300", "300", "300", "300"}));
    EXPECT_EQ(
        lineFields(upload, "0,3,201,"),
        (std::vector<std::string>{"0", "3", "201", "150", "200", "250", "150", "200", "250"}));
}

TEST_F(DandrixNewFiles, Krv710OptionsWithoutVersionsOffersNoDone)
{
    folder.write("Line.DAT", fixtures::krv710DownloadFile({}));
    FormSEA& f = start();
    f.commands().OpenDownLoadFile(false, folder.file("Line.DAT"), "Line.DAT", 2);
    std::filesystem::remove(folder.file("00231_00003_60_5_K710LINE.INFO"));
    f.commands().readKrv710VersionTable();
    bool doneEnabled = true;
    onKrv710 = [&](formKrv710Options& d) {
        doneEnabled = d.cmdDone->isEnabled();
        d.cmdDone->click();
    };
    f.mnuFileChangeVerTo->trigger();
    EXPECT_FALSE(doneEnabled);
    EXPECT_EQ(f.commands().Krv710OptionsCancelled, -1);
    EXPECT_EQ(slot(1).versionIndex, 0);
}

// The CT and frequency lists follow each choice, so that a rating or frequency
// without an information file cannot be chosen and then fail silently.
TEST_F(DandrixNewFiles, Krv710ListsAreBuiltAnewForEachChoice)
{
    fixtures::Krv710Download older;
    older.settingsVersion = "2.20";
    older.ctRating = 1;
    fixtures::Krv710Download oneAmp;
    oneAmp.ctRating = 1;
    oneAmp.frequency = 50;
    folder.write("Older.DAT", fixtures::krv710DownloadFile(older));
    folder.write("One.DAT", fixtures::krv710DownloadFile(oneAmp));
    folder.write("Line.DAT", fixtures::krv710DownloadFile({}));
    FormSEA& f = start();
    for (const char* name : {"Older.DAT", "One.DAT", "Line.DAT"})
        f.commands().OpenDownLoadFile(false, folder.file(name), name, 2);
    ASSERT_EQ(slot(1).versionIndex, 1);
    ASSERT_FALSE(slot(1).isOneAmp());

    using Lists = std::vector<std::string>;
    const auto items = [](QComboBox* box) {
        Lists texts;
        for (int i = 0; i < box->count(); ++i)
            texts.push_back(box->itemText(i).toStdString());
        return texts;
    };
    onKrv710 = [&](formKrv710Options& d) {
        // Opened on the file's own choices.
        EXPECT_EQ(d.cboSettingsFileVersionKrv710->currentIndex(), 1);
        EXPECT_EQ(d.cboSelectCTType->currentIndex(), 1);
        EXPECT_EQ(d.cboSelectFrequency->currentIndex(), 1);
        choose(d.cboSettingsFileVersionKrv710, 0);
        EXPECT_EQ(items(d.cboSelectCTType), (Lists{"1 Amp", "5 Amp Not Avail"}));
        EXPECT_EQ(d.cboSelectCTType->currentIndex(), 0);
        EXPECT_EQ(items(d.cboSelectFrequency), (Lists{"50 Hertz Not Avail.", "60 Hertz"}));
        choose(d.cboSettingsFileVersionKrv710, 1);
        EXPECT_EQ(items(d.cboSelectCTType), (Lists{"1 Amp", "5 Amp"}));
        EXPECT_EQ(items(d.cboSelectFrequency), (Lists{"50 Hertz Not Avail.", "60 Hertz"}));
        choose(d.cboSelectCTType, 0);
        EXPECT_EQ(items(d.cboSelectFrequency), (Lists{"50 Hertz", "60 Hertz Not Avail."}));
        EXPECT_EQ(d.cboSelectFrequency->currentIndex(), 0);
        // What is not available cannot stay selected.
        choose(d.cboSelectFrequency, 1);
        EXPECT_EQ(d.cboSelectFrequency->currentIndex(), 0);
        d.cmdDone->click();
    };
    f.mnuFileChangeVerTo->trigger();
    EXPECT_EQ(f.session().state().krv710.SelectedCTType, 0);
    EXPECT_EQ(f.session().state().krv710.SelectedFrequency, 0);
    EXPECT_TRUE(slot(1).isOneAmp());
    EXPECT_FLOAT_EQ(slot(1).version, 2.31f);
    EXPECT_TRUE(dialogs.mismatches().empty());
}

// --- A file that cannot be taken as it is --------------------------------------

// A KRV720 file whose header is refused (a version 1.00 file, an empty one, a
// newer version) is followed by the new-file options and a new file
// "New_File.bin" in its place; the file itself stays as it was on disk.
TEST_F(DandrixNewFiles, RefusedSettingsFileIsFollowedByANewFile)
{
    // A 1.10 file with its version text blanked and cut to 6912 bytes: 1.00.
    std::vector<uint8_t> old = fixtures::defaultSettingsFile(1.10f);
    std::fill_n(old.begin() + 58, 4, uint8_t{0}); // the header's version text
    old.resize(6912);
    std::vector<uint8_t> newer = fixtures::defaultSettingsFile(2.31f);
    std::memcpy(newer.data() + 128 + 58, "2.40", 4);
    const std::string kUnsupported = "Version 1.00 No Longer Supported!\nSelect Another Version!";
    const struct
    {
        std::string name;
        std::vector<uint8_t> bytes;
        std::string box;  // how the box before the options ends, if one shows
        std::string note; // the options window's note
    } cases[] = {
        {"Old.bin", old, "", kUnsupported},
        {"Empty.bin", {}, "", kUnsupported},
        {"Newer.bin", newer,
         "The recovery proceedure for this error creates a new file with the latest settings "
         "version.",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormSEA& f = start();
        const std::string kept = krv720("Kept.bin", 2.31f);
        ASSERT_EQ(f.commands().OpenDownLoadFile(false, kept, "Kept.bin", 1),
                  dandrix::shell::OpenResult::Opened);
        slot(1).modifiedFlag = -1;
        folder.write(c.name, std::string(c.bytes.begin(), c.bytes.end()));
        const std::vector<std::string> files = folderFiles(folder.path());

        std::string note;
        onNewFile = [&](formNewFileOptions& d) {
            note = d.Label1->text().toStdString();
            choose(d.cboSettingsFileVersion, 4); // 1.26
            d.cmdDone->click();
        };
        dialogs.clear();
        newFileShown = 0;
        // No to the question: the changes of the file before are given up
        // there, and not asked about again before the new file.
        dialogs.answer(common::Answer::No).answerOpen(folder.file(c.name));
        f.mnuOpenDownload->trigger();
        EXPECT_EQ(newFileShown, 1);
        if (c.note.empty()) {
            EXPECT_NE(note, kUnsupported);
        } else {
            EXPECT_EQ(note, c.note);
        }
        const std::vector<std::string> texts = dialogs.messageTexts();
        ASSERT_EQ(texts.size(), c.box.empty() ? 1u : 2u);
        EXPECT_EQ(texts[0].rfind("Changes made to the current file have not been saved.", 0), 0u);
        if (!c.box.empty()) {
            EXPECT_TRUE(texts[1].ends_with(c.box)) << texts[1];
        }
        EXPECT_EQ(slot(1).fullName, "New_File.bin");
        EXPECT_EQ(slot(1).displayName, "New_File.bin");
        EXPECT_FLOAT_EQ(slot(1).version, 1.26f);
        EXPECT_EQ(slot(1).modifiedFlag, 0);
        EXPECT_EQ(title(), "KRV720 Settings Editor-Advisor - ( Settings Ver.1.26 File: "
                           "New_File.bin )");
        EXPECT_EQ(f.lblPrimaryFile->text().toStdString(), "Primary File: New_File.bin");
        // The new file is in memory only: the folder is as it was, the
        // refused file unchanged.
        EXPECT_EQ(folderFiles(folder.path()), files);
        EXPECT_EQ(common::readFileText(folder.file(c.name)),
                  std::string(c.bytes.begin(), c.bytes.end()));
        program.reset();
    }
}

// Cancel in the options window after a refused file: the slot keeps the file
// it held, with its changes, and its title.
TEST_F(DandrixNewFiles, CancelledRecoveryKeepsTheFileBefore)
{
    FormSEA& f = start();
    const std::string kept = krv720("Kept.bin", 1.29f);
    ASSERT_EQ(f.commands().OpenDownLoadFile(false, kept, "Kept.bin", 1),
              dandrix::shell::OpenResult::Opened);
    slot(1).modifiedFlag = -1;
    const std::string before = title();
    folder.write("Empty.bin", "");
    onNewFile = [](formNewFileOptions& d) { d.cmdCancel->click(); };
    dialogs.answer(common::Answer::No).answerOpen(folder.file("Empty.bin"));
    f.mnuOpenDownload->trigger();
    EXPECT_EQ(newFileShown, 1);
    EXPECT_EQ(slot(1).fullName, kept);
    EXPECT_FLOAT_EQ(slot(1).version, 1.29f);
    EXPECT_EQ(slot(1).versionIndex, 7);
    EXPECT_EQ(slot(1).modifiedFlag, -1);
    EXPECT_EQ(title(), before);
    EXPECT_EQ(f.lblPrimaryFile->text().toStdString(), "Primary File: " + kept);
}

// A KRV710 download file its reader refuses: its message, then the defaults of
// the first version of the information files with the abort message.
TEST_F(DandrixNewFiles, RefusedKrv710FileIsFollowedByTheDefaults)
{
    folder.write("Line.DAT", fixtures::krv710DownloadFile({}));
    std::vector<std::string> lines = fixtures::krv710DownloadLines({});
    for (std::string& line : lines)
        if (line.starts_with("3,")) {
            line += ",7"; // a field more than the line declares
            break;
        }
    std::string bad;
    for (const std::string& line : lines)
        bad += line + "\r\n";
    folder.write("Bad.DAT", bad);
    FormSEA& f = start();
    ASSERT_EQ(f.commands().OpenDownLoadFile(false, folder.file("Line.DAT"), "Line.DAT", 2),
              dandrix::shell::OpenResult::Opened);
    dandrix::model::ParamDef* reach = nullptr;
    for (auto& e : slot(1).table)
        if (e.name == "Z1 REACH")
            reach = &e;
    ASSERT_NE(reach, nullptr);
    reach->values[1] = reach->maximum;
    const std::vector<std::string> files = folderFiles(folder.path());

    dialogs.clear();
    dialogs.answerOpen(folder.file("Bad.DAT"), 2);
    f.mnuOpenDownload->trigger();
    const auto& shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 3u); // the open dialog and two boxes
    EXPECT_EQ(shown[1].message.title, "KRV7XX File Read in Problem");
    EXPECT_EQ(shown[1].message.text.rfind("KRV7XX File Read in Problem (Data)\r\nExtra 1Fields", 0),
              0u)
        << shown[1].message.text;
    EXPECT_EQ(shown[2].message.title, "Krv710 File Read In Abort");
    EXPECT_EQ(shown[2].message.icon, common::Icon::Critical);
    EXPECT_EQ(shown[2].message.text, "Settings File:" + folder.file("Bad.DAT") +
                                         "\r\nNo Information File Found!\r\nDefault File "
                                         "Opened\r\nDefault Values Loaded!");
    reach = nullptr;
    for (auto& e : slot(1).table)
        if (e.name == "Z1 REACH")
            reach = &e;
    ASSERT_NE(reach, nullptr);
    EXPECT_DOUBLE_EQ(dandrix::model::valueNumber(reach->values[1]),
                     dandrix::model::valueNumber(reach->defaultValue));
    EXPECT_NE(dandrix::model::valueNumber(reach->values[1]), reach->maximum);
    EXPECT_EQ(slot(1).versionIndex, -1);
    EXPECT_EQ(f.session().state().model.RelayModelFlag, 2);
    EXPECT_EQ(f.lblPrimaryFile->text().toStdString(), "Primary File: " + folder.file("Bad.DAT"));
    EXPECT_TRUE(f.mnuFileChangeVerTo->isVisible());
    // Nothing written, the refused file not offered for reopening.
    EXPECT_EQ(folderFiles(folder.path()), files);
    EXPECT_EQ(common::readFileText(folder.file("Bad.DAT")), bad);
    for (const auto& e : f.commands().recent().RecentFiles)
        EXPECT_NE(e.fullPath, folder.file("Bad.DAT"));
}

// The same refused file in a program folder that holds no information file
// yet: no defaults can be loaded, but the abort is told all the same, and the
// slot keeps what it held, the freshly started one as the one with a file.
TEST_F(DandrixNewFiles, RefusedKrv710FileWithoutInformationFilesKeepsTheSlot)
{
    std::vector<std::string> lines = fixtures::krv710DownloadLines({});
    for (std::string& line : lines)
        if (line.starts_with("3,")) {
            line.resize(line.rfind(',')); // a field fewer than the line declares
            break;
        }
    std::string bad;
    for (const std::string& line : lines)
        bad += line + "\r\n";
    for (const bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "a KRV720 file open" : "nothing open");
        folder.write("Bad.DAT", bad);
        FormSEA& f = start();
        std::string kept; // a fresh slot has no file
        if (withFile) {
            kept = krv720("Kept.bin", 1.29f);
            ASSERT_EQ(f.commands().OpenDownLoadFile(false, kept, "Kept.bin", 1),
                      dandrix::shell::OpenResult::Opened);
        }
        const auto& state = f.session().state();
        const dandrix::model::SettingsSlot before = slot(1);
        const int16_t modelBefore = state.model.RelayModelFlag;
        const int16_t editAllowedBefore = state.checking.EditAllowedFlag;
        const std::string titleBefore = title();
        const std::string labelBefore = f.lblPrimaryFile->text().toStdString();
        const bool changeVersionBefore = f.mnuFileChangeVerTo->isVisible();
        const std::vector<std::string> files = folderFiles(folder.path());

        dialogs.clear();
        editShown = 0;
        dialogs.answerOpen(folder.file("Bad.DAT"), 2);
        f.mnuOpenDownload->trigger();
        const auto& shown = dialogs.shown();
        ASSERT_EQ(shown.size(), 3u); // the open dialog and two boxes
        EXPECT_EQ(shown[1].message.title, "KRV7XX File Read in Problem");
        EXPECT_EQ(shown[1].message.icon, common::Icon::Critical);
        EXPECT_EQ(shown[1].message.text.rfind(
                      "KRV7XX File Read in Problem (Data)\r\nMissing 1Fields\r\n", 0),
                  0u)
            << shown[1].message.text;
        EXPECT_EQ(shown[2].message.title, "Krv710 File Read In Abort");
        EXPECT_EQ(shown[2].message.icon, common::Icon::Critical);
        EXPECT_EQ(shown[2].message.buttons, common::Buttons::Ok);
        EXPECT_EQ(shown[2].message.text, "Settings File:" + folder.file("Bad.DAT") +
                                             "\r\nNo Information File Found!\r\nNo Default "
                                             "Values Loaded!");
        // Nothing loaded, so nothing to edit: the slot as it was.
        EXPECT_EQ(editShown, 0);
        EXPECT_EQ(state.file.FileReadAborted, -1);
        const dandrix::model::SettingsSlot& after = slot(1);
        EXPECT_EQ(after.fullName, before.fullName);
        EXPECT_EQ(after.fullName, kept);
        EXPECT_EQ(after.displayName, before.displayName);
        EXPECT_FLOAT_EQ(after.version, before.version);
        EXPECT_EQ(after.versionIndex, before.versionIndex);
        ASSERT_EQ(after.table.size(), before.table.size());
        for (std::size_t i = 0; i < after.table.size(); ++i)
            EXPECT_EQ(after.table[i].values, before.table[i].values) << after.table[i].name;
        EXPECT_EQ(state.model.RelayModelFlag, modelBefore);
        EXPECT_EQ(state.checking.EditAllowedFlag, editAllowedBefore);
        EXPECT_EQ(title(), titleBefore);
        EXPECT_EQ(f.lblPrimaryFile->text().toStdString(), labelBefore);
        EXPECT_EQ(f.mnuFileChangeVerTo->isVisible(), changeVersionBefore);
        // Nothing written: no information file from the refused file.
        EXPECT_EQ(folderFiles(folder.path()), files);
        EXPECT_EQ(common::readFileText(folder.file("Bad.DAT")), bad);
        for (const auto& e : f.commands().recent().RecentFiles)
            EXPECT_NE(e.fullPath, folder.file("Bad.DAT"));
        program.reset();
    }
}
