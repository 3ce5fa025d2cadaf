/*
 * Tests QueuedMidiOutput over a FakeMidiOutputBackend. sendBlock queues a MidiBuffer with a start
 * time in milliseconds and a sample rate, and a sending thread passes each block to the device.
 * Destroying the output delivers what is still queued and closes the device, and a full queue
 * drops and counts messages instead of making the caller wait.
 */
#include "core/bindings/midi/QueuedMidiOutput.h"

#include "tests/support/FakeMidiOutputBackend.h"

#include <gtest/gtest.h>

#include <memory>

using core::bindings::midi::QueuedMidiOutput;
using mivo::test::FakeMidiOutputBackend;

namespace
{

// count consecutive note-ons from firstNote, message i placed at sample i.
juce::MidiBuffer blockOfNotes(int firstNote, int count)
{
    juce::MidiBuffer midi;
    for (int i = 0; i < count; ++i)
        midi.addEvent(juce::MidiMessage::noteOn(1, firstNote + i, static_cast<juce::uint8>(90)), i);
    return midi;
}

class QueuedMidiOutputTest : public testing::Test
{
protected:
    void SetUp() override { backend.addDevice("Synth", "20-0"); }

    std::unique_ptr<QueuedMidiOutput> open(int capacity = QueuedMidiOutput::defaultCapacity)
    {
        return std::make_unique<QueuedMidiOutput>(backend.openDevice("20-0"), capacity);
    }

    FakeMidiOutputBackend backend;
};

} // namespace

TEST_F(QueuedMidiOutputTest, TheDeviceGetsEveryBlockWholeAndInOrder)
{
    auto output = open();
    const double now = juce::Time::getMillisecondCounterHiRes();
    output->sendBlock(blockOfNotes(36, 2), now, 44100.0);
    output->sendBlock(blockOfNotes(40, 3), now, 44100.0);
    ASSERT_TRUE(backend.waitForBlocks(2));

    const auto blocks = backend.blocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].identifier, "20-0");
    ASSERT_EQ(blocks[0].messages.size(), 2u);
    ASSERT_EQ(blocks[1].messages.size(), 3u);
    EXPECT_EQ(blocks[0].messages[1].bytes[1], 37);
    EXPECT_EQ(blocks[1].messages[2].bytes[1], 42);
    // Message 2 sits at sample 2, so its time is now + 2 × 1000 / 44100 ms, about now + 0.045.
    EXPECT_DOUBLE_EQ(blocks[1].messages[2].timeMs, now + 2 * 1000.0 / 44100.0);
}

TEST_F(QueuedMidiOutputTest, ClosingDeliversWhatIsStillQueuedAndClosesTheDevice)
{
    // Holding delivery keeps the messages queued until the output is destroyed.
    backend.holdDelivery(true);
    auto output = open();
    for (int i = 0; i < 3; ++i)
        output->sendBlock(blockOfNotes(36 + i, 1), 1.0, 44100.0);
    EXPECT_EQ(backend.liveDevices("20-0"), 1);

    output.reset();
    EXPECT_EQ(backend.messagesSentTo("20-0").size(), 3u);
    EXPECT_EQ(backend.liveDevices("20-0"), 0);
}

TEST_F(QueuedMidiOutputTest, AStuckDeviceNeverHoldsUpTheAudioThread)
{
    constexpr int capacity = 64;
    constexpr int blocks = 50;
    constexpr int perBlock = 4;
    backend.holdDelivery(true);
    auto output = open(capacity);

    for (int i = 0; i < blocks; ++i)
        output->sendBlock(blockOfNotes(0, perBlock), 1.0, 44100.0);

    // The sending thread may have taken the first block into the stuck device already.
    const int dropped = output->getDroppedMessageCount();
    // 200 messages meet room for 64: at most 136 are dropped, and at least 132 if the sending
    // thread already took the first block of four out of the queue.
    EXPECT_LE(dropped, blocks * perBlock - capacity);
    EXPECT_GE(dropped, blocks * perBlock - capacity - perBlock);

    backend.holdDelivery(false);
    output.reset();
    // Every message is either delivered or counted as dropped.
    EXPECT_EQ(static_cast<int>(backend.messagesSentTo("20-0").size()) + dropped, blocks * perBlock);
}
