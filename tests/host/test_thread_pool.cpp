// The host's thread pool: every step of a loop runs once, loops follow one another, a loop can
// be started and waited for apart, a step's exception reaches the caller after the loop, and a
// loop inside a step runs on that step's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "host/thread_pool.h"

namespace {

TEST(Thread_Pool, EveryStepRunsOnceInEveryLoop) {
    for (std::size_t workers : {0u, 1u, 5u}) {
        HT_Thread_Pool pool(workers);
        EXPECT_EQ(workers + 1, pool.threads());
        for (std::size_t steps : {0u, 1u, 7u, 1000u}) {
            std::vector<std::atomic<int>> runs(steps);
            pool.run(steps, [&](std::size_t i) { ++runs[i]; });
            for (std::size_t i = 0; i < steps; ++i) ASSERT_EQ(1, runs[i].load()) << workers << " " << steps << " " << i;
        }
    }
}

TEST(Thread_Pool, TheFirstExceptionReachesTheCallerOnceAllStepsAreDone) {
    HT_Thread_Pool pool(3);
    std::atomic<int> done{0};
    EXPECT_THROW(pool.run(100, [&](std::size_t i) {
        ++done;
        if (i % 10 == 3) throw std::runtime_error("step");
    }), std::runtime_error);
    EXPECT_EQ(100, done.load());
    pool.run(4, [&](std::size_t) { ++done; });  // the pool still works
    EXPECT_EQ(104, done.load());
}

TEST(Thread_Pool, AStartedLoopRunsWhileTheCallerWorksAndEndsAtItsWait) {
    for (std::size_t workers : {0u, 4u}) {
        HT_Thread_Pool pool(workers);
        std::vector<std::atomic<int>> runs(50);
        const bool started = pool.start(runs.size(), [&](std::size_t i) { ++runs[i]; });
        EXPECT_EQ(workers > 0, started);
        pool.wait(started);
        for (const auto& r : runs) ASSERT_EQ(1, r.load());
        EXPECT_THROW(pool.wait(pool.start(9, [](std::size_t i) {
            if (i == 8) throw std::runtime_error("step");
        })), std::runtime_error);
    }
}

TEST(Thread_Pool, ALoopInsideAStepRunsOnItsThread) {
    HT_Thread_Pool& pool = HT_Thread_Pool::shared();
    std::atomic<int> inner{0};
    pool.run(8, [&](std::size_t) { pool.run(10, [&](std::size_t) { ++inner; }); });
    EXPECT_EQ(80, inner.load());
}

}  // namespace
