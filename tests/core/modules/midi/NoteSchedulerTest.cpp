/*
 * Tests the note scheduler. It takes requests with offset, delay and length, sends note-ons and
 * note-offs to a sink either at once or as advance moves its sample clock through blocks, and
 * applies per-kind overlap, retrigger and merge policies. RecordingSink logs each event, can
 * rewrite the channel on a note-on, and answers note-offs with a chosen value so that rows can
 * stay Held. Rows live in a fixed-capacity table read through getEntries. The tests check result
 * codes, event order within one sample, release by selector, purging of held rows and that no call
 * allocates after construction.
 */
#include "core/modules/midi/NoteScheduler.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using core::modules::NoteEvent;
using core::modules::midi::NoteScheduler;

namespace
{

// What a test cares about in an event.
struct Seen
{
    NoteEvent::Type type;
    NoteEvent::Reason reason;
    int note;
    int offset;

    // Defaulted equality over the four fields lets whole event lists be compared with EXPECT_EQ.
    bool operator==(const Seen&) const = default;
};

// gtest finds this overload by argument-dependent lookup and uses it to print mismatching events
// readably.
void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << (seen.type == NoteEvent::NoteOn ? "on" : "off") << "(reason " << seen.reason << ", note "
         << seen.note << ", offset " << seen.offset << ")";
}

Seen on(NoteEvent::Reason reason, int note, int offset)
{
    return {NoteEvent::NoteOn, reason, note, offset};
}

Seen off(NoteEvent::Reason reason, int note, int offset)
{
    return {NoteEvent::NoteOff, reason, note, offset};
}

class RecordingSink : public NoteScheduler::NoteSink
{
public:
    // Reserving up front keeps push_back from allocating in the allocation test; clear keeps the
    // capacity.
    RecordingSink() { events.reserve(8192); }

    // The event is mutable so the sink can choose its channel; the scheduler then keeps that
    // channel for the note-off.
    void noteOn(NoteEvent& event) override
    {
        if (channelOverride > 0)
            event.channel = channelOverride;
        events.push_back(event);
    }

    // The returned value tells the scheduler what to do with the row; keepAsHeld leaves it in the
    // table as Held.
    int noteOff(const NoteEvent& event) override
    {
        events.push_back(event);
        return noteOffAnswer;
    }

    std::vector<Seen> seen() const
    {
        std::vector<Seen> result;
        for (const auto& e : events)
            result.push_back({e.type, e.reason, e.note, e.sampleOffset});
        return result;
    }

    std::vector<NoteEvent> events;
    int noteOffAnswer = 0;
    // Zero or less leaves the requested channel alone.
    std::int64_t channelOverride = 0;
};

// Builds a kind 0, voice 0 request with velocity 100, tag 0 and channel 10. The start is the clock
// plus offset plus delay: after one 512 block, offset -20 with delay 5 starts at 497.
NoteScheduler::NoteRequest note(int noteNumber, int offset, std::int64_t length, int source = 0,
                                std::int64_t delay = 0)
{
    NoteScheduler::NoteRequest request;
    request.kind = 0;
    request.voice = 0;
    request.note = static_cast<std::int8_t>(noteNumber);
    request.velocity = 100;
    request.sampleOffset = offset;
    request.delaySamples = delay;
    request.lengthSamples = length;
    request.source = source;
    request.tag = 0;
    request.channel = 10;
    return request;
}

// Sets the policy triple for kind 0 only; other kinds keep the default all-zero policy.
NoteScheduler::NoteSchedulerConfig policyForKindZero(int allowOverlap, int otherSource, int sameSource)
{
    NoteScheduler::NoteSchedulerConfig config;
    config.perKind[0] = {allowOverlap, otherSource, sameSource};
    return config;
}

class NoteSchedulerTest : public testing::Test
{
protected:
    NoteScheduler scheduler{1024};
    RecordingSink sink;
};

} // namespace

// Pins the numeric result codes and reasons, so neither enum may be reordered.
TEST(NoteSchedulerResults, CodesKeepTheirNumbers)
{
    EXPECT_EQ(NoteScheduler::startedNow, 0);
    EXPECT_EQ(NoteScheduler::storedPending, 1);
    EXPECT_EQ(NoteScheduler::mergedIntoSounding, 2);
    EXPECT_EQ(NoteScheduler::tableFull, 3);
    EXPECT_EQ(NoteScheduler::invalidRequest, 4);
    const int reasons[] = {
        NoteEvent::Immediate, NoteEvent::Scheduled,           NoteEvent::LengthElapsed,
        NoteEvent::Late,      NoteEvent::RetriggerSameSource, NoteEvent::RetriggerOtherSource,
        NoteEvent::Released};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(reasons[i], i);
}

// Requested capacities below 1 are raised to 1. The defaults are a clock at 0, a maximum hold of
// 1048576 samples and an all-zero policy for every kind.
TEST(NoteSchedulerConstruction, DefaultsAndCapacityFloor)
{
    for (auto [requested, expected] : {std::pair{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {1024, 1024}})
    {
        NoteScheduler scheduler(requested);
        EXPECT_EQ(scheduler.getCapacity(), expected) << requested;
        EXPECT_EQ(scheduler.getNowSample(), 0);
        EXPECT_EQ(scheduler.getConfig().maxHoldSamples, 1048576);
        for (const auto& policy : scheduler.getConfig().perKind)
        {
            EXPECT_EQ(policy.allowOverlap, 0);
            EXPECT_EQ(policy.otherSourcePolicy, 0);
            EXPECT_EQ(policy.sameSourcePolicy, 0);
        }
    }
}

// Velocity 0, a negative note and kind 8 are refused, even when delayed, with nothing stored or
// sent; kind 7 is the highest kind accepted.
TEST_F(NoteSchedulerTest, InvalidRequestsChangeNothing)
{
    auto silent = note(60, 0, 100);
    silent.velocity = 0;
    auto negative = note(-1, 0, 100);
    auto unknownKind = note(60, 0, 100);
    unknownKind.kind = 8;
    auto delayedUnknownKind = unknownKind;
    delayedUnknownKind.delaySamples = 50;

    for (const auto& request : {silent, negative, unknownKind, delayedUnknownKind})
        EXPECT_EQ(scheduler.noteOn(request, sink), NoteScheduler::invalidRequest);
    EXPECT_TRUE(scheduler.getEntries().empty());
    EXPECT_TRUE(sink.events.empty());

    auto lastKind = note(60, 0, 100);
    lastKind.kind = 7;
    EXPECT_EQ(scheduler.noteOn(lastKind, sink), NoteScheduler::startedNow);
}

TEST_F(NoteSchedulerTest, ImmediateNoteCarriesItsFieldsAndEndsAfterItsLength)
{
    auto request = note(60, 10, 100);
    request.kind = 3;
    request.voice = 2;
    request.source = 7;
    request.tag = 42;
    ASSERT_EQ(scheduler.noteOn(request, sink), NoteScheduler::startedNow);
    // After one 512 block, the note started at 10 has ended at 110, its row is gone and the clock
    // has moved by the block length.
    scheduler.advance(512, sink);

    ASSERT_EQ(sink.events.size(), 2u);
    for (const auto& event : sink.events)
    {
        EXPECT_EQ(event.kind, 3);
        EXPECT_EQ(event.voice, 2);
        EXPECT_EQ(event.source, 7);
        EXPECT_EQ(event.tag, 42);
        EXPECT_EQ(event.channel, 10);
    }
    EXPECT_EQ(sink.events[0].velocity, 100);
    // The note-off carries velocity 0 but otherwise keeps the request's fields.
    EXPECT_EQ(sink.events[1].velocity, 0);
    EXPECT_EQ(sink.seen(),
              (std::vector{on(NoteEvent::Immediate, 60, 10), off(NoteEvent::LengthElapsed, 60, 110)}));
    EXPECT_TRUE(scheduler.getEntries().empty());
    EXPECT_EQ(scheduler.getNowSample(), 512);
}

TEST_F(NoteSchedulerTest, NotesCrossBlockBoundariesAtTheRightOffsets)
{
    scheduler.noteOn(note(60, 500, 600), sink);        // ends at 1100: block 2, offset 76
    // Offset 100 plus delay 1000 gives 1100; block 2 starts at 1024, so it appears at offset 76.
    scheduler.noteOn(note(62, 100, 0, 0, 1000), sink); // starts at 1100 too
    EXPECT_EQ(scheduler.noteOn(note(64, 0, 10, 0, 512), sink), NoteScheduler::storedPending); // 512..522

    // Three blocks cover samples 0 to 1535. At 1100, note 60 ends before note 62 starts, and 62's
    // zero length ends it at the same offset.
    for (int block = 0; block < 3; ++block)
        scheduler.advance(512, sink);

    EXPECT_EQ(sink.seen(), (std::vector{
                               on(NoteEvent::Immediate, 60, 500),
                               on(NoteEvent::Scheduled, 64, 0),
                               off(NoteEvent::LengthElapsed, 64, 10),
                               off(NoteEvent::LengthElapsed, 60, 76),
                               on(NoteEvent::Scheduled, 62, 76),
                               off(NoteEvent::LengthElapsed, 62, 76),
                           }));
    EXPECT_EQ(scheduler.getNowSample(), 1536);
}

// At sample 10, the zero-length immediate note ends before the pending note due at 10 starts, even
// though the pending one was stored first.
TEST_F(NoteSchedulerTest, ZeroLengthNoteEndsBeforeAStartDueAtTheSameSample)
{
    scheduler.noteOn(note(62, 5, 40, 1, 5), sink); // pending start at 10
    scheduler.noteOn(note(60, 10, 0), sink);       // sounds at 10, ends at 10
    scheduler.advance(512, sink);

    EXPECT_EQ(sink.seen(), (std::vector{
                               on(NoteEvent::Immediate, 60, 10),
                               off(NoteEvent::LengthElapsed, 60, 10),
                               on(NoteEvent::Scheduled, 62, 10),
                               off(NoteEvent::LengthElapsed, 62, 50),
                           }));
}

TEST_F(NoteSchedulerTest, ARepeatedNoteAtTheSameSampleSoundsOffThenOn)
{
    scheduler.noteOn(note(60, 0, 0, 0, 100), sink);  // 100..100
    scheduler.noteOn(note(60, 0, 50, 0, 100), sink); // 100..150
    scheduler.noteOn(note(60, 0, 100, 0, 0), sink);  // 0..100, listed last
    scheduler.advance(512, sink);

    // At 100 every end goes before every start: the sounding copy ends, the first pending
    // copy starts, its zero length ends it, and only then does the second copy start.
    EXPECT_EQ(sink.seen(), (std::vector{
                               on(NoteEvent::Immediate, 60, 0),
                               off(NoteEvent::LengthElapsed, 60, 100),
                               on(NoteEvent::Scheduled, 60, 100),
                               off(NoteEvent::LengthElapsed, 60, 100),
                               on(NoteEvent::Scheduled, 60, 100),
                               off(NoteEvent::LengthElapsed, 60, 150),
                           }));
}

// Each case starts note 60 from source 0 at offset 10, then sends a second request under kind 0's
// policy. Merges happen only at the same sample. Overlap lets other sources sound together and
// overrides the other-source merge. The same source still retriggers under overlap unless a
// same-source merge applies.
TEST_F(NoteSchedulerTest, RetriggerAndMergePolicies)
{
    // What a second note-on does to note 60, sounding from sample 10 for source 0.
    enum class Second
    {
        retriggers, // the same source: the sounding note ends and the new one starts
        steals,     // another source: likewise
        soundsToo,  // the new note starts and the old one keeps sounding
        merges,     // nothing is sent
    };
    const struct
    {
        const char* name;
        int allowOverlap, otherSource, sameSource;
        NoteScheduler::NoteRequest second;
        Second expected;
    } cases[] = {
        {"all 0, same source", 0, 0, 0, note(60, 20, 300), Second::retriggers},
        {"all 0, same source, same sample", 0, 0, 0, note(60, 10, 300), Second::retriggers},
        {"all 0, other source steals", 0, 0, 0, note(60, 20, 300, 1), Second::steals},
        {"all 0, another note", 0, 0, 0, note(61, 20, 300), Second::soundsToo},
        {"same-source merge", 0, 0, 1, note(60, 10, 300), Second::merges},
        {"same-source merge, one sample later", 0, 0, 1, note(60, 11, 300), Second::retriggers},
        {"same-source merge ignores other sources", 0, 0, 1, note(60, 10, 300, 1), Second::steals},
        {"other-source merge", 0, 1, 0, note(60, 10, 300, 1), Second::merges},
        {"other-source merge off with overlap", 1, 1, 0, note(60, 10, 300, 1), Second::soundsToo},
        {"overlap, other source", 1, 0, 0, note(60, 20, 300, 1), Second::soundsToo},
        {"overlap, same source re-triggers", 1, 0, 0, note(60, 20, 300), Second::retriggers},
        {"overlap, same-source merge", 1, 0, 1, note(60, 10, 300), Second::merges},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh scheduler and recorder for each case keep the cases independent.
        NoteScheduler fresh(16);
        RecordingSink recorder;
        fresh.setConfig(policyForKindZero(c.allowOverlap, c.otherSource, c.sameSource));

        ASSERT_EQ(fresh.noteOn(note(60, 10, 100, 0), recorder), NoteScheduler::startedNow);
        // Dropping the first note-on leaves only the second request's events to compare.
        recorder.events.clear();
        EXPECT_EQ(fresh.noteOn(c.second, recorder), c.expected == Second::merges
                                                        ? NoteScheduler::mergedIntoSounding
                                                        : NoteScheduler::startedNow);

        // Both the ending note-off and the new note-on land at the second request's offset.
        const int offset = c.second.sampleOffset;
        const auto started = on(NoteEvent::Immediate, c.second.note, offset);
        std::vector<Seen> expectedEvents;
        if (c.expected == Second::retriggers)
            expectedEvents = {off(NoteEvent::RetriggerSameSource, 60, offset), started};
        else if (c.expected == Second::steals)
            expectedEvents = {off(NoteEvent::RetriggerOtherSource, 60, offset), started};
        else if (c.expected == Second::soundsToo)
            expectedEvents = {started};
        EXPECT_EQ(recorder.seen(), expectedEvents);
    }
}

// Merging keeps the later end: 10 + 300 = 310 replaces 110, and a length of 5 (end 15) leaves 310.
TEST_F(NoteSchedulerTest, AMergeExtendsTheSoundingNoteButNeverShortensIt)
{
    scheduler.setConfig(policyForKindZero(0, 0, 1));
    scheduler.noteOn(note(60, 10, 100), sink);
    EXPECT_EQ(scheduler.noteOn(note(60, 10, 300), sink), NoteScheduler::mergedIntoSounding);
    EXPECT_EQ(scheduler.noteOn(note(60, 10, 5), sink), NoteScheduler::mergedIntoSounding);
    ASSERT_EQ(scheduler.getEntries().size(), 1u);
    EXPECT_EQ(scheduler.getEntries()[0].endSample, 310);

    scheduler.advance(512, sink);
    EXPECT_EQ(sink.seen(),
              (std::vector{on(NoteEvent::Immediate, 60, 10), off(NoteEvent::LengthElapsed, 60, 310)}));
}

// With overlap, the three copies end at 100, 320 and 200; only the last end, at 320, sends a
// note-off, and the earlier ends are silent.
TEST_F(NoteSchedulerTest, OverlappingCopiesSendOnlyTheLastNoteOff)
{
    scheduler.setConfig(policyForKindZero(1, 0, 0));
    scheduler.noteOn(note(60, 0, 100, 0), sink);
    scheduler.noteOn(note(60, 20, 300, 1), sink);
    scheduler.noteOn(note(60, 40, 160, 2), sink);
    scheduler.advance(512, sink);

    EXPECT_EQ(sink.seen(), (std::vector{
                               on(NoteEvent::Immediate, 60, 0),
                               on(NoteEvent::Immediate, 60, 20),
                               on(NoteEvent::Immediate, 60, 40),
                               off(NoteEvent::LengthElapsed, 60, 320),
                           }));
    EXPECT_TRUE(scheduler.getEntries().empty());
}

TEST_F(NoteSchedulerTest, OverlapIsCountedPerKindVoiceAndNote)
{
    auto config = policyForKindZero(1, 0, 0);
    // Kind 1 needs its own overlap setting, because policyForKindZero sets only kind 0.
    config.perKind[1] = {1, 0, 0};
    scheduler.setConfig(config);

    auto otherVoice = note(60, 0, 50, 1);
    otherVoice.voice = 1;
    auto otherKind = note(60, 0, 50, 2);
    otherKind.kind = 1;
    scheduler.noteOn(note(60, 0, 50, 0), sink);
    scheduler.noteOn(otherVoice, sink);
    scheduler.noteOn(otherKind, sink);
    scheduler.advance(512, sink);

    // None of the three is a copy of another, so each ends with its own note-off.
    int noteOffs = 0;
    for (const auto& event : sink.events)
        noteOffs += event.type == NoteEvent::NoteOff ? 1 : 0;
    EXPECT_EQ(noteOffs, 3);
}

// After one block the clock is at 512, so negative offsets point into the previous block.
TEST_F(NoteSchedulerTest, AStartAlreadyDueBeforeTheBlockIsLate)
{
    scheduler.advance(512, sink);
    scheduler.noteOn(note(60, -20, 100, 0, 5), sink); // start 497, before the block at 512
    scheduler.noteOn(note(62, -50, 10), sink);        // sounds from 462, ends at 472
    scheduler.advance(512, sink);

    // Events due before the block start go out at offset 0 marked Late, in time order (472 before
    // 497). Note 62's immediate note-on keeps its raw -50. Note 60 still ends at 497 + 100 = 597,
    // which is offset 85.
    EXPECT_EQ(sink.seen(), (std::vector{
                               on(NoteEvent::Immediate, 62, -50),
                               off(NoteEvent::Late, 62, 0),
                               on(NoteEvent::Late, 60, 0),
                               off(NoteEvent::LengthElapsed, 60, 85),
                           }));
}

// A delayed same-source note retriggers the sounding copy when it starts at 100, not when it is
// requested.
TEST_F(NoteSchedulerTest, ADelayedStartRetriggersTheSoundingCopy)
{
    scheduler.noteOn(note(60, 0, 400), sink);
    scheduler.noteOn(note(60, 0, 50, 0, 100), sink);
    scheduler.advance(512, sink);

    EXPECT_EQ(sink.seen(), (std::vector{
                               on(NoteEvent::Immediate, 60, 0),
                               off(NoteEvent::RetriggerSameSource, 60, 100),
                               on(NoteEvent::Scheduled, 60, 100),
                               off(NoteEvent::LengthElapsed, 60, 150),
                           }));
}

// An empty selector matches every row. Release counts the pending row too but sends note-offs only
// for sounding notes, and the pending note never starts afterwards.
TEST_F(NoteSchedulerTest, ReleaseWithWildcardsEmptiesTheTable)
{
    scheduler.noteOn(note(60, 0, 1000, 0), sink);
    scheduler.noteOn(note(62, 0, 1000, 1), sink);
    scheduler.noteOn(note(64, 0, 100, 2, 600), sink); // not started yet
    sink.events.clear();

    EXPECT_EQ(scheduler.release({}, 30, sink), 3);
    EXPECT_EQ(sink.seen(), (std::vector{off(NoteEvent::Released, 60, 30), off(NoteEvent::Released, 62, 30)}));
    EXPECT_TRUE(scheduler.getEntries().empty());

    // Still only the two Released note-offs recorded above; the advance sends nothing.
    scheduler.advance(2048, sink);
    EXPECT_EQ(sink.events.size(), 2u);
}

// Selector fields are kind, voice, note, source and tag. -1 matches any kind, voice or note, and
// anyId matches any source or tag. The rows are note 60 (kind 0, voice 0, source 0), note 61 (kind
// 0, voice 1, source 0) and note 60 (kind 1, source 5, tag 9).
TEST_F(NoteSchedulerTest, ReleaseMatchesEverySelectorField)
{
    using Selector = NoteScheduler::NoteSelector;
    const auto any = Selector::anyId;
    const struct
    {
        const char* name;
        Selector selector;
        int expectedRemoved;
    } cases[] = {
        {"kind 0", {0, -1, -1, any, any}, 2},
        {"kind 1", {1, -1, -1, any, any}, 1},
        {"voice 1", {-1, 1, -1, any, any}, 1},
        {"note 60", {-1, -1, 60, any, any}, 2},
        {"source 5", {-1, -1, -1, 5, any}, 1},
        {"source 0", {-1, -1, -1, 0, any}, 2},
        {"tag 9", {-1, -1, -1, any, 9}, 1},
        {"tag -2147483647 is not a wildcard", {-1, -1, -1, any, any + 1}, 0},
        {"kind 0 and note 61", {0, -1, 61, any, any}, 1},
        {"kind 1 and note 61", {1, -1, 61, any, any}, 0},
        {"nothing", {3, -1, -1, any, any}, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        NoteScheduler fresh(16);
        RecordingSink recorder;
        auto secondVoice = note(61, 0, 100, 0);
        secondVoice.voice = 1;
        auto otherKind = note(60, 0, 100, 5);
        otherKind.kind = 1;
        otherKind.tag = 9;
        fresh.noteOn(note(60, 0, 100, 0), recorder);
        fresh.noteOn(secondVoice, recorder);
        fresh.noteOn(otherKind, recorder);

        EXPECT_EQ(fresh.release(c.selector, 0, recorder), c.expectedRemoved);
        // The rows that remain are the three minus those released.
        EXPECT_EQ(fresh.getEntries().size(), 3u - static_cast<std::size_t>(c.expectedRemoved));
    }
}

// Releasing one of two overlapping copies stays silent because the other copy still sounds;
// releasing the last one sends the note-off.
TEST_F(NoteSchedulerTest, ReleasingOneOfSeveralOverlappingCopiesStaysSilent)
{
    scheduler.setConfig(policyForKindZero(1, 0, 0));
    scheduler.noteOn(note(60, 0, 500, 0), sink);
    scheduler.noteOn(note(60, 0, 500, 1), sink);
    sink.events.clear();

    // Default fields match anything, so only the source narrows this selector.
    NoteScheduler::NoteSelector first;
    first.source = 0;
    EXPECT_EQ(scheduler.release(first, 5, sink), 1);
    EXPECT_TRUE(sink.events.empty());
    EXPECT_EQ(scheduler.release({}, 6, sink), 1);
    EXPECT_EQ(sink.seen(), (std::vector{off(NoteEvent::Released, 60, 6)}));
}

// Once both rows of capacity 2 are taken by pending notes, delayed and immediate requests alike
// are refused: the table keeps its order and nothing is sent.
TEST_F(NoteSchedulerTest, AFullTableRefusesWithoutChange)
{
    NoteScheduler small(2);
    EXPECT_EQ(small.noteOn(note(60, 0, 10, 0, 100), sink), NoteScheduler::storedPending);
    EXPECT_EQ(small.noteOn(note(61, 0, 10, 0, 100), sink), NoteScheduler::storedPending);
    EXPECT_EQ(small.noteOn(note(62, 0, 10, 0, 100), sink), NoteScheduler::tableFull);
    EXPECT_EQ(small.noteOn(note(62, 0, 10), sink), NoteScheduler::tableFull);
    ASSERT_EQ(small.getEntries().size(), 2u);
    EXPECT_EQ(small.getEntries()[0].note, 60);
    EXPECT_EQ(small.getEntries()[1].note, 61);
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(NoteSchedulerTest, AFullTableKeepsTheReTriggerNoteOffsItAlreadySent)
{
    NoteScheduler small(2);
    // keepAsHeld makes the retrigger's note-off leave the old row as Held, so no row is freed.
    sink.noteOffAnswer = NoteScheduler::NoteSink::keepAsHeld;
    small.noteOn(note(60, 0, 100), sink);
    small.noteOn(note(61, 0, 100), sink);
    sink.events.clear();

    // The re-trigger's note-off goes out, but the held row still fills the table.
    EXPECT_EQ(small.noteOn(note(60, 20, 100), sink), NoteScheduler::tableFull);
    EXPECT_EQ(sink.seen(), (std::vector{off(NoteEvent::RetriggerSameSource, 60, 20)}));
    EXPECT_EQ(small.getEntries()[0].state, NoteScheduler::Held);
}

// With the sink's default answer, the retriggered row leaves the table, so a capacity of 1 is
// enough.
TEST_F(NoteSchedulerTest, ARetriggerFreesTheRowItNeeds)
{
    NoteScheduler small(1);
    small.noteOn(note(60, 0, 100), sink);
    EXPECT_EQ(small.noteOn(note(60, 20, 100), sink), NoteScheduler::startedNow);
    EXPECT_EQ(small.getEntries().size(), 1u);
}

TEST_F(NoteSchedulerTest, HeldRowsArePurgedAfterTheMaximumHold)
{
    // A held row is purged once the clock minus its held end exceeds maxHoldSamples.
    auto config = policyForKindZero(0, 0, 0);
    config.maxHoldSamples = 1000;
    scheduler.setConfig(config);
    sink.noteOffAnswer = NoteScheduler::NoteSink::keepAsHeld;

    scheduler.noteOn(note(60, 0, 100), sink);
    scheduler.advance(512, sink); // note-off at 100, row held from 100
    ASSERT_EQ(scheduler.getEntries().size(), 1u);
    EXPECT_EQ(scheduler.getEntries()[0].state, NoteScheduler::Held);
    EXPECT_EQ(scheduler.getEntries()[0].endSample, 100);

    scheduler.advance(512, sink); // 1024 - 100 does not exceed 1000
    EXPECT_EQ(scheduler.getEntries().size(), 1u);
    scheduler.advance(512, sink); // 1536 - 100 does
    EXPECT_TRUE(scheduler.getEntries().empty());

    // The purge sends one more note-off, marked Late at offset 0, before dropping the row.
    EXPECT_EQ(sink.seen(), (std::vector{
                               on(NoteEvent::Immediate, 60, 0),
                               off(NoteEvent::LengthElapsed, 60, 100),
                               off(NoteEvent::Late, 60, 0),
                           }));
}

// A Held row still matches release, which sends a fresh Released note-off and removes the row,
// even though the sink again answers keepAsHeld.
TEST_F(NoteSchedulerTest, ReleaseEndsHeldRowsAgain)
{
    sink.noteOffAnswer = NoteScheduler::NoteSink::keepAsHeld;
    scheduler.noteOn(note(60, 0, 10), sink);
    scheduler.advance(512, sink);
    EXPECT_EQ(scheduler.release({}, 7, sink), 1);
    EXPECT_EQ(sink.seen().back(), off(NoteEvent::Released, 60, 7));
    EXPECT_TRUE(scheduler.getEntries().empty());
}

// The channel written by the sink's noteOn is stored in the row and reused for the note-off.
TEST_F(NoteSchedulerTest, TheNoteOffCarriesTheChannelTheSinkChose)
{
    sink.channelOverride = 5;
    scheduler.noteOn(note(60, 0, 10), sink);
    EXPECT_EQ(scheduler.getEntries()[0].channel, 5);
    scheduler.advance(512, sink);
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[1].channel, 5);
}

// A negative block length leaves the clock and pending rows alone; the next 2-sample block then
// starts and ends the zero-length note due at 1.
TEST_F(NoteSchedulerTest, ANegativeBlockLengthDoesNotMoveTheClock)
{
    scheduler.noteOn(note(60, 0, 0, 0, 1), sink);
    scheduler.advance(-512, sink);
    EXPECT_EQ(scheduler.getNowSample(), 0);
    EXPECT_TRUE(sink.events.empty());
    scheduler.advance(2, sink);
    EXPECT_EQ(sink.events.size(), 2u);
}

// Start and end times built from INT64_MAX must not wrap into the past: over four blocks the
// delayed note never starts and the immediate one never ends.
TEST_F(NoteSchedulerTest, HugeDelaysAndLengthsNeverComeDue)
{
    scheduler.noteOn(note(60, 0, INT64_MAX, 0, INT64_MAX), sink);
    scheduler.noteOn(note(61, 0, INT64_MAX), sink);
    for (int block = 0; block < 4; ++block)
        scheduler.advance(512, sink);
    EXPECT_EQ(sink.seen(), (std::vector{on(NoteEvent::Immediate, 61, 0)}));
    EXPECT_EQ(scheduler.getEntries().size(), 2u);
}

// setConfig affects only later requests; the row already sounding stays, and the second source's
// copy may now overlap it.
TEST_F(NoteSchedulerTest, ANewConfigurationAppliesFromTheNextRequest)
{
    scheduler.noteOn(note(60, 0, 100, 0), sink);
    scheduler.setConfig(policyForKindZero(1, 0, 0));
    scheduler.noteOn(note(60, 10, 100, 1), sink);
    EXPECT_EQ(scheduler.getEntries().size(), 2u) << "the new policy lets the copies overlap";
}

// After construction, noteOn, advance and release must not allocate. This holds with mixed kinds,
// voices, sources and delays, and with 1100 pending requests against a capacity of 1024.
TEST(NoteSchedulerAllocation, NoteOnAdvanceAndReleaseAllocateNothing)
{
    NoteScheduler scheduler(1024);
    RecordingSink sink;
    NoteScheduler::NoteSchedulerConfig config;
    config.perKind[1] = {1, 1, 1};
    scheduler.setConfig(config);

    // Counts allocations from here on; the sink's vector was reserved earlier, and clearing it
    // keeps its capacity.
    mivo::test::AllocationCounter counter;
    for (int block = 0; block < 64; ++block)
    {
        for (int i = 0; i < 40; ++i)
        {
            // i = 4 gives note 34, offset 48, length 228 and source 1, and because 4 % 4 == 0, a
            // 300-sample delay.
            auto request = note(30 + i % 60, i * 12, 200 + i * 7, i % 3, i % 4 == 0 ? 300 : 0);
            request.kind = static_cast<std::uint8_t>(i % 2);
            request.voice = i % 3;
            scheduler.noteOn(request, sink);
        }
        NoteScheduler::NoteSelector selector;
        selector.voice = block % 3;
        selector.note = 30 + block % 60;
        scheduler.release(selector, 5, sink);
        scheduler.advance(512, sink);
        sink.events.clear();
    }
    for (int i = 0; i < 1100; ++i) // past capacity
        scheduler.noteOn(note(i % 128, 0, 5000, i, 1 + i), sink);
    scheduler.advance(512, sink);
    scheduler.release({}, 0, sink);
    EXPECT_EQ(counter.count(), 0u);
}
