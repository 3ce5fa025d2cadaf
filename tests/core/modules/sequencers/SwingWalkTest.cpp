#include "core/modules/sequencers/EuclideanState.h"
#include "core/modules/sequencers/KorvelGridsEngine.h"
#include "core/modules/timing/ClockChain.h"
#include "core/modules/timing/ClockRatioLadder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sequencers = core::modules::sequencers;
namespace timing = core::modules::timing;

namespace
{

constexpr double kSampleRate = 44100.0;
constexpr double kBpm = 120.0;
constexpr std::int64_t kSamples = 1536000; // about 35 seconds

struct Case
{
    int ratioIndex;
    float swing;
    int blockSize;
};

// One block of a steady transport through a voice's clock chain: where its sources start
// reading and how fast they move.
struct VoiceBlock
{
    int offset = 0; // first sample the sources read (after any pre-roll)
    int run = 0;
    double startPpq = 0.0;
    double bpm = 0.0;

    std::int64_t sixteenthAt(int sample) const
    {
        const double rate = bpm / (kSampleRate * 60.0);
        return static_cast<std::int64_t>(
            std::floor((startPpq + (sample - offset) * rate) * 4.0 + sequencers::StepRun::boundaryTolerance));
    }
};

VoiceBlock voiceBlock(const timing::ClockChain& chain, std::int64_t block, int blockSize)
{
    const double ppq = static_cast<double>(block * blockSize) * kBpm / (60.0 * kSampleRate);
    const auto r = chain.process({ppq, kBpm, true, blockSize}, kSampleRate, blockSize);
    return {r.prerollSamples, blockSize - r.prerollSamples, r.startPpq, r.clock.bpm};
}

timing::ClockChain chainFor(const Case& c)
{
    timing::ClockChain chain;
    chain.divider.setRatioIndex(c.ratioIndex);
    chain.swing.setSwingAmount(c.swing);
    return chain;
}

std::vector<Case> everyFasterRatioWithSwing()
{
    std::vector<Case> cases;
    for (int ratioIndex = timing::ClockRatioLadder::unityIndex; ratioIndex < timing::ClockRatioLadder::size;
         ++ratioIndex)
        for (float swing : {50.0f, 99.0f, -73.0f})
            for (int blockSize : {512, 128})
                cases.push_back({ratioIndex, swing, blockSize});
    return cases;
}

// How far, in the voice's own sixteenths, the swing reads a block ahead.
double readAheadInSteps(const Case& c)
{
    return 0.5 * std::abs(c.swing) / 100.0 * timing::ratioValueAt(c.ratioIndex);
}

// Every step of the kick sounds, a sixteenth lasts 16 samples, and steps 4..7 have just played.
void playKickThroughStepSeven(sequencers::EuclideanState& euclid, std::array<std::int32_t, 8>& offsets)
{
    euclid.voices[0].pulses = 16;
    euclid.voices[0].dirty = true;
    euclid.sampleRate = 128.0; // 16 samples per sixteenth at 120 BPM
    EXPECT_EQ(euclid.processVoice(0, offsets.data(), 8, 64, 1.0, 120.0, true), 4);
}

} // namespace

// Swing reads a voice's block ahead while the block starts in a qualifying sixteenth and
// stops at the next; at fast clock ratios that moves the voice back by one step or more.
// A step the walk has already played must not play again when the voice comes back over it.
TEST(SwingWalk, AVoiceSteppingFasterThanTheTransportPlaysEachStepOnce)
{
    for (const auto& c : everyFasterRatioWithSwing())
    {
        const auto chain = chainFor(c);
        sequencers::EuclideanState euclid;
        euclid.sampleRate = kSampleRate;
        euclid.voices[0].pulses = 16; // every step of 16 is a hit
        euclid.voices[0].dirty = true;

        std::vector<std::int64_t> played;
        std::array<std::int32_t, 1024> offsets{};
        for (std::int64_t block = 0; block < kSamples / c.blockSize; ++block)
        {
            const auto b = voiceBlock(chain, block, c.blockSize);
            const int n = euclid.processVoice(0, offsets.data(), static_cast<int>(offsets.size()), b.run,
                                              b.startPpq, b.bpm, true);
            for (int i = 0; i < n; ++i)
                played.push_back(b.sixteenthAt(b.offset + offsets[static_cast<std::size_t>(i)]));
        }

        ASSERT_GT(played.size(), 100u);
        const bool jumpsOverNoStep = readAheadInSteps(c) < 1.0;
        for (std::size_t i = 1; i < played.size(); ++i)
        {
            ASSERT_GT(played[i], played[i - 1]) << "ratio index " << c.ratioIndex << ", swing " << c.swing
                                                << ", blocks of " << c.blockSize << ", hit " << i;
            // A read-ahead shorter than one step moves the voice's next step earlier without
            // passing over any; a longer one necessarily jumps over steps at block starts.
            if (jumpsOverNoStep)
            {
                ASSERT_EQ(played[i], played[i - 1] + 1)
                    << "ratio index " << c.ratioIndex << ", swing " << c.swing << ", blocks of "
                    << c.blockSize << ", hit " << i;
            }
        }
    }
}

TEST(SwingWalk, TheGridWalkDoesNotReplayAStepEither)
{
    for (const auto& c : everyFasterRatioWithSwing())
        for (std::uint8_t mode : {std::uint8_t{0}, sequencers::KorvelGridsEngine::classicMode})
        {
            const auto chain = chainFor(c);
            sequencers::KorvelGridsEngine grid(1234u);
            grid.sampleRate = kSampleRate;
            grid.classic.sampleRate = kSampleRate;
            grid.mode = mode;
            grid.density = {255, 255, 255};
            grid.classic.density = grid.density;

            std::array<std::int64_t, 3> lastPlayed{-1, -1, -1};
            std::array<int, 3> count{};
            std::array<sequencers::GridsHit, 512> hits{};
            for (std::int64_t block = 0; block < kSamples / c.blockSize; ++block)
            {
                const auto b = voiceBlock(chain, block, c.blockSize);
                const int n = grid.processBlock(hits.data(), static_cast<int>(hits.size()), b.run, b.startPpq,
                                                b.bpm, true);
                for (int i = 0; i < n; ++i)
                {
                    const auto& hit = hits[static_cast<std::size_t>(i)];
                    const auto step = b.sixteenthAt(b.offset + hit.offset);
                    ASSERT_GT(step, lastPlayed[hit.voice])
                        << "mode " << int(mode) << ", ratio index " << c.ratioIndex << ", swing " << c.swing
                        << ", blocks of " << c.blockSize << ", voice " << int(hit.voice);
                    lastPlayed[hit.voice] = step;
                    ++count[hit.voice];
                }
            }
            ASSERT_GT(count[0], 100);
        }
}

// A host that loops back a beat resets the walks; the step it lands on plays again.
TEST(SwingWalk, AResetWalkPlaysTheStepItLandsOnAgain)
{
    sequencers::EuclideanState euclid;
    std::array<std::int32_t, 8> offsets{};
    playKickThroughStepSeven(euclid, offsets);
    // Back by two sixteenths without a reset: those steps were played already.
    EXPECT_EQ(euclid.processVoice(0, offsets.data(), 8, 32, 1.5, 120.0, true), 0);
    EXPECT_EQ(euclid.processVoice(0, offsets.data(), 8, 16, 2.0, 120.0, true), 1); // step 8
    euclid.voices[0].resetWalk();
    EXPECT_EQ(euclid.processVoice(0, offsets.data(), 8, 32, 1.5, 120.0, true), 2); // steps 6, 7
}

// A new clock ratio puts a voice back in its pattern; its owner then forgets the hold. The
// step under the new position is entered at once, unless it is the step the walk stands on.
TEST(SwingWalk, AForgottenHoldEntersAStepBehindButNotTheOneTheWalkStandsOn)
{
    sequencers::EuclideanState euclid;
    std::array<std::int32_t, 8> offsets{};
    playKickThroughStepSeven(euclid, offsets);
    euclid.voices[0].forgetStepHold();
    EXPECT_EQ(euclid.processVoice(0, offsets.data(), 8, 8, 1.8, 120.0, true), 0);   // still step 7
    EXPECT_EQ(euclid.processVoice(0, offsets.data(), 8, 32, 1.25, 120.0, true), 2); // steps 5, 6
    EXPECT_EQ(offsets[0], 0);
    EXPECT_EQ(offsets[1], 16);
}

TEST(SwingWalk, AForgottenHoldLetsBothGridWalksEnterAStepBehind)
{
    for (std::uint8_t mode : {std::uint8_t{0}, sequencers::KorvelGridsEngine::classicMode})
    {
        sequencers::KorvelGridsEngine grid(1234u);
        grid.sampleRate = grid.classic.sampleRate = 128.0;
        grid.mode = mode;
        grid.x = grid.classic.x = 0;
        grid.y = grid.classic.y = 128; // node 0 alone: on step 6 all three voices have a level
        grid.density = {255, 255, 255};
        grid.classic.density = grid.density;

        std::array<sequencers::GridsHit, 16> hits{};
        grid.processBlock(hits.data(), 16, 64, 1.0, 120.0, true); // steps 4..7
        grid.forgetStepHold();
        EXPECT_EQ(grid.processBlock(hits.data(), 16, 8, 1.8, 120.0, true), 0) << int(mode);
        // Step 5 is silent on node 0; step 6 fires every voice at its first sample.
        ASSERT_EQ(grid.processBlock(hits.data(), 16, 32, 1.25, 120.0, true), 3) << int(mode);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(hits[static_cast<std::size_t>(i)].offset, 16) << int(mode);
        EXPECT_EQ(grid.lastStep, 6);
        EXPECT_EQ(grid.classic.lastStep, 6);
    }
}
