// The wait pointer over the program's windows: nested pointers, an early
// take-down and an exception each leave the pointers below as they were.

#include "common/ui/BusyPointer.h"

#include <QApplication>
#include <QCursor>

#include <gtest/gtest.h>

#include <stdexcept>

using common::ui::BusyPointer;
using common::ui::showBusyPointer;

namespace {

bool waitShown()
{
    // Qt keeps override cursors on a stack for the whole application and returns null once it is
    // empty; only the top one is judged.
    const QCursor* c = QApplication::overrideCursor();
    return c != nullptr && c->shape() == Qt::WaitCursor;
}

} // namespace

TEST(BusyPointer, NestedPointersComeDownInTurn)
{
    {
        const BusyPointer outer;
        {
            const BusyPointer inner;
            EXPECT_TRUE(waitShown());
        }
        EXPECT_TRUE(waitShown());
    }
    EXPECT_FALSE(waitShown());
}

TEST(BusyPointer, TakenDownEarlyItTakesOnlyItsOwnLevelOnce)
{
    const BusyPointer outer;
    {
        BusyPointer inner;
        inner.takeDown();
        // A second pop here would remove outer's level, and the check below would fail.
        inner.takeDown();
        EXPECT_TRUE(waitShown());
    }
    // The inner destructor has run by now as well, and must not pop again after takeDown().
    EXPECT_TRUE(waitShown());
}

TEST(BusyPointer, ComesDownWhenAnExceptionLeavesItsScope)
{
    EXPECT_THROW(
        {
            const BusyPointer busy;
            throw std::runtime_error("refused");
        },
        std::runtime_error);
    EXPECT_FALSE(waitShown());
}

TEST(BusyPointer, PairedCallsOfTheHooksNestWithTheScopedPointer)
{
    showBusyPointer(true);
    {
        const BusyPointer busy;
        showBusyPointer(true);
        showBusyPointer(false);
        // Levels went 1, 2, 3 and back to 2, so the hook's own pair leaves busy's level standing.
        EXPECT_TRUE(waitShown());
    }
    EXPECT_TRUE(waitShown());
    showBusyPointer(false);
    EXPECT_FALSE(waitShown());
}
