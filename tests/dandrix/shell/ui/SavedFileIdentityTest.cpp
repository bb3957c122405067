// A saved settings file carries its own catalog number, model code, ratings
// and header, whatever file the slot held before: each case opens or makes a
// file through the main window's commands after another one, saves it, and
// parses the saved bytes here, against the same file saved by a program that
// opened nothing before it; the editing window shows the file's options as
// it does there.

#include "dandrix/program/ui/DandrixProgram.h"
#include "tools/fixtures/dandrix/DefaultSettingsFile.h"
#include "tools/fixtures/dandrix/Krv710DownloadFile.h"

#include "common/FileIo.h"
#include "common/ScriptedDialogService.h"
#include "dandrix/editing/ui/formEditSettings.h"
#include "dandrix/shell/ui/FormCatalogNumber.h"
#include "dandrix/shell/ui/formNewFileOptions.h"

#include "support/WindowTestFolder.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

using dandrix::program::ui::DandrixProgram;
using dandrix::shell::ui::FormCatalogNumber;
using dandrix::shell::ui::formNewFileOptions;
using dandrix::shell::ui::FormSEA;

namespace {

using Bytes = std::vector<uint8_t>;

int be16(const Bytes& b, std::size_t at)
{
    return static_cast<int16_t>(b.at(at) << 8 | b.at(at + 1));
}

int64_t be32(const Bytes& b, std::size_t at)
{
    return static_cast<int32_t>(uint32_t{b.at(at)} << 24 | uint32_t{b.at(at + 1)} << 16 |
                                uint32_t{b.at(at + 2)} << 8 | uint32_t{b.at(at + 3)});
}

std::string text(const Bytes& b, std::size_t at, std::size_t width)
{
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                       b.begin() + static_cast<std::ptrdiff_t>(at + width));
}

void put(Bytes& b, std::size_t at, const std::string& s, std::size_t width, char pad = ' ')
{
    for (std::size_t i = 0; i < width; ++i)
        b.at(at + i) = static_cast<uint8_t>(i < s.size() ? s[i] : pad);
}

// The prefix and header of a saved file, every field as its bytes say.
struct Identity
{
    bool prefix = false;
    int versionCode = 0;
    int64_t lengthField = 0;
    int currentType = 0;
    int frequency = 0;
    std::string catalogNumber, modelCode;
    bool reservedZero = false;
    std::string signature; // header bytes 0-53
    std::string spare, versionText, spare2, trailer;

    bool operator==(const Identity&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Identity& i)
{
    return os << (i.prefix ? "prefix " : "no prefix ") << std::hex << i.versionCode << std::dec
              << " " << i.lengthField << " " << i.currentType << " A " << i.frequency << " Hz ["
              << i.catalogNumber << "] [" << i.modelCode << "] reserved "
              << (i.reservedZero ? "zero" : "not zero") << " spare [" << i.spare << "] ["
              << i.versionText << "] [" << i.spare2 << "]";
}

Identity identityOf(const Bytes& b)
{
    Identity i;
    std::size_t header = 0;
    if (b.size() >= 128 && text(b, 0, 4) == "shr0") {
        i.prefix = true;
        i.versionCode = be16(b, 4) & 0xFFFF;
        i.lengthField = be32(b, 6);
        i.currentType = be16(b, 10);
        i.frequency = be16(b, 12);
        i.catalogNumber = text(b, 14, 20);
        i.modelCode = text(b, 34, 20);
        i.reservedZero =
            std::all_of(b.begin() + 54, b.begin() + 128, [](uint8_t c) { return c == 0; });
        header = 128;
    }
    i.signature = text(b, header, 54);
    i.spare = text(b, header + 54, 4);
    i.versionText = text(b, header + 58, 4);
    const bool grown = i.versionText >= "2.30";
    if (grown)
        i.spare2 = text(b, header + 62, 4);
    i.trailer = text(b, header + (grown ? 66 : 62), 2);
    return i;
}

std::string field20(const std::string& s)
{
    return s + std::string(20 - s.size(), ' ');
}

// What the settings editing window shows of the slot's identity: the
// configuration menu's checks, the catalog number and model code (from
// 2.30 on) and the frequency.
struct EditView
{
    std::vector<bool> checks;
    bool catalogShown = false;
    std::string catalog, serial;
    bool frequencyShown = false;
    std::string frequency;
    std::string currentType;

    bool operator==(const EditView&) const = default;
};

std::ostream& operator<<(std::ostream& os, const EditView& v)
{
    os << "checks";
    for (const bool c : v.checks)
        os << (c ? " x" : " -");
    return os << (v.catalogShown ? " [" + v.catalog + "] [" + v.serial + "]" : " no catalog")
              << (v.frequencyShown ? " " + v.frequency : "") << " current " << v.currentType;
}

EditView viewOf(const dandrix::editing::ui::formEditSettings& w)
{
    EditView v;
    // The configuration's checks are seen where its menu shows (not for a
    // KRV710 file).
    if (w.formEditSettingsConfigure->menuAction()->isVisible())
        for (const QAction* a :
             {w.formEditSettingsConfigureCommMBP, w.formEditSettingsConfigureCommDNP,
              w.formEditSettingsConfigureCommNone, w.formEditSettingsConfigureHardwareRecloser,
              w.formEditSettingsConfigureBreakerProtection})
            v.checks.push_back(a->isChecked());
    // A hidden label's text is not seen.
    v.catalogShown = w.frmCatalogNumber->isVisibleTo(&w);
    if (v.catalogShown) {
        v.catalog = w.lblCatalogNumber->text().toStdString();
        v.serial = w.lblSerialNumber->text().toStdString();
    }
    v.frequencyShown = w.frmFrequency->isVisibleTo(&w);
    if (v.frequencyShown)
        v.frequency = w.lblFrequency->text().toStdString();
    v.currentType = w.lblRelayCurrent->text().toStdString();
    return v;
}

// A file of the KRV720 with its prefix fields (1.24 and later) and the
// header's spare fields put in by the test.
Bytes krv720(float version, const std::string& catalog, const std::string& model, int frequency,
             const std::string& spare, const std::string& spare2)
{
    Bytes b = fixtures::defaultSettingsFile(version);
    std::size_t header = 0;
    if (version >= 1.24f) {
        b.at(12) = 0;
        b.at(13) = static_cast<uint8_t>(frequency);
        put(b, 14, catalog, 20);
        put(b, 34, model, 20);
        header = 128;
    }
    put(b, header + 54, spare, 4, '\0');
    if (version >= 2.3f)
        put(b, header + 62, spare2, 4, '\0');
    return b;
}

void choose(QComboBox* box, int position)
{
    box->setCurrentIndex(position);
    emit box->activated(position);
}

void makeDefaultNumber(FormCatalogNumber& w)
{
    w.txtCatalogNumber->setText("K720H6B1N4NN1N");
    emit w.txtCatalogNumber->textEdited(w.txtCatalogNumber->text());
    w.cmdDone->click();
}

struct DandrixSavedIdentity : ::testing::Test
{
    testsupport::WindowTestFolder window;
    testsupport::TempFolder& folder = window.folder;
    common::ScriptedDialogService dialogs{"Dandrix32"};
    std::unique_ptr<DandrixProgram> program;
    FormSEA* form = nullptr;
    std::function<void(formNewFileOptions&)> onNewFile;
    std::function<void(FormCatalogNumber&)> onCatalog;
    bool doneAtOnce = false; // the new-file window's Done enabled as it opened
    EditView shown;          // the editing window as it last showed

    FormSEA& start()
    {
        program.reset();
        FormSEA::Options options;
        options.startFolder = folder.path();
        options.dialogs = &dialogs;
        options.runEditSettings = [this](QDialog& w) {
            shown = viewOf(dynamic_cast<dandrix::editing::ui::formEditSettings&>(w));
            w.hide();
        };
        options.runDialog = [this](QDialog& d) {
            if (auto* n = dynamic_cast<formNewFileOptions*>(&d); n && onNewFile)
                onNewFile(*n);
            else if (auto* c = dynamic_cast<FormCatalogNumber*>(&d); c && onCatalog)
                onCatalog(*c);
        };
        program = std::make_unique<DandrixProgram>(options);
        form = &program->mainWindow();
        form->Form_Load();
        return *form;
    }
    std::string write(const std::string& name, const Bytes& bytes)
    {
        folder.write(name, std::string(bytes.begin(), bytes.end()));
        return folder.file(name);
    }

    // What the user does, step by step.
    void open(const std::string& path, int filterIndex = 1)
    {
        dialogs.answerOpen(path, filterIndex);
        form->mnuOpenDownload->trigger();
    }
    // From 2.30 on with the catalog number K720H6B1N4NN1N made for it.
    void openAndUpdate(const std::string& path, int index)
    {
        onCatalog = makeDefaultNumber;
        dialogs.answerOpen(path);
        form->mnuUpdateVersion[static_cast<std::size_t>(index)]->trigger();
    }
    // A new 5 A file; from 2.30 on Done as soon as it is enabled, else after
    // making the catalog number K720H6B1N4NN1N.
    void newFile(int position)
    {
        onCatalog = makeDefaultNumber;
        onNewFile = [this, position](formNewFileOptions& d) {
            choose(d.cboSettingsFileVersion, position);
            d.optFiveAmpRelay->click();
            doneAtOnce = d.cmdDone->isEnabled();
            if (!d.cmdDone->isEnabled())
                d.cmdCreateCatalogNumber->click();
            d.cmdDone->click();
        };
        form->mnuNew->trigger();
    }
    Bytes save(const std::string& name)
    {
        const std::string path = folder.file(name);
        dialogs.answerSave(path);
        form->mnuSaveUploadFile->trigger();
        return common::readFileBytes(path);
    }
};

} // namespace

TEST_F(DandrixSavedIdentity, SavedFileCarriesItsOwnCatalogNumberModelAndHeader)
{
    const std::string krv710 = [&] {
        folder.write("Line7.DAT", fixtures::krv710DownloadFile());
        return folder.file("Line7.DAT");
    }();
    // A 2.31 file of 50 Hz with options and spare fields of its own.
    const std::string own231 =
        write("Own231.bin", krv720(2.31f, "K720V5B2B3DN2D", "K7200000", 50, "ab54", "cd62"));
    const std::string v128 =
        write("Line128.bin", krv720(1.28f, "K720H6B1N4NN1N", "DA720", 60, "ef54", ""));
    const std::string v231 =
        write("Line231.bin", krv720(2.31f, "K720H6B1N4MN1N", "DA720", 60, "", ""));
    const std::string v120 = write("Line120.bin", krv720(1.20f, "", "", 60, "gh54", ""));
    const std::string k720 = field20("K720H6B1N4NN1N");

    struct Case
    {
        const char* name;
        std::function<void()> before; // what the slot held first
        std::function<void()> file;   // the file saved
        std::string catalog, model;
        int frequency;
    };
    const Case cases[] = {
        {"KRV710 download file, then a 1.28 file", [&] { open(krv710, 2); }, [&] { open(v128); },
         k720, field20("DA720"), 60},
        {"KRV710 download file saved as an upload file, then a 1.28 file",
         [&] {
             open(krv710, 2);
             dialogs.answerSave(folder.file("Line7.SKV"), 2);
             form->mnuSaveUploadFile->trigger();
         },
         [&] { open(v128); }, k720, field20("DA720"), 60},
        {"KRV710 download file, then a 2.31 file", [&] { open(krv710, 2); }, [&] { open(v231); },
         field20("K720H6B1N4MN1N"), field20("DA720"), 60},
        {"KRV710 download file, then a 1.20 file updated to 1.28", [&] { open(krv710, 2); },
         [&] { openAndUpdate(v120, 6); }, k720, field20("K7200000"), 60},
        {"2.31 file of its own catalog number, then a 1.28 file", [&] { open(own231); },
         [&] { open(v128); }, k720, field20("DA720"), 60},
        {"2.31 file of its own catalog number, then a 1.20 file updated to 1.29",
         [&] { open(own231); }, [&] { openAndUpdate(v120, 7); }, k720, field20("K7200000"), 60},
        {"2.31 file of its own catalog number, then a 1.28 file updated to 2.31",
         [&] { open(own231); }, [&] { openAndUpdate(v128, 9); }, k720, field20("K7200000"), 60},
        {"KRV710 download file, then a new 1.28 file", [&] { open(krv710, 2); },
         [&] { newFile(6); }, k720, field20("K7200000"), 60},
        {"50 Hz 2.31 file, then a new 1.28 file", [&] { open(own231); }, [&] { newFile(6); }, k720,
         field20("K7200000"), 60},
        {"KRV710 download file, then a new 2.31 file", [&] { open(krv710, 2); },
         [&] { newFile(9); }, k720, field20("K7200000"), 60},
        {"50 Hz 2.31 file, then a new 2.31 file", [&] { open(own231); }, [&] { newFile(9); }, k720,
         field20("K7200000"), 60},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        start();
        dialogs.clear();
        c.file();
        const bool doneAtOnceAlone = doneAtOnce;
        const EditView shownAlone = shown;
        const Bytes alone = save("alone" + std::to_string(n) + ".bin");

        start();
        c.before();
        dialogs.clear();
        c.file();
        const Bytes after = save("after" + std::to_string(n) + ".bin");
        // No message but the same as for the file alone.
        EXPECT_TRUE(dialogs.messageTexts().empty()) << dialogs.messageTexts().front();
        EXPECT_TRUE(dialogs.mismatches().empty());
        // The new-file window asks for a catalog number as it does in a new
        // program, and the editing window shows the file as it does there.
        EXPECT_EQ(doneAtOnce, doneAtOnceAlone);
        EXPECT_EQ(shown, shownAlone);

        const Identity i = identityOf(after);
        ASSERT_TRUE(i.prefix);
        EXPECT_EQ(i.catalogNumber, c.catalog);
        EXPECT_EQ(i.modelCode, c.model);
        EXPECT_EQ(i.frequency, c.frequency);
        EXPECT_EQ(i.currentType, 5);
        EXPECT_TRUE(i.reservedZero);
        EXPECT_EQ(i, identityOf(alone));
        EXPECT_TRUE(after == alone) << "the saved files differ beyond their prefix and header";
    }
}

// A KRV710 file's editing window shows the file's own current type, whatever
// the KRV720 file opened before it held.
TEST_F(DandrixSavedIdentity, AKrv710FileShowsItsOwnCurrentType)
{
    folder.write("Line7.DAT", fixtures::krv710DownloadFile()); // a 5 A relay
    const std::string krv710 = folder.file("Line7.DAT");
    const std::string oneAmp =
        write("OneAmp.bin", krv720(2.31f, "K720H5A1N4ND1N", "DA720X", 60, "", ""));
    start();
    open(krv710, 2);
    const EditView alone = shown;
    EXPECT_EQ(alone.currentType, "5");
    start();
    open(oneAmp);
    EXPECT_EQ(shown.currentType, "1");
    open(krv710, 2);
    EXPECT_EQ(shown, alone);
}

// A new file asked for and cancelled leaves the file open as it was: saved,
// it is byte for byte the file saved without the new-file window, whatever
// that window's catalog number said, and the editing window shows it as
// before.
TEST_F(DandrixSavedIdentity, ACancelledNewFileLeavesTheOpenFileAsItWas)
{
    // A 50 Hz relay of 1 A, as its catalog number says.
    Bytes original = krv720(2.31f, "K720V5A2B3DN2D", "K7200000", 50, "ab54", "cd62");
    original.at(11) = 1;
    const std::string own = write("Own50.bin", original);
    struct Case
    {
        const char* name;
        std::function<void(formNewFileOptions&)> act;
    };
    const Case cases[] = {
        {"Cancel", [](formNewFileOptions& d) { d.cmdCancel->click(); }},
        {"the proposed catalog number made, then Cancel",
         [this](formNewFileOptions& d) {
             onCatalog = [](FormCatalogNumber& w) { w.cmdDone->click(); };
             d.cmdCreateCatalogNumber->click();
             d.cmdCancel->click();
         }},
        {"a 60 Hz catalog number made at 2.30, then the close box",
         [this](formNewFileOptions& d) {
             choose(d.cboSettingsFileVersion, 8);
             onCatalog = makeDefaultNumber;
             d.cmdCreateCatalogNumber->click();
         }},
    };
    start();
    open(own);
    const Bytes alone = save("alone.bin");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        open(own);
        const EditView opened = shown;
        EXPECT_EQ(opened.frequency, "50 Hertz");
        dialogs.clear();
        onNewFile = c.act;
        form->mnuNew->trigger();
        form->mnuEditSettings[1]->trigger();
        EXPECT_EQ(shown, opened);
        const Bytes saved = save("saved" + std::to_string(++n) + ".bin");
        EXPECT_TRUE(dialogs.messageTexts().empty()) << dialogs.messageTexts().front();
        form->mnuEditSettings[1]->trigger();
        EXPECT_EQ(shown, opened) << "after the save";
        const Identity i = identityOf(saved);
        EXPECT_EQ(i.frequency, 50);
        EXPECT_EQ(i.catalogNumber, field20("K720V5A2B3DN2D"));
        EXPECT_EQ(i, identityOf(original));
        EXPECT_TRUE(saved == alone) << "the saved file differs from the file saved alone";
    }
}
