/*
 * Tests KorvelGridsEngine, which keeps its own walk (rngState, lastStep, hitState) beside a
 * contained GridsEngine in `classic`. processBlock advances both walks on every block and returns
 * the hits of the walk that `mode` selects, while processKorvel advances only the own walk. The
 * results are checked against a standalone GridsEngine and against an independent MINSTD reference
 * that counts draws. Every test runs on a clock where one sixteenth lasts exactly 16 samples.
 */
#include "core/modules/sequencers/KorvelGridsEngine.h"

#include "tests/core/modules/sequencers/MinstdReference.h"
#include "tests/core/modules/sequencers/PatternTestClock.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using core::modules::sequencers::GridsEngine;
using core::modules::sequencers::GridsHit;
using core::modules::sequencers::KorvelGridsEngine;
namespace test_clock = mivo::test::pattern_clock;
using mivo::test::minstdAfter;
using mivo::test::minstdModulus;

namespace
{
struct Settings
{
    std::uint8_t x = 128;
    std::uint8_t y = 128;
    std::array<std::uint8_t, 3> density{};
    std::uint8_t chaos = 0;
};

// Writes the same settings into both walks, as the owner does.
template <typename Engine>
void apply(Engine& engine, const Settings& settings)
{
    engine.x = settings.x;
    engine.y = settings.y;
    engine.density = settings.density;
    engine.chaos = settings.chaos;
    engine.sampleRate = test_clock::sampleRate;
}

// Each walk reads its own copy of the settings, so they are written into both the engine and
// engine.classic; leaving one out would make the two walks diverge.
KorvelGridsEngine makeEngine(std::uint32_t seed, const Settings& settings, std::uint8_t mode = 0)
{
    KorvelGridsEngine engine(seed);
    apply(engine, settings);
    apply(engine.classic, settings);
    engine.mode = mode;
    return engine;
}

struct Hit
{
    int offset;
    int voice;
    bool operator==(const Hit&) const = default;
};

// Positions come from fromSample through ppqAt, so blocks that follow on with matching fromSample
// form a steady transport; hits beyond 128 per block are not collected.
template <typename Engine>
std::vector<Hit> walk(Engine& engine, int fromSample, int numSamples)
{
    std::array<GridsHit, 128> hits{};
    const int count = engine.processBlock(hits.data(), 128, numSamples, test_clock::ppqAt(fromSample),
                                          test_clock::bpm, true);
    std::vector<Hit> result;
    for (int i = 0; i < count; ++i)
        result.push_back({hits[i].offset, hits[i].voice});
    return result;
}

// Same as walk, but through processKorvel, so the contained classic walk is never advanced.
std::vector<Hit> walkOwn(KorvelGridsEngine& engine, int fromSample, int numSamples)
{
    std::array<GridsHit, 128> hits{};
    const int count = engine.processKorvel(hits.data(), 128, numSamples, test_clock::ppqAt(fromSample),
                                           test_clock::bpm, true);
    std::vector<Hit> result;
    for (int i = 0; i < count; ++i)
        result.push_back({hits[i].offset, hits[i].voice});
    return result;
}

Settings randomSettings(std::mt19937& random)
{
    std::uniform_int_distribution<int> byte(0, 255);
    Settings settings;
    settings.x = static_cast<std::uint8_t>(byte(random));
    settings.y = static_cast<std::uint8_t>(byte(random));
    for (auto& d : settings.density)
        d = static_cast<std::uint8_t>(byte(random));
    // Chaos is drawn from 0..254 only, while every other setting spans the full byte.
    settings.chaos = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 254)(random));
    return settings;
}
} // namespace

TEST(KorvelGridsEngine, ConstructionSeedsTheTwoWalksApart)
{
    const KorvelGridsEngine engine(1);
    EXPECT_EQ(engine.mode, 0);
    EXPECT_EQ(engine.x, 128);
    EXPECT_EQ(engine.y, 128);
    EXPECT_EQ(engine.density, (std::array<std::uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(engine.chaos, 0);
    EXPECT_EQ(engine.sampleRate, 44100.0);
    EXPECT_EQ(engine.lastStep, 255);
    EXPECT_EQ(engine.classic.lastStep, 255);
    // Seed 1 gives (1 XOR 0x9E3779B9) mod 2147483647 for the own walk; the classic walk keeps the
    // raw seed.
    EXPECT_EQ(engine.rngState, (1u ^ 0x9E3779B9u) % minstdModulus);
    EXPECT_EQ(engine.classic.rngState, 1u);

    // The scramble cancels this seed: the own walk starts from state 1.
    const KorvelGridsEngine cancelled(0x9E3779B9u);
    EXPECT_EQ(cancelled.rngState, 1u);
    // 0x9E3779B9 is 2654435769, which exceeds the modulus, so the classic state is 2654435769 -
    // 2147483647 = 506952122.
    EXPECT_EQ(cancelled.classic.rngState, 0x9E3779B9u % minstdModulus);
}

TEST(KorvelGridsEngine, DefaultEngineFiresNothingInEitherMode)
{
    for (const int mode : {0, 1})
    {
        auto engine = makeEngine(3, Settings{.chaos = 254}, static_cast<std::uint8_t>(mode));
        EXPECT_TRUE(walk(engine, 0, 4 * test_clock::samplesPerCycle).empty()) << "mode " << mode;
    }
}

// The own noise for seed 1 and chaos 254 is +38, -77 and -228 for voices 0, 1 and 2. Each
// voice's noisy level shows in the lowest density at which its first step fires.
TEST(KorvelGridsEngine, OwnNoiseForSeedOneMatchesItsDraws)
{
    struct Case
    {
        int voice;
        int step;
        int level; // at node 0
        int noise;
    };
    const Case cases[] = {{0, 4, 0, 38}, {1, 8, 253, -77}, {2, 4, 253, -228}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.voice);
        int lowestFiring = -1;
        // Densities are tried in ascending order, so the first one that fires is the lowest; each
        // density gets a fresh engine, so lastStep is 255 and the step is always entered.
        for (int density = 0; density <= 255 && lowestFiring < 0; ++density)
        {
            Settings settings{.x = 0, .y = 128, .chaos = 254};
            settings.density[c.voice] = static_cast<std::uint8_t>(density);
            auto engine = makeEngine(1, settings);
            if (!walk(engine, c.step * test_clock::samplesPerStep, 1).empty())
                lowestFiring = density;
        }
        // Fires when level + noise > 255 - density.
        EXPECT_EQ(256 - lowestFiring, c.level + c.noise);
    }
}

TEST(KorvelGridsEngine, NoiseBothAddsAndRemovesHits)
{
    // Seed 1, chaos 254, first step entered: kick noise +38, snare noise -77.
    Settings settings{.x = 0, .y = 128, .density = {225, 55, 0}, .chaos = 254}; // thresholds 30, 200
    auto engine = makeEngine(1, settings);

    // Step 8: kick level 0 + 38 > 30 fires through the noise; snare level 253 - 77 = 176 is
    // pushed below 200 although the level alone would fire.
    const auto hits = walk(engine, 8 * test_clock::samplesPerStep, 1);
    EXPECT_EQ(hits, (std::vector<Hit>{{0, 0}}));
    EXPECT_EQ(engine.hitState, (std::array<std::uint8_t, 3>{2, 0, 0}));
    // In mode 0 the selected hit state is the own walk's.
    EXPECT_EQ(engine.selectedHitState(), engine.hitState);
}

TEST(KorvelGridsEngine, OwnChaosZeroGivesTheClassicResultAndDrawsNothing)
{
    std::mt19937 random(11);
    for (int trial = 0; trial < 20; ++trial)
    {
        auto settings = randomSettings(random);
        // With chaos 0 the own walk must equal GridsEngine for the same seed, even though its
        // generator starts from a different state.
        settings.chaos = 0;
        auto own = makeEngine(5, settings, 0);
        GridsEngine classic(5);
        apply(classic, settings);
        const auto seedState = own.rngState;

        for (int block = 0; block < 6; ++block)
            EXPECT_EQ(walkOwn(own, block * 100, 100), walk(classic, block * 100, 100));
        EXPECT_EQ(own.hitState, classic.hitState);
        // An unchanged rngState proves that no draws were taken.
        EXPECT_EQ(own.rngState, seedState);
    }
}

TEST(KorvelGridsEngine, OwnWalkDrawsThreeTimesPerEnteredStep)
{
    // Any nonzero chaos makes each entered step draw once per voice, whatever the densities are.
    Settings settings{.x = 77, .y = 5, .density = {0, 0, 0}, .chaos = 1}; // densities 0 still draw
    auto engine = makeEngine(9, settings);
    const auto seedState = engine.rngState;

    // Blocks of uneven sizes, so steps straddle block boundaries: 2.5 cycles, 80 steps.
    int sample = 0;
    // These sizes sum to 1280 = 80 × 16 samples; steps therefore cross block edges, and each step
    // must still draw exactly once.
    for (const int size : {5, 16, 33, 1, 100, 7, 64, 250, 13, 791})
    {
        walkOwn(engine, sample, size);
        sample += size;
    }
    ASSERT_EQ(sample, 80 * test_clock::samplesPerStep);
    EXPECT_EQ(engine.rngState, minstdAfter(seedState, 3 * 80));
}

TEST(KorvelGridsEngine, ClassicModeDeliversTheContainedEngineWhileTheOwnWalkFollows)
{
    std::mt19937 random(23);
    for (int trial = 0; trial < 20; ++trial)
    {
        const auto settings = randomSettings(random);
        auto engine = makeEngine(trial, settings, KorvelGridsEngine::classicMode);
        GridsEngine alone(static_cast<std::uint32_t>(trial));
        apply(alone, settings);

        for (int block = 0; block < 8; ++block)
            EXPECT_EQ(walk(engine, block * 97, 97), walk(alone, block * 97, 97));
        EXPECT_EQ(engine.selectedHitState(), alone.hitState);
        // The outer lastStep follows the same sixteenths as the standalone engine.
        EXPECT_EQ(engine.lastStep, alone.lastStep);
    }
}

// Both walks follow every block, so a voice switched to another mode mid-cycle plays exactly
// what it would have played had it run in that mode from the start.
TEST(KorvelGridsEngine, ModeSwitchMidCycleMatchesATwinRunningInTheNewModeThroughout)
{
    std::mt19937 random(47);
    std::uniform_int_distribution<int> blockSize(1, 300);
    for (int trial = 0; trial < 60; ++trial)
    {
        const auto settings = randomSettings(random);
        const std::uint8_t from = trial % 2 == 0 ? 0 : 1;
        const std::uint8_t to = from == 0 ? 1 : 0;
        const auto seed = static_cast<std::uint32_t>(random());
        auto switched = makeEngine(seed, settings, from);
        auto twin = makeEngine(seed, settings, to);

        // The start can be negative, so some runs begin before position 0.
        int sample = std::uniform_int_distribution<int>(-200, 1000)(random);
        const int switchAfter = std::uniform_int_distribution<int>(1, 6)(random);
        for (int block = 0; block < 14; ++block)
        {
            if (block == switchAfter)
                switched.mode = to;
            const int size = blockSize(random);
            const auto hits = walk(switched, sample, size);
            const auto twinHits = walk(twin, sample, size);
            // Blocks before the switch are not compared, because the two engines play different
            // modes there.
            if (block >= switchAfter)
            {
                EXPECT_EQ(hits, twinHits) << "trial " << trial << " block " << block;
                EXPECT_EQ(switched.selectedHitState(), twin.selectedHitState());
            }
            sample += size;
        }
    }
}

TEST(KorvelGridsEngine, ResetForgetsBothStepsButKeepsHitStateAndGenerators)
{
    auto engine = makeEngine(1, Settings{.x = 0, .y = 128, .density = {255, 255, 255}, .chaos = 254});
    // 9 × 16 + 3 samples ends inside step 9, after nine steps have been entered.
    walk(engine, 0, 9 * test_clock::samplesPerStep + 3);
    const auto hitState = engine.hitState;
    const auto rngState = engine.rngState;
    const auto classicRng = engine.classic.rngState;

    // A reset clears both lastStep values and the classic perturbation, but leaves hit state and
    // both generator states untouched.
    engine.resetForTransport();
    EXPECT_EQ(engine.lastStep, 255);
    EXPECT_EQ(engine.classic.lastStep, 255);
    EXPECT_EQ(engine.classic.perturbation, (std::array<std::uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(engine.hitState, hitState);
    EXPECT_EQ(engine.rngState, rngState);
    EXPECT_EQ(engine.classic.rngState, classicRng);

    // Both walks evaluate the step under the next sample at once.
    walk(engine, 9 * test_clock::samplesPerStep + 3, 1);
    EXPECT_EQ(engine.lastStep, 9);
    EXPECT_EQ(engine.classic.lastStep, 9);
    // Re-entering step 9 costs the own walk exactly 3 draws, one per voice.
    EXPECT_EQ(engine.rngState, minstdAfter(rngState, 3));
}

TEST(KorvelGridsEngine, ConditionsThatStopTheWalkProduceNoHits)
{
    auto engine = makeEngine(1, Settings{.density = {255, 255, 255}, .chaos = 254});
    std::array<GridsHit, 8> hits{};
    // Not playing, a NaN tempo, an infinite position and a zero-length block each yield 0 hits,
    // and no step is recorded in either walk.
    EXPECT_EQ(engine.processBlock(hits.data(), 8, 512, 0.0, 120.0, false), 0);
    EXPECT_EQ(engine.processBlock(hits.data(), 8, 512, 0.0, std::numeric_limits<double>::quiet_NaN(), true),
              0);
    EXPECT_EQ(engine.processBlock(hits.data(), 8, 512, std::numeric_limits<double>::infinity(), 120.0, true),
              0);
    EXPECT_EQ(engine.processBlock(hits.data(), 8, 0, 0.0, 120.0, true), 0);
    EXPECT_EQ(engine.lastStep, 255);
    EXPECT_EQ(engine.classic.lastStep, 255);

    // Each walk has its own sample rate.
    engine.sampleRate = 0.0;
    engine.processBlock(hits.data(), 8, 16, 0.0, test_clock::bpm, true);
    EXPECT_EQ(engine.lastStep, 255);
    EXPECT_EQ(engine.classic.lastStep, 0);
}

TEST(KorvelGridsEngine, WalkingAllocatesNothing)
{
    KorvelGridsEngine engine(7);
    apply(engine, Settings{.x = 30, .y = 220, .density = {255, 128, 60}, .chaos = 254});
    apply(engine.classic, Settings{.x = 30, .y = 220, .density = {255, 128, 60}, .chaos = 254});
    std::array<GridsHit, 128> hits{};

    // The hit buffer is created before the counter starts, and the test calls processBlock
    // directly, so the vector-building helpers allocate nothing inside the counted region.
    mivo::test::AllocationCounter counter;
    double ppq = 0.0;
    for (int block = 0; block < 500; ++block)
    {
        // The mode flips every 100 blocks (0, 1, 0, 1, 0), so both delivery paths run under the
        // counter.
        engine.mode = static_cast<std::uint8_t>(block / 100 % 2);
        engine.processBlock(hits.data(), 128, 512, ppq, 140.0, true);
        // Each 512-sample block at 140 BPM and 128 Hz advances 512 × 140 / 7680 ≈ 9.33 quarter
        // notes, about 37 sixteenths per block.
        ppq += 512 * 140.0 / (test_clock::sampleRate * 60.0);
    }
    EXPECT_EQ(counter.count(), 0u);
}
