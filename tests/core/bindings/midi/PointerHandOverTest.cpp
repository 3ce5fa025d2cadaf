/*
 * Tests PointerHandOver, a single slot into which one side offers a pointer and from which another
 * side takes it. take succeeds once per offer, a null pointer is a real offer, and offering again
 * before the take returns the replaced pointer with wasWaiting set.
 */
#include "core/bindings/midi/PointerHandOver.h"

#include <gtest/gtest.h>

using core::bindings::midi::PointerHandOver;

namespace
{
// Only the addresses of Target objects matter here.
struct Target
{
    int value = 0;
};
} // namespace

TEST(PointerHandOver, NothingWaitsAtFirst)
{
    PointerHandOver<Target> handOver;
    Target* taken = nullptr;
    EXPECT_TRUE(handOver.isEverythingTaken());
    EXPECT_FALSE(handOver.take(taken));
}

TEST(PointerHandOver, AnOfferIsTakenOnce)
{
    PointerHandOver<Target> handOver;
    Target a;
    const auto replaced = handOver.offer(&a);
    EXPECT_FALSE(replaced.wasWaiting);
    EXPECT_FALSE(handOver.isEverythingTaken());

    Target* taken = nullptr;
    ASSERT_TRUE(handOver.take(taken));
    EXPECT_EQ(taken, &a);
    EXPECT_TRUE(handOver.isEverythingTaken());
    EXPECT_FALSE(handOver.take(taken));
    // A failed take leaves the caller's pointer as it was.
    EXPECT_EQ(taken, &a);
}

TEST(PointerHandOver, ANullOfferIsStillAnOffer)
{
    PointerHandOver<Target> handOver;
    Target a;
    Target* taken = &a;
    handOver.offer(nullptr);
    ASSERT_TRUE(handOver.take(taken));
    EXPECT_EQ(taken, nullptr);
}

// The giver learns that the replaced offer was never taken, so it may delete that object.
TEST(PointerHandOver, ReplacingAWaitingOfferReportsIt)
{
    PointerHandOver<Target> handOver;
    Target a, b;
    handOver.offer(&a);
    const auto replaced = handOver.offer(&b);
    EXPECT_TRUE(replaced.wasWaiting);
    EXPECT_EQ(replaced.pointer, &a);

    // A waiting null offer is reported as replaced too, with pointer null.
    const auto replacedNull = [&]
    {
        handOver.offer(nullptr);
        return handOver.offer(&a);
    }();
    EXPECT_TRUE(replacedNull.wasWaiting);
    EXPECT_EQ(replacedNull.pointer, nullptr);

    Target* taken = nullptr;
    ASSERT_TRUE(handOver.take(taken));
    EXPECT_EQ(taken, &a);
    // After a take the slot is empty, so the next offer replaces nothing.
    EXPECT_FALSE(handOver.offer(&b).wasWaiting);
}
