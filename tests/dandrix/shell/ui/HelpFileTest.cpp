// The Help menu's two pages beside the program, opened in the user's browser
// the way the web page is (without one, in a window of the program's own),
// and a program page that tells of every command the main window's and the
// editing window's menus show.

#include "dandrix/program/ui/DandrixProgram.h"
#include "tools/fixtures/dandrix/DefaultSettingsFile.h"

#include "common/FileIo.h"
#include "common/Maker.h"
#include "common/ScriptedDialogService.h"
#include "common/WebPage.h"

#include "support/FakeXdgOpen.h"
#include "support/HelpPage.h"
#include "support/HelpWindow.h"
#include "support/MenuCaptions.h"
#include "support/Settle.h"
#include "support/WindowTestFolder.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using dandrix::program::ui::DandrixProgram;
using dandrix::shell::ui::FormSEA;

namespace {

struct DandrixHelp : ::testing::Test
{
    testsupport::WindowTestFolder window;
    testsupport::TempFolder& folder = window.folder;
    common::ScriptedDialogService dialogs{"Dandrix32"};
    std::vector<std::string> opened;
    bool browserStarts = true;
    bool desktopBrowser = false;              // the desktop's opener, not the test's
    std::vector<std::string> editingCaptions; // the editing window's menus when it opened
    std::unique_ptr<DandrixProgram> program;
    FormSEA* form = nullptr; // the program's main window

    FormSEA& start(std::vector<std::string> arguments = {})
    {
        FormSEA::Options options;
        options.arguments = std::move(arguments);
        options.startFolder = folder.path();
        options.dialogs = &dialogs;
        if (!desktopBrowser)
            options.openExternal = [this](const std::string& address) {
                opened.push_back(address);
                return browserStarts;
            };
        options.runEditSettings = [this](QDialog& editing) {
            editingCaptions = testsupport::shownMenuCaptions(*editing.findChild<QMenuBar*>());
            editing.hide();
        };
        program = std::make_unique<DandrixProgram>(options);
        form = &program->mainWindow();
        form->Form_Load();
        dialogs.clear();
        return *form;
    }
};

} // namespace

TEST_F(DandrixHelp, BothHelpCommandsOpenTheirPageInTheBrowserOrTellItMissing)
{
    FormSEA& f = start();
    const struct
    {
        QAction* command;
        const char* page;
        const char* what;
    } cases[] = {
        {f.SEA, "Dandx32.htm", "The help file"},
        {f.Manual, "720SET2.htm", "The settings manual help file"},
    };
    for (const auto& c : cases) {
        const std::string page = folder.file(c.page);
        const std::string html = std::string("<html><head><title>") + c.what +
                                 "</title></head><body><h1>" + c.page +
                                 "</h1><p>What the page tells.</p></body></html>";
        folder.write(c.page, html);
        opened.clear();
        dialogs.clear();
        browserStarts = true;
        c.command->trigger();
        ASSERT_EQ(opened.size(), 1u) << c.page;
        EXPECT_EQ(QUrl(QString::fromStdString(opened[0])).toLocalFile().toStdString(), page);
        EXPECT_TRUE(dialogs.shown().empty()) << c.page;

        // Without a browser the page shows in a window of the program's own;
        // the web page, which is not the program's, says it is missing.
        browserStarts = false;
        c.command->trigger();
        EXPECT_TRUE(dialogs.shown().empty()) << c.page;
        const QTextBrowser* shown = testsupport::shownHelpBrowser(f);
        ASSERT_NE(shown, nullptr) << c.page;
        EXPECT_TRUE(testsupport::showsPage(*shown, html)) << c.page;
        f.mnuQORlvqx->trigger();
        EXPECT_EQ(dialogs.messageTexts().size(), 1u) << c.page;

        std::filesystem::remove(page);
        opened.clear();
        dialogs.clear();
        c.command->trigger();
        EXPECT_TRUE(opened.empty()) << c.page;
        EXPECT_EQ(dialogs.messageTexts(), std::vector<std::string>{std::string(c.what) + " " +
                                                                   page + " could not be opened."});
    }
}

// A desktop whose opener can open nothing (xdg-open ends with 3, as where no
// browser is set): once it has ended, each help page shows in the program's
// own window and the web page's failure is told with its reason.
TEST_F(DandrixHelp, AnOpenerThatCanOpenNothingIsToldOnceItHasEnded)
{
    const testsupport::FakeXdgOpen xdgOpen(3);
    desktopBrowser = true;
    FormSEA& f = start();
    std::vector<std::string> addresses;
    for (const auto& [command, name] :
         {std::pair{f.SEA, "Dandx32.htm"}, std::pair{f.Manual, "720SET2.htm"}}) {
        SCOPED_TRACE(name);
        const std::string html = std::string("<html><head><title>") + name +
                                 "</title></head><body><p>What the page tells.</p></body></html>";
        folder.write(name, html);
        if (QWidget* before = testsupport::shownHelpBrowser(f))
            before->window()->hide();
        command->trigger();
        const QTextBrowser* shown = nullptr;
        ASSERT_TRUE(testsupport::settleUntil(
            [&] { return (shown = testsupport::shownHelpBrowser(f)) != nullptr; }));
        EXPECT_TRUE(testsupport::showsPage(*shown, html));
        addresses.push_back(common::fileAddress(folder.file(name)));
    }
    EXPECT_TRUE(dialogs.shown().empty());

    f.mnuQORlvqx->trigger();
    ASSERT_TRUE(testsupport::settleUntil([&] { return !dialogs.shown().empty(); }));
    testsupport::settle(); // the ended opener's process goes
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{
                  "The internet connection could not be established.  The following error "
                  "was reported:\r\nYour browser does not have the necessary file "
                  "associations."});
    addresses.push_back(common::maker::kWebAddress);
    EXPECT_EQ(xdgOpen.addresses(), addresses);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DandrixHelp, TheProgramPageTellsOfEveryCommandTheMenusShow)
{
    const testsupport::HelpPage page = testsupport::readHelpPage(
        common::readFileText(std::string(SUITE_SOURCE_DIR) + "/data/Dandx32.htm"));
    EXPECT_TRUE(page.problems.empty()) << page.problems.front();
    const auto bytes = fixtures::defaultSettingsFile(1.29f);
    folder.write("Old.bin", std::string(bytes.begin(), bytes.end()));
    FormSEA& f = start({folder.file("Old.bin")});
    ASSERT_FALSE(editingCaptions.empty());
    std::vector<std::string> captions =
        testsupport::shownMenuCaptions(*f.menuBar(), testsupport::recentFileItems(*f.menuBar()));
    captions.insert(captions.end(), editingCaptions.begin(), editingCaptions.end());
    for (const std::string& caption : captions)
        EXPECT_NE(page.text.find(caption), std::string::npos) << caption;
}
