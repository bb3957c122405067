/*
 * Runs commands of the main form from click to result: making a new KRV710 logic from the signal
 * databases, opening the help page and the web pages, and showing the About box. Dialogs are
 * answered by the test, either by a function in onDialog that drives the version dialog or by
 * answers queued in dialogs, so these must be set before the click. Addresses meant for the
 * browser are collected in opened, with openerSucceeds deciding the outcome; one test puts a fake
 * xdg-open process in its place.
 */
#include "tembrak/editor/ui/formKrv710OptionsTembrak.h"

#include "TembrakWindow.h"
#include "common/AboutText.h"
#include "common/FileIo.h"
#include "common/Maker.h"
#include "common/ProgramFolder.h"
#include "common/WebPage.h"
#include "tembrak/logic/Krv710SignalDatabase.h"

#include "support/FakeXdgOpen.h"
#include "support/HelpPage.h"
#include "support/HelpWindow.h"
#include "support/MenuCaptions.h"
#include "support/Settle.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include <filesystem>

using common::Answer;
using namespace tembrak::logic;
using tembrak::editor::ui::formKrv710OptionsTembrak;

namespace {

struct NewKrv710 : testsupport::TembrakWindow
{
    // Version 1.10 has one option number and 1.20 has two, so choosing a version changes the
    // options offered.
    void writeThreeDatabases()
    {
        writeDatabase("1.10", 0);
        writeDatabase("1.20", 5);
        writeDatabase("1.20", 2);
    }
    static std::vector<std::string> items(const QComboBox& list)
    {
        std::vector<std::string> e;
        for (int i = 0; i < list.count(); ++i)
            e.push_back(list.itemText(i).toStdString());
        return e;
    }
    // Runs the command with `act` driving the version dialog.
    void newKrv710(const std::function<void(formKrv710OptionsTembrak&)>& act)
    {
        // The function runs inside the click, while the dialog is open. It holds act by reference
        // and is therefore cleared again before act goes out of scope.
        onDialog = [&](QDialog& q) { act(dynamic_cast<formKrv710OptionsTembrak&>(q)); };
        form->mnuFileNewKrv710_Click();
        onDialog = nullptr;
    }
};

} // namespace

TEST_F(NewKrv710, VersionAndOptionsFromTheDatabasesMakeAnEmptyLogic)
{
    writeThreeDatabases();
    start({writeSample()});
    // Hidden with databases too: the command is reached from no menu.
    EXPECT_FALSE(form->mnuFileNewKrv710->isVisible());
    // In the order a folder may list them.
    form->session().logic().Krv710Databases = buildKrv710DatabaseList(
        {"PLC00110_OPT00000.710", "PLC00120_OPT00005.710", "PLC00120_OPT00002.710"});
    // The list just set has option 5 before option 2, and the dialog must keep that order instead
    // of sorting, so index 1 below selects option 2.
    newKrv710([&](formKrv710OptionsTembrak& d) {
        EXPECT_EQ(d.windowTitle(), "Change KRV710 Version");
        EXPECT_EQ(items(*d.cboSettingsFileVersionKrv710),
                  (std::vector<std::string>{"1.10", "1.20"}));
        d.cboSettingsFileVersionKrv710->setCurrentIndex(1);
        // Setting the index from code does not emit QComboBox's activated signal, so the test
        // calls the handler itself.
        d.cboSettingsFileVersionKrv710_Click();
        EXPECT_EQ(items(*d.cboSelectOptions), (std::vector<std::string>{"5", "2"}));
        EXPECT_EQ(d.cboSelectOptions->currentIndex(), 0);
        d.cboSelectOptions->setCurrentIndex(1);
        d.cboSelectOptions_Click();
        d.cmdDone_Click();
    });
    // A reference to the session's live logic, not a copy: the checks after the second dialog read
    // the state Cancel left through this same name.
    const LogicState& s = form->session().logic();
    EXPECT_EQ(s.PlcModel, plcmodel::Krv710);
    EXPECT_FLOAT_EQ(s.Krv710Header.DatabaseVersion, 1.2f);
    EXPECT_EQ(s.Krv710Header.Options, 2);
    EXPECT_EQ(s.NumberOfGroups, 6);
    EXPECT_EQ(s.LogicData.group(1), PlcLogicGroup{});
    EXPECT_FALSE(s.LogicChanged);
    EXPECT_EQ(s.LogicFileName, "New_File.ckv");
    EXPECT_EQ(form->windowTitle().toStdString(),
              "KRV710 Programmable Logic          (File: " + folder.path() +
                  "/New_File.ckv) Version: 2.30");
    // isVisibleTo asks whether the label would show along with the form, so the result does not
    // depend on the form being on screen. With six groups, label 7 and menu entry 8 must be gone.
    EXPECT_FALSE(form->lblGroupNumber[7]->isVisibleTo(form));
    EXPECT_FALSE(form->mnuGroup[8]->isVisible());
    EXPECT_TRUE(form->lblGroupNumber[6]->isVisibleTo(form));

    // The next opening preselects the choice; Cancel after changes restores it
    // and leaves the logic as it is.
    form->session().logic().LogicData.group(1).timer(1, 1) = 5;
    dialogs.answer(Answer::No);
    newKrv710([&](formKrv710OptionsTembrak& d) {
        EXPECT_EQ(d.cboSettingsFileVersionKrv710->currentIndex(), 1);
        EXPECT_EQ(d.cboSelectOptions->currentIndex(), 1);
        // The handler has taken up the other version by the time Cancel is called, so there is a
        // change to restore.
        d.cboSettingsFileVersionKrv710->setCurrentIndex(0);
        d.cboSettingsFileVersionKrv710_Click();
        d.cmdCancel_Click();
    });
    EXPECT_EQ(s.Krv710SelectedVersionId, 1);
    EXPECT_EQ(s.Krv710SelectedOptionIndex, 1);
    EXPECT_EQ(s.LogicData.group(1).timer(1, 1), 5);
}

TEST_F(NewKrv710, UnsavedChangesCancelledSaveAndUnreadableDatabaseStop)
{
    writeThreeDatabases();
    start({writeSample()});
    form->session().logic().LogicChanged = kTrue;
    bool shown = false;
    // Yes agrees to save, and nullopt then cancels the save dialog. The command must stop there,
    // before the version dialog opens, or the unsaved changes would be lost.
    dialogs.answer(Answer::Yes).answerSave(std::nullopt);
    newKrv710([&](formKrv710OptionsTembrak&) { shown = true; });
    EXPECT_FALSE(shown);
    EXPECT_EQ(form->session().logic().PlcModel, plcmodel::Krv720);

    // A database that cannot be read: told, nothing changed.
    folder.write("PLC00110_OPT00000.710", "KRV710 PLC\r\n1.00\r\n");
    // A full copy, to compare with after the failure. The database file was replaced after the
    // start, so its version is still offered and the error comes only once it is chosen.
    const LogicState before = form->session().logic();
    dialogs.answer(Answer::No);
    newKrv710([&](formKrv710OptionsTembrak& d) {
        d.cboSettingsFileVersionKrv710->setCurrentIndex(0);
        d.cboSettingsFileVersionKrv710_Click();
        d.cmdDone_Click();
    });
    EXPECT_EQ(dialogs.messageTexts().back().rfind("There was an error trying to open the File.", 0),
              0u);
    EXPECT_EQ(form->session().logic().PlcModel, plcmodel::Krv720);
    EXPECT_EQ(form->session().logic().LogicData, before.LogicData);
    EXPECT_EQ(form->session().logic().LogicFilePath, before.LogicFilePath);
    // The dialog had moved the selection to index 0, so a failed read has to put back the version,
    // its index and the option as well as leave the logic alone.
    EXPECT_EQ(form->session().logic().Krv710SelectedVersionId, before.Krv710SelectedVersionId);
    EXPECT_EQ(form->session().logic().Krv710SelectedVersion, before.Krv710SelectedVersion);
    EXPECT_EQ(form->session().logic().Krv710SelectedOptionIndex, before.Krv710SelectedOptionIndex);
}

TEST_F(NewKrv710, WithoutDatabasesTheEntryIsHiddenAndTheDialogSaysSo)
{
    start();
    EXPECT_FALSE(form->mnuFileNewKrv710->isVisible());
    newKrv710([&](formKrv710OptionsTembrak& d) {
        EXPECT_FALSE(d.cmdDone->isEnabled());
        EXPECT_EQ(d.cboSettingsFileVersionKrv710->count(), 0);
        d.close(); // the close box is Cancel
        EXPECT_TRUE(d.cancelled());
    });
    EXPECT_EQ(dialogs.messageTexts().back(),
              "There is no KRV710 signal database (PLC*.710) in the program folder " +
                  common::programFolder() + ".");
    EXPECT_EQ(form->session().logic().PlcModel, plcmodel::Krv720);
}

using HelpWebAbout = testsupport::TembrakWindow;

const std::string kShippedHelp = std::string(SUITE_SOURCE_DIR) + "/data/Tembrk32.htm";

TEST_F(HelpWebAbout, HelpOpensThePageBesideTheProgramInTheBrowserAsTheWebPagesDo)
{
    start();
    const std::string path = common::programFile("Tembrk32.htm");
    // Copied after the start, which works because the page is looked for only when Help is
    // clicked.
    std::filesystem::copy_file(kShippedHelp, path);
    form->mnuHelpHelp_Click();
    ASSERT_EQ(opened.size(), 1u);
    // The opener receives an address; turning it back into a path keeps the check independent of
    // escaped characters.
    EXPECT_EQ(QUrl(QString::fromStdString(opened[0])).toLocalFile().toStdString(), path);
    EXPECT_TRUE(dialogs.shown().empty());
    // An override cursor still set here would be a busy pointer that the command forgot to take
    // back; the failing paths are checked for it too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    EXPECT_EQ(testsupport::shownHelpBrowser(*form), nullptr) << "the browser has it";

    // Without a browser Help shows the page in a window of the program's
    // own; the web pages, which are not the program's, say it is missing.
    openerSucceeds = false;
    form->mnuHelpHelp_Click();
    EXPECT_TRUE(dialogs.shown().empty());
    const QTextBrowser* shown = testsupport::shownHelpBrowser(*form);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(testsupport::showsPage(*shown, common::readFileText(kShippedHelp)));
    form->mnuQORlvqx_Click();
    // One message in all: Help fell back to its own window silently, and only the web page
    // reported the missing browser.
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    std::filesystem::remove(path);
    // Emptied so that the check below proves Help did not hand the missing page to the browser.
    opened.clear();
    form->mnuHelpHelp_Click();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(dialogs.messageTexts().back(), "The help file " + path + " could not be opened.");
}

// A desktop whose opener can open nothing (xdg-open ends with 3, as where no
// browser is set): once it has ended, Help shows the page in the program's
// own window and a web page's failure is told with its reason.
TEST_F(HelpWebAbout, AnOpenerThatCanOpenNothingIsToldOnceItHasEnded)
{
    const testsupport::FakeXdgOpen xdgOpen(3);
    desktopBrowser = true;
    start();
    const std::string path = common::programFile("Tembrk32.htm");
    std::filesystem::copy_file(kShippedHelp, path);

    form->mnuHelpHelp_Click();
    const QTextBrowser* shown = nullptr;
    // The failure is known only once the opener's process has ended, so events have to run until
    // the window appears. The condition also stores the browser it finds for the check that
    // follows.
    ASSERT_TRUE(testsupport::settleUntil(
        [&] { return (shown = testsupport::shownHelpBrowser(*form)) != nullptr; }));
    EXPECT_TRUE(testsupport::showsPage(*shown, common::readFileText(kShippedHelp)));
    EXPECT_TRUE(dialogs.shown().empty());

    form->mnuQORlvqx_Click();
    ASSERT_TRUE(testsupport::settleUntil([&] { return !dialogs.shown().empty(); }));
    testsupport::settle(); // the ended opener's process goes
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{
                  "The internet connection could not be established.  The following error "
                  "was reported:\r\nYour browser does not have the necessary file "
                  "associations."});
    // Both addresses reached the opener, in the order of the clicks, so both fallbacks came from
    // its exit code and not from a call that was never made.
    EXPECT_EQ(xdgOpen.addresses(),
              (std::vector<std::string>{common::fileAddress(path), common::maker::kWebAddress}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(HelpWebAbout, ThePageTellsOfEveryCommandTheMenusShow)
{
    const testsupport::HelpPage page =
        testsupport::readHelpPage(common::readFileText(kShippedHelp));
    // GoogleTest evaluates the streamed part only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(page.problems.empty()) << page.problems.front();
    start();
    // A logic of either version, so that every category the menu lists is met.
    for (QAction* newLogic : {form->mnuNewFileVer100, form->mnuNewFileVer230}) {
        newLogic->trigger();
        // Recent file entries carry file names instead of command captions, so they are collected
        // here to be told apart from the commands.
        const auto recent = testsupport::recentFileItems(*form->menuBar());
        for (const std::string& caption : testsupport::shownMenuCaptions(*form->menuBar(), recent))
            EXPECT_NE(page.text.find(caption), std::string::npos) << caption;
    }
}

TEST_F(HelpWebAbout, WebPagesWriteTheTemporaryPageOnceAndTellAMissingBrowser)
{
    start();
    EXPECT_TRUE(form->mnuQORlvqx->isVisible());
    EXPECT_FALSE(form->mnuSoftwareFTPSite->isVisible());
    EXPECT_FALSE(form->mnuQORHomePage->isVisible());
    form->mnuQORlvqx_Click();
    EXPECT_EQ(folder.read("Quelvor.htm"), "https://www.example.com/qor/\r\n");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://www.example.com/qor/");
    EXPECT_TRUE(dialogs.shown().empty());

    // Other text stands in for a page written earlier: the next command must leave the file as it
    // is and still open its own address.
    folder.write("Quelvor.htm", "kept\r\n");
    openerSucceeds = false;
    // This entry is hidden in the menu, so the test reaches its handler directly.
    form->mnuSoftwareFTPSite_Click();
    EXPECT_EQ(folder.read("Quelvor.htm"), "kept\r\n");
    EXPECT_EQ(opened.back(), "ftp://ftp.example.com/qor/");
    EXPECT_EQ(dialogs.messageTexts().back(),
              "The internet connection could not be established.  The following error was "
              "reported:\r\nYour browser does not have the necessary file associations.");
    EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(HelpWebAbout, AboutBoxCaptionAndRevision)
{
    start();
    form->mnuAbout_Click();
    // The click returns while the box is still open, so the form gives access to it and the test
    // closes it at the end.
    QWidget* about = form->aboutBox();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), "Tembrak - KRV720 Programmable Logic Designer");
    // The build number is padded with zeros to four digits after the dot.
    EXPECT_EQ(common::aboutBuildText(15), ".0015");
    bool described = false;
    for (const QLabel* l : about->findChildren<QLabel*>())
        if (l->text().startsWith("Tembrak - KRV720 Programmable Logic Designer\nVersion 3.04.0002"))
            described = true;
    EXPECT_TRUE(described);
    about->close();
}
