/*
 * Tests TimedMidiQueue, a fixed-capacity ring of timed MIDI messages kept in blocks. pushBlock
 * turns each event's sample offset into milliseconds from the block's start time and sample rate,
 * and popBlock returns the oldest whole block. Messages that do not fit, or that are longer than
 * three bytes, are dropped and counted, and pushing allocates nothing.
 */
#include "core/bindings/midi/TimedMidiQueue.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using core::bindings::midi::TimedMidiMessage;
using core::bindings::midi::TimedMidiQueue;

namespace
{

juce::MidiBuffer notes(std::initializer_list<std::pair<int, int>> sampleAndNote)
{
    juce::MidiBuffer midi;
    for (const auto& [sample, note] : sampleAndNote)
        midi.addEvent(juce::MidiMessage::noteOn(10, note, static_cast<juce::uint8>(100)), sample);
    return midi;
}

// bytes[1] is the note number for the note-ons used here.
std::vector<int> notesOf(const std::vector<TimedMidiMessage>& block)
{
    std::vector<int> result;
    for (const auto& message : block)
        result.push_back(message.bytes[1]);
    return result;
}

// The message's bytes, as many as it has.
std::vector<int> bytesOf(const TimedMidiMessage& message)
{
    // size tells how many of the stored bytes are used, 2 for a program change.
    return {message.bytes.begin(), message.bytes.begin() + message.size};
}

} // namespace

TEST(TimedMidiQueue, EachMessageIsDueAtTheBlockStartPlusItsOffset)
{
    TimedMidiQueue queue(16);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(10, 36, static_cast<juce::uint8>(100)), 0);
    midi.addEvent(juce::MidiMessage::noteOff(10, 36), 480);
    // Offset 480 at 48000 Hz is 10 ms after the block start of 5000 ms.
    queue.pushBlock(midi, 5000.0, 48000.0);

    std::vector<TimedMidiMessage> block;
    ASSERT_TRUE(queue.popBlock(block));
    ASSERT_EQ(block.size(), 2u);
    EXPECT_EQ(block[0].timeMs, 5000.0);
    EXPECT_DOUBLE_EQ(block[1].timeMs, 5010.0);
    EXPECT_EQ(bytesOf(block[0]), (std::vector<int>{0x99, 36, 100}));
    // A note-off on channel 10 has status 0x89 and velocity 0.
    EXPECT_EQ(bytesOf(block[1]), (std::vector<int>{0x89, 36, 0}));
    EXPECT_FALSE(queue.popBlock(block));
    // A failed pop leaves the output vector empty.
    EXPECT_TRUE(block.empty());
}

TEST(TimedMidiQueue, ARateNotAboveZeroCountsAs44100)
{
    for (double rate :
         {0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        TimedMidiQueue queue(4);
        // 441 samples at the 44100 Hz fallback is 10 ms, so every bad rate must give 100 + 10 =
        // 110 ms.
        queue.pushBlock(notes({{441, 36}}), 100.0, rate);
        std::vector<TimedMidiMessage> block;
        ASSERT_TRUE(queue.popBlock(block));
        EXPECT_DOUBLE_EQ(block[0].timeMs, 110.0) << rate;
    }
    EXPECT_EQ(TimedMidiQueue::fallbackSampleRate, 44100.0);
}

TEST(TimedMidiQueue, BlocksComeOutOneAtATimeInOrder)
{
    TimedMidiQueue queue(16);
    // At 1000 Hz each sample is 1 ms.
    queue.pushBlock(notes({{0, 1}, {10, 2}}), 0.0, 1000.0);
    queue.pushBlock(notes({{0, 3}}), 0.0, 1000.0);
    queue.pushBlock(notes({{0, 4}, {1, 5}, {2, 6}}), 0.0, 1000.0);

    std::vector<TimedMidiMessage> block;
    std::vector<std::vector<int>> seen;
    while (queue.popBlock(block))
        seen.push_back(notesOf(block));
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{1, 2}, {3}, {4, 5, 6}}));
}

TEST(TimedMidiQueue, AnEmptyBlockQueuesNothing)
{
    TimedMidiQueue queue(4);
    queue.pushBlock({}, 0.0, 44100.0);
    std::vector<TimedMidiMessage> block;
    EXPECT_FALSE(queue.popBlock(block));
    EXPECT_EQ(queue.getDroppedMessageCount(), 0);
}

// The writer is the audio thread: it must never wait for room, so what does not fit is
// lost and counted, the block's first messages (a flush's note-offs) kept.
TEST(TimedMidiQueue, AFullQueueDropsAndCountsTheMessagesThatDoNotFit)
{
    TimedMidiQueue queue(5);
    EXPECT_EQ(queue.getCapacity(), 5);
    // Capacity 5: this block takes three slots.
    queue.pushBlock(notes({{0, 1}, {1, 2}, {2, 3}}), 0.0, 1000.0);
    // Only two of the next three fit; note 6 is dropped.
    queue.pushBlock(notes({{0, 4}, {1, 5}, {2, 6}}), 0.0, 1000.0);
    EXPECT_EQ(queue.getDroppedMessageCount(), 1);
    // The ring is full, so this single note is dropped as well.
    queue.pushBlock(notes({{0, 7}}), 0.0, 1000.0);
    EXPECT_EQ(queue.getDroppedMessageCount(), 2);

    std::vector<TimedMidiMessage> block;
    ASSERT_TRUE(queue.popBlock(block));
    EXPECT_EQ(notesOf(block), (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(queue.popBlock(block));
    // The second block comes out cut short, keeping its first messages.
    EXPECT_EQ(notesOf(block), (std::vector<int>{4, 5}));
    EXPECT_FALSE(queue.popBlock(block));

    // Room again once read, across the ring's end.
    queue.pushBlock(notes({{0, 8}, {1, 9}, {2, 10}, {3, 11}}), 0.0, 1000.0);
    ASSERT_TRUE(queue.popBlock(block));
    // The count stays at 2, since this block fit.
    EXPECT_EQ(notesOf(block), (std::vector<int>{8, 9, 10, 11}));
    EXPECT_EQ(queue.getDroppedMessageCount(), 2);
}

TEST(TimedMidiQueue, MessagesLongerThanThreeBytesAreDroppedAndCounted)
{
    TimedMidiQueue queue(8);
    juce::MidiBuffer midi;
    const juce::uint8 sysex[] = {0x7d, 0x01, 0x02};
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(1)), 0);
    // Framed, the sysex message is longer than three bytes, so it is dropped; the program change
    // after it keeps its 2 ms time.
    midi.addEvent(juce::MidiMessage::createSysExMessage(sysex, 3), 1);
    midi.addEvent(juce::MidiMessage::programChange(1, 5), 2);
    queue.pushBlock(midi, 0.0, 1000.0);

    std::vector<TimedMidiMessage> block;
    ASSERT_TRUE(queue.popBlock(block));
    ASSERT_EQ(block.size(), 2u);
    EXPECT_EQ(bytesOf(block[1]), (std::vector<int>{0xc0, 5}));
    EXPECT_DOUBLE_EQ(block[1].timeMs, 2.0);
    EXPECT_EQ(queue.getDroppedMessageCount(), 1);
}

TEST(TimedMidiQueue, WritingAllocatesNothing)
{
    TimedMidiQueue queue(8);
    const auto midi = notes({{0, 1}, {5, 2}, {9, 3}});
    std::size_t allocations = 0;
    {
        mivo::test::AllocationCounter counter;
        for (int i = 0; i < 5; ++i)
            queue.pushBlock(midi, 1.0, 44100.0);
        // Read inside the counter's scope, so only the pushes are counted.
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    // Five pushes of three messages with nothing read fill eight slots: 15 − 8 = 7 dropped.
    EXPECT_EQ(queue.getDroppedMessageCount(), 15 - 8);
}
