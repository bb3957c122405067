#include "common/WebPage.h"

#include "common/ProgramFolder.h"
#include "common/ScriptedDialogService.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::TempFolder;

namespace {

// The browser the test decides about; every call is logged.
struct FakeBrowser : common::WebPageHost
{
    bool starts = true;
    bool shows = false;        // the program's own window
    bool answersLater = false; // as the desktop's opener does, when it has ended
    std::vector<common::BrowserStarted> unanswered;
    std::vector<std::string> calls;
    void setBusy(bool busy) override { calls.push_back(busy ? "busy" : "normal"); }
    void openUrl(const std::string& address, common::BrowserStarted done) override
    {
        calls.push_back("open " + address);
        if (answersLater)
            unanswered.push_back(std::move(done));
        else
            done({starts, common::kNoFileAssociation});
    }
    bool showPage(const std::string& path) override
    {
        calls.push_back("show " + path);
        return shows;
    }
};

struct WebPage : ::testing::Test
{
    TempFolder folder;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    FakeBrowser browser;

    WebPage() { common::setProgramFolder(folder.path()); }
    ~WebPage() override { common::setProgramFolder(""); }

    const std::string home = "https://www.example.com/qor/";
    const std::string download = "ftp://ftp.example.com/qor/";
};

const std::string kPrefix = "The internet connection could not be established.  The following "
                            "error was reported:\r\n";

} // namespace

TEST_F(WebPage, FirstUseWritesThePageFileWithTheHomeAddressWhicheverPageOpens)
{
    common::Open_Web_Page(download, dialogs, browser);
    EXPECT_EQ(folder.read("Quelvor.htm"), home + "\r\n");
    EXPECT_EQ(browser.calls, (std::vector<std::string>{"busy", "open " + download, "normal"}));
    EXPECT_TRUE(dialogs.shown().empty());

    // Whatever the file holds later stays as it is.
    folder.write("Quelvor.htm", "edited by hand");
    common::Open_Web_Page(home, dialogs, browser);
    common::Open_Web_Page(download, dialogs, browser);
    EXPECT_EQ(folder.read("Quelvor.htm"), "edited by hand");
}

TEST_F(WebPage, ABrowserThatDoesNotStartIsToldAsAMissingAssociation)
{
    browser.starts = false;
    common::Open_Web_Page(home, dialogs, browser);
    EXPECT_EQ(browser.calls, (std::vector<std::string>{"busy", "open " + home, "normal"}));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const auto& box = dialogs.last().message;
    EXPECT_EQ(box.text, kPrefix + "Your browser does not have the necessary file associations.");
    EXPECT_EQ(box.buttons, common::Buttons::Ok);
    EXPECT_EQ(box.icon, common::Icon::Exclamation);
    EXPECT_EQ(box.title, "Quelvor32");
}

TEST_F(WebPage, AProgramFolderThatCannotBeWrittenStillOpensThePage)
{
    common::setProgramFolder(folder.file("missing"));
    common::Open_Web_Page(home, dialogs, browser);
    EXPECT_EQ(browser.calls, (std::vector<std::string>{"busy", "open " + home, "normal"}));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(WebPage, EachLookupResultHasItsReason)
{
    const struct
    {
        int32_t code;
        const char* reason;
    } cases[] = {
        {0, "The system is out of memory or resources."},
        {2, "File not found.  Your browser could not be located."},
        {3, "Path not found.  Your browser could not be located."},
        {11, "Your browser could not be started.  It may have a corrupt executable file."},
        {31, "Your browser does not have the necessary file associations."},
        {32, "An unknown error occured trying to open your browser."},
        {1, "An unknown error occured trying to open your browser."},
        {42, "An unknown error occured trying to open your browser."},
        {-1, "An unknown error occured trying to open your browser."},
    };
    for (const auto& c : cases) {
        browser.calls.clear();
        common::Show_Browser_Error(c.code, dialogs, browser);
        EXPECT_EQ(dialogs.last().message.text, kPrefix + c.reason) << c.code;
        EXPECT_EQ(browser.calls, std::vector<std::string>{"normal"}) << c.code;
    }
}

TEST_F(WebPage, AHelpFileOpensInTheBrowserOrIsToldMissing)
{
    const std::string page = folder.file("Help.htm");
    common::Open_Help_File("Help.htm", "The help file", dialogs, browser);
    EXPECT_TRUE(browser.calls.empty());
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{"The help file " + page + " could not be opened."});

    folder.write("Help.htm", "<html></html>");
    dialogs.clear();
    common::Open_Help_File("Help.htm", "The help file", dialogs, browser);
    EXPECT_EQ(browser.calls,
              (std::vector<std::string>{"busy", "open " + common::fileAddress(page), "normal"}));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(folder.exists("Quelvor.htm")); // no page file for a help file

    // Without a browser the program's own window shows the page; a program
    // that cannot says the browser is missing.
    browser.starts = false;
    for (const bool shows : {true, false}) {
        browser.shows = shows;
        browser.calls.clear();
        dialogs.clear();
        common::Open_Help_File("Help.htm", "The help file", dialogs, browser);
        const std::vector<std::string> calls{"busy", "open " + common::fileAddress(page),
                                             "show " + page, "normal"};
        EXPECT_EQ(browser.calls, calls) << shows;
        EXPECT_EQ(dialogs.messageTexts(),
                  shows ? std::vector<std::string>{}
                        : std::vector<std::string>{kPrefix +
                                                   "Your browser does not have the necessary file "
                                                   "associations."});
    }
    // A web page is no file of the program's: without a browser it is told.
    browser.shows = true;
    dialogs.clear();
    common::Open_Web_Page(home, dialogs, browser);
    EXPECT_EQ(dialogs.messageTexts().size(), 1u);
}

// The desktop's opener answers when it ends, which may be long after the page
// was handed to it: the pointer does not wait, and the answer is taken when
// it comes. A help page the browser did not take shows in the program's own
// window; a web page's failure is told with its reason.
TEST_F(WebPage, AnOpenersLaterAnswerIsTakenWhenItComes)
{
    const std::string page = folder.file("Help.htm");
    folder.write("Help.htm", "<html></html>");
    browser.answersLater = true;
    browser.shows = true;
    common::Open_Web_Page(home, dialogs, browser);
    common::Open_Help_File("Help.htm", "The help file", dialogs, browser);
    const std::string help = "open " + common::fileAddress(page);
    EXPECT_EQ(browser.calls,
              (std::vector<std::string>{"busy", "open " + home, "normal", "busy", help, "normal"}));
    EXPECT_TRUE(dialogs.shown().empty());

    ASSERT_EQ(browser.unanswered.size(), 2u);
    browser.calls.clear();
    browser.unanswered[1]({false, common::browserFailureOfOpenerExit(3)});
    browser.unanswered[0]({false, common::browserFailureOfOpenerExit(3)});
    // The pointer came down once for each start, and stays so.
    EXPECT_EQ(browser.calls, std::vector<std::string>{"show " + page});
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{
                  kPrefix + "Your browser does not have the necessary file associations."});

    // A start the opener answers as made is not told.
    dialogs.clear();
    browser.unanswered.clear();
    common::Open_Web_Page(home, dialogs, browser);
    browser.unanswered.at(0)({true, 0});
    EXPECT_TRUE(dialogs.shown().empty());
}

// xdg-open's exit status: 3 where nothing is set to open the address, 4
// where that failed; the others name no cause the messages know.
TEST(BrowserFailure, TheOpenersExitGivesTheNearestReason)
{
    const struct
    {
        int status;
        const char* reason;
    } cases[] = {
        {3, "Your browser does not have the necessary file associations."},
        {4, "Your browser could not be started.  It may have a corrupt executable file."},
        {1, "An unknown error occured trying to open your browser."},
        {2, "An unknown error occured trying to open your browser."},
        {-1, "An unknown error occured trying to open your browser."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::browserErrorReason(common::browserFailureOfOpenerExit(c.status)),
                  c.reason)
            << c.status;
}

// What a browser must not take for something else in a path is escaped.
TEST(FileAddress, EscapesWhatAnAddressCannotHoldAsItIs)
{
    const struct
    {
        const char* path;
        const char* address;
    } cases[] = {
        {"/opt/Haldrix/QUELV1.htm", "file:///opt/Haldrix/QUELV1.htm"},
        {"/home/a b/#2 100%?/x.htm", "file:///home/a%20b/%232%20100%25%3F/x.htm"},
        {"/t\xC3\xA9st/y.htm", "file:///t%C3%A9st/y.htm"},
        {"C:\\Relay Files\\Dandx32.htm", "file:///C:/Relay%20Files/Dandx32.htm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::fileAddress(c.path), c.address) << c.path;
}
