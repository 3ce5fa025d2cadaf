// One voice's block seen from outside: the blend of its two sources, the pre-roll, the
// direct and shifted routes, note changes and the output channel.
#include "tests/plugin/ProcessorHarness.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <set>

using mivo::test::Midi;

namespace
{

// Only note-ons with velocity above 0 are kept, on any channel.
std::vector<std::int64_t> noteOnSamples(const std::vector<Midi>& messages, int note)
{
    std::vector<std::int64_t> samples;
    for (const auto& m : messages)
        if ((m.status & 0xF0) == 0x90 && m.data1 == note && m.data2 > 0)
            samples.push_back(m.sample);
    return samples;
}

// How many values the generator gave between the two states (at most 1000).
int drawsBetween(core::modules::events::GateGenerator before,
                 const core::modules::events::GateGenerator& after)
{
    // before is a copy that is advanced one draw at a time until it equals after. For example, it
    // returns 3 when three discards match, and -1 if no match comes within 1000 draws.
    for (int draws = 0; draws < 1000; ++draws, before.discard(1))
        if (before == after)
            return draws;
    return -1;
}

class VoiceChannelBlockRealtime : public testing::Test
{
protected:
    // Only the kick plays: the other voices' euclidean rhythms are emptied.
    static void kickOnly(mivo::test::ProcessorRig& rig)
    {
        rig.set("sn_euclidean_pulses", 0.0f);
        rig.set("hh_euclidean_pulses", 0.0f);
    }

    mivo::test::TemporaryHome home;
};

} // namespace

TEST_F(VoiceChannelBlockRealtime, EveryBlendItemTakesOneDrawKeptOrNot)
{
    // A lone euclidean kick at the first sample: one blend draw, then a pre-gate and a
    // post-gate draw when the euclidean note is kept.
    for (const auto& [blend, draws, notes] : {std::tuple{0.0f, 1, 0u}, std::tuple{1.0f, 3, 1u}})
    {
        mivo::test::ProcessorRig rig;
        kickOnly(rig);
        rig.set("bd_engine_probability", blend);
        // Copies the generator state before the block, so the draws it used can be counted.
        const auto before = rig.processor->gateRandom;
        rig.play(1);
        EXPECT_EQ(drawsBetween(before, rig.processor->gateRandom), draws) << blend;
        EXPECT_EQ(noteOnSamples(rig.all, 36).size(), notes) << blend;
    }
}

TEST_F(VoiceChannelBlockRealtime, BlendZeroPlaysTheGridAloneAndOneTheEuclideanRhythmAlone)
{
    const auto render = [](float blend, float density, float pulses)
    {
        mivo::test::ProcessorRig rig;
        kickOnly(rig);
        rig.set("density_bd", density);
        rig.set("bd_euclidean_pulses", pulses);
        rig.set("bd_engine_probability", blend);
        rig.play(200);
        return noteOnSamples(rig.all, 36);
    };

    // The grid alone has density 200 and no pulses; the euclidean rhythm alone has density 0 and 5
    // pulses.
    const auto gridAlone = render(0.0f, 200.0f, 0.0f);
    const auto euclidAlone = render(1.0f, 0.0f, 5.0f);
    ASSERT_GT(gridAlone.size(), 4u);
    ASSERT_GT(euclidAlone.size(), 4u);
    EXPECT_NE(gridAlone, euclidAlone);
    // With both sources present, blend 0 reproduces exactly the grid's notes and blend 1 exactly
    // the euclidean notes.
    EXPECT_EQ(render(0.0f, 200.0f, 5.0f), gridAlone);
    EXPECT_EQ(render(1.0f, 200.0f, 5.0f), euclidAlone);
}

TEST_F(VoiceChannelBlockRealtime, ASourcePairAtOneOffsetGivesExactlyOneNote)
{
    mivo::test::ProcessorRig rig;
    kickOnly(rig);
    // Full density and 16 pulses make both sources fire at many of the same offsets, and blend 0.5
    // has to choose between them.
    rig.set("density_bd", 255.0f);
    rig.set("bd_euclidean_pulses", 16.0f);
    rig.set("bd_engine_probability", 0.5f);
    rig.processor->editorOpen.store(true);

    int pairs = 0;
    for (int block = 0; block < 200; ++block)
    {
        rig.play(1);
        rig.processor->readActivityEvents(
            [&](const ActivityEvent& e)
            {
                if (e.kind != ActivityEvent::Blend)
                    return;
                const bool gridPresent = e.gridLevelHit || e.gridChaosHit;
                // A blend record never marks both sources as chosen.
                EXPECT_FALSE(e.gridChosen && e.euclidChosen);
                if (gridPresent && e.euclidPresent)
                {
                    ++pairs;
                    EXPECT_TRUE(e.gridChosen || e.euclidChosen);
                }
            });
    }

    const auto starts = noteOnSamples(rig.all, 36);
    EXPECT_GE(pairs, 5);
    EXPECT_GE(starts.size(), static_cast<std::size_t>(pairs));
    // No two kick note-ons share a sample.
    EXPECT_EQ(std::set<std::int64_t>(starts.begin(), starts.end()).size(), starts.size());
}

TEST_F(VoiceChannelBlockRealtime, ClockBeforePositionZeroDelaysTheSourcesIntoTheBlock)
{
    mivo::test::ProcessorRig rig;
    kickOnly(rig);
    rig.set("bd_engine_probability", 1.0f);
    rig.playHead.set(-300.0 / 24000.0, 120.0, true); // position 0 falls on sample 300
    // At 120 BPM and 48 kHz a quarter is 24000 samples, so -300/24000 quarters puts position 0 at
    // sample 300. 120 is the default kick velocity.
    EXPECT_EQ(rig.block(), (std::vector<Midi>{{300, 0x99, 36, 120}}));
}

TEST_F(VoiceChannelBlockRealtime, ShiftAndHumanizeChooseTheRoute)
{
    const auto firstKick = [](float shift, float humanize)
    {
        mivo::test::ProcessorRig rig;
        kickOnly(rig);
        rig.set("bd_engine_probability", 1.0f);
        rig.set("bd_shift", shift);
        rig.set("bd_humanize", humanize);
        rig.play(2);
        const auto starts = noteOnSamples(rig.all, 36);
        return starts.empty() ? std::int64_t{-1} : starts.front();
    };

    // Shift 63 is the default and humanize is near 0, so the kick stays on time at sample 0.
    EXPECT_EQ(firstKick(63.04f, 0.04f), 0);
    // 16.5 1920ths of a quarter note at 120 BPM and 48 kHz.
    EXPECT_EQ(firstKick(63.1f, 0.0f), 206);
    // A 1920th is 24000 / 1920 = 12.5 samples, so 16.5 of them is 206.25, played at sample 206.
    EXPECT_EQ(firstKick(64.0f, 0.0f), 187);
}

TEST_F(VoiceChannelBlockRealtime, HumanizedNotesComeOnTimeOrLaterNeverEarlier)
{
    mivo::test::ProcessorRig rig;
    kickOnly(rig);
    rig.set("bd_engine_probability", 1.0f);
    rig.set("bd_humanize", 127.0f);
    rig.play(400); // 17 quarters

    const auto starts = noteOnSamples(rig.all, 36);
    ASSERT_EQ(starts.size(), 9u);
    int late = 0;
    for (std::size_t i = 0; i < starts.size(); ++i)
    {
        // The default rhythm puts one kick at each quarter, and humanize may only move it later
        // within that quarter.
        const auto quarter = static_cast<std::int64_t>(i) * 24000;
        EXPECT_GE(starts[i], quarter);
        EXPECT_LT(starts[i], quarter + 24000);
        late += starts[i] > quarter ? 1 : 0;
    }
    EXPECT_GT(late, 0);
}

TEST_F(VoiceChannelBlockRealtime, DelayedNotesStillComeOutWhenTheRouteTurnsDirect)
{
    mivo::test::ProcessorRig rig;
    kickOnly(rig);
    rig.set("bd_engine_probability", 1.0f);
    rig.set("bd_shift", 126.0f); // 945 1920ths: 11812 samples
    rig.play(1);
    rig.set("bd_shift", 63.0f);
    // Back at the default shift: the note already delayed still comes out at 11812, and the next
    // kick plays directly at 24000.
    rig.play(60);
    EXPECT_EQ(noteOnSamples(rig.all, 36), (std::vector<std::int64_t>{11812, 24000}));
}

TEST_F(VoiceChannelBlockRealtime, AStopDiscardsDelayedNotes)
{
    mivo::test::ProcessorRig rig;
    kickOnly(rig);
    rig.set("bd_engine_probability", 1.0f);
    rig.set("bd_shift", 126.0f);
    rig.play(5);
    // Once playback stops, the delayed kick and everything after it never reach the output.
    rig.playHead.info.setIsPlaying(false);
    for (int i = 0; i < 40; ++i)
        rig.block();
    EXPECT_TRUE(rig.all.empty());
}

TEST_F(VoiceChannelBlockRealtime, ANewNoteEndsTheOldOneFirst)
{
    mivo::test::ProcessorRig rig;
    kickOnly(rig);
    rig.set("bd_engine_probability", 1.0f);
    rig.set("note_duration", 0.0f); // the kick sounds for a whole quarter
    rig.play(2);
    rig.set("bd_note", 40.0f);
    // With the old kick still sounding, the note change makes the next block start with the
    // note-off for 36 at sample 0. Note 40 then first plays at the next quarter, sample 24000.
    const auto next = rig.play(1);
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next.front(), (Midi{0, 0x89, 36, 0}));
    rig.play(60);
    EXPECT_EQ(noteOnSamples(rig.all, 40), (std::vector<std::int64_t>{24000}));
}

TEST_F(VoiceChannelBlockRealtime, AKitMappingsChannelReachesEveryNote)
{
    mivo::test::ProcessorRig rig;
    for (const juce::String voice : CHANNEL_NAMES)
        rig.set(voice + "_engine_probability", 1.0f);
    // Channel 2 gives status 0x91, a note-on on MIDI channel 2, for every message in the first
    // block.
    rig.processor->midiMappingManager->midiChannelSetter(2);
    rig.play(1);
    for (const auto& m : rig.all)
        EXPECT_EQ(m.status, 0x91) << m;
    EXPECT_EQ(rig.all.size(), 3u); // kick, snare and hi-hat on the first sixteenth
}
