/*
 * Tests MidiShiftBuffer, which queues MIDI events handed over with a sample offset and a channel
 * and releases them into juce::MidiBuffers later. The delay comes from a shift setting read
 * through a 63-entry table and converted with tempo and sample rate, plus optional humanize
 * jitter. handOver queues an event, drain emits what falls due in the current block and advances
 * the sample counter by the block size, prune drops entries that are too old or beyond the newest
 * 10000 while still sending their note-offs, and flush empties the queue sending only note-offs.
 * ScopedSeedSequence pins the random draws and AllocationCounter checks that the per-block calls
 * do not allocate.
 */
#include "core/bindings/midi/MidiShiftBuffer.h"

#include "tests/support/AllocationCounter.h"
#include "tests/support/ScopedSeedSequence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using core::bindings::midi::MidiShiftBuffer;

namespace
{
// Status 0x99 is a note-on with low nibble 9; 0x89 used below is the matching note-off and 0xb9 a
// controller on the same channel.
constexpr int kNoteOn = 0x99; // channel 10
// Samples per drained block throughout these tests.
constexpr int kBlock = 512;

// One output event as read back from a MidiBuffer: its sample position and first three bytes, so
// expectations can be written as brace lists.
struct Out
{
    int offset;
    int status;
    int note;
    int velocity;
};

// Reads three bytes from every event, which holds for the note and controller messages these tests
// produce.
std::vector<Out> contents(const juce::MidiBuffer& midi)
{
    std::vector<Out> out;
    for (const auto metadata : midi)
    {
        const auto* data = metadata.data;
        out.push_back({metadata.samplePosition, data[0], data[1], data[2]});
    }
    return out;
}

// Needed by EXPECT_EQ on single Out values and on vectors of them.
bool operator==(const Out& a, const Out& b)
{
    return a.offset == b.offset && a.status == b.status && a.note == b.note && a.velocity == b.velocity;
}

// Drains block after block until something comes out; returns the block index and what
// came out, or -1 after maxBlocks.
std::pair<int, std::vector<Out>> drainUntilOutput(MidiShiftBuffer& buffer, int maxBlocks)
{
    juce::MidiBuffer shifted;
    for (int block = 0; block < maxBlocks; ++block)
    {
        // Cleared each round so only the current block's output is looked at.
        shifted.clear();
        buffer.drain(shifted, kBlock);
        if (!shifted.isEmpty())
            return {block, contents(shifted)};
    }
    return {-1, {}};
}
} // namespace

// Default shift 63 is the centre and gives no delay, as the shift-table cases show.
TEST(MidiShiftBuffer, StartsCentredAndReserved)
{
    MidiShiftBuffer buffer(0.0);
    EXPECT_EQ(buffer.getSampleRate(), 0.0);
    EXPECT_EQ(buffer.getBpm(), 120.0);
    EXPECT_EQ(buffer.getShift(), 63.0f);
    EXPECT_EQ(buffer.getHumanize(), 0.0f);
    EXPECT_EQ(buffer.getSampleCounter(), 0);
    EXPECT_TRUE(buffer.getEvents().empty());
    // Room for 10001 events up front: prune keeps 10000, and one more is handed over before each
    // prune, so handOver need not grow the storage.
    EXPECT_GE(buffer.getEvents().capacity(), 10001u);

    // Entry i holds 15 × (i + 1), from 15 up to 945.
    ASSERT_EQ(MidiShiftBuffer::delayPpqTable.size(), 63u);
    for (std::size_t i = 0; i < MidiShiftBuffer::delayPpqTable.size(); ++i)
        EXPECT_EQ(MidiShiftBuffer::delayPpqTable[i], static_cast<int>(15 * (i + 1)));
}

// Shift is held to 0..126 and humanize to 0..127.
TEST(MidiShiftBuffer, SettingsAreClamped)
{
    MidiShiftBuffer buffer(48000.0);
    buffer.setShift(200.0f);
    EXPECT_EQ(buffer.getShift(), 126.0f);
    buffer.setShift(-4.0f);
    EXPECT_EQ(buffer.getShift(), 0.0f);
    buffer.setHumanize(300.0f);
    EXPECT_EQ(buffer.getHumanize(), 127.0f);
    buffer.setHumanize(-1.0f);
    EXPECT_EQ(buffer.getHumanize(), 0.0f);
}

TEST(MidiShiftBuffer, DelayFollowsTheShiftTable)
{
    // At 48 kHz and 120 BPM a quarter note is 24000 samples.
    const struct
    {
        float shift;
        std::int64_t samples;
    } cases[] = {
        {0.0f, 0},      {62.0f, 0},      {63.0f, 0},      {63.04f, 0},  {63.1f, 206},
        {63.5f, 281},   {63.99f, 373},   {64.0f, 187},    {64.5f, 281}, {65.0f, 375},
        {100.0f, 6937}, {125.5f, 11718}, {126.0f, 11812},
    };
    MidiShiftBuffer buffer(48000.0);
    for (const auto& c : cases)
    {
        buffer.setShift(c.shift);
        EXPECT_EQ(buffer.delaySamples(), c.samples) << c.shift;
    }
}

TEST(MidiShiftBuffer, TempoThatIsNotAPositiveNumberCountsAs120)
{
    MidiShiftBuffer buffer(48000.0);
    buffer.setShift(64.0f);
    const double inf = std::numeric_limits<double>::infinity();
    // Zero, negative, infinite and NaN tempos must all give the 187 samples that shift 64 gives at
    // 120 BPM.
    for (double bpm : {0.0, -60.0, inf, -inf, std::nan("")})
    {
        buffer.setBpm(bpm);
        EXPECT_EQ(buffer.delaySamples(), 187) << bpm;
    }

    // The humanize path must fall back too: with a NaN tempo every due sample must stay at or
    // above 0 and below eight deviations of 3000 samples, a 32nd note at 120 BPM and 48 kHz.
    mivo::test::ScopedSeedSequence seeds(5);
    MidiShiftBuffer humanized(48000.0);
    humanized.setBpm(std::nan(""));
    humanized.setHumanize(127.0f);
    for (int i = 0; i < 200; ++i)
        humanized.handOver(kNoteOn, 36, 100, 0, 10);
    for (const auto& event : humanized.getEvents())
    {
        EXPECT_GE(event.dueSample, 0);
        EXPECT_LT(event.dueSample, 3000 * 8); // eight deviations at the 120 BPM fallback
    }
}

TEST(MidiShiftBuffer, FullShiftComesOutTwentyOneBlocksLater)
{
    MidiShiftBuffer buffer(44100.0);
    buffer.setBpm(120.0);
    buffer.setShift(126.0f);
    // At 44100 Hz a quarter note at 120 BPM is 22050 samples, so 63 steps come to 10852.7,
    // truncated to 10852.
    EXPECT_EQ(buffer.delaySamples(), 10852);

    buffer.handOver(kNoteOn, 36, 100, 0, 10);
    const auto [block, out] = drainUntilOutput(buffer, 40);
    // Sample 10852 falls in block 21 (samples 10752 to 11263), at offset 10852 − 10752 = 100.
    EXPECT_EQ(block, 21);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], (Out{100, kNoteOn, 36, 100}));
    EXPECT_TRUE(buffer.getEvents().empty());
    // Block index 21 is the 22nd drain, and each drain adds 512 to the counter.
    EXPECT_EQ(buffer.getSampleCounter(), 22 * kBlock);
}

TEST(MidiShiftBuffer, NotesFallDueAtTheirOffsetsAndKeepTheirOrder)
{
    MidiShiftBuffer buffer(48000.0);
    // With no shift a note is due right at its offset, so 511 falls in this block and 512 in the
    // next.
    buffer.handOver(kNoteOn, 36, 100, 511, 10); // the last sample of this block
    buffer.handOver(kNoteOn, 38, 90, 512, 10);  // the first of the next
    buffer.handOver(kNoteOn, 42, 80, 3, 10);
    buffer.handOver(0x89, 42, 0, 700, 10);

    juce::MidiBuffer shifted;
    buffer.drain(shifted, kBlock);
    // Output is ordered by sample position, not by hand-over order: offset 3 comes before 511.
    EXPECT_EQ(contents(shifted), (std::vector<Out>{{3, kNoteOn, 42, 80}, {511, kNoteOn, 36, 100}}));
    ASSERT_EQ(buffer.getEvents().size(), 2u);
    // What stays queued keeps hand-over order, and each entry keeps its channel.
    EXPECT_EQ(buffer.getEvents()[0].message.getNoteNumber(), 38);
    EXPECT_EQ(buffer.getEvents()[0].channel, 10);

    shifted.clear();
    buffer.drain(shifted, kBlock);
    // The note-off handed over at 700 lands at 700 − 512 = 188 in the second block.
    EXPECT_EQ(contents(shifted), (std::vector<Out>{{0, kNoteOn, 38, 90}, {188, 0x89, 42, 0}}));
    EXPECT_TRUE(buffer.getEvents().empty());
}

TEST(MidiShiftBuffer, OverdueNotesAreDroppedSilently)
{
    MidiShiftBuffer buffer(48000.0);
    juce::MidiBuffer shifted;
    buffer.drain(shifted, kBlock);
    // After one drain the counter is 512, so offset −1 makes the note due at 511, already past;
    // drain drops it without output.
    buffer.handOver(kNoteOn, 36, 100, -1, 10);
    buffer.drain(shifted, kBlock);
    EXPECT_TRUE(shifted.isEmpty());
    EXPECT_TRUE(buffer.getEvents().empty());
}

TEST(MidiShiftBuffer, HumanizeBelowTheThresholdDrawsNothing)
{
    std::vector<std::int64_t> afterIdle;
    std::vector<std::int64_t> fresh;
    {
        mivo::test::ScopedSeedSequence seeds(77);
        MidiShiftBuffer buffer(48000.0);
        // 0.04 is under the humanize threshold: no jitter is added and, as the comparison below
        // shows, no random numbers are used up.
        buffer.setHumanize(0.04f);
        for (int i = 0; i < 10; ++i)
            buffer.handOver(kNoteOn, 36, 100, 0, 10);
        for (const auto& event : buffer.getEvents())
            EXPECT_EQ(event.dueSample, 0);
        juce::MidiBuffer discarded;
        // Empties the queue, output discarded, so the six later notes are the only ones compared.
        buffer.flush(discarded);
        buffer.setHumanize(127.0f);
        for (int i = 0; i < 6; ++i)
            buffer.handOver(kNoteOn, 36, 100, 0, 10);
        for (const auto& event : buffer.getEvents())
            afterIdle.push_back(event.dueSample);
    }
    {
        mivo::test::ScopedSeedSequence seeds(77);
        MidiShiftBuffer buffer(48000.0);
        buffer.setHumanize(127.0f);
        for (int i = 0; i < 6; ++i)
            buffer.handOver(kNoteOn, 36, 100, 0, 10);
        for (const auto& event : buffer.getEvents())
            fresh.push_back(event.dueSample);
    }
    // Equal lists prove the ten low-humanize notes drew nothing from the seeded generator.
    EXPECT_EQ(afterIdle, fresh);
}

// The polar method yields the first value of each pair first; the standard library's
// normal distribution yields the second first. Both take the same uniform values, so the
// buffer's draws are the library's with each pair swapped.
TEST(MidiShiftBuffer, HumanizeDrawsPairsInPolarOrder)
{
    constexpr std::uint32_t seed = 4242;
    mivo::test::ScopedSeedSequence seeds(seed);
    MidiShiftBuffer buffer(48000.0);
    buffer.setHumanize(127.0f); // one deviation = a 32nd note = 3000 samples
    const int notes = 400;
    for (int i = 0; i < notes; ++i)
        buffer.handOver(kNoteOn, 36, 100, 0, 10);

    // Reproduces the buffer's draws from the same seed, assuming its generator is a std::mt19937
    // seeded with that value.
    std::mt19937 generator(seed);
    std::normal_distribution<float> normal;
    std::vector<float> draws;
    for (int i = 0; i < notes; ++i)
        draws.push_back(normal(generator));

    int onTime = 0;
    for (int i = 0; i < notes; ++i)
    {
        // i ^ 1 swaps each pair: note 0 takes library draw 1, note 1 takes draw 0, note 2 takes
        // draw 3, and so on.
        const float g = draws[static_cast<std::size_t>(i ^ 1)];
        // Humanize 127 scales by 1.0; the product is widened to double, times 3000, and truncated
        // toward zero, so a draw of −0.4 gives −1200, which comes out at sample 0.
        const auto offset = static_cast<std::int64_t>(static_cast<double>(g * 1.0f) * 3000.0);
        ASSERT_EQ(buffer.getEvents()[static_cast<std::size_t>(i)].dueSample,
                  std::max<std::int64_t>(0, offset))
            << "note " << i;
        // A zero offset and a negative one both end up at sample 0.
        onTime += offset <= 0;
    }
    // Notes drawn early stay on time: roughly half of them.
    EXPECT_GT(onTime, notes / 3);
    EXPECT_LT(onTime, notes * 2 / 3);
}

TEST(MidiShiftBuffer, HumanizeAddsToTheShift)
{
    mivo::test::ScopedSeedSequence seeds(9);
    MidiShiftBuffer buffer(48000.0);
    buffer.setShift(100.0f);   // 6937 samples
    // Deviation scales linearly with humanize: 12.7 / 127 × 3000 = 300 samples.
    buffer.setHumanize(12.7f); // one deviation = 300 samples
    for (int i = 0; i < 300; ++i)
        buffer.handOver(kNoteOn, 36, 100, 0, 10);
    bool early = false;
    bool late = false;
    for (const auto& event : buffer.getEvents())
    {
        // A band of six deviations either side of the 6937-sample shift, which normal draws almost
        // never leave, so the jitter must be centred on the shift.
        EXPECT_GT(event.dueSample, 6937 - 300 * 6);
        EXPECT_LT(event.dueSample, 6937 + 300 * 6);
        // Both sides must occur, so jitter around a nonzero shift is not clamped at the shift.
        early = early || event.dueSample < 6937;
        late = late || event.dueSample > 6937;
    }
    EXPECT_TRUE(early);
    EXPECT_TRUE(late);
}

TEST(MidiShiftBuffer, PruneDropsLongOverdueEntriesButSendsTheirNoteOffs)
{
    MidiShiftBuffer buffer(48000.0);
    juce::MidiBuffer shifted;
    for (int block = 0; block < 1000; ++block) // sample counter 512000
        buffer.drain(shifted, kBlock);

    // Due 441001 samples ago: one sample past the limit.
    buffer.handOver(0x89, 36, 0, -441001, 10);
    // A note-on past the limit is dropped without sending anything.
    buffer.handOver(kNoteOn, 38, 100, -441001, 10);
    buffer.handOver(kNoteOn, 40, 100, -441000, 10); // exactly at the limit: kept
    // Velocity 0 makes this note-on count as ending a note, so it is sent like a note-off.
    buffer.handOver(0x99, 42, 0, -500000, 10);      // a note-on of velocity 0 ends a note too

    juce::MidiBuffer midi;
    buffer.prune(midi);
    // Only the two note-offs come out, at offset 0 and in hand-over order.
    EXPECT_EQ(contents(midi), (std::vector<Out>{{0, 0x89, 36, 0}, {0, 0x99, 42, 0}}));
    ASSERT_EQ(buffer.getEvents().size(), 1u);
    EXPECT_EQ(buffer.getEvents()[0].message.getNoteNumber(), 40);
}

TEST(MidiShiftBuffer, PruneKeepsTheNewestTenThousandWithoutAllocating)
{
    MidiShiftBuffer buffer(48000.0);
    // Full shift puts every event far in the future, so only the 10000-entry limit can drop
    // anything.
    buffer.setShift(126.0f);
    juce::MidiBuffer midi;
    // Reserved beforehand so adding a sent note-off to midi does not allocate inside the counted
    // section.
    midi.ensureSize(2048);

    mivo::test::AllocationCounter counter;
    // The oldest entry is a note-off, so when it is dropped for room it must be sent.
    buffer.handOver(0x89, 35, 0, 0, 10);
    buffer.prune(midi);
    for (int i = 0; i < 10000; ++i)
    {
        // Note numbers cycle 36 to 75 (36 + i % 40), so once the note-off is dropped the front is
        // note 36 from i = 0.
        buffer.handOver(kNoteOn, 36 + i % 40, 100, i % kBlock, 10);
        buffer.prune(midi);
    }
    EXPECT_EQ(counter.count(), 0u);

    EXPECT_EQ(buffer.getEvents().size(), 10000u);
    EXPECT_EQ(buffer.getEvents().front().message.getNoteNumber(), 36);
    EXPECT_EQ(contents(midi), (std::vector<Out>{{0, 0x89, 35, 0}}));

    // One more entry pushes out the oldest note-on (36), leaving note 37 from i = 1 at the front.
    buffer.handOver(kNoteOn, 99, 100, 0, 10);
    buffer.prune(midi);
    EXPECT_EQ(buffer.getEvents().size(), 10000u);
    EXPECT_EQ(buffer.getEvents().front().message.getNoteNumber(), 37);
    EXPECT_EQ(buffer.getEvents().back().message.getNoteNumber(), 99);
    EXPECT_EQ(midi.getNumEvents(), 1); // the dropped note-on sends nothing
}

TEST(MidiShiftBuffer, FlushSendsOnlyNoteOffsAndEmpties)
{
    MidiShiftBuffer buffer(48000.0);
    buffer.setShift(126.0f);
    buffer.handOver(kNoteOn, 36, 100, 5, 10);
    buffer.handOver(0x89, 36, 64, 6, 10);
    buffer.handOver(0x99, 38, 0, 7, 10);
    // 0xb9 is a controller message, which flush must not send.
    buffer.handOver(0xb9, 7, 100, 8, 10);

    juce::MidiBuffer midi;
    buffer.flush(midi);
    // The note-off and the velocity-0 note-on are sent at offset 0; the sounding note-on and the
    // controller are discarded.
    EXPECT_EQ(contents(midi), (std::vector<Out>{{0, 0x89, 36, 64}, {0, 0x99, 38, 0}}));
    EXPECT_TRUE(buffer.getEvents().empty());
    // Nothing stays queued to come out later.
    EXPECT_EQ(drainUntilOutput(buffer, 40).first, -1);
}

TEST(MidiShiftBuffer, SteadyBlocksAllocateNothing)
{
    mivo::test::ScopedSeedSequence seeds(3);
    MidiShiftBuffer buffer(48000.0);
    buffer.setShift(100.0f);
    buffer.setHumanize(60.0f);
    juce::MidiBuffer midi;
    juce::MidiBuffer shifted;
    midi.ensureSize(2048);
    shifted.ensureSize(2048);

    mivo::test::AllocationCounter counter;
    int delivered = 0;
    for (int block = 0; block < 2000; ++block)
    {
        midi.clear();
        shifted.clear();
        // Four notes per block at offsets 0, 128, 256 and 384, with a prune after each hand-over.
        for (int offset = 0; offset < kBlock; offset += 128)
        {
            buffer.handOver(kNoteOn, 36, 100, offset, 10);
            buffer.prune(midi);
        }
        buffer.drain(shifted, kBlock);
        delivered += shifted.getNumEvents();
    }
    EXPECT_EQ(counter.count(), 0u);
    // 2000 blocks × 4 = 8000 notes handed over; the 6937-sample shift holds about 14 blocks, some
    // 55 notes, still queued at the end, so a little under 8000 come out.
    EXPECT_GT(delivered, 7900);
}
