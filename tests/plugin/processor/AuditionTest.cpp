// Notes auditioned from the editor, and what a new sample rate does to sounding notes.
#include "tests/plugin/ProcessorHarness.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

using mivo::test::Midi;

namespace
{

// Each test runs blocks through a ProcessorRig. records() drains the activity ring into a vector.
class AuditionedNotesRealtime : public testing::Test
{
protected:
    KorvelZQRMivoProcessor& processor() { return *rig.processor; }

    void run(int blocks)
    {
        for (int i = 0; i < blocks; ++i)
            rig.block();
    }

    std::vector<ActivityEvent> records()
    {
        std::vector<ActivityEvent> events;
        processor().readActivityEvents([&](const ActivityEvent& e) { events.push_back(e); });
        return events;
    }

    mivo::test::TemporaryHome home;
    mivo::test::ProcessorRig rig;
};

} // namespace

TEST_F(AuditionedNotesRealtime, PlayTheVoicesOwnNoteAtTheStartOfTheNextBlock)
{
    rig.block();
    // Note -1 means the voice's own note (38 for the snare), while 60 overrides the note for the
    // hi-hat.
    processor().triggerNoteFromUI(1, 100, -1);
    processor().triggerNoteFromUI(2, 90, 60);
    // The trigger waits for the next block, which starts at sample 512, and 13 blocks reach past
    // 512 + 6000 = 6512, where both note-offs fall.
    run(13);

    // Sixteenths at 120 BPM (the tempo before any is known), 48 kHz: 6000 samples.
    const std::vector<Midi> expected{
        {512, 0x99, 38, 100}, {512, 0x99, 60, 90}, {6512, 0x89, 38, 0}, {6512, 0x89, 60, 0}};
    // Status 0x99 is a note-on and 0x89 a note-off, both on MIDI channel 10.
    EXPECT_EQ(rig.all, expected);
}

TEST_F(AuditionedNotesRealtime, LengthFollowsNoteDurationAtThePreviousBlocksTempo)
{
    // Lengths follow note_duration indices 4n, 8n, 16n, 32n and 64n, with 48000 samples per beat
    // at 60 BPM. For example, 16n at 60 BPM is 48000 / 4 = 12000, 64n at 120 BPM is 24000 / 16 =
    // 1500, and 8n at 90 BPM is 32000 / 2 = 16000.
    const struct
    {
        float duration;
        double bpm;
        std::int64_t length;
    } cases[] = {{2.0f, 60.0, 12000}, {0.0f, 120.0, 24000}, {4.0f, 120.0, 1500}, {1.0f, 90.0, 16000}};
    for (const auto& c : cases)
    {
        mivo::test::ProcessorRig fresh;
        fresh.set("note_duration", c.duration);
        // The tempo is set before the first block, so it is the previous block's tempo when the
        // trigger is played.
        fresh.playHead.set(0.0, c.bpm, false);
        fresh.block();
        fresh.processor->triggerNoteFromUI(0, 100, -1);
        // 60000 samples is longer than the longest case, 24000.
        while (fresh.samplesDone < 60000)
            fresh.block();
        ASSERT_EQ(fresh.all.size(), 2u) << c.duration;
        EXPECT_EQ(fresh.all[1].sample - fresh.all[0].sample, c.length) << c.duration;
    }
}

TEST_F(AuditionedNotesRealtime, VoicesAndNotesOutOfRangeAreRefused)
{
    // Voices must be 0..2 and notes 0..127, so only the last trigger plays, at the first sample of
    // the block.
    processor().triggerNoteFromUI(3, 100, -1);
    processor().triggerNoteFromUI(-1, 100, -1);
    processor().triggerNoteFromUI(0, 100, 128);
    processor().triggerNoteFromUI(0, 100, 1000);
    processor().triggerNoteFromUI(0, 100, 127);
    const auto messages = rig.block();
    EXPECT_EQ(messages, (std::vector<Midi>{{0, 0x99, 127, 100}}));
}

TEST_F(AuditionedNotesRealtime, ANoteRecordOnlyForAnOpenEditorAndAnAcceptedNote)
{
    processor().triggerNoteFromUI(1, 100, -1);
    rig.block();
    EXPECT_TRUE(records().empty());

    processor().editorOpen.store(true);
    processor().triggerNoteFromUI(1, 100, -1);
    processor().triggerNoteFromUI(2, 0, -1); // velocity 0: the scheduler refuses it
    // The block now sees 96 BPM, but the record below still shows 120, the tempo known before this
    // block.
    rig.playHead.set(0.0, 96.0, false);
    rig.block();

    const auto events = records();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, ActivityEvent::Note);
    EXPECT_EQ(events[0].voice, 1);
    EXPECT_EQ(events[0].note, 38);
    EXPECT_EQ(events[0].velocity, 100);
    EXPECT_EQ(events[0].bpm, 120.0); // the previous block's tempo
    EXPECT_EQ(events[0].ppqPosition, 0.0);
    EXPECT_EQ(events[0].step, 255); // the grid walk has entered no step yet
}

TEST_F(AuditionedNotesRealtime, ANewSampleRateEndsSoundingNotesAtTheNextBlock)
{
    processor().triggerNoteFromUI(0, 100, -1);
    rig.block();
    // A new rate raises flushRequested, and the next block opens with the kick's note-off at
    // sample 0.
    processor().prepareToPlay(44100.0, 512);
    EXPECT_EQ(rig.block(), (std::vector<Midi>{{0, 0x89, 36, 0}}));

    // Preparing again at the same rate does not ask for another flush.
    processor().prepareToPlay(44100.0, 512);
    EXPECT_FALSE(processor().flushRequested.load());
}

TEST(ProcessorPreparation, AFirstRateOtherThan44100CountsAsAChange)
{
    mivo::test::TemporaryHome home;
    KorvelZQRMivoProcessor processor;
    // The processor starts at 44100, so only a different first rate counts as a change and reaches
    // every engine and buffer checked below.
    EXPECT_EQ(processor.currentSampleRate, 44100.0);
    processor.prepareToPlay(44100.0, 512);
    EXPECT_FALSE(processor.flushRequested.load());
    processor.prepareToPlay(48000.0, 512);
    EXPECT_TRUE(processor.flushRequested.load());
    EXPECT_EQ(processor.euclideanState->sampleRate, 48000.0);
    EXPECT_EQ(processor.channels[2].grid->sampleRate, 48000.0);
    EXPECT_EQ(processor.channels[2].grid->classic.sampleRate, 48000.0);
    EXPECT_EQ(processor.shiftBuffers[1]->getSampleRate(), 48000.0);
    EXPECT_EQ(processor.linearDrumming->getSampleRate(), 48000.0);
}
