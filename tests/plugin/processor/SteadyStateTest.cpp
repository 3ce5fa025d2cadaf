// The audio thread's promise: once playback runs, a block allocates nothing, however busy.
#include "tests/plugin/ProcessorHarness.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/BusyProcessor.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

using mivo::offline::ClockSource;

namespace
{

// At 48 kHz, a 512-sample block lasts about 10.7 ms.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Parameterised over the clock source; the suite is instantiated at the end of the file with the
// host and internal clocks.
class SteadyStateRealtime : public testing::TestWithParam<ClockSource>
{
protected:
    mivo::test::TemporaryHome home;
};

} // namespace

TEST_P(SteadyStateRealtime, BlocksAfterTheFirstAllocateNothing)
{
    auto processor = mivo::offline::createProcessor(GetParam());
    mivo::test::makeBusy(*processor);

    mivo::offline::ConstantTempoPlayHead playHead(sampleRate, 120.0);
    // Only the host-clock processor is given the play head; the internal-clock one runs without
    // it.
    if (GetParam() == ClockSource::host)
        processor->setPlayHead(&playHead);
    processor->setPlayConfigDetails(0, 2, sampleRate, blockSize);
    processor->prepareToPlay(sampleRate, blockSize);
    // The internal clock is started for both sources, so the host case also has it running.
    processor->internalClock->setPlaying(true);

    juce::AudioBuffer<float> audio(2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize(4096); // a host's buffer keeps its storage from block to block

    // Each block moves the play head on by the block's length, so the host position advances the
    // way a running transport would.
    const auto runBlock = [&]
    {
        processor->processBlock(audio, midi);
        playHead.advance(blockSize);
    };
    // The first block runs before any counter exists; its allocations are not counted, as the test
    // name allows.
    runBlock();

    std::size_t allocations = 0;
    int noteOns = 0;
    int activity = 0;
    // 2999 counted blocks; the transport stops at block 1500 and restarts at block 1600, so
    // stopping and starting are measured as well.
    for (int block = 1; block < 3000; ++block)
    {
        // Changes arrive from other threads between blocks, as they would from the editor.
        mivo::test::setParameter(*processor, "topographic_x", static_cast<float>(block % 256));
        // bd_note alternates every 50 blocks, 36 on multiples of 100 and 37 otherwise.
        if (block % 50 == 0)
            mivo::test::setParameter(*processor, "bd_note", block % 100 == 0 ? 36.0f : 37.0f);
        // linear_grid steps through 0 to 5, one step every 70 blocks: block 140 gives 140 / 70 % 6
        // = 2.
        if (block % 70 == 0)
            mivo::test::setParameter(*processor, "linear_grid", static_cast<float>(block / 70 % 6));
        // Every 7th block the UI triggers voice block % 3 at velocity 100, with note -1 on
        // multiples of 14 and note 60 otherwise.
        if (block % 7 == 0)
            processor->triggerNoteFromUI(block % 3, 100, block % 14 == 0 ? -1 : 60);
        if (block == 1500)
        {
            playHead.setPlaying(false);
            processor->internalClock->setPlaying(false);
        }
        if (block == 1600)
        {
            playHead.setPlaying(true);
            processor->internalClock->setPlaying(true);
        }

        {
            // The counter covers only the processBlock call, so the changes made between blocks
            // and the reading of events afterwards are not counted.
            const mivo::test::AllocationCounter counter;
            runBlock();
            allocations += counter.count();
        }

        // The same MIDI buffer is reused, so only what the latest block wrote is counted here.
        for (const auto event : midi)
            noteOns += event.getMessage().isNoteOn() ? 1 : 0;
        // Draining the activity queue every block keeps it from filling; the final check requires
        // that nothing was dropped.
        processor->readActivityEvents([&](const ActivityEvent&) { ++activity; });
    }

    EXPECT_EQ(allocations, 0u);
    // These lower bounds show that the blocks did real work, so zero allocations cannot come from
    // an idle engine.
    EXPECT_GT(noteOns, 1000);
    EXPECT_GT(activity, 5000);
    EXPECT_EQ(processor->droppedActivityEvents.load(), 0);
}

// The name generator turns the parameter into readable test names, Host and Internal.
INSTANTIATE_TEST_SUITE_P(Clocks, SteadyStateRealtime,
                         testing::Values(ClockSource::host, ClockSource::internal),
                         [](const auto& clock)
                         { return clock.param == ClockSource::host ? "Host" : "Internal"; });
