/*
 * Tests GridsEngine, which blends drum levels from a 5 x 5 map of pattern nodes at position (x, y)
 * and walks a 32-step cycle of three voices. processBlock converts the block's quarter-note
 * position into steps and evaluates each newly entered step once per voice. A voice fires when its
 * level, plus the perturbation for that voice, exceeds a threshold of 255 minus its density, and
 * each hit is recorded as a GridsHit of block offset and voice. On entering step 0 a chaos of 4 or
 * more draws three new perturbations from a MINSTD generator held in rngState. hitState records
 * per voice whether the step fired on its level alone, only through the perturbation, or not at
 * all.
 */
#include "core/modules/sequencers/GridsEngine.h"

#include "tests/core/modules/sequencers/MinstdReference.h"
#include "tests/core/modules/sequencers/PatternTestClock.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using core::modules::sequencers::GridsEngine;
using core::modules::sequencers::GridsHit;
namespace test_clock = mivo::test::pattern_clock;
using mivo::test::minstdAfter;
using mivo::test::minstdModulus;

namespace
{
// The seed goes to the constructor; initialize is called before the test clock's sample rate is
// set.
GridsEngine makeEngine(std::uint32_t seed = 1)
{
    GridsEngine engine(seed);
    engine.initialize();
    engine.sampleRate = test_clock::sampleRate;
    return engine;
}

// Runs numSamples samples from the given sample position on the test clock.
std::vector<GridsHit> walk(GridsEngine& engine, int fromSample, int numSamples, int maxHits = 128)
{
    // The buffer size is clamped at zero so a negative limit still builds a valid vector, and the
    // result is cut to the count processBlock returns.
    std::vector<GridsHit> hits(static_cast<std::size_t>(std::max(maxHits, 0)));
    const int count = engine.processBlock(hits.data(), maxHits, numSamples, test_clock::ppqAt(fromSample),
                                          test_clock::bpm, true);
    hits.resize(static_cast<std::size_t>(count));
    return hits;
}

std::vector<int> offsetsOf(const std::vector<GridsHit>& hits, int voice)
{
    std::vector<int> offsets;
    for (const auto& hit : hits)
        if (hit.voice == voice)
            offsets.push_back(hit.offset);
    return offsets;
}

// Captures all the state a walk can change, so tests can show that a run changed nothing or that
// two runs ended alike.
struct EngineState
{
    std::uint8_t lastStep;
    std::array<std::uint8_t, 3> hitState;
    std::array<std::uint8_t, 3> perturbation;
    std::uint32_t rngState;
    bool operator==(const EngineState&) const = default;
};

EngineState stateOf(const GridsEngine& engine)
{
    return {engine.lastStep, engine.hitState, engine.perturbation, engine.rngState};
}
} // namespace

TEST(GridsEngine, ConstructionSetsDefaultsAndSeedsTheGenerator)
{
    const GridsEngine engine(1);
    EXPECT_EQ(engine.x, 128);
    EXPECT_EQ(engine.y, 128);
    EXPECT_EQ(engine.density, (std::array<std::uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(engine.chaos, 0);
    EXPECT_EQ(engine.sampleRate, 44100.0);
    EXPECT_EQ(engine.lastStep, 255);
    // Seed 1 is stored unchanged.
    EXPECT_EQ(engine.rngState, 1u);

    // Seeds 0 and the modulus both become 1, and a seed above the modulus is reduced modulo it.
    EXPECT_EQ(GridsEngine(0).rngState, 1u);
    EXPECT_EQ(GridsEngine(minstdModulus).rngState, 1u);
    EXPECT_EQ(GridsEngine(0x9E3779B9u).rngState, 0x9E3779B9u % minstdModulus);
}

TEST(GridsEngine, InterpolationAtNodeZeroAppliesBothZeroWeights)
{
    const GridsEngine engine(1);
    // x = 0, y = 128 is node 0 with both weights 0: each level is scaled by 255/256 twice.
    const std::array<std::pair<int, int>, 8> kick = {
        {{0, 253}, {6, 143}, {12, 216}, {16, 70}, {18, 34}, {20, 180}, {24, 107}, {28, 70}}};
    for (const auto& [step, level] : kick)
        EXPECT_EQ(engine.interpolatePatterns(static_cast<std::uint8_t>(step), 0, 0, 128), level)
            << "step " << step;
    // Step 1 of node 0's kick holds 0, and a zero level stays 0.
    EXPECT_EQ(engine.interpolatePatterns(1, 0, 0, 128), 0);

    // Steps wrap at 32.
    EXPECT_EQ(engine.interpolatePatterns(32 + 6, 0, 0, 128), 143);
    // 38 and 255 reduce to steps 6 and 31.
    EXPECT_EQ(engine.interpolatePatterns(255, 2, 0, 128), engine.interpolatePatterns(31, 2, 0, 128));
}

TEST(GridsEngine, FourFullNodesBlendTo253WhateverTheWeights)
{
    const GridsEngine engine(1);
    // Cell (1, 2) holds nodes 13, 4, 12 and 5, whose kicks are all 255 on step 0.
    for (const int x : {64, 80, 101, 127})
        for (const int y : {128, 150, 178, 191})
            EXPECT_EQ(
                engine.interpolatePatterns(0, 0, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)),
                253)
                << x << "," << y;
}

TEST(GridsEngine, HighestXBlendsAlmostEntirelyFromTheLastRow)
{
    const GridsEngine engine(1);
    // x = 255: row 3, weight 252. Kick step 0 of nodes 23 and 24 is 255 and 170, of 16 and 19
    // both 255: a = (255 * 3 + 170 * 252) >> 8 = 170, b = 254, and with y weight 0,
    // 170 * 255 >> 8 = 169.
    EXPECT_EQ(engine.interpolatePatterns(0, 0, 255, 0), 169);
}

TEST(GridsEngine, VoiceFiresWhereItsLevelExceedsTheDensityThreshold)
{
    auto engine = makeEngine();
    engine.x = 0;
    engine.y = 128;
    // 255 - 155 leaves a threshold of 100, and chaos stays 0, so no perturbation is added.
    engine.density = {155, 0, 0}; // threshold 100

    const auto hits = walk(engine, 0, test_clock::samplesPerCycle);

    // Kick levels above 100 at node 0: steps 0, 6, 12, 20 and 24.
    EXPECT_EQ(offsetsOf(hits, 0), (std::vector<int>{0, 6 * 16, 12 * 16, 20 * 16, 24 * 16}));
    EXPECT_TRUE(offsetsOf(hits, 1).empty());
    EXPECT_TRUE(offsetsOf(hits, 2).empty());
    EXPECT_EQ(engine.lastStep, 31);
}

TEST(GridsEngine, ClassicChaosDrawsThreePerturbationsOnEnteringStepZero)
{
    struct Case
    {
        std::uint8_t chaos;
        std::array<std::uint8_t, 3> perturbation;
        int draws;
    };
    // Seed 1: the draws are 48271, 182605794 and 1291394886.
    const Case cases[] = {
        {254, {46, 21, 7}, 3},                    // amount 63
        {3, {0, 0, 0}, 0},                        // below 4 nothing is drawn
        {0, {0, 0, 0}, 0},     {4, {0, 0, 0}, 3}, // amount 1: drawn, but too small to show
        {7, {0, 0, 0}, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.chaos));
        auto engine = makeEngine(1);
        engine.chaos = c.chaos;
        // One sample from position 0 enters step 0, which is enough to draw.
        walk(engine, 0, 1);
        EXPECT_EQ(engine.perturbation, c.perturbation);
        // The generator state shows how many draws were made: three per step 0 once chaos reaches
        // 4, none below.
        EXPECT_EQ(engine.rngState, minstdAfter(1, c.draws));
    }
}

TEST(GridsEngine, PerturbationsHoldForTheCycleAndAreDrawnOncePerCycle)
{
    auto engine = makeEngine(1);
    engine.chaos = 254;
    // Starting mid-cycle draws nothing until step 0 comes round.
    walk(engine, 9 * test_clock::samplesPerStep, 23 * test_clock::samplesPerStep);
    EXPECT_EQ(engine.rngState, 1u);

    walk(engine, test_clock::samplesPerCycle, test_clock::samplesPerCycle);
    EXPECT_EQ(engine.perturbation, (std::array<std::uint8_t, 3>{46, 21, 7}));
    // Cycles 2, 3 and 4 add three draws each to the first cycle's three, giving 12.
    walk(engine, 2 * test_clock::samplesPerCycle, 3 * test_clock::samplesPerCycle);
    EXPECT_EQ(engine.rngState, minstdAfter(1, 12));
}

TEST(GridsEngine, PerturbationLiftsALevelOverTheThresholdAndMarksIt)
{
    auto engine = makeEngine(1);
    engine.x = 0;
    engine.y = 128;
    engine.chaos = 254;           // kick perturbation 46
    // 255 - 105 gives a threshold of 150.
    engine.density = {105, 0, 0}; // threshold 150

    // Step 0, level 253: over the threshold on its own.
    auto hits = walk(engine, 0, 1);
    EXPECT_EQ(offsetsOf(hits, 0), std::vector<int>{0});
    // hitState 1 marks a hit made by the level alone.
    EXPECT_EQ(engine.hitState[0], 1);

    // Step 6, level 143: 143 + 46 = 189 crosses only with the perturbation.
    hits = walk(engine, 6 * test_clock::samplesPerStep, 1);
    EXPECT_EQ(offsetsOf(hits, 0), std::vector<int>{0});
    // hitState 2 marks a hit that needed the perturbation.
    EXPECT_EQ(engine.hitState[0], 2);

    // Step 16, level 70: 116 stays below.
    hits = walk(engine, 16 * test_clock::samplesPerStep, 1);
    EXPECT_TRUE(hits.empty());
    // A step that does not fire sets hitState back to 0.
    EXPECT_EQ(engine.hitState[0], 0);
}

TEST(GridsEngine, DensityZeroNeverFiresAndDensity255FiresEveryLiftedStep)
{
    auto silent = makeEngine(1);
    silent.chaos = 254;
    // With density 0 nothing fires over four cycles, even with the largest perturbations.
    EXPECT_TRUE(walk(silent, 0, 4 * test_clock::samplesPerCycle).empty());
    EXPECT_EQ(silent.hitState, (std::array<std::uint8_t, 3>{0, 0, 0}));

    auto full = makeEngine(1);
    full.x = 0;
    full.y = 128;
    full.chaos = 254; // perturbations 46, 21, 7: all above 0
    full.density = {255, 255, 255};
    const auto hits = walk(full, 0, test_clock::samplesPerCycle);
    ASSERT_EQ(hits.size(), 3u * 32u);
    // Hits are recorded step by step and, within a step, in voice order 0, 1, 2, so hit step * 3 +
    // voice belongs to that step and voice.
    for (int step = 0; step < 32; ++step)
        for (int voice = 0; voice < 3; ++voice)
        {
            const auto& hit = hits[static_cast<std::size_t>(step * 3 + voice)];
            EXPECT_EQ(hit.offset, step * test_clock::samplesPerStep);
            EXPECT_EQ(hit.voice, voice);
        }
    // Node 0 is silent on every odd step: those fire through the perturbation alone.
    EXPECT_EQ(full.hitState, (std::array<std::uint8_t, 3>{2, 2, 2}));
}

TEST(GridsEngine, BlockStartingBeforeZeroWalksFromZeroAtItsFirstSample)
{
    auto engine = makeEngine();
    engine.x = 0;
    engine.y = 128;
    engine.density = {255, 0, 0};

    // -0.5 quarter notes is 32 samples before 0; the block ends 32 samples after it.
    auto hits = walk(engine, -32, 64);
    EXPECT_EQ(offsetsOf(hits, 0), (std::vector<int>{0}));
    // 64 samples from position 0 cover steps 0 to 3.
    EXPECT_EQ(engine.lastStep, 3);

    // A block that ends before 0 is no run at all.
    auto untouched = makeEngine();
    untouched.density = {255, 255, 255};
    EXPECT_TRUE(walk(untouched, -32, 16).empty());
    EXPECT_EQ(untouched.lastStep, 255);
}

TEST(GridsEngine, StepSpanningTwoBlocksIsEvaluatedOnce)
{
    auto engine = makeEngine();
    engine.x = 0;
    engine.y = 128;
    engine.density = {255, 255, 255};

    // The three blocks split samples 0 to 40, so step 0 starts in the first block and goes on into
    // the second.
    const auto first = walk(engine, 0, 10);
    const auto second = walk(engine, 10, 10);
    const auto third = walk(engine, 20, 20);
    EXPECT_EQ(first.size(), 3u); // step 0, all three voices
    // Density 255 gives a threshold of 0, and a level of 0 does not exceed it.
    EXPECT_TRUE(second.empty()); // the rest of step 0, and step 1, silent at node 0
    ASSERT_FALSE(third.empty());
    EXPECT_EQ(third.front().offset, 32 - 20); // step 2 begins at sample 32
}

TEST(GridsEngine, ResetMidCycleEvaluatesTheCurrentStepAgainWithoutPerturbation)
{
    auto engine = makeEngine(1);
    engine.x = 0;
    engine.y = 128;
    engine.chaos = 254;
    engine.density = {255, 255, 255};

    const int insideStep9 = 9 * test_clock::samplesPerStep + 4;
    // Chaos 254 draws perturbations on step 0, so every step up to 9 fires, and the odd ones only
    // through the perturbation.
    walk(engine, 0, insideStep9);
    EXPECT_EQ(engine.lastStep, 9);
    EXPECT_EQ(engine.hitState, (std::array<std::uint8_t, 3>{2, 2, 2}));
    const auto rngBefore = engine.rngState;

    // The reset clears lastStep and the perturbations but leaves hitState and the generator as
    // they were.
    engine.resetForTransport();
    EXPECT_EQ(engine.lastStep, 255);
    EXPECT_EQ(engine.perturbation, (std::array<std::uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(engine.hitState, (std::array<std::uint8_t, 3>{2, 2, 2}));

    // Step 9 is silent at node 0: without the perturbation it no longer fires.
    EXPECT_TRUE(walk(engine, insideStep9, 4).empty());
    EXPECT_EQ(engine.lastStep, 9);
    EXPECT_EQ(engine.hitState, (std::array<std::uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(engine.rngState, rngBefore);
}

TEST(GridsEngine, ConditionsThatStopTheWalkChangeNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        int numSamples;
        double ppq;
        double bpm;
        bool playing;
        double sampleRate;
    };
    // Each case is a stopped transport, an unusable tempo, sample rate, position or run length, or
    // a position too large to count steps from; each must return 0 and leave lastStep, hitState,
    // perturbation and rngState untouched.
    const Case cases[] = {
        {"stopped", 512, 0.0, 120.0, false, test_clock::sampleRate},
        {"tempo 0", 512, 0.0, 0.0, true, test_clock::sampleRate},
        {"negative tempo", 512, 0.0, -120.0, true, test_clock::sampleRate},
        {"sample rate 0", 512, 0.0, 120.0, true, 0.0},
        {"empty run", 0, 0.0, 120.0, true, test_clock::sampleRate},
        {"negative run", -5, 0.0, 120.0, true, test_clock::sampleRate},
        {"nan position", 512, nan, 120.0, true, test_clock::sampleRate},
        {"infinite position", 512, inf, 120.0, true, test_clock::sampleRate},
        {"nan tempo", 512, 0.0, nan, true, test_clock::sampleRate},
        {"infinite tempo", 512, 0.0, inf, true, test_clock::sampleRate},
        {"nan sample rate", 512, 0.0, 120.0, true, nan},
        {"position beyond counting", 512, 1e300, 120.0, true, test_clock::sampleRate},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto engine = makeEngine(1);
        engine.chaos = 254;
        engine.density = {255, 255, 255};
        engine.sampleRate = c.sampleRate;
        const auto before = stateOf(engine);
        std::array<GridsHit, 8> hits{};
        EXPECT_EQ(engine.processBlock(hits.data(), 8, c.numSamples, c.ppq, c.bpm, c.playing), 0);
        EXPECT_TRUE(stateOf(engine) == before);
    }
}

TEST(GridsEngine, HitsBeyondTheLimitAreEvaluatedButNotRecorded)
{
    auto reference = makeEngine(1);
    auto limited = makeEngine(1);
    auto blind = makeEngine(1);
    // All three engines share settings that fire on most steps, so three cycles give more than
    // five hits.
    for (auto* engine : {&reference, &limited, &blind})
    {
        engine->x = 40;
        engine->y = 200;
        engine->chaos = 200;
        engine->density = {200, 180, 230};
    }

    const auto all = walk(reference, 0, 3 * test_clock::samplesPerCycle, 512);
    ASSERT_GT(all.size(), 5u);
    const auto firstFive = walk(limited, 0, 3 * test_clock::samplesPerCycle, 5);
    ASSERT_EQ(firstFive.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(firstFive[i].offset, all[i].offset);
        EXPECT_EQ(firstFive[i].voice, all[i].voice);
    }
    // A null buffer with a limit of 0 records nothing but must still walk the three cycles.
    EXPECT_EQ(blind.processBlock(nullptr, 0, 3 * test_clock::samplesPerCycle, 0.0, test_clock::bpm, true), 0);

    // Equal end states show that the generator draws and hit evaluation do not depend on how many
    // hits are recorded.
    EXPECT_TRUE(stateOf(limited) == stateOf(reference));
    EXPECT_TRUE(stateOf(blind) == stateOf(reference));
}

TEST(GridsEngine, WalkingAllocatesNothing)
{
    GridsEngine engine(7);
    engine.chaos = 254;
    engine.density = {255, 200, 100};
    std::array<GridsHit, 128> hits{};

    mivo::test::AllocationCounter counter;
    // Starting at -0.3 quarter notes covers a block before position 0; the reset at block 250
    // re-enters a step mid-cycle.
    double ppq = -0.3;
    for (int block = 0; block < 500; ++block)
    {
        engine.processBlock(hits.data(), 128, 512, ppq, 174.0, true);
        ppq += 512 * 174.0 / (44100.0 * 60.0);
        if (block == 250)
            engine.resetForTransport();
    }
    EXPECT_EQ(counter.count(), 0u);
}
