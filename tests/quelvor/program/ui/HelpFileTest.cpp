// Help > Help: the program's own page beside it, opened in the user's browser
// the way the web pages are (without one, in a window of its own), and a page that tells of every
// command the menus show.

#include "quelvor/program/ui/ControlForm.h"

#include "common/FileIo.h"
#include "common/Maker.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogService.h"
#include "common/WebPage.h"

#include "support/FakeXdgOpen.h"
#include "support/HelpPage.h"
#include "support/HelpWindow.h"
#include "support/MenuCaptions.h"
#include "support/Settle.h"
#include "support/WindowTestFolder.h"

#include "SampleMainWindow.h"

#include <QApplication>
#include <QMenuBar>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using quelvor::program::ui::ControlForm;

namespace {

const std::string kShipped = std::string(SUITE_SOURCE_DIR) + "/data/QUELV1.htm";

struct QuelvorHelp : ::testing::Test
{
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    std::vector<std::string> opened;
    bool browserStarts = true;
    bool desktopBrowser = false; // the desktop's opener, not the test's

    testsupport::MainWindowUnderTest start()
    {
        ControlForm::Options options;
        options.dialogs = &dialogs;
        if (!desktopBrowser)
            options.openUrl = [this](const std::string& address) {
                opened.push_back(address);
                return browserStarts;
            };
        testsupport::MainWindowUnderTest program(options);
        program->Form_Load();
        dialogs.clear();
        return program;
    }
};

} // namespace

TEST_F(QuelvorHelp, HelpOpensThePageBesideTheProgramInTheBrowserAsTheWebPagesDo)
{
    // A program folder whose name needs escaping in an address.
    const std::string programs = window.folder.file("Haldrix #2 100%");
    std::filesystem::create_directory(programs);
    common::setProgramFolder(programs);
    const std::string page = programs + "/QUELV1.htm";
    std::filesystem::copy_file(kShipped, page);
    auto program = start();

    program->mnuHelp->trigger();
    ASSERT_EQ(opened.size(), 1u);
    const QUrl address(QString::fromStdString(opened[0]));
    EXPECT_TRUE(address.isLocalFile()) << opened[0];
    EXPECT_EQ(address.toLocalFile().toStdString(), page);
    EXPECT_TRUE(dialogs.shown().empty());

    EXPECT_EQ(testsupport::shownHelpBrowser(*program), nullptr) << "the browser has it";

    // Without a browser Help shows the page in a window of the program's
    // own; the web pages, which are not the program's, say it is missing.
    browserStarts = false;
    program->mnuHelp->trigger();
    EXPECT_TRUE(dialogs.shown().empty());
    const QTextBrowser* shown = testsupport::shownHelpBrowser(*program);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(testsupport::showsPage(*shown, common::readFileText(kShipped)));
    program->mnuQORkvqxHome->trigger();
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{
                  "The internet connection could not be established.  The following error "
                  "was reported:\r\nYour browser does not have the necessary file "
                  "associations."});

    // A page that is not there is told, and no browser starts.
    std::filesystem::remove(page);
    opened.clear();
    dialogs.clear();
    program->mnuHelp->trigger();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{"The help file " + page + " could not be opened."});
    EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
}

// A desktop whose opener can open nothing (xdg-open ends with 3, as where no
// browser is set): once it has ended, Help shows the page in the program's
// own window and a web page's failure is told with its reason.
TEST_F(QuelvorHelp, AnOpenerThatCanOpenNothingIsToldOnceItHasEnded)
{
    const std::string page = common::programFile("QUELV1.htm");
    std::filesystem::copy_file(kShipped, page);
    const testsupport::FakeXdgOpen xdgOpen(3);
    desktopBrowser = true;
    auto program = start();

    program->mnuHelp->trigger();
    const QTextBrowser* shown = nullptr;
    ASSERT_TRUE(testsupport::settleUntil(
        [&] { return (shown = testsupport::shownHelpBrowser(*program)) != nullptr; }));
    EXPECT_TRUE(testsupport::showsPage(*shown, common::readFileText(kShipped)));
    EXPECT_TRUE(dialogs.shown().empty());

    program->mnuQORkvqxHome->trigger();
    ASSERT_TRUE(testsupport::settleUntil([&] { return !dialogs.shown().empty(); }));
    testsupport::settle(); // the ended opener's process goes
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{
                  "The internet connection could not be established.  The following error "
                  "was reported:\r\nYour browser does not have the necessary file "
                  "associations."});
    EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
    EXPECT_EQ(xdgOpen.addresses(),
              (std::vector<std::string>{common::fileAddress(page), common::maker::kWebAddress}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QuelvorHelp, ThePageTellsOfEveryCommandTheMenusShow)
{
    const testsupport::HelpPage page = testsupport::readHelpPage(common::readFileText(kShipped));
    EXPECT_TRUE(page.problems.empty()) << page.problems.front();
    auto program = start();
    for (const std::string& caption : testsupport::shownMenuCaptions(*program->menuBar()))
        EXPECT_NE(page.text.find(caption), std::string::npos) << caption;
}
