/*
 * Checks how the processor's note sink turns NoteEvents into three-byte MIDI messages inside the
 * buffer that currentBlockMidi points at, and how the processor's own NoteScheduler plays through
 * that sink. Events are built with eventOf or kickAt, written into one MidiBuffer, and read back
 * by contentsOf as Written records for comparison. While currentBlockMidi is null the sink writes
 * nothing, yet the scheduler still moves its table on.
 */
#include "plugin/processor/PluginProcessor.h"

#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

using core::modules::NoteEvent;
using core::modules::midi::NoteScheduler;

// The sink type nested in the processor and the free MivoNoteSink must be one and the same type.
static_assert(std::is_same_v<KorvelZQRMivoProcessor::MivoNoteSink, MivoNoteSink>);

namespace
{

// One written message, as its sample position and its three bytes; the defaulted comparison lets
// whole vectors be compared.
struct Written
{
    int position;
    int status, data1, data2;

    bool operator==(const Written&) const = default;
};

// gtest finds this next to Written, so a failure prints the status byte in hex.
void PrintTo(const Written& w, std::ostream* out)
{
    *out << "{" << w.position << ": " << std::hex << w.status << std::dec << " " << w.data1 << " " << w.data2
         << "}";
}

std::vector<Written> contentsOf(const juce::MidiBuffer& buffer)
{
    std::vector<Written> result;
    for (const auto metadata : buffer)
    {
        // Each record copies exactly three bytes, so a message of any other length fails here
        // first.
        EXPECT_EQ(metadata.numBytes, 3);
        result.push_back({metadata.samplePosition, metadata.data[0], metadata.data[1], metadata.data[2]});
    }
    return result;
}

// The note is cast to a signed byte and the velocity to an unsigned one, so values such as -1 and
// 200 reach the sink as given and the cases can test its clamping.
NoteEvent eventOf(NoteEvent::Type type, std::int64_t channel, int note, int velocity, int offset)
{
    NoteEvent event;
    event.type = type;
    event.channel = channel;
    event.note = static_cast<std::int8_t>(note);
    event.velocity = static_cast<std::uint8_t>(velocity);
    event.sampleOffset = offset;
    return event;
}

NoteScheduler::NoteRequest kickAt(int offset, std::int64_t length)
{
    NoteScheduler::NoteRequest request;
    request.note = 36;
    request.velocity = 100;
    request.sampleOffset = offset;
    request.lengthSamples = length;
    request.channel = 10;
    return request;
}

class MivoNoteSinkTest : public testing::Test
{
protected:
    mivo::test::TemporaryHome home;
    KorvelZQRMivoProcessor processor;
    juce::MidiBuffer block;
};

} // namespace

// The cases trace the mapping: channel 10 gives status nibble 9 (0x99); channels 0, -3 and 1 give
// nibble 0; channels 16, 17 and 1000 give nibble F. Velocity 200 becomes 127, note -1 becomes
// 0x7F, and offset -30 becomes 0.
TEST_F(MivoNoteSinkTest, EncodesChannelNoteAndVelocity)
{
    const auto on = NoteEvent::NoteOn;
    const auto off = NoteEvent::NoteOff;
    const struct
    {
        NoteEvent event;
        Written expected;
    } cases[] = {
        {eventOf(on, 10, 36, 100, 5), {5, 0x99, 36, 100}},
        {eventOf(off, 10, 36, 0, 5), {5, 0x89, 36, 0}},
        {eventOf(on, 0, 38, 90, 0), {0, 0x90, 38, 90}},
        {eventOf(on, -3, 38, 90, 0), {0, 0x90, 38, 90}},
        {eventOf(on, 1, 38, 90, 0), {0, 0x90, 38, 90}},
        {eventOf(off, 16, 42, 0, 7), {7, 0x8F, 42, 0}},
        {eventOf(on, 17, 42, 90, 7), {7, 0x9F, 42, 90}},
        {eventOf(off, 1000, 42, 0, 7), {7, 0x8F, 42, 0}},
        {eventOf(on, 10, 36, 200, 0), {0, 0x99, 36, 127}},
        {eventOf(on, 10, 36, 127, 0), {0, 0x99, 36, 127}},
        {eventOf(off, 10, 36, 90, 0), {0, 0x89, 36, 0}}, // a note-off never carries velocity
        {eventOf(on, 10, 127, 1, 511), {511, 0x99, 127, 1}},
        {eventOf(on, 10, -1, 100, 0), {0, 0x99, 0x7F, 100}},
        {eventOf(on, 10, 36, 100, -30), {0, 0x99, 36, 100}}, // never before the block
    };

    processor.currentBlockMidi = &block;
    for (const auto& c : cases)
    {
        // The block is cleared for each case, so each comparison sees only that case's message.
        block.clear();
        auto event = c.event;
        if (event.type == NoteEvent::NoteOn)
            processor.noteSink.noteOn(event);
        else
            EXPECT_EQ(processor.noteSink.noteOff(event), 0);
        EXPECT_EQ(contentsOf(block), std::vector{c.expected});
    }
}

// The status byte follows the event's type, not the call: noteOn with an off event writes 0x89 at
// sample 3, and noteOff with an on event writes 0x99 at sample 4.
TEST_F(MivoNoteSinkTest, EncodesByTheEventTypeWhicheverOperationIsCalled)
{
    processor.currentBlockMidi = &block;
    auto offEvent = eventOf(NoteEvent::NoteOff, 10, 36, 0, 3);
    processor.noteSink.noteOn(offEvent);
    EXPECT_EQ(processor.noteSink.noteOff(eventOf(NoteEvent::NoteOn, 10, 38, 80, 4)), 0);
    EXPECT_EQ(contentsOf(block), (std::vector<Written>{{3, 0x89, 36, 0}, {4, 0x99, 38, 80}}));
}

TEST_F(MivoNoteSinkTest, OutsideABlockEventsAreDroppedButTheTableMovesOn)
{
    ASSERT_EQ(processor.currentBlockMidi, nullptr);
    auto event = eventOf(NoteEvent::NoteOn, 10, 36, 100, 0);
    processor.noteSink.noteOn(event);
    EXPECT_EQ(processor.noteSink.noteOff(event), 0);

    // The kick's start and its end at sample 100 both fall inside this 512-sample advance, so the
    // entry is spent even though nothing is written.
    processor.noteScheduler.noteOn(kickAt(0, 100), processor.noteSink);
    processor.noteScheduler.advance(512, processor.noteSink);
    EXPECT_TRUE(processor.noteScheduler.getEntries().empty());

    processor.currentBlockMidi = &block;
    processor.noteScheduler.advance(512, processor.noteSink);
    // Attaching a block afterwards brings none of the spent events back.
    EXPECT_TRUE(block.isEmpty());
}

TEST_F(MivoNoteSinkTest, TheProcessorSchedulerPlaysThroughTheSink)
{
    auto& scheduler = processor.noteScheduler;
    EXPECT_EQ(scheduler.getCapacity(), 1024);
    EXPECT_EQ(scheduler.getConfig().maxHoldSamples, 1048576);
    for (const auto& policy : scheduler.getConfig().perKind)
        EXPECT_EQ(policy.allowOverlap + policy.otherSourcePolicy + policy.sameSourcePolicy, 0);

    processor.currentBlockMidi = &block;
    EXPECT_EQ(scheduler.noteOn(kickAt(10, 300), processor.noteSink), NoteScheduler::startedNow);
    EXPECT_EQ(scheduler.noteOn(kickAt(100, 50), processor.noteSink), NoteScheduler::startedNow);
    // The first kick was due to end at 310, but it ends at 100 instead: the note-off comes before
    // the second note-on at 100, and the second kick ends at 150.
    scheduler.advance(512, processor.noteSink);

    // The second kick from the same source ends the first one where it starts.
    EXPECT_EQ(contentsOf(block), (std::vector<Written>{
                                     {10, 0x99, 36, 100},
                                     {100, 0x89, 36, 0},
                                     {100, 0x99, 36, 100},
                                     {150, 0x89, 36, 0},
                                 }));
}
