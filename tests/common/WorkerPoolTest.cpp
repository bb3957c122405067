#include "common/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

using common::WorkerPool;

// Every part runs once, on however many threads, job after job; with no
// threads of its own the caller runs them all.
TEST(WorkerPool, RunsEveryPartOnceJobAfterJob)
{
    for (const unsigned threads : {0u, 1u, 3u, 7u}) {
        SCOPED_TRACE(threads);
        WorkerPool pool(threads);
        for (const std::size_t count : {std::size_t{1}, std::size_t{2}, std::size_t{1000}}) {
            std::vector<std::atomic<int>> runs(count);
            for (int job = 0; job < 20; ++job)
                pool.forEach(count, [&](std::size_t i) { ++runs[i]; });
            for (std::size_t i = 0; i < count; ++i)
                ASSERT_EQ(runs[i].load(), 20) << "part " << i;
        }
    }
}

// A part that throws: the others already started finish, the exception
// reaches the caller once, and the pool takes the next job.
TEST(WorkerPool, AFailingPartReachesTheCallerAndThePoolGoesOn)
{
    WorkerPool pool(3);
    std::atomic<int> finished{0};
    EXPECT_THROW(pool.forEach(100,
                              [&](std::size_t i) {
                                  if (i == 5)
                                      throw std::runtime_error("part 5");
                                  ++finished;
                              }),
                 std::runtime_error);
    EXPECT_LE(finished.load(), 99);
    std::atomic<int> next{0};
    pool.forEach(10, [&](std::size_t) { ++next; });
    EXPECT_EQ(next.load(), 10);
}
