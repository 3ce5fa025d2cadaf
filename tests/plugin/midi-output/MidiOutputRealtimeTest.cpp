/*
 * Checks that the audio-thread side of MIDI output allocates no memory. An AllocationCounter is
 * alive only while sendBlockToMidiOutput runs. Blocks are sent to the own port, across hand-overs
 * to two devices, and while the fake backend holds delivery so the output's queue overflows and
 * drops messages. Choosing devices happens outside the counted spans, on the test's own thread.
 */
#include "plugin/processor/PluginProcessor.h"

#include "tests/support/AllocationCounter.h"
#include "tests/support/FakeMidiOutputBackend.h"
#include "tests/support/TemporaryHome.h"
#include "tools/offline/OfflineRenderer.h"

#include <gtest/gtest.h>

using mivo::offline::ClockSource;
using mivo::test::FakeMidiOutputBackend;

namespace
{

// Each of the 32 rounds adds a note-on at i * 16 and its note-off 8 samples later, cycling notes
// 36 to 38. That makes 64 events, the last at sample 504.
juce::MidiBuffer busyBlock()
{
    juce::MidiBuffer midi;
    for (int i = 0; i < 32; ++i)
    {
        midi.addEvent(juce::MidiMessage::noteOn(10, 36 + i % 3, static_cast<juce::uint8>(100)), i * 16);
        midi.addEvent(juce::MidiMessage::noteOff(10, 36 + i % 3), i * 16 + 8);
    }
    return midi;
}

class MidiOutputRealtime : public testing::Test
{
protected:
    mivo::test::TemporaryHome home;
    std::shared_ptr<FakeMidiOutputBackend> backend = std::make_shared<FakeMidiOutputBackend>();
    mivo::test::ScopedMidiOutputBackend useFake{backend};
};

} // namespace

// The whole audio-thread side: sends to the own port and to devices, take-overs, and a
// queue that overflows because the device is stuck.
TEST_F(MidiOutputRealtime, SendingAndTakingOverAllocateNothing)
{
    backend->addDevice("A", "20-0");
    backend->addDevice("B", "21-0");
    auto processor = mivo::offline::createProcessor(ClockSource::internal);
    const auto midi = busyBlock();
    const juce::MidiBuffer empty;

    auto countBlocks = [&](int blocks)
    {
        // The counter lives only inside this lambda, so only the sends are counted. Every fourth
        // block is empty.
        mivo::test::AllocationCounter counter;
        for (int i = 0; i < blocks; ++i)
            processor->sendBlockToMidiOutput(i % 4 == 3 ? empty : midi);
        return counter.count();
    };

    EXPECT_EQ(countBlocks(4), 0u);
    // The choice itself is not counted. The first counted block performs the hand-over to A.
    processor->setMidiOutputDevice({"A", "20-0"});
    EXPECT_EQ(countBlocks(4), 0u);
    processor->setMidiOutputDevice({"B", "21-0"});
    // Delivery is held, so 200 busy blocks fill B's queue and force drops. The drops are read from
    // the audio thread's target, which is B by then.
    backend->holdDelivery(true);
    EXPECT_EQ(countBlocks(200), 0u);
    EXPECT_GT(processor->audioThreadMidiOutput->getDroppedMessageCount(), 0);
    backend->holdDelivery(false);

    // Two hand-overs happened, first to A and then to B. A must have received the blocks it was
    // sent before delivery was held.
    EXPECT_EQ(processor->midiOutputSwapGeneration.load(), 2);
    EXPECT_TRUE(backend->waitForMessagesTo("20-0"));
}
