// The desktop's opener judged by its exit, not by its launch: xdg-open that
// finds nothing to open the page with is a browser that did not start, one
// that ends well is one that did, and one that runs on (the browser in its
// foreground) is never taken for a failure, however long it takes.

#include "common/ui/DesktopOpener.h"

#include "support/FakeXdgOpen.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using common::BrowserStart;
using common::ui::DesktopOpener;

namespace {

const std::string kAddress = "https://www.example.com/a page?x=1";

struct Answers
{
    std::vector<BrowserStart> got;
    common::BrowserStarted done()
    {
        return [this](const BrowserStart& start) { got.push_back(start); };
    }
};

} // namespace

TEST(DesktopOpener, TheOpenersExitStatusTellsWhetherTheBrowserStarted)
{
    const struct
    {
        int status;
        bool started;
        int32_t failure;
    } cases[] = {
        {0, true, 0},
        {3, false, common::kNoFileAssociation},
        {4, false, common::kBrowserNotStarted},
        {1, false, common::kUnknownBrowserFailure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const testsupport::FakeXdgOpen xdgOpen(c.status);
        DesktopOpener opener;
        Answers answers;
        opener.open(kAddress, answers.done());
        ASSERT_TRUE(testsupport::settleUntil([&] { return !answers.got.empty(); }));
        testsupport::settle();
        ASSERT_EQ(answers.got.size(), 1u);
        EXPECT_EQ(answers.got[0].started, c.started);
        if (!c.started) {
            EXPECT_EQ(answers.got[0].failure, c.failure);
        }
        EXPECT_EQ(xdgOpen.addresses(), std::vector<std::string>{kAddress});
    }
}

// The opener may run as long as the browser it started: open() returns at
// once, nothing is answered while it runs, and its good end is a start.
TEST(DesktopOpener, AnOpenerThatRunsOnIsNotAFailure)
{
    const testsupport::FakeXdgOpen xdgOpen(0, true);
    DesktopOpener opener;
    Answers answers;
    opener.open(kAddress, answers.done());
    ASSERT_TRUE(testsupport::settleUntil([&] { return !xdgOpen.addresses().empty(); }));
    testsupport::settle();
    EXPECT_TRUE(answers.got.empty());
    xdgOpen.release();
    ASSERT_TRUE(testsupport::settleUntil([&] { return !answers.got.empty(); }));
    testsupport::settle(); // the ended opener's process goes
    EXPECT_TRUE(answers.got[0].started);
}

// An opener still running a while after its start runs the browser: the page
// is taken as open then, and the opener's later failure (the browser crashed,
// or closed with an error, long after) is not told as one to start.
TEST(DesktopOpener, AnOpenerThatRanAWhileIsAStartWhateverItsEnd)
{
    const testsupport::FakeXdgOpen xdgOpen(3, true);
    DesktopOpener opener({}, std::chrono::milliseconds(100));
    Answers answers;
    opener.open(kAddress, answers.done());
    ASSERT_TRUE(testsupport::settleUntil([&] { return !answers.got.empty(); }));
    EXPECT_TRUE(answers.got[0].started);
    xdgOpen.release();
    ASSERT_TRUE(testsupport::settleUntil([&] { return xdgOpen.ended(); }));
    testsupport::settle();
    EXPECT_EQ(answers.got.size(), 1u);
}

// A test's own opener takes the page in place of the desktop and answers at
// once.
TEST(DesktopOpener, ATestsOpenerAnswersAtOnce)
{
    const testsupport::FakeXdgOpen xdgOpen(0);
    std::vector<std::string> given;
    DesktopOpener opener([&](const std::string& address) {
        given.push_back(address);
        return false;
    });
    Answers answers;
    opener.open(kAddress, answers.done());
    ASSERT_EQ(answers.got.size(), 1u);
    EXPECT_FALSE(answers.got[0].started);
    EXPECT_EQ(given, std::vector<std::string>{kAddress});
    EXPECT_TRUE(xdgOpen.addresses().empty());
}
