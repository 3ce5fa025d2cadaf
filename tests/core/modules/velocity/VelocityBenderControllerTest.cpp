/*
 * Checks the velocity bender, which scales each velocity by a factor taken from the position
 * within a four-quarter bar through five curves weighted by sliders 0 to 4. updatePosition sets
 * the bar phase, sample rate and bars per sample from a block's position, tempo and rate.
 * processVelocity then reads the phase at a sample offset into that block. Results are truncated
 * and held within 0 to 127. An unusable tempo or rate freezes the phase.
 */
#include "core/modules/velocity/VelocityBenderController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using core::modules::velocity::VelocityBenderController;

namespace
{
constexpr double kRate = 48000.0;
constexpr double kBpm = 120.0;
// 120 BPM is 2 quarters a second, so a bar of 4 quarters lasts 2 s, which is 96000 samples at 48
// kHz.
constexpr int kSamplesPerBar = 96000; // four quarters at 120 BPM and 48 kHz

// Sets sliders 0 to 4 in order; weights that are left out stay 0.
VelocityBenderController withWeights(float w1n, float w2n = 0.0f, float w4n = 0.0f, float w4nt = 0.0f,
                                     float w8n = 0.0f)
{
    VelocityBenderController bender;
    const float weights[] = {w1n, w2n, w4n, w4nt, w8n};
    for (int k = 0; k < 5; ++k)
        bender.setSliderValue(k, weights[k]);
    return bender;
}
} // namespace

TEST(VelocityBenderController, StartsFlatAtTheBarStart)
{
    VelocityBenderController bender;
    EXPECT_EQ(bender.getSampleRate(), 44100.0);
    EXPECT_EQ(bender.getBarPhase(), 0.0f);
    EXPECT_EQ(bender.getBarsPerSample(), 0.0f);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(bender.getSliderValue(k), 0.0f);
    EXPECT_EQ(VelocityBenderController::periods[3], 0.16666667f);
    EXPECT_EQ(VelocityBenderController::phaseOffsets[3], 0.0417f);
}

TEST(VelocityBenderController, AllWeightsZeroPassEveryVelocityUnchanged)
{
    VelocityBenderController bender;
    for (double ppq : {0.0, 1.3, 2.0, 3.99, -0.7})
    {
        bender.updatePosition(ppq, kBpm, kRate);
        for (int v = 0; v <= 127; ++v)
            for (int offset : {0, 17, 511, 4000})
                ASSERT_EQ(bender.processVelocity(static_cast<std::uint8_t>(v), offset), v) << ppq;
    }
}

TEST(VelocityBenderController, WholeBarCurveAccentsTheDownbeat)
{
    auto bender = withWeights(1.0f);
    bender.updatePosition(0.0, kBpm, kRate);
    EXPECT_EQ(bender.processVelocity(60, 0), 98); // factor 1 + tanh(0.75)
    // Half a bar of samples reaches the same phase as a position of 2 quarters. The result 21
    // matches 60 × (1 − tanh(0.75)) ≈ 21.9, truncated.
    EXPECT_EQ(bender.processVelocity(60, kSamplesPerBar / 2), 21);

    bender.updatePosition(2.0, kBpm, kRate); // half a bar in
    EXPECT_EQ(bender.getBarPhase(), 0.5f);
    EXPECT_EQ(bender.processVelocity(60, 0), 21);
    // 4 quarters make one whole bar, so the phase wraps back to the downbeat.
    bender.updatePosition(4.0, kBpm, kRate); // the next bar starts over
    EXPECT_EQ(bender.processVelocity(60, 0), 98);
}

TEST(VelocityBenderController, NegativeWeightsInvertTheCurve)
{
    auto bender = withWeights(-1.0f);
    bender.updatePosition(0.0, kBpm, kRate);
    EXPECT_EQ(bender.processVelocity(60, 0), 21);
    bender.updatePosition(2.0, kBpm, kRate);
    EXPECT_EQ(bender.processVelocity(60, 0), 98);
}

TEST(VelocityBenderController, PositionAndSpeedFollowTheBlock)
{
    VelocityBenderController bender;
    bender.updatePosition(5.0, kBpm, kRate);
    EXPECT_EQ(bender.getSampleRate(), kRate);
    EXPECT_EQ(bender.getBarPhase(), 0.25f);
    // 5 quarters are 1.25 bars, which leaves phase 0.25. Bars per sample are 2 quarters a second ×
    // 0.25 bars per quarter / 48000 ≈ 1.04e-5.
    EXPECT_EQ(bender.getBarsPerSample(), static_cast<float>(kBpm / 60.0 * 0.25 / kRate));

    // Pre-roll keeps its sign: half a bar before 0 sits where half a bar after it does.
    bender.updatePosition(-2.0, kBpm, kRate);
    EXPECT_EQ(bender.getBarPhase(), -0.5f);
    auto accented = withWeights(1.0f);
    accented.updatePosition(-2.0, kBpm, kRate);
    // Phase -0.5 gives the same 21 as +0.5, and -4 quarters, a full bar back, gives the downbeat's
    // 98.
    EXPECT_EQ(accented.processVelocity(60, 0), 21);
    accented.updatePosition(-4.0, kBpm, kRate);
    EXPECT_EQ(accented.processVelocity(60, 0), 98);
}

TEST(VelocityBenderController, FactorStaysWithinItsBounds)
{
    // Five curves in phase at the bar start: s = 5/6 before the limit.
    auto up = withWeights(1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    up.updatePosition(0.0, kBpm, kRate);
    // The raised factor lifts 100 past 127, so the result is held at 127.
    EXPECT_EQ(up.processVelocity(100, 0), 127);
    EXPECT_EQ(up.processVelocity(50, 0), 92); // 50 x (1 + tanh(1.25)) = 92.4

    auto down = withWeights(-1.0f, -1.0f, -1.0f, -1.0f, -1.0f);
    down.updatePosition(0.0, kBpm, kRate);
    // Inverted, the factor is about 1 − tanh(1.25) ≈ 0.152. So 127 gives 19.3 and 7 gives 1.06,
    // truncated to 19 and 1, while 6 gives 0.91, truncated to 0.
    EXPECT_EQ(down.processVelocity(6, 0), 0);
    EXPECT_EQ(down.processVelocity(7, 0), 1);
    EXPECT_EQ(down.processVelocity(127, 0), 19);

    // Stepping 97 samples at a time through one bar, velocity 60 must stay between 60 × 0.152 ≈
    // 9.1 and 60 × 1.848 ≈ 110.9.
    for (int offset = 0; offset < kSamplesPerBar; offset += 97)
    {
        const int bent = up.processVelocity(60, offset);
        ASSERT_GE(bent, 9) << offset;
        ASSERT_LE(bent, 111) << offset;
    }
}

TEST(VelocityBenderController, SliderValuesAreClampedAndBadIndicesIgnored)
{
    VelocityBenderController bender;
    const struct
    {
        int index;
        float value;
        float expected;
    } cases[] = {
        {0, 0.5f, 0.5f},
        {1, 2.0f, 1.0f},
        {2, -3.0f, -1.0f},
        {3, -1.0f, -1.0f},
        {4, 1.0f, 1.0f},
        {4, std::nanf(""), 0.0f},
        {0, std::numeric_limits<float>::infinity(), 0.0f},
    };
    // Values are clamped to -1 to 1, but NaN and infinity are stored as 0 rather than clamped.
    for (const auto& c : cases)
    {
        bender.setSliderValue(c.index, c.value);
        EXPECT_EQ(bender.getSliderValue(c.index), c.expected) << c.index << " " << c.value;
    }

    auto untouched = withWeights(0.1f, 0.2f, 0.3f, 0.4f, 0.5f);
    // Indices outside 0 to 4 change nothing, so the five weights keep their values.
    untouched.setSliderValue(5, 1.0f);
    untouched.setSliderValue(-1, 1.0f);
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(untouched.getSliderValue(k), expected[k]);
}

// Before the first prepare the rate can be 0, and a host may report a tempo that is not a
// number: the bar then stands still instead of turning every velocity into NaN.
TEST(VelocityBenderController, UnusableRateOrTempoStopsTheBar)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    const struct
    {
        double bpm;
        double rate;
    } cases[] = {{kBpm, 0.0},  {kBpm, -44100.0}, {kBpm, nan},  {kBpm, inf},
                 {nan, kRate}, {inf, kRate},     {-inf, kRate}};
    for (const auto& c : cases)
    {
        auto bender = withWeights(1.0f);
        bender.updatePosition(2.0, c.bpm, c.rate);
        // With bars per sample at 0, the phase stays at 0.5 for every offset, even 100000 samples
        // past the block start, so each read gives 21.
        EXPECT_EQ(bender.getBarsPerSample(), 0.0f) << c.bpm << " " << c.rate;
        for (int offset : {0, 1, 511, 100000})
            EXPECT_EQ(bender.processVelocity(60, offset), 21) << c.bpm << " " << c.rate << " @" << offset;
    }

    auto bender = withWeights(1.0f);
    // A NaN position reads as phase 0, the downbeat.
    bender.updatePosition(nan, kBpm, kRate);
    EXPECT_EQ(bender.getBarPhase(), 0.0f);
    EXPECT_EQ(bender.processVelocity(60, 0), 98);
}
