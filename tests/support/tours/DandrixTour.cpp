#include "support/tours/DandrixTour.h"

#include "tools/fixtures/dandrix/DefaultSettingsFile.h"
#include "tools/fixtures/dandrix/Krv710DownloadFile.h"

#include "common/ui/formHomeDir.h"
#include "dandrix/checking/ui/formDisplayParamErrors.h"
#include "dandrix/checking/ui/formProblem.h"
#include "dandrix/editing/ui/formCompare.h"
#include "dandrix/editing/ui/formEditSettings.h"
#include "dandrix/model/ParameterModel.h"
#include "dandrix/shell/ui/FormCatalogNumber.h"
#include "dandrix/shell/ui/formKrv710Options.h"
#include "dandrix/shell/ui/formNewFileOptions.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

namespace testsupport {

using dandrix::model::Setting;
using dandrix::shell::ui::FormSEA;

namespace {

void choose(QComboBox* box, int position)
{
    box->setCurrentIndex(position);
    emit box->activated(position);
}

} // namespace

DandrixTour::DandrixTour(WindowLook look) : look_(std::move(look)) {}

void DandrixTour::start()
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
    program = std::make_unique<dandrix::program::ui::DandrixProgram>(options);
    form = &program->mainWindow();
    form->Form_Load();
}

// In each of its views: system (also with LINE_NAME chosen), a group's
// settings, its input, output and logic maps; then closed.
void DandrixTour::lookAtEditing(dandrix::editing::ui::formEditSettings& w)
{
    w.optGroup_Click(0);
    lookAt(look_, {w, "system"});
    const int lineName = form->session().state().model.current().indexOf(Setting::LINE_NAME);
    for (int row = 0; row < w.lstProblemList->count(); ++row)
        if (w.lstProblemList->item(row)->data(Qt::UserRole).toInt() == lineName)
            w.lstProblemList->setCurrentRow(row);
    lookAt(look_, {w, "LINE_NAME"});
    w.optGroup_Click(1);
    lookAt(look_, {w, "group"});
    w.optGroupInput_Click();
    lookAt(look_, {w, "input"});
    w.optGroupOutput_Click();
    lookAt(look_, {w, "output"});
    w.optGroupLogic_Click();
    lookAt(look_, {w, "logic"});
    w.cmdClose_Click();
}

// The options window of a new file of the last version, whose catalog
// number is made in its own window; the KRV710 version change.
void DandrixTour::lookAtNewFileWindows(QDialog& d)
{
    if (auto* n = dynamic_cast<dandrix::shell::ui::formNewFileOptions*>(&d)) {
        lookAt(look_, {*n});
        choose(n->cboSettingsFileVersion, n->cboSettingsFileVersion->count() - 1);
        n->optFiveAmpRelay->click();
        lookAt(look_, {*n, "last version"});
        n->cmdCreateCatalogNumber->click();
        lookAt(look_, {*n, "catalog number"});
        n->cmdDone->click();
    } else if (auto* c = dynamic_cast<dandrix::shell::ui::FormCatalogNumber*>(&d)) {
        lookAt(look_, {*c});
        c->txtCatalogNumber->setText("K720H5B1N4MN1N");
        emit c->txtCatalogNumber->textEdited(c->txtCatalogNumber->text());
        lookAt(look_, {*c, "typed"});
        c->cmdDone->click();
    } else if (auto* k = dynamic_cast<dandrix::shell::ui::formKrv710Options*>(&d)) {
        lookAt(look_, {*k});
        k->cmdCancel->click();
    }
    d.hide();
}

// A settings file whose reaches lie past their maximum: the correction
// report lists them.
std::string DandrixTour::faultyFile(const std::string& name)
{
    const auto bytes = fixtures::defaultSettingsFile(2.31f, [](auto& m) {
        auto& reach = m.entry(m.current().indexOf(Setting::Z1_PH_REACH));
        for (std::size_t g = 1; g <= 8; ++g)
            reach.values[g] = reach.maximum + 10;
    });
    folder.write(name, std::string(bytes.begin(), bytes.end()));
    return folder.file(name);
}

void DandrixTour::run()
{
    start();
    FormSEA& f = *form;
    lookAt(look_, {f, "start"});
    f.mnuNew->trigger();
    lookAt(look_, {f, "new"});

    // A file with problems: the correction report comes up with it.
    ASSERT_EQ(f.commands().OpenDownLoadFile(false, faultyFile("Line1.bin"), "Line1.bin"),
              dandrix::shell::OpenResult::Opened);
    ASSERT_NE(f.errorReport(), nullptr);
    lookAt(look_, {*f.errorReport()});
    f.errorReport()->hide();
    dialogs.answerOpen(faultyFile("Line2.bin"));
    f.mnuEditorAdvisorLoadSecondSettingsFile->trigger();
    f.showCompare();
    ASSERT_NE(f.compareWindow(), nullptr);
    lookAt(look_, {*f.compareWindow()});
    f.compareWindow()->hide();

    // The print dialog, modal: looked at while File > Print holds it open.
    bool printLooked = false;
    QTimer::singleShot(0, [&] {
        QWidget* d = QApplication::activeModalWidget();
        if (d == nullptr)
            return;
        lookAt(look_, {*d});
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
    lookAt(look_, {f.problemWindow()});
    f.problemWindow().hide();

    // A KRV710 file and its version change.
    folder.write("Line7.DAT", fixtures::krv710DownloadFile({}));
    f.commands().OpenDownLoadFile(false, folder.file("Line7.DAT"), "Line7.DAT", 2);
    lookAtOthers(look_, f, "krv710");
    lookAt(look_, {f, "krv710"});
    f.mnuFileChangeVerTo->trigger();

    f.mnuAbout_Click();
    lookAtOthers(look_, f, "about");
    lookAt(look_, {f, "about"});
    common::ui::formHomeDir home(dialogs, folder.path(), {}, "Dandrix", &f);
    lookAt(look_, {home});
    home.close();
    // Help without a browser: the page in a window of the program's own.
    std::filesystem::copy_file(std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Dandx32.htm",
                               folder.file("Dandx32.htm"));
    f.SEA->trigger();
    lookAtOthers(look_, f, "help");
    f.close();
}

} // namespace testsupport
