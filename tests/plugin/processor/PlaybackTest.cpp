// End-to-end: the processor driven offline, as a host or the standalone would, compared
// message by message.
#include "tests/plugin/ProcessorHarness.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using mivo::offline::ClockSource;
using mivo::test::Midi;

namespace
{

constexpr int kickOn = 0x99;
constexpr int kickOff = 0x89;

// Kick notes (channel 10, note 36, velocity 120) at the given starts, each `length` long;
// at one sample a note's end comes before the next start.
std::vector<Midi> kicks(const std::vector<std::int64_t>& starts, std::int64_t length,
                        std::int64_t renderedEnd)
{
    std::vector<Midi> expected;
    for (auto start : starts)
    {
        expected.push_back({start, kickOn, 36, 120});
        if (start + length < renderedEnd)
            expected.push_back({start + length, kickOff, 36, 0});
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Midi& a, const Midi& b)
                     { return a.sample < b.sample || (a.sample == b.sample && a.status < b.status); });
    return expected;
}

struct Rendering
{
    ClockSource clock = ClockSource::host;
    double sampleRate = 48000.0;
    int blockSize = 512;
    std::int64_t samples = 100000; // rendered up to the first block end at or after this
    std::vector<std::pair<const char*, float>> parameters;
    std::int64_t stopAtSample = -1; // the transport stops in the block holding this sample
};

class PlaybackRealtime : public testing::Test
{
protected:
    std::vector<Midi> render(const Rendering& run)
    {
        auto processor = mivo::offline::createProcessor(run.clock);
        for (const auto& [id, value] : run.parameters)
            mivo::test::setParameter(*processor, id, value);

        mivo::offline::OfflineRenderer renderer(*processor,
                                                {run.clock, run.sampleRate, run.blockSize, 120.0});
        const auto blocks = static_cast<int>((run.samples + run.blockSize - 1) / run.blockSize);
        const int stopAt = run.stopAtSample < 0 ? -1 : static_cast<int>(run.stopAtSample / run.blockSize);
        renderer.render(blocks, stopAt);
        renderedEnd = static_cast<std::int64_t>(blocks) * run.blockSize;
        return mivo::test::toMidi(renderer.getMessages());
    }

    std::int64_t renderedEnd = 0;
    mivo::test::TemporaryHome home;
};

const int blockSizes[] = {1, 250, 512};

} // namespace

TEST_F(PlaybackRealtime, HostClockPlaysTheEuclideanKickOnEveryQuarter)
{
    for (int blockSize : blockSizes)
    {
        const auto messages =
            render({.blockSize = blockSize, .parameters = {{"bd_engine_probability", 1.0f}}});
        // Regression: at 512-sample blocks the block from 47616 reached position 2.0 one sample
        // late, because 1.984 + 384 / 24000 rounds to just below 2.0 in doubles.
        EXPECT_EQ(messages, kicks({0, 24000, 48000, 72000, 96000}, 6000, renderedEnd)) << blockSize;
    }
}

TEST_F(PlaybackRealtime, QuarterNoteLengthEndsEachKickAtTheNext)
{
    for (int blockSize : blockSizes)
    {
        const auto messages =
            render({.blockSize = blockSize,
                    .parameters = {{"bd_engine_probability", 1.0f}, {"note_duration", 0.0f}}});
        // A new start of the same note ends the sounding one first, at the new start.
        std::vector<Midi> expected{{0, kickOn, 36, 120}};
        for (std::int64_t start : {24000, 48000, 72000, 96000})
        {
            expected.push_back({start, kickOff, 36, 0});
            expected.push_back({start, kickOn, 36, 120});
        }
        EXPECT_EQ(messages, expected) << blockSize;
    }
}

TEST_F(PlaybackRealtime, InternalClockReportsTheBlockEnd)
{
    // Each block is read from its end, so every quarter after the first arrives a block early.
    const auto messages = render({.clock = ClockSource::internal,
                                  .sampleRate = 44100.0,
                                  .parameters = {{"bd_engine_probability", 1.0f}}});
    EXPECT_EQ(messages, kicks({0, 21538, 43588, 65638, 87688}, 5512, renderedEnd));
}

TEST_F(PlaybackRealtime, StoppingEndsTheSoundingNoteAtTheStartOfTheStoppingBlock)
{
    // The second kick sounds from 24000 to 30000; the transport stops at 27000 or just before.
    for (int blockSize : blockSizes)
    {
        const auto messages = render({.blockSize = blockSize,
                                      .samples = 60000,
                                      .parameters = {{"bd_engine_probability", 1.0f}},
                                      .stopAtSample = 27000});
        const std::int64_t stop = 27000 / blockSize * blockSize;
        const std::vector<Midi> expected{
            {0, kickOn, 36, 120}, {6000, kickOff, 36, 0}, {24000, kickOn, 36, 120}, {stop, kickOff, 36, 0}};
        EXPECT_EQ(messages, expected) << blockSize;
    }

    // The internal clock's second kick starts a block early (see above); the stop is the same.
    const auto internal = render({.clock = ClockSource::internal,
                                  .samples = 60000,
                                  .parameters = {{"bd_engine_probability", 1.0f}},
                                  .stopAtSample = 27000});
    ASSERT_EQ(internal.size(), 4u);
    EXPECT_EQ(internal[2].status, kickOn);
    EXPECT_EQ(internal[3], (Midi{27000 / 512 * 512, kickOff, 36, 0}));
}

TEST_F(PlaybackRealtime, DefaultsAloneProduceNoNotes)
{
    for (auto clock : {ClockSource::host, ClockSource::internal})
        EXPECT_TRUE(render({.clock = clock, .parameters = {}}).empty());
}
