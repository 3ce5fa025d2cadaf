// What the engine reports to an open editor, stage by stage.
#include "tests/plugin/ProcessorHarness.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{

// Kick-only fixture: the snare and hi-hat get no euclidean pulses, the kick's engine probability
// is 1 and the editor counts as open, so each kick played leaves a chain of activity events.
class EngineActivityRealtime : public testing::Test
{
protected:
    EngineActivityRealtime()
    {
        rig.set("sn_euclidean_pulses", 0.0f);
        rig.set("hh_euclidean_pulses", 0.0f);
        rig.set("bd_engine_probability", 1.0f);
        // Without this flag nothing reaches the activity queue, as the last test shows.
        rig.processor->editorOpen.store(true);
    }

    // Collects events in the order readActivityEvents hands them to the callback, so a test can
    // check the order of stages.
    std::vector<ActivityEvent> records()
    {
        std::vector<ActivityEvent> events;
        rig.processor->readActivityEvents([&](const ActivityEvent& e) { events.push_back(e); });
        return events;
    }

    // Reduces events to their kinds so a whole stage sequence can be compared in one assertion.
    static std::vector<int> kinds(const std::vector<ActivityEvent>& events)
    {
        std::vector<int> result;
        for (const auto& e : events)
            result.push_back(e.kind);
        return result;
    }

    mivo::test::TemporaryHome home;
    mivo::test::ProcessorRig rig;
};

} // namespace

TEST_F(EngineActivityRealtime, OneNoteIsReportedByEveryStageInOrder)
{
    rig.play(1);
    const auto events = records();
    ASSERT_EQ(kinds(events), (std::vector<int>{ActivityEvent::Blend, ActivityEvent::PreGate,
                                               ActivityEvent::LinearDrumming, ActivityEvent::PostProbability,
                                               ActivityEvent::Velocity, ActivityEvent::Note}));
    for (const auto& e : events)
    {
        EXPECT_EQ(e.voice, 0);
        EXPECT_EQ(e.bpm, 120.0);
    }

    const auto& blend = events[0];
    // The kick's note came from its euclidean rhythm at its start step; the grid path took no
    // part.
    EXPECT_TRUE(blend.euclidPresent && blend.euclidChosen && blend.euclidStartStep);
    EXPECT_FALSE(blend.gridLevelHit || blend.gridChaosHit || blend.gridChosen);
    EXPECT_TRUE(events[1].passed);
    EXPECT_TRUE(events[2].passed);
    // -1 means no other voice blocked the kick.
    EXPECT_EQ(events[2].blockingVoice, -1);
    EXPECT_TRUE(events[3].passed);
    EXPECT_TRUE(events[4].passed);

    const auto& note = events[5];
    EXPECT_EQ(note.note, 36);
    EXPECT_EQ(note.velocity, 100); // as collected, before the level of 120 is applied
    EXPECT_EQ(note.step, 0);
    // The first note of the first block falls on step 0 at quarter 0.
    EXPECT_EQ(note.ppqPosition, 0.0);
}

TEST_F(EngineActivityRealtime, AFailedStageIsTheLastReported)
{
    const struct
    {
        const char* id;
        float value;
        std::vector<int> kinds;
    } cases[] = {
        {"bd_probability_pre", 0.0f, {ActivityEvent::Blend, ActivityEvent::PreGate}},
        {"bd_probability_post",
         0.0f,
         {ActivityEvent::Blend, ActivityEvent::PreGate, ActivityEvent::LinearDrumming,
          ActivityEvent::PostProbability}},
        {"bd_vel_value",
         0.0f,
         {ActivityEvent::Blend, ActivityEvent::PreGate, ActivityEvent::LinearDrumming,
          ActivityEvent::PostProbability, ActivityEvent::Velocity}},
    };
    for (const auto& c : cases)
    {
        // Each case gets a new rig that repeats the fixture's set-up, so a stage zeroed in one
        // case does not carry into the next.
        mivo::test::ProcessorRig fresh;
        fresh.set("sn_euclidean_pulses", 0.0f);
        fresh.set("hh_euclidean_pulses", 0.0f);
        fresh.set("bd_engine_probability", 1.0f);
        fresh.set(c.id, c.value);
        fresh.processor->editorOpen.store(true);
        fresh.play(1);

        std::vector<ActivityEvent> events;
        fresh.processor->readActivityEvents([&](const ActivityEvent& e) { events.push_back(e); });
        ASSERT_EQ(kinds(events), c.kinds) << c.id;
        EXPECT_FALSE(events.back().passed) << c.id;
        // A failed stage stops the note, so no MIDI comes out at all.
        EXPECT_TRUE(fresh.all.empty()) << c.id;
    }
}

// The hi-hat's 4 pulses put a hit on step 0 with the kick, so linear drumming judges two voices
// there: first the kick, which passes, then the hi-hat, which voice 0 blocks.
TEST_F(EngineActivityRealtime, ASuppressedNoteNamesTheVoiceThatBlockedIt)
{
    rig.set("hh_euclidean_pulses", 4.0f);
    rig.set("hh_engine_probability", 1.0f);
    rig.set("linear_priority_hh", 1.0f); // "Priority 2": the kick's notes silence the hi-hat
    rig.play(1);

    std::vector<ActivityEvent> linear;
    for (const auto& e : records())
        if (e.kind == ActivityEvent::LinearDrumming)
            linear.push_back(e);
    ASSERT_EQ(linear.size(), 2u);
    EXPECT_EQ(linear[0].voice, 0);
    EXPECT_TRUE(linear[0].passed);
    EXPECT_EQ(linear[1].voice, 2);
    EXPECT_FALSE(linear[1].passed);
    EXPECT_EQ(linear[1].blockingVoice, 0);
    // Only the kick sounds: a note-on on channel 10 (0x99) at sample 0, with the level of 120
    // applied.
    EXPECT_EQ(rig.all, (std::vector<mivo::test::Midi>{{0, 0x99, 36, 120}}));
}

TEST_F(EngineActivityRealtime, NothingIsWrittenWhileTheEditorIsClosed)
{
    rig.processor->editorOpen.store(false);
    rig.set("density_hh", 255.0f);
    rig.play(300);
    EXPECT_FALSE(rig.all.empty());
    // Over 300 blocks at full hi-hat density the processor still makes MIDI, yet the queue stays
    // empty and no drops are counted, so the events are never written rather than written and
    // lost.
    EXPECT_EQ(rig.processor->activityFifo.getNumReady(), 0);
    EXPECT_EQ(rig.processor->droppedActivityEvents.load(), 0);
}
