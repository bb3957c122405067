#pragma once
// A window's size over runs on screens of different sizes: a run on a small
// screen shrinks it, the next run on a large one gives it back the size it
// had there, whether that was its own or one the user set, and also after a
// first start on the small screen.

#include <QSize>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace testsupport {

// What a run saw of the window.
struct ScreenRun
{
    QSize size;
    bool scrolls = false;
    int moves = 0; // pixels controls moved that should have stayed
};

// `run` starts the program on a screen of the size given, shows the window
// (resized to `resizeTo` where given), looks at it and ends the program;
// `forget` removes the configuration, so that the next run is a first start.
inline void expectTheSizeComesBackAfterASmallScreen(
    const std::function<ScreenRun(QSize screen, std::optional<QSize> resizeTo)>& run,
    const std::function<void()>& forget, QSize usersSize)
{
    const QSize large(1024, 768), small(640, 480);
    forget();
    const ScreenRun firstStart = run(large, std::nullopt);
    ASSERT_FALSE(firstStart.scrolls);
    struct Case
    {
        const char* name;
        bool largeFirst; // a run on the large screen before the small one
        std::optional<QSize> resizeTo;
    };
    const Case cases[] = {{"the first start on the small screen", false, std::nullopt},
                          {"its own size", true, std::nullopt},
                          {"the user's size", true, usersSize}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forget();
        const ScreenRun first = c.largeFirst ? run(large, c.resizeTo) : firstStart;
        const ScreenRun shrunk = run(small, std::nullopt);
        EXPECT_TRUE(shrunk.scrolls);
        EXPECT_LT(shrunk.size.height(), first.size.height());
        const ScreenRun again = run(large, std::nullopt);
        EXPECT_EQ(again.size, first.size);
        EXPECT_FALSE(again.scrolls);
        EXPECT_EQ(again.moves, 0);
    }
}

} // namespace testsupport
