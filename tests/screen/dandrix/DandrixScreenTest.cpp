// Dandrix32's windows on a real screen with a window manager (run by
// tools/xvfb-screen.sh at 1024 x 768 and at 640 x 480): each caption and
// read-out shows whole on the screen's image, inside its window, on the
// screen and readable. The main window, a new file's options and catalog
// number, the editing window in each of its views (the system view with
// LINE_NAME chosen, whose value limits hide), the correction report, the
// comparison, the print dialog, the problem list, the KRV710 version change,
// the about box and the home folder.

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
#include "support/FakeInstalledPrinters.h"
#include "support/ScreenText.h"
#include "support/Settle.h"
#include "support/WindowTestFolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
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

struct DandrixScreen : ::testing::Test
{
    testsupport::WindowTestFolder window;
    testsupport::TempFolder& folder = window.folder;
    common::ScriptedDialogService dialogs{"Dandrix32"};
    testsupport::FakeInstalledPrinters printers;
    std::unique_ptr<DandrixProgram> program;
    FormSEA* form = nullptr; // the program's main window
    testsupport::ScreenTextFindings found;
    std::string screen;
    int grabs = 0;

    DandrixScreen()
    {
        common::ui::ScreenMetrics::setScreenSizeOverride(std::nullopt);
        found.saveGrab_ = [](const QImage& image, const std::string& name) {
            image.save(QString::fromStdString(testsupport::artefactPath(name)));
        };
        const QSize s = QGuiApplication::primaryScreen()->size();
        screen = std::to_string(s.width()) + "x" + std::to_string(s.height());
    }
    void SetUp() override
    {
        if (qEnvironmentVariable("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs a display with a window manager (tools/xvfb-screen.sh)";
    }

    void look(QWidget& w, const std::string& what = {})
    {
        if (!w.isVisible())
            w.show();
        found.check(w, screen + ": ",
                    screen + "-" + std::to_string(++grabs) + "-" + testsupport::shortClassName(w) +
                        (what.empty() ? "" : "-" + what) + ".png");
    }
    // Every window on show but the main window, each on top and then hidden;
    // then the main window.
    void lookAtAll(const std::string& what)
    {
        testsupport::settle();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != form) {
                look(*w, what);
                w->hide();
            }
        look(*form, what);
    }
    // The editing window in each of its views: system (with LINE_NAME
    // chosen), a group's settings, its input, output and logic maps.
    void lookAtEditing(dandrix::editing::ui::formEditSettings& w)
    {
        w.optGroup_Click(0);
        look(w, "system");
        const int lineName = form->session().state().model.current().indexOf(Setting::LINE_NAME);
        for (int row = 0; row < w.lstProblemList->count(); ++row)
            if (w.lstProblemList->item(row)->data(Qt::UserRole).toInt() == lineName)
                w.lstProblemList->setCurrentRow(row);
        testsupport::settle();
        look(w, "LINE_NAME");
        w.optGroup_Click(1);
        look(w, "group");
        w.optGroupInput_Click();
        look(w, "input");
        w.optGroupOutput_Click();
        look(w, "output");
        w.optGroupLogic_Click();
        look(w, "logic");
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
};

} // namespace

TEST_F(DandrixScreen, EveryWindowShowsItsTextsWhole)
{
    FormSEA& f = start();
    look(f, "start");
    f.mnuNew->trigger();
    look(f, "new");

    // A file with problems: the correction report comes up with it.
    ASSERT_EQ(f.commands().OpenDownLoadFile(false, faultyFile("Line1.bin"), "Line1.bin"),
              dandrix::shell::OpenResult::Opened);
    ASSERT_NE(f.errorReport(), nullptr);
    look(*f.errorReport());
    f.errorReport()->hide();
    dialogs.answerOpen(faultyFile("Line2.bin"));
    f.mnuEditorAdvisorLoadSecondSettingsFile->trigger();
    f.showCompare();
    ASSERT_NE(f.compareWindow(), nullptr);
    look(*f.compareWindow());
    f.compareWindow()->hide();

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
    f.problemWindow().hide();

    // A KRV710 file and its version change.
    folder.write("Line7.DAT", fixtures::krv710DownloadFile({}));
    f.commands().OpenDownLoadFile(false, folder.file("Line7.DAT"), "Line7.DAT", 2);
    lookAtAll("krv710");
    f.mnuFileChangeVerTo->trigger();

    f.mnuAbout_Click();
    lookAtAll("about");
    common::ui::formHomeDir home(dialogs, folder.path(), {}, "Dandrix", &f);
    look(home);
    home.close();
    form->close();
    EXPECT_GE(found.windows(), 18);
    EXPECT_EQ(found.report(), "");
}
