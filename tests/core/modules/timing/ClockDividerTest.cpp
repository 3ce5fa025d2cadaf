/*
 * Checks that the clock divider scales a transport's quarter-note position and tempo by the ladder
 * ratio at an index. Both the free function, which takes the index on each call, and a
 * ClockDivider object, which stores one, are exercised. Tempo results are held within 10 to 999
 * BPM, while the position is scaled without limit. The playing flag and sample count pass through
 * unchanged.
 */
#include "core/modules/timing/ClockDivider.h"

#include <gtest/gtest.h>

namespace timing = core::modules::timing;
using core::modules::ClockInfo;

TEST(ClockDivider, PositionAndTempoFollowTheRatio)
{
    // Index 0 is "/10": 10 quarters become 1 and 60 BPM becomes 6, lifted to 10. Index 22 turns
    // 200 BPM into 2000, cut to 999, while the position still goes from 1 to 10.
    const struct
    {
        int index;
        double ppq, bpm, expectedPpq, expectedBpm;
    } cases[] = {
        {9, 8.0, 120.0, 4.0, 60.0},                                // "/2"
        {13, 8.0, 120.0, 16.0, 240.0},                             // "x2"
        {11, 8.0, 120.0, 8.0, 120.0},  {10, 3.0, 90.0, 2.0, 60.0}, // "/1.5"
        {0, 10.0, 60.0, 1.0, 10.0},                                // 6 BPM lifted to 10
        {22, 1.0, 200.0, 10.0, 999.0}, // 2000 BPM cut to 999, the position still x10
        {8, -5.0, 100.0, -2.0, 40.0},  // "/2.5" before position 0
        {11, 0.0, 0.0, 0.0, 10.0},     // no tempo at all
        {-1, 4.0, 100.0, 4.0, 100.0},  // off the ladder: ratio 1
        {23, 4.0, 100.0, 4.0, 100.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        const ClockInfo info{c.ppq, c.bpm, true, 512};
        const auto divided = timing::processClockInfo(info, c.index);
        EXPECT_DOUBLE_EQ(divided.ppqPosition, c.expectedPpq);
        EXPECT_DOUBLE_EQ(divided.bpm, c.expectedBpm);
        EXPECT_TRUE(divided.isPlaying);
        EXPECT_EQ(divided.numSamples, 512);
    }

    // A stopped transport with an empty block keeps both values even under "x2".
    const auto stopped = timing::processClockInfo({1.0, 120.0, false, 0}, 13);
    EXPECT_FALSE(stopped.isPlaying);
    EXPECT_EQ(stopped.numSamples, 0);
}

TEST(ClockDivider, EffectiveRatioIsTheVoiceSpeed)
{
    const struct
    {
        int index;
        float speed;
    } cases[] = {
        {0, 1.0f / 10.0f}, {3, 1.0f / 7.0f}, {8, 1.0f / 2.5f}, {10, 1.0f / 1.5f},
        {11, 1.0f},        {12, 1.5f},       {14, 2.5f},       {22, 10.0f},
    };
    timing::ClockDivider divider;
    for (const auto& c : cases)
    {
        divider.setRatioIndex(c.index);
        EXPECT_FLOAT_EQ(divider.getEffectiveRatio(), c.speed) << c.index;
    }
}

TEST(ClockDivider, StartsAtUnityAndClampsItsIndex)
{
    timing::ClockDivider divider;
    EXPECT_EQ(divider.getRatioIndex(), 11);
    divider.setRatioIndex(-5);
    EXPECT_EQ(divider.getRatioIndex(), 0);
    divider.setRatioIndex(40);
    EXPECT_EQ(divider.getRatioIndex(), 22);

    // The index clamped to 22 is "x10", so 2 quarters become 20 and 50 BPM becomes 500, inside the
    // tempo limit.
    const auto divided = divider.processClockInfo({2.0, 50.0, true, 64});
    EXPECT_DOUBLE_EQ(divided.ppqPosition, 20.0);
    EXPECT_DOUBLE_EQ(divided.bpm, 500.0);
}
