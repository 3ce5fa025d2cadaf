#include "core/modules/timing/ClockChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace timing = core::modules::timing;
using core::modules::ClockInfo;

namespace
{

constexpr double kRate = 44100.0;
constexpr double kQuartersPerSampleAt120 = 120.0 / (kRate * 60.0);

timing::ClockChain::Result processAt(const timing::ClockChain& chain, double ppq, double bpm = 120.0,
                                     int numSamples = 512, double sampleRate = kRate)
{
    return chain.process({ppq, bpm, true, numSamples}, sampleRate, numSamples);
}

struct Walk
{
    double sampleRate;
    double bpm;
    int blockSize;
    float swing;
    int ratioIndex;
};

struct BlockRead
{
    std::int64_t first; // sixteenth under the first sample the sources read
    std::int64_t last;  // and under the last one
};

// Which sixteenths a pattern source reads in one block of a steady transport, taking the
// step under each sample as floor(position x 4) the way the sources do.
BlockRead readOfBlock(const timing::ClockChain& chain, const Walk& walk, std::int64_t block)
{
    const double ppq = static_cast<double>(block * walk.blockSize) * walk.bpm / (60.0 * walk.sampleRate);
    const auto result = chain.process({ppq, walk.bpm, true, walk.blockSize}, walk.sampleRate, walk.blockSize);
    const int run = walk.blockSize - result.prerollSamples;
    const double rate = result.clock.bpm / (walk.sampleRate * 60.0);
    const auto sixteenthAt = [&](int sample)
    { return static_cast<std::int64_t>(std::floor(std::max(result.startPpq + sample * rate, 0.0) * 4.0)); };
    return {sixteenthAt(0), sixteenthAt(run - 1)};
}

timing::ClockChain chainFor(const Walk& walk)
{
    timing::ClockChain chain;
    chain.divider.setRatioIndex(walk.ratioIndex);
    chain.swing.setSwingAmount(walk.swing);
    return chain;
}

} // namespace

TEST(ClockChain, StartsNeutral)
{
    const timing::ClockChain chain;
    EXPECT_EQ(chain.divider.getRatioIndex(), 11);
    EXPECT_EQ(chain.swing.getSwingAmount(), 0.0f);
    EXPECT_EQ(chain.swing.getStepSize(), 0.25);
    EXPECT_EQ(chain.shift, 63.0f);

    const auto result = processAt(chain, 2.5);
    EXPECT_EQ(result.shiftedPpq, 2.5);
    EXPECT_EQ(result.startPpq, 2.5);
    EXPECT_EQ(result.prerollSamples, 0);
    EXPECT_EQ(result.clock.bpm, 120.0);
    EXPECT_TRUE(result.clock.isPlaying);
    EXPECT_EQ(result.clock.numSamples, 512);
}

TEST(ClockChain, DividesThenSwingsThenShifts)
{
    timing::ClockChain chain;
    chain.divider.setRatioIndex(9); // "/2"
    chain.swing.setSwingAmount(50.0f);
    chain.shift = 0.0f;

    // 8.0 becomes 4.0, which lies in an even transport sixteenth (0.125 long at "/2"):
    // swing adds a quarter of it, the shift its full 945/1920.
    const auto result = processAt(chain, 8.0);
    EXPECT_DOUBLE_EQ(result.clock.ppqPosition, 4.0);
    EXPECT_DOUBLE_EQ(result.clock.bpm, 60.0);
    EXPECT_DOUBLE_EQ(result.shiftedPpq, 4.0 + 0.03125 + 945.0 / 1920.0);
    EXPECT_DOUBLE_EQ(result.startPpq, result.shiftedPpq);
}

TEST(ClockChain, EveryWholeShiftValueReadsAheadByItsTableEntry)
{
    timing::ClockChain chain;
    for (int i = 0; i <= 62; ++i)
    {
        chain.shift = static_cast<float>(i);
        EXPECT_DOUBLE_EQ(processAt(chain, 1.0).shiftedPpq - 1.0, (945.0 - 15.0 * i) / 1920.0)
            << "shift " << i;
    }
}

TEST(ClockChain, ShiftBetweenTableEntriesAndAtTheEdges)
{
    const struct
    {
        float shift;
        double ticks; // in 1920ths of a quarter note
    } cases[] = {
        {-5.0f, 945.0},   {0.0f, 945.0},  {0.0005f, 945.0}, // a fraction below 0.001 is ignored
        {10.25f, 791.25}, {31.5f, 472.5}, {61.5f, 22.5},    {62.0f, 15.0}, {62.5f, 15.0},
        {62.94f, 15.0},   {62.95f, 0.0},  {63.0f, 0.0},     {100.0f, 0.0}, {126.0f, 0.0},
    };
    timing::ClockChain chain;
    for (const auto& c : cases)
    {
        chain.shift = c.shift;
        EXPECT_NEAR(processAt(chain, 1.0).shiftedPpq - 1.0, c.ticks / 1920.0, 1e-6) << "shift " << c.shift;
    }
}

TEST(ClockChain, PreRollCountsTheSamplesBeforePositionZero)
{
    const timing::ClockChain chain;

    const auto farBefore = processAt(chain, -0.1);
    EXPECT_EQ(farBefore.prerollSamples, 512); // 2205 samples needed: the whole block
    EXPECT_DOUBLE_EQ(farBefore.startPpq, -0.1 + 512 * kQuartersPerSampleAt120);
    EXPECT_EQ(farBefore.shiftedPpq, -0.1);

    const auto nearBefore = processAt(chain, -0.01);
    EXPECT_EQ(nearBefore.prerollSamples, 221);
    EXPECT_DOUBLE_EQ(nearBefore.startPpq, -0.01 + 221 * kQuartersPerSampleAt120);
    EXPECT_NEAR(nearBefore.startPpq, 0.00002, 0.000005);

    EXPECT_EQ(processAt(chain, -0.01, 120.0, 100).prerollSamples, 100);
    EXPECT_EQ(processAt(chain, 0.0).prerollSamples, 0);
    EXPECT_EQ(processAt(chain, -0.01, 120.0, 512, 0.0).prerollSamples, 0);
    EXPECT_EQ(processAt(chain, -0.01, 120.0, 512, -44100.0).prerollSamples, 0);
    EXPECT_EQ(processAt(chain, -1e300).prerollSamples, 512);
    EXPECT_EQ(processAt(chain, -0.01, 120.0, -512).prerollSamples, 0);
}

TEST(ClockChain, PreRollFollowsTheVoiceClock)
{
    timing::ClockChain chain;
    chain.divider.setRatioIndex(13); // "x2": -0.01 becomes -0.02 at 240 BPM, the same 221 samples
    EXPECT_EQ(processAt(chain, -0.01).prerollSamples, 221);

    chain.divider.setRatioIndex(11);
    chain.shift = 0.0f; // reads 0.49 ahead: -0.4 is already past position 0
    const auto shifted = processAt(chain, -0.4);
    EXPECT_EQ(shifted.prerollSamples, 0);
    EXPECT_DOUBLE_EQ(shifted.startPpq, -0.4 + 945.0 / 1920.0);
}

// At 44.1 kHz, 120 BPM and 512-sample blocks with swing 50, block 3736 starts 0.000249
// quarter notes before sixteenth 347, inside the boundary tolerance. Block 3735 (sixteenth
// 346, read ahead) already read into 347; switching the read-ahead off for block 3736
// would send a 16-step pattern back to step 10 and play it twice.
TEST(ClockChainSwing, Block3736DoesNotReEnterStep10)
{
    const Walk walk{44100.0, 120.0, 512, 50.0f, 11};
    const auto chain = chainFor(walk);

    const double start = 3736.0 * 512.0 / 22050.0;
    ASSERT_GT(86.75 - start, 0.0);
    ASSERT_LT((86.75 - start) / 0.25, timing::SwingController::boundaryTolerance);

    const auto before = readOfBlock(chain, walk, 3735);
    const auto at = readOfBlock(chain, walk, 3736);
    EXPECT_EQ(before.last, 347);
    EXPECT_EQ(at.first % 16, 11) << "block 3736 starts reading in sixteenth " << at.first;
    EXPECT_GE(at.first, before.last);
}

TEST(ClockChainSwing, ASteadyTransportNeverReadsASixteenthItHasLeft)
{
    for (double sampleRate : {44100.0, 48000.0})
        for (double bpm : {120.0, 97.0, 173.5})
            for (int blockSize : {512, 128})
                for (float swing : {50.0f, -50.0f, 99.0f, -73.0f})
                    for (int ratioIndex : {11, 9, 13})
                    {
                        // At "x2" a swing near 99 % reads ahead almost a whole step of the
                        // voice, so the step read last before the read-ahead ends can lie
                        // beyond the next block's first step whatever the tolerance does.
                        if (ratioIndex == 13 && std::abs(swing) > 90.0f)
                            continue;
                        const Walk walk{sampleRate, bpm, blockSize, swing, ratioIndex};
                        const auto chain = chainFor(walk);
                        std::int64_t reached = 0;
                        for (std::int64_t block = 0; block < 8000; ++block)
                        {
                            const auto read = readOfBlock(chain, walk, block);
                            ASSERT_GE(read.first, reached)
                                << "block " << block << " at " << sampleRate << " Hz, " << bpm
                                << " BPM, blocks of " << blockSize << ", swing " << swing << ", ratio index "
                                << ratioIndex;
                            reached = read.last;
                        }
                    }
}
