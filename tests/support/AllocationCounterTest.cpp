/*
 * Checks that a counter sees only allocations made on its own thread after it was made, and that
 * nested counters read the same running count.
 */
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using mivo::test::AllocationCounter;

TEST(AllocationCounter, CountsAllocationsOnThisThreadOnly)
{
    std::vector<int> reserved;
    // Room is reserved before the counter exists, so the push_back below needs no allocation.
    reserved.reserve(16);

    AllocationCounter counter;
    reserved.push_back(1); // fits the reserved room
    EXPECT_EQ(counter.count(), 0u);

    auto boxed = std::make_unique<int>(3);
    std::vector<double> grown(100);
    // Two allocations are expected: one for the boxed int and one for the 100-element buffer.
    EXPECT_EQ(counter.count(), 2u);

    std::thread other([] { auto elsewhere = std::make_unique<long>(4); });
    // The lambda's allocation happens on the other thread, where the flag was never set.
    other.join();
    EXPECT_EQ(counter.count(), 3u) << "only the thread object itself may count here";
}

TEST(AllocationCounter, NestedCountersSeeTheirOwnScope)
{
    AllocationCounter outer;
    auto first = std::make_unique<int>(1);
    {
        AllocationCounter inner;
        auto second = std::make_unique<int>(2);
        EXPECT_EQ(inner.count(), 1u);
    }
    // The outer counter sees 2: its own allocation plus the inner scope's, because the inner
    // counter restored the flag to true and both read the shared count.
    EXPECT_EQ(outer.count(), 2u);
}
