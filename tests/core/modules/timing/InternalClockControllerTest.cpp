/*
 * Checks the internal clock. It starts stopped at position 0 and 120 BPM and keeps its tempo
 * within 40 to 240 BPM. Each updateClock advances the position by the block's samples at the
 * current tempo and sample rate. getClockInfo reports the state as of the end of the last block,
 * so a start or stop shows there only after the next block, while isPlaying answers at once. A
 * stopped clock holds its position, and a restart begins at zero.
 */
#include "core/modules/timing/InternalClockController.h"

#include <gtest/gtest.h>

#include <limits>

namespace timing = core::modules::timing;

namespace
{
// 120 BPM is 2 quarters a second, so 512 samples at 44100 Hz move 512 × 2 / 44100 = 512 / 22050 ≈
// 0.0232 quarters.
constexpr double kBlockAt120 = 512.0 / 22050.0; // 512 samples at 44.1 kHz and 120 BPM
}

TEST(InternalClock, StartsStoppedAtZero)
{
    const timing::InternalClockController clock;
    EXPECT_FALSE(clock.isPlaying());
    EXPECT_EQ(clock.getBPM(), 120.0);
    const auto info = clock.getClockInfo();
    EXPECT_EQ(info.ppqPosition, 0.0);
    EXPECT_EQ(info.bpm, 120.0);
    EXPECT_FALSE(info.isPlaying);
    EXPECT_EQ(info.numSamples, 0);
}

TEST(InternalClock, TempoIsClampedOnEntry)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Zero, negative values and minus infinity all land on 40; plus infinity lands on 240.
    const struct
    {
        double given, stored;
    } cases[] = {
        {300.0, 240.0}, {10.0, 40.0}, {120.5, 120.5}, {40.0, 40.0}, {240.0, 240.0},
        {0.0, 40.0},    {-5.0, 40.0}, {inf, 240.0},   {-inf, 40.0},
    };
    timing::InternalClockController clock;
    for (const auto& c : cases)
    {
        clock.setBPM(c.given);
        EXPECT_EQ(clock.getBPM(), c.stored) << c.given;
        EXPECT_EQ(clock.getClockInfo().bpm, c.stored) << c.given;
    }

    clock.setBPM(90.0);
    // A NaN tempo is ignored, and the previous 90 stays.
    clock.setBPM(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(clock.getBPM(), 90.0);
}

TEST(InternalClock, ReportsThePositionAtTheEndOfEachBlock)
{
    timing::InternalClockController clock;
    clock.setPlaying(true);
    clock.updateClock(512);
    auto info = clock.getClockInfo();
    EXPECT_DOUBLE_EQ(info.ppqPosition, kBlockAt120);
    EXPECT_TRUE(info.isPlaying);
    EXPECT_EQ(info.numSamples, 0);

    clock.updateClock(512);
    EXPECT_DOUBLE_EQ(clock.getClockInfo().ppqPosition, 2 * kBlockAt120);

    clock.setBPM(60.0);
    // At 60 BPM, 441 samples at 44100 Hz are 0.01 s, one hundredth of a quarter, added to what the
    // earlier blocks covered.
    clock.updateClock(441);
    EXPECT_DOUBLE_EQ(clock.getClockInfo().ppqPosition, 2 * kBlockAt120 + 0.01);
}

TEST(InternalClock, StartAndStopShowAfterTheNextBlock)
{
    timing::InternalClockController clock;
    clock.setPlaying(true);
    EXPECT_TRUE(clock.isPlaying());
    EXPECT_FALSE(clock.getClockInfo().isPlaying);

    clock.updateClock(512);
    clock.setPlaying(false);
    EXPECT_TRUE(clock.getClockInfo().isPlaying);
    clock.updateClock(512);
    EXPECT_FALSE(clock.getClockInfo().isPlaying);
}

TEST(InternalClock, AStoppedClockHoldsItsPositionAndEveryStartBeginsAtZero)
{
    timing::InternalClockController clock;
    clock.setPlaying(true);
    clock.updateClock(512);
    while (clock.getClockInfo().ppqPosition < 7.3)
        clock.updateClock(512);
    const double stoppedAt = clock.getClockInfo().ppqPosition;

    clock.setPlaying(false);
    for (int block = 0; block < 3; ++block)
    {
        clock.updateClock(512);
        // The check uses exact equality: a stopped block adds nothing to the position.
        EXPECT_EQ(clock.getClockInfo().ppqPosition, stoppedAt);
        EXPECT_FALSE(clock.getClockInfo().isPlaying);
    }

    clock.setPlaying(true);
    clock.updateClock(512);
    // The restart begins at 0, so one block gives the first block's distance again rather than
    // stoppedAt plus that distance.
    EXPECT_DOUBLE_EQ(clock.getClockInfo().ppqPosition, kBlockAt120);
}

TEST(InternalClock, UnusableSampleRatesAreIgnored)
{
    timing::InternalClockController clock;
    for (double rate :
         {0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        clock.setSampleRate(rate);
    clock.setPlaying(true);
    clock.updateClock(512);
    // Every unusable rate was dropped, so the default 44100 Hz still applies.
    EXPECT_DOUBLE_EQ(clock.getClockInfo().ppqPosition, kBlockAt120);

    clock.setSampleRate(48000.0);
    clock.updateClock(512);
    // At 48000 Hz the next block covers 512 × 2 / 48000 = 512 / 24000 quarters.
    EXPECT_DOUBLE_EQ(clock.getClockInfo().ppqPosition, kBlockAt120 + 512.0 / 24000.0);
}
