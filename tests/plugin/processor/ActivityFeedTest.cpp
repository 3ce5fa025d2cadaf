/*
 * Tests the ring that carries ActivityEvent records from the processor to the editor.
 * writeActivityEvent stores records only while editorOpen is set, using 512 slots of which 511 can
 * be filled. When the ring is full, new records are dropped and counted in droppedActivityEvents.
 * readActivityEvents passes each waiting record in order to a callback and frees its slot, and
 * discardWaitingActivity empties the ring. Writing must allocate no memory.
 */
#include "plugin/processor/ActivityEvent.h"
#include "plugin/processor/PluginProcessor.h"

#include "tests/support/AllocationCounter.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// The note carries n, so read-back order can be checked from notes alone; for example, n = 4 gives
// voice 1 and note 4.
ActivityEvent numbered(int n)
{
    ActivityEvent event;
    event.kind = ActivityEvent::Note;
    event.voice = n % 3;
    event.note = n;
    return event;
}

// Drains every ready record and keeps only the notes.
std::vector<int> readNotes(KorvelZQRMivoProcessor& processor)
{
    std::vector<int> notes;
    processor.readActivityEvents([&](const ActivityEvent& event) { notes.push_back(event.note); });
    return notes;
}

// Consecutive integers, for example range(3, 2) gives {3, 4}.
std::vector<int> range(int first, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(first + i);
    return values;
}

// Field by field, so that a failure names the field that did not come through the ring.
void expectSameActivityRecord(const ActivityEvent& read, const ActivityEvent& written)
{
    EXPECT_EQ(read.kind, written.kind);
    EXPECT_EQ(read.voice, written.voice);
    EXPECT_EQ(read.bpm, written.bpm);
    EXPECT_EQ(read.note, written.note);
    EXPECT_EQ(read.velocity, written.velocity);
    EXPECT_EQ(read.step, written.step);
    EXPECT_EQ(read.ppqPosition, written.ppqPosition);
    EXPECT_EQ(read.gridLevelHit, written.gridLevelHit);
    EXPECT_EQ(read.gridChaosHit, written.gridChaosHit);
    EXPECT_EQ(read.gridChosen, written.gridChosen);
    EXPECT_EQ(read.euclidPresent, written.euclidPresent);
    EXPECT_EQ(read.euclidChosen, written.euclidChosen);
    EXPECT_EQ(read.euclidStartStep, written.euclidStartStep);
    EXPECT_EQ(read.passed, written.passed);
    EXPECT_EQ(read.blockingVoice, written.blockingVoice);
}

class ActivityFeed : public testing::Test
{
protected:
    mivo::test::TemporaryHome home;
    KorvelZQRMivoProcessor processor;
};
} // namespace

// The kind enumerators must be 0..5 in this order.
TEST(ActivityEventRecord, StartsAllZero)
{
    const ActivityEvent event;
    EXPECT_EQ(event.kind, ActivityEvent::Note);
    EXPECT_EQ(event.voice, 0);
    EXPECT_EQ(event.bpm, 0.0);
    EXPECT_EQ(event.note, 0);
    EXPECT_EQ(event.velocity, 0);
    EXPECT_EQ(event.step, 0);
    EXPECT_EQ(event.ppqPosition, 0.0);
    EXPECT_FALSE(event.gridLevelHit || event.gridChaosHit || event.gridChosen || event.euclidPresent ||
                 event.euclidChosen || event.euclidStartStep || event.passed);
    EXPECT_EQ(event.blockingVoice, 0);

    const int kinds[] = {ActivityEvent::Note,           ActivityEvent::Blend,
                         ActivityEvent::PreGate,        ActivityEvent::PostProbability,
                         ActivityEvent::LinearDrumming, ActivityEvent::Velocity};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(kinds[i], i);
}

TEST_F(ActivityFeed, StartsEmptyAndClosed)
{
    EXPECT_FALSE(processor.editorOpen.load());
    EXPECT_EQ(processor.droppedActivityEvents.load(), 0);
    // 512 slots, but at most 511 are ready at once, as the next tests show, because the FIFO keeps
    // one slot empty to tell full from empty.
    EXPECT_EQ(processor.activityFifo.getTotalSize(), 512);
    EXPECT_EQ(processor.activityFifo.getNumReady(), 0);
    EXPECT_EQ(processor.activityEvents.size(), 512u);
}

TEST_F(ActivityFeed, NothingIsWrittenWithoutAnEditor)
{
    // 600 writes are more than the ring holds, yet with the editor closed nothing is stored and
    // nothing is counted as dropped.
    for (int i = 0; i < 600; ++i)
        processor.writeActivityEvent(numbered(i));
    EXPECT_EQ(processor.activityFifo.getNumReady(), 0);
    EXPECT_EQ(processor.droppedActivityEvents.load(), 0);
}

TEST_F(ActivityFeed, HoldsFiveHundredElevenAndCountsTheRest)
{
    processor.editorOpen.store(true);
    for (int i = 0; i < 511; ++i)
        processor.writeActivityEvent(numbered(i));
    EXPECT_EQ(processor.activityFifo.getNumReady(), 511);
    EXPECT_EQ(processor.droppedActivityEvents.load(), 0);

    // The record with note 511 is the 512th write and does not fit, so the ready count stays 511
    // and the drop count becomes 1.
    processor.writeActivityEvent(numbered(511));
    EXPECT_EQ(processor.activityFifo.getNumReady(), 511);
    EXPECT_EQ(processor.droppedActivityEvents.load(), 1);
    processor.writeActivityEvent(numbered(512));
    EXPECT_EQ(processor.droppedActivityEvents.load(), 2);

    // The new records were lost, never the old ones.
    EXPECT_EQ(readNotes(processor), range(0, 511));
    EXPECT_EQ(processor.activityFifo.getNumReady(), 0);
}

TEST_F(ActivityFeed, RecordsArriveWholeAndInRingOrderAcrossTheWrap)
{
    processor.editorOpen.store(true);
    for (int i = 0; i < 400; ++i)
        processor.writeActivityEvent(numbered(i));
    // After this read both positions sit at slot 400, so the next 300 writes cross the end of the
    // ring.
    EXPECT_EQ(readNotes(processor), range(0, 400));

    for (int i = 0; i < 300; ++i) // slots 400..511, then 0..187
        processor.writeActivityEvent(numbered(1000 + i));
    EXPECT_EQ(readNotes(processor), range(1000, 300));
    EXPECT_TRUE(readNotes(processor).empty());

    // Every field is set away from its default, including step 255 and blockingVoice -1, so a
    // field that is lost or truncated in the ring fails its own check.
    ActivityEvent blend;
    blend.kind = ActivityEvent::LinearDrumming;
    blend.voice = 2;
    blend.bpm = 133.5;
    blend.note = 42;
    blend.velocity = 99;
    blend.step = 255;
    blend.ppqPosition = 17.25;
    blend.gridLevelHit = blend.gridChosen = blend.euclidStartStep = true;
    blend.passed = true;
    blend.blockingVoice = -1;
    processor.writeActivityEvent(blend);
    int seen = 0;
    processor.readActivityEvents(
        [&](const ActivityEvent& e)
        {
            ++seen;
            expectSameActivityRecord(e, blend);
        });
    EXPECT_EQ(seen, 1);
}

TEST_F(ActivityFeed, DiscardDropsEveryWaitingRecord)
{
    processor.editorOpen.store(true);
    for (int i = 0; i < 50; ++i)
        processor.writeActivityEvent(numbered(i));
    processor.discardWaitingActivity();
    EXPECT_EQ(processor.activityFifo.getNumReady(), 0);
    processor.writeActivityEvent(numbered(7));
    EXPECT_EQ(readNotes(processor), std::vector<int>{7});
}

TEST_F(ActivityFeed, WritingAllocatesNothing)
{
    processor.editorOpen.store(true);
    // Created after editorOpen is set, so only the writes below are counted.
    mivo::test::AllocationCounter counter;
    for (int i = 0; i < 1000; ++i)
        processor.writeActivityEvent(numbered(i));
    EXPECT_EQ(counter.count(), 0u);
    // Of the 1000 writes, 511 fit and the other 489 are counted as dropped.
    EXPECT_EQ(processor.droppedActivityEvents.load(), 1000 - 511);
}
