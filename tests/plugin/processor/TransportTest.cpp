// Following the host's transport: start, stop, jumps, tempo and missing answers.
#include "tests/plugin/ProcessorHarness.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <limits>

#include <xmmintrin.h>

using mivo::test::Midi;

namespace
{

// At 120 BPM a quarter lasts half a second, which is 24000 samples at 48 kHz, so one 512-sample
// block covers 512 / 24000 ≈ 0.0213 quarters.
constexpr double quartersPerBlock = 512.0 / 24000.0; // at 120 BPM and 48 kHz

class HostTransportRealtime : public testing::Test
{
protected:
    KorvelZQRMivoProcessor& processor() { return *rig.processor; }

    mivo::test::TemporaryHome home;
    // The rig owns the processor and a scripted play head; block() runs one block and returns the
    // MIDI messages it produced.
    mivo::test::ProcessorRig rig;
};

} // namespace

TEST_F(HostTransportRealtime, AStartFlushesOnceAndResetsEveryVoice)
{
    rig.block();
    // Note -1 leaves the choice of note to voice 0; the expected messages show that note as 36.
    processor().triggerNoteFromUI(0, 100, -1);
    rig.block(); // the auditioned kick sounds on into the next block
    // Every voice is given step 7, so a voice still showing 7 would mean the start did not reset
    // it.
    for (auto& voice : processor().euclideanState->voices)
        voice.lastStep = 7;

    rig.playHead.set(0.0, 120.0, true);
    const auto messages = rig.block();

    ASSERT_FALSE(messages.empty());
    // 0x89 is a MIDI note-off on channel 10: the start's flush ends the auditioned kick at sample
    // 0 before anything else is sent.
    EXPECT_EQ(messages.front(), (Midi{0, 0x89, 36, 0}));
    EXPECT_EQ(processor().blockStartSample, 512); // flushed to 0, then one block on
    // All three voices must have their pending reset consumed by the start block.
    for (std::size_t v = 0; v < 3; ++v)
    {
        EXPECT_FALSE(processor().voiceResetPending[v]) << v;
        // The reset forgot step 7, so step 0 under the first sample was entered.
        EXPECT_EQ(processor().euclideanState->voices[v].lastStep, 0) << v;
    }
}

TEST_F(HostTransportRealtime, AStopFlushesBeforeAndAfterTheVoices)
{
    rig.play(2);
    processor().triggerNoteFromUI(0, 100, -1);
    rig.play(1);
    processor().triggerNoteFromUI(0, 100, -1);

    // The stop is reported at three blocks' worth of quarters, and the second audition is still
    // waiting when the stop block runs.
    rig.playHead.set(3 * quartersPerBlock, 120.0, false);
    const auto messages = rig.block();

    // The audition restarts the kick at the block start, then the stop ends it.
    const std::vector<Midi> expected{{0, 0x89, 36, 0}, {0, 0x99, 36, 100}, {0, 0x89, 36, 0}};
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(processor().blockStartSample, 0); // flushed again after the voices
    EXPECT_FALSE(processor().clockIsPlaying);

    // The count goes on even with the transport stopped: one more block moves it from 0 to 512.
    rig.block();
    EXPECT_EQ(processor().blockStartSample, 512);
}

TEST_F(HostTransportRealtime, APositionAwayFromTheExpectedOneIsAJump)
{
    // Drift is measured in quarters from the expected position, from + quartersPerBlock. ±0.03
    // passes while 0.032 and -0.04 are jumps, so the tolerance lies between 0.03 and 0.032.
    const struct
    {
        double from;
        double drift;
        bool jump;
    } cases[] = {
        {4.0, 0.0, false},  {4.0, 0.03, false}, {4.0, -0.03, false}, {4.0, 0.032, true},
        {4.0, -0.04, true}, {4.0, 10.0, true},  {0.0, 5.0, false}, // from position 0 nothing is a jump
    };
    for (const auto& c : cases)
    {
        // Each case uses its own rig, so no sample count or position carries over from one case to
        // the next.
        mivo::test::ProcessorRig fresh;
        fresh.playHead.set(c.from, 120.0, true);
        fresh.block();
        ASSERT_EQ(fresh.processor->blockStartSample, 512);

        fresh.playHead.set(c.from + quartersPerBlock + c.drift, 120.0, true);
        fresh.block();
        // Without a jump the count goes on to 1024. A jump restarts it at 0 and the block brings
        // it to 512. In both cases clockPpq takes the reported position.
        EXPECT_EQ(fresh.processor->blockStartSample, c.jump ? 512 : 1024) << c.from << " + " << c.drift;
        EXPECT_EQ(fresh.processor->clockPpq, c.from + quartersPerBlock + c.drift);
    }
}

TEST_F(HostTransportRealtime, TempoAndPositionTakenOnlyWhenUsable)
{
    rig.playHead.set(1.0, 100.0, true);
    rig.block();
    ASSERT_EQ(processor().clockBpm, 100.0);

    // Each row runs on the tempo the previous rows left, so after an ignored value the expected
    // tempo is still the last accepted one. A relative change of 4 epsilon is taken, while NaN,
    // infinity, zero and negative tempos are ignored.
    constexpr double eps = std::numeric_limits<double>::epsilon();
    const struct
    {
        double bpm;
        double expected;
    } tempos[] = {
        {100.0 * (1.0 + eps / 2.0), 100.0}, // within one epsilon: kept
        {100.0 * (1.0 + 4.0 * eps), 100.0 * (1.0 + 4.0 * eps)},
        {std::numeric_limits<double>::quiet_NaN(), 100.0 * (1.0 + 4.0 * eps)},
        {std::numeric_limits<double>::infinity(), 100.0 * (1.0 + 4.0 * eps)},
        {0.0, 100.0 * (1.0 + 4.0 * eps)},
        {-20.0, 100.0 * (1.0 + 4.0 * eps)},
        {140.0, 140.0},
    };
    for (const auto& t : tempos)
    {
        rig.playHead.info.setBpm(t.bpm);
        rig.block();
        EXPECT_EQ(processor().clockBpm, t.expected) << t.bpm;
    }

    // A position that is NaN or minus infinity is ignored and clockPpq keeps its last accepted
    // value.
    const double before = processor().clockPpq;
    for (double ppq : {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()})
    {
        rig.playHead.info.setPpqPosition(ppq);
        rig.block();
        EXPECT_EQ(processor().clockPpq, before);
    }
}

TEST_F(HostTransportRealtime, WithoutAnAnswerNothingChanges)
{
    rig.playHead.set(2.0, 90.0, true);
    rig.block();

    // With answers off the play head gives no position. Playing, position and tempo are all kept,
    // and the sample count still advances to 1024 after the two blocks.
    rig.playHead.answers = false;
    rig.block();
    EXPECT_TRUE(processor().clockIsPlaying);
    EXPECT_EQ(processor().clockPpq, 2.0);
    EXPECT_EQ(processor().clockBpm, 90.0);
    EXPECT_EQ(processor().blockStartSample, 1024);
}

TEST_F(HostTransportRealtime, WithoutAPlayHeadTheEnginePlaysOnAtTheLastPosition)
{
    rig.playHead.set(3.0, 90.0, false);
    rig.block();
    processor().setPlayHead(nullptr);
    rig.block();
    // Playing is expected here even though the last report said stopped; position and tempo keep
    // their last values.
    EXPECT_TRUE(processor().clockIsPlaying);
    EXPECT_EQ(processor().clockPpq, 3.0);
    EXPECT_EQ(processor().clockBpm, 90.0);
}

// Denormals cost the engine's arithmetic dearly: a block runs with them flushed to zero (and
// read as zero), and gives the thread back its own floating-point mode afterwards.
TEST_F(HostTransportRealtime, ABlockFlushesDenormalsAndRestoresTheModeAfterwards)
{
    // 0x8040 combines the SSE control register's flush-to-zero bit (0x8000) and its
    // denormals-are-zero bit (0x0040).
    constexpr unsigned flushAndReadAsZero = 0x8040;

    // The processor calls getPosition from inside the block, so reading the control register there
    // shows the mode the block runs under.
    struct ModeRecordingPlayHead : mivo::test::ScriptedPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            modeDuringBlock = _mm_getcsr();
            return ScriptedPlayHead::getPosition();
        }
        // Mutable because getPosition is const.
        mutable unsigned modeDuringBlock = 0;
    } playHead;
    playHead.set(0.0, 120.0, true);
    processor().setPlayHead(&playHead);

    const unsigned before = _mm_getcsr();
    // Both bits are cleared before the block, so finding them set during the block can only be the
    // processor's doing.
    _mm_setcsr(before & ~flushAndReadAsZero);
    rig.block();
    const unsigned after = _mm_getcsr();
    // The thread's mode and the rig's play head are put back before the checks; the local play
    // head dies with the test, so the processor must not keep pointing at it.
    _mm_setcsr(before);
    processor().setPlayHead(&rig.playHead);

    EXPECT_EQ(playHead.modeDuringBlock & flushAndReadAsZero, flushAndReadAsZero);
    // Afterwards the mode must equal the cleared mode exactly, not merely lack the two bits.
    EXPECT_EQ(after, before & ~flushAndReadAsZero);
}
