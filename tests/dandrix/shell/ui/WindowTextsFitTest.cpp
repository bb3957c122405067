// Every window of Dandrix32 as a user opens it: the main window, a new file's
// options and catalog number, the editing window in each of its views, the
// correction report, the problem list, the comparison, the print dialog, the
// KRV710 version change, the about box and the home folder. Each caption,
// button, tick box, option and read-out shows whole in the font the control
// really uses and reads against what it is drawn on.

#include "dandrix/program/ui/DandrixProgram.h"
#include "tools/fixtures/dandrix/DefaultSettingsFile.h"
#include "tools/fixtures/dandrix/Krv710DownloadFile.h"

#include "common/ScriptedDialogService.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/formHomeDir.h"
#include "dandrix/checking/ui/formDisplayParamErrors.h"
#include "dandrix/checking/ui/formProblem.h"
#include "dandrix/editing/ui/formCompare.h"
#include "dandrix/editing/ui/formEditSettings.h"
#include "dandrix/model/ParameterModel.h"
#include "dandrix/shell/ui/FormCatalogNumber.h"
#include "dandrix/shell/ui/formKrv710Options.h"
#include "dandrix/shell/ui/formNewFileOptions.h"

#include "support/Artefacts.h"
#include "support/DarkDesktop.h"
#include "support/FakeInstalledPrinters.h"
#include "support/Settle.h"
#include "support/TextFit.h"
#include "support/WindowTestFolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

using dandrix::model::Setting;
using dandrix::program::ui::DandrixProgram;
using dandrix::shell::ui::FormSEA;

namespace {

void choose(QComboBox* box, int position)
{
    box->setCurrentIndex(position);
    emit box->activated(position);
}

struct DandrixTexts : ::testing::Test
{
    testsupport::WindowTestFolder window;
    testsupport::TempFolder& folder = window.folder;
    common::ScriptedDialogService dialogs{"Dandrix32"};
    testsupport::FakeInstalledPrinters printers;
    std::unique_ptr<DandrixProgram> program;
    FormSEA* form = nullptr; // the program's main window
    testsupport::TextFindings found;
    int grabs = 0;

    static void settle() { testsupport::settle(); }
    // On a screen given, each window, frame included, must lie on it.
    std::optional<QSize> screen;
    QMargins frame;
    std::string offScreen;

    void look(QWidget& w)
    {
        if (!w.isVisible())
            w.show();
        settle();
        found.check(w);
        if (screen &&
            !QRect(QPoint(0, 0), *screen).contains(QRect(w.pos(), w.size().grownBy(frame))))
            offScreen += std::string(w.metaObject()->className()) + " at " + std::to_string(w.x()) +
                         "," + std::to_string(w.y()) + " " + std::to_string(w.width()) + "x" +
                         std::to_string(w.height()) + "\n";
        w.grab().save(QString::fromStdString(testsupport::artefactPath(
            "dandrix-" + std::to_string(++grabs) + "-" + w.metaObject()->className() + ".png")));
    }
    // The editing window in each of its views: system, a group's settings,
    // its input, output and logic maps.
    void lookAtEditing(dandrix::editing::ui::formEditSettings& w)
    {
        w.optGroup_Click(0);
        look(w);
        w.optGroup_Click(1);
        look(w);
        w.optGroupInput_Click();
        look(w);
        w.optGroupOutput_Click();
        look(w);
        w.optGroupLogic_Click();
        look(w);
        w.cmdClose_Click();
    }
    // The options window of a new file of the last version, whose catalog
    // number is made in its own window.
    void lookAtNewFileWindows(QDialog& d)
    {
        if (auto* n = dynamic_cast<dandrix::shell::ui::formNewFileOptions*>(&d)) {
            look(*n);
            choose(n->cboSettingsFileVersion, n->cboSettingsFileVersion->count() - 1);
            n->optFiveAmpRelay->click();
            look(*n);
            n->cmdCreateCatalogNumber->click();
            look(*n);
            n->cmdDone->click();
        } else if (auto* c = dynamic_cast<dandrix::shell::ui::FormCatalogNumber*>(&d)) {
            look(*c);
            c->txtCatalogNumber->setText("K720H5B1N4MN1N");
            emit c->txtCatalogNumber->textEdited(c->txtCatalogNumber->text());
            look(*c);
            c->cmdDone->click();
        } else if (auto* k = dynamic_cast<dandrix::shell::ui::formKrv710Options*>(&d)) {
            look(*k);
            k->cmdCancel->click();
        }
        d.hide();
    }
    FormSEA& start()
    {
        printers.printers = {{"Laser", {"Arial", "Courier New"}}};
        printers.defaultName = "Laser";
        FormSEA::Options options;
        options.startFolder = folder.path();
        options.dialogs = &dialogs;
        options.printers = &printers;
        options.runEditSettings = [this](QDialog& d) {
            lookAtEditing(static_cast<dandrix::editing::ui::formEditSettings&>(d));
        };
        options.runDialog = [this](QDialog& d) { lookAtNewFileWindows(d); };
        options.openExternal = [](const std::string&) { return false; }; // no browser
        program = std::make_unique<DandrixProgram>(options);
        form = &program->mainWindow();
        form->Form_Load();
        return *form;
    }
    // A settings file whose reaches lie past their maximum: the correction
    // report lists them.
    std::string faultyFile(const std::string& name)
    {
        const auto bytes = fixtures::defaultSettingsFile(2.31f, [](auto& m) {
            auto& reach = m.entry(m.current().indexOf(Setting::Z1_PH_REACH));
            for (std::size_t g = 1; g <= 8; ++g)
                reach.values[g] = reach.maximum + 10;
        });
        folder.write(name, std::string(bytes.begin(), bytes.end()));
        return folder.file(name);
    }
    // Every window of the program as a user opens it, each looked at.
    void lookAtEveryWindow()
    {
        FormSEA& f = start();
        look(f);
        f.mnuNew->trigger();
        look(f);

        // A file with problems: the correction report comes up with it.
        ASSERT_EQ(f.commands().OpenDownLoadFile(false, faultyFile("Line1.bin"), "Line1.bin"),
                  dandrix::shell::OpenResult::Opened);
        ASSERT_NE(f.errorReport(), nullptr);
        look(*f.errorReport());
        dialogs.answerOpen(faultyFile("Line2.bin"));
        f.mnuEditorAdvisorLoadSecondSettingsFile->trigger();
        f.showCompare();
        ASSERT_NE(f.compareWindow(), nullptr);
        look(*f.compareWindow());

        // The print dialog, modal: looked at while File > Print holds it open.
        bool printLooked = false;
        QTimer::singleShot(0, [&] {
            QWidget* d = QApplication::activeModalWidget();
            if (d == nullptr)
                return;
            look(*d);
            printLooked = true;
            d->close();
        });
        f.FilePrint->setEnabled(true);
        f.FilePrint->trigger();
        EXPECT_TRUE(printLooked);

        // A listing with a problem: the problem list.
        folder.write("Problems.txt", "ACTIVE_GROUP = 1\r\nBOGUS_NAME = 3\r\nEND\r\n");
        dialogs.answerOpen(folder.file("Problems.txt"));
        f.FileOpen_Click();
        look(f.problemWindow());

        // A KRV710 file and its version change.
        folder.write("Line7.DAT", fixtures::krv710DownloadFile({}));
        f.commands().OpenDownLoadFile(false, folder.file("Line7.DAT"), "Line7.DAT", 2);
        look(f);
        f.mnuFileChangeVerTo->trigger();

        f.mnuAbout_Click();
        settle();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != &f)
                look(*w);
        common::ui::formHomeDir home(dialogs, folder.path(), {}, "Dandrix", &f);
        look(home);
        // Help without a browser: the page in a window of the program's own.
        std::filesystem::copy_file(std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Dandx32.htm",
                                   folder.file("Dandx32.htm"));
        f.SEA->trigger();
        settle();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != &f)
                look(*w);
        form->close();
    }
};

} // namespace

TEST_F(DandrixTexts, EveryWindowShowsItsTextsWhole)
{
    lookAtEveryWindow();
    EXPECT_EQ(found.report(), "");
}

// On a dark desktop theme every text still reads.
TEST_F(DandrixTexts, EveryWindowReadsOnADarkDesktop)
{
    testsupport::DarkDesktop dark;
    lookAtEveryWindow();
    EXPECT_EQ(found.report(), "");
}

// On a 640 x 480 screen every window, frame and title bar included, lies on
// the screen, and its texts still show whole.
TEST_F(DandrixTexts, OnTheSmallScreenEveryWindowLiesOnIt)
{
    screen = QSize(640, 480);
    frame = QMargins(4, 24, 4, 4);
    common::ui::ScreenMetrics::setScreenSizeOverride(*screen);
    common::ui::ScreenMetrics::setFrameMarginsOverride(frame);
    lookAtEveryWindow();
    EXPECT_EQ(offScreen, "");
    EXPECT_EQ(found.report(), "");
}
