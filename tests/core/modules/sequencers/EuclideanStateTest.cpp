/*
 * Tests EuclideanState, which holds several voices, each with steps, pulses, a start step, a dirty
 * flag and the last step walked. processVoice turns one voice's pattern into sample offsets for a
 * block, given the block length, its start position in quarter notes, the tempo and whether the
 * transport plays. A playing block with a usable clock first rebuilds a dirty pattern, then walks
 * sixteenth steps counted from position 0, records an offset for each newly entered step that has
 * a pulse, and stores that step in lastStep. lastStep keeps a step that spans two blocks from
 * sounding twice, and the dirty flag must be set for any pattern change to take effect.
 */
#include "core/modules/sequencers/EuclideanState.h"

#include "tests/core/modules/sequencers/PatternTestClock.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

using core::modules::sequencers::EuclideanState;
namespace test_clock = mivo::test::pattern_clock;

namespace
{
// The test clock's sample rate replaces the 44100 Hz default, so offsets line up with the clock's
// samples per step.
EuclideanState makeState()
{
    EuclideanState state;
    state.sampleRate = test_clock::sampleRate;
    return state;
}

// Walks voice 0 over numSamples samples from the given sample position on the test clock.
std::vector<int> walk(EuclideanState& state, int fromSample, int numSamples, int maxOffsets = 128)
{
    // The buffer holds maxOffsets entries, and only the first `count` of them, as returned by
    // processVoice, are kept.
    std::vector<std::int32_t> offsets(static_cast<std::size_t>(maxOffsets));
    const int count = state.processVoice(0, offsets.data(), maxOffsets, numSamples,
                                         test_clock::ppqAt(fromSample), test_clock::bpm, true);
    return {offsets.begin(), offsets.begin() + count};
}

// Sets dirty so the next playing block rebuilds the voice; changes made without the flag are
// ignored (see RebuildAppliesTheStartStep).
void setPattern(EuclideanState::Voice& voice, int steps, int pulses, int startOn = 1)
{
    voice.steps = static_cast<std::uint8_t>(steps);
    voice.pulses = static_cast<std::uint8_t>(pulses);
    voice.startOn = static_cast<std::uint8_t>(startOn);
    voice.dirty = true;
}

// Converts step indexes into sample offsets from a block that starts exactly on step 0.
std::vector<int> stepOffsets(std::initializer_list<int> steps)
{
    std::vector<int> offsets;
    for (const int step : steps)
        offsets.push_back(step * test_clock::samplesPerStep);
    return offsets;
}
} // namespace

TEST(EuclideanState, DefaultsBuildAQuarterNotePatternOnTheFirstPlayingBlock)
{
    auto state = makeState();
    EXPECT_EQ(EuclideanState().sampleRate, 44100.0);
    for (const auto& voice : state.voices)
    {
        EXPECT_EQ(voice.steps, 16);
        EXPECT_EQ(voice.pulses, 4);
        EXPECT_EQ(voice.startOn, 1);
        EXPECT_TRUE(voice.dirty);
        EXPECT_EQ(voice.lastStep, 255);
    }

    // The default 16 steps and 4 pulses give pulses on steps 0, 4, 8 and 12, and after 16 steps
    // lastStep is 15.
    EXPECT_EQ(walk(state, 0, 16 * test_clock::samplesPerStep), stepOffsets({0, 4, 8, 12}));
    EXPECT_FALSE(state.voices[0].dirty);
    EXPECT_TRUE(state.voices[1].dirty); // only the walked voice is rebuilt
    EXPECT_EQ(state.voices[0].lastStep, 15);
}

TEST(EuclideanState, RebuildAppliesTheStartStep)
{
    auto state = makeState();
    setPattern(state.voices[0], 8, 3, 4); // .x.x..x.
    // Pattern .x.x..x. gives offsets for steps 1, 3 and 6.
    EXPECT_EQ(walk(state, 0, 8 * test_clock::samplesPerStep), stepOffsets({1, 3, 6}));

    // A clean pattern is not rebuilt: a change without `dirty` waits for the flag.
    state.voices[0].pulses = 8;
    // The second block begins on step 8, which is step 0 of the 8-step pattern, so it produces the
    // same offsets as the first.
    EXPECT_EQ(walk(state, 8 * test_clock::samplesPerStep, 8 * test_clock::samplesPerStep),
              stepOffsets({1, 3, 6}));
}

TEST(EuclideanState, StoppedOrBrokenClockNeitherWalksNorRebuilds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        double ppq;
        double bpm;
        bool playing;
        double sampleRate;
    };
    // Each case stops the walk by a stopped transport, zero tempo, zero sample rate, a NaN
    // position or an infinite tempo; none of them may clear dirty or set lastStep.
    const Case cases[] = {
        {"stopped", 0.0, 120.0, false, test_clock::sampleRate},
        {"tempo 0", 0.0, 0.0, true, test_clock::sampleRate},
        {"sample rate 0", 0.0, 120.0, true, 0.0},
        {"nan position", nan, 120.0, true, test_clock::sampleRate},
        {"infinite tempo", 0.0, inf, true, test_clock::sampleRate},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto state = makeState();
        state.sampleRate = c.sampleRate;
        std::array<std::int32_t, 8> offsets{};
        EXPECT_EQ(state.processVoice(0, offsets.data(), 8, 512, c.ppq, c.bpm, c.playing), 0);
        EXPECT_TRUE(state.voices[0].dirty);
        EXPECT_EQ(state.voices[0].lastStep, 255);
    }
}

TEST(EuclideanState, PlayingRunThatMakesNoStepStillRebuilds)
{
    auto state = makeState();
    std::array<std::int32_t, 8> offsets{};
    // A zero-length playing block produces no offsets but still clears dirty, so the rebuild
    // happens before the walk and does not depend on any step being entered.
    EXPECT_EQ(state.processVoice(0, offsets.data(), 8, 0, 0.0, test_clock::bpm, true), 0);
    EXPECT_FALSE(state.voices[0].dirty);
    EXPECT_EQ(state.voices[0].lastStep, 255);

    // Ends before position 0.
    EXPECT_TRUE(walk(state, -64, 32).empty());
    EXPECT_EQ(state.voices[0].lastStep, 255);
}

TEST(EuclideanState, NextHitAfterPosition3Point9ComesAtPosition4)
{
    auto state = makeState();
    state.sampleRate = 44100.0;
    std::array<std::int32_t, 8> offsets{};
    // 120 BPM at 44100 Hz: 0.1 quarter note is 2205 samples; the walk starts on step 15.
    auto probe = state;
    // One sample at 3.9 quarter notes lies in sixteenth 15.6, so the probe copy sets lastStep to
    // 15 and records nothing.
    EXPECT_EQ(probe.processVoice(0, offsets.data(), 8, 1, 3.9, 120.0, true), 0);
    EXPECT_EQ(probe.voices[0].lastStep, 15);

    // Position 4.0, 2205 samples into the block, is sixteenth 16, which is step 0 of the next
    // 16-step cycle; the next pulse, on step 4, would fall a whole quarter note later, beyond 4000
    // samples.
    const int count = state.processVoice(0, offsets.data(), 8, 4000, 3.9, 120.0, true);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(offsets[0], 2205);
    EXPECT_EQ(state.voices[0].lastStep, 0);
}

TEST(EuclideanState, ShortPatternRestartsFromPositionZeroAndDriftsAgainstTheBar)
{
    auto state = makeState();
    setPattern(state.voices[0], 5, 2); // x..x.
    // Sixteenths 0..19: the pattern restarts on 0, 5, 10 and 15.
    EXPECT_EQ(walk(state, 0, 20 * test_clock::samplesPerStep), stepOffsets({0, 3, 5, 8, 10, 13, 15, 18}));

    // Walking into the second bar later gives the same steps as walking straight through.
    auto late = makeState();
    setPattern(late.voices[0], 5, 2);
    // The pattern step is the absolute sixteenth mod 5: sixteenths 16 to 19 map to steps 1 to 4,
    // and only 18 (step 3) has a pulse, at offset 2 steps.
    EXPECT_EQ(walk(late, 16 * test_clock::samplesPerStep, 4 * test_clock::samplesPerStep), stepOffsets({2}));
}

TEST(EuclideanState, StepSpanningTwoBlocksSoundsOnce)
{
    auto state = makeState();
    // With 16 samples a step on this clock, step 0 sounds in the first block only; steps 1 to 3
    // have no pulse, and step 4 starts at sample 64.
    EXPECT_EQ(walk(state, 0, 9), std::vector<int>{0});
    EXPECT_TRUE(walk(state, 9, 7).empty());
    EXPECT_TRUE(walk(state, 16, 48).empty());
    EXPECT_EQ(walk(state, 64, 1), std::vector<int>{0});
}

TEST(EuclideanState, TransportResetInsideAHitStepSoundsItAgain)
{
    auto state = makeState();
    setPattern(state.voices[0], 16, 16);
    const int insideStep6 = 6 * test_clock::samplesPerStep + 5;
    // With 16 pulses in 16 steps every step sounds, so the 3 samples that follow fall inside step
    // 6, which has already sounded.
    walk(state, 0, insideStep6);
    EXPECT_TRUE(walk(state, insideStep6, 3).empty());

    // Resetting lastStep makes the step in progress count as newly entered, so it sounds at the
    // block's first sample.
    state.voices[0].lastStep = EuclideanState::noStep;
    EXPECT_EQ(walk(state, insideStep6 + 3, 3), std::vector<int>{0});
    EXPECT_EQ(state.voices[0].lastStep, 6);
}

TEST(EuclideanState, BlockStartingBeforeZeroWalksFromZeroAtItsFirstSample)
{
    auto state = makeState();
    // The block is walked as if its first sample were position 0: 96 samples cover steps 0 to 5,
    // with pulses on 0 and 4.
    EXPECT_EQ(walk(state, -32, 96), stepOffsets({0, 4}));
}

TEST(EuclideanState, RecordsAtMostTheLimitButKeepsWalking)
{
    auto state = makeState();
    setPattern(state.voices[0], 16, 16);
    // Only three offsets fit, yet the walk goes on to step 15, so the voice's position does not
    // depend on the buffer size.
    EXPECT_EQ(walk(state, 0, 16 * test_clock::samplesPerStep, 3), stepOffsets({0, 1, 2}));
    EXPECT_EQ(state.voices[0].lastStep, 15);
}

TEST(EuclideanState, LengthsOutsideTheSyncedRangeStayInBounds)
{
    auto state = makeState();
    // lastStep reaches 39, so the step count runs to 40, but only the first 32 steps can hold
    // pulses.
    setPattern(state.voices[0], 40, 40); // only the first 32 steps can sound
    const auto offsets = walk(state, 0, 40 * test_clock::samplesPerStep);
    ASSERT_EQ(offsets.size(), 32u);
    EXPECT_EQ(offsets.back(), 31 * test_clock::samplesPerStep);
    EXPECT_EQ(state.voices[0].lastStep, 39);

    auto empty = makeState();
    setPattern(empty.voices[0], 0, 0);
    EXPECT_TRUE(walk(empty, 0, 64).empty());

    std::array<std::int32_t, 8> out{};
    // Voice indexes 3 and -1 return no offsets.
    EXPECT_EQ(state.processVoice(3, out.data(), 8, 64, 0.0, test_clock::bpm, true), 0);
    EXPECT_EQ(state.processVoice(-1, out.data(), 8, 64, 0.0, test_clock::bpm, true), 0);
}

TEST(EuclideanState, VoicesWalkIndependently)
{
    auto state = makeState();
    setPattern(state.voices[2], 8, 3);
    std::array<std::int32_t, 8> offsets{};
    const int count =
        state.processVoice(2, offsets.data(), 8, 8 * test_clock::samplesPerStep, 0.0, test_clock::bpm, true);
    EXPECT_EQ(std::vector<int>(offsets.begin(), offsets.begin() + count), stepOffsets({0, 3, 6}));
    // Walking voice 2 leaves voice 0's lastStep at its initial 255.
    EXPECT_EQ(state.voices[2].lastStep, 7);
    EXPECT_EQ(state.voices[0].lastStep, 255);
}

TEST(EuclideanState, WalkingAndRebuildingAllocateNothing)
{
    EuclideanState state;
    std::array<std::int32_t, 128> offsets{};

    mivo::test::AllocationCounter counter;
    // Starting at -0.2 quarter notes makes the first block begin before position 0; each later
    // block advances by 512 samples at 133 BPM, 512 * 133 / (44100 * 60) quarter notes at the
    // default 44100 Hz.
    double ppq = -0.2;
    for (int block = 0; block < 500; ++block)
    {
        // Every 50 blocks, each voice gets new lengths from 2 to 32 steps, pulse counts and start
        // steps, and is marked dirty, so rebuilds are counted too.
        if (block % 50 == 0)
            for (auto& voice : state.voices)
            {
                voice.steps = static_cast<std::uint8_t>(2 + block % 31);
                voice.pulses = static_cast<std::uint8_t>(block % 7);
                voice.startOn = static_cast<std::uint8_t>(1 + block % 5);
                voice.dirty = true;
            }
        for (int voice = 0; voice < 3; ++voice)
            state.processVoice(voice, offsets.data(), 128, 512, ppq, 133.0, true);
        ppq += 512 * 133.0 / (44100.0 * 60.0);
    }
    EXPECT_EQ(counter.count(), 0u);
}
