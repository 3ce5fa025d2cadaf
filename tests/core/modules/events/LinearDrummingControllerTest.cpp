/*
 * Tests LinearDrummingController with three voices, covering how its settings are read and how it
 * suppresses notes. Notes within 64 samples of a group's first note compete, and the best-ranked
 * voice wins. Priority 0 outranks 1, which outranks 2. A surviving note opens a window, one grid
 * long, that silences every lower-ranked voice. The fixture sets the priorities, then calls
 * process block by block with absolute block starts, so windows carry across blocks. Windows end
 * at the first sample after them and are cleared once a later block starts past them.
 */
#include "core/modules/events/LinearDrummingController.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using Controller = core::modules::events::LinearDrummingController<3>;
using Note = Controller::PendingNote;

namespace
{
// Voice indices. In the fixture the kick and snare share priority 0 and the hi-hat has 1, so only
// the hi-hat can be silenced.
constexpr int kBd = 0;
constexpr int kSn = 1;
constexpr int kHh = 2;
constexpr double kRate = 48000.0;
constexpr double kBpm = 120.0;
// Block size used to turn an absolute sample into a block start and an offset within that block.
constexpr int kBlock = 512;

Note note(int voice, int offset)
{
    // Each note starts unsuppressed, and process sets the flag in place.
    return Note{voice, offset, 36 + voice, 100, false};
}

// bd "Priority 1", sn "Priority 1", hh "Priority 2"; grid "16n" at 120 BPM, 48 kHz: 6000 samples.
class LinearDrumming : public testing::Test
{
protected:
    LinearDrumming()
    {
        controller.prepare(kRate);
        controller.setPriority(kBd, 0.0f);
        controller.setPriority(kSn, 0.0f);
        controller.setPriority(kHh, 1.0f);
    }

    // Runs one block holding the given notes and returns which of them were suppressed.
    std::vector<bool> run(std::vector<Note> notes, std::int64_t blockStart, double bpm = kBpm)
    {
        // process gets the local copy and marks its notes, so the flags are read back from that
        // copy in collection order.
        controller.process(notes, blockStart, bpm);
        std::vector<bool> suppressed;
        for (const auto& n : notes)
            suppressed.push_back(n.suppressed);
        return suppressed;
    }

    // Whether a single note of the voice at an absolute sample is suppressed, in the
    // 512-sample block that holds that sample.
    bool suppressedAt(int voice, std::int64_t sample)
    {
        // For example, sample 6099 falls in the block at 5632 (6099 / 512 = 11, times 512), at
        // offset 467.
        const std::int64_t blockStart = sample / kBlock * kBlock;
        return run({note(voice, static_cast<int>(sample - blockStart))}, blockStart)[0];
    }

    Controller controller;
};
} // namespace

TEST(LinearDrummingDefaults, GridSixteenthEqualPrioritiesNoWindows)
{
    Controller controller;
    EXPECT_EQ(controller.getGrid(), 2);
    EXPECT_EQ(controller.getSampleRate(), 44100.0);
    for (int v = 0; v < 3; ++v)
    {
        EXPECT_EQ(controller.getPriority(v), 0);
        const auto block = controller.getVoiceBlock(v);
        EXPECT_FALSE(block.active);
        EXPECT_EQ(block.blockedFrom, -1);
        EXPECT_EQ(block.blockedUntil, -1);
        EXPECT_EQ(block.blockerVoice, -1);
    }
    // Five tempo-relative grids are listed; grid 5 is the fixed 65-sample window that the
    // window-length test checks.
    EXPECT_EQ(Controller::GRID_DURATIONS_QUARTERS.size(), 5u);
}

TEST(LinearDrummingDefaults, EqualPrioritiesLetEveryNotePass)
{
    Controller controller;
    controller.prepare(kRate);
    std::vector<Note> notes;
    for (int v = 0; v < 3; ++v)
        for (int offset : {0, 10, 100, 101, 300})
            notes.push_back(note(v, offset));
    // With every voice at the same priority, none ranks below another, so no note is suppressed
    // and no window opens.
    controller.process(notes, 0, kBpm);
    for (const auto& n : notes)
        EXPECT_FALSE(n.suppressed) << n.voice << "@" << n.sampleOffset;
    for (int v = 0; v < 3; ++v)
        EXPECT_FALSE(controller.getVoiceBlock(v).active);
}

TEST(LinearDrummingSettings, RawValuesAreTruncatedAndKeptInRange)
{
    Controller controller;
    const float nan = std::nanf("");
    const struct
    {
        float raw;
        int grid;
    } grids[] = {{0.0f, 0},  {1.0f, 1}, {3.7f, 3},  {5.0f, 5}, {5.9f, 5},
                 {-0.5f, 0}, {6.0f, 2}, {-1.0f, 2}, {nan, 2},  {std::numeric_limits<float>::infinity(), 2}};
    for (const auto& c : grids)
    {
        // Setting 4 first shows that an out-of-range raw value resets the grid to 2 instead of
        // keeping the previous setting. Values are truncated toward zero, so -0.5 becomes 0 and
        // 5.9 becomes 5.
        controller.setGrid(4.0f);
        controller.setGrid(c.raw);
        EXPECT_EQ(controller.getGrid(), c.grid) << c.raw;
    }

    const struct
    {
        float raw;
        int priority;
    } priorities[] = {{0.0f, 0}, {1.0f, 1}, {2.9f, 2}, {7.0f, 2}, {-1.0f, 0}, {nan, 0}};
    for (const auto& c : priorities)
    {
        // Priorities are clamped into 0..2, and NaN counts as 0, so 7 gives 2 and -1 gives 0.
        controller.setPriority(kSn, 1.0f);
        controller.setPriority(kSn, c.raw);
        EXPECT_EQ(controller.getPriority(kSn), c.priority) << c.raw;
    }

    // Voice indices outside 0..2 are ignored and leave every voice's priority unchanged.
    controller.setPriority(3, 2.0f);
    controller.setPriority(-1, 2.0f);
    EXPECT_EQ(controller.getPriority(kBd), 0);
    EXPECT_EQ(controller.getPriority(kHh), 0);
}

TEST(LinearDrummingSettings, WindowLengthPerGrid)
{
    Controller controller;
    controller.prepare(kRate);
    // A window is the grid's length in quarters times the samples per quarter. At 48 kHz a quarter
    // is 48000 * 60 / 120 = 24000 samples at 120 BPM and 32000 at 90 BPM. Grid 0 is a sixteenth of
    // that, giving 1500 and 2000.
    const struct
    {
        int grid;
        std::int64_t at120;
        std::int64_t at90;
    } cases[] = {{0, 1500, 2000},   {1, 3000, 4000},   {2, 6000, 8000},
                 {3, 12000, 16000}, {4, 24000, 32000}, {5, 65, 65}};
    for (const auto& c : cases)
    {
        controller.setGrid(static_cast<float>(c.grid));
        EXPECT_EQ(controller.windowSamples(120.0), c.at120) << c.grid;
        EXPECT_EQ(controller.windowSamples(90.0), c.at90) << c.grid;
    }
}

TEST(LinearDrummingSettings, TempoThatIsNotAPositiveNumberCountsAs120)
{
    Controller controller;
    controller.prepare(kRate);
    const double inf = std::numeric_limits<double>::infinity();
    // Zero, negative, infinite and NaN tempos all give the 120 BPM sixteenth of 6000 samples.
    for (double bpm : {0.0, -30.0, inf, -inf, std::nan("")})
        EXPECT_EQ(controller.windowSamples(bpm), 6000) << bpm;

    // A crawling tempo gives a very long window, not an overflow.
    controller.setGrid(4.0f);
    // At 1e-300 BPM the exact length overflows int64, and the bounds show it is capped somewhere
    // between 2^52 and half the int64 range.
    EXPECT_GT(controller.windowSamples(1e-300), std::int64_t{1} << 52);
    EXPECT_LT(controller.windowSamples(1e-300), std::numeric_limits<std::int64_t>::max() / 2);
}

TEST_F(LinearDrumming, HigherPriorityWinsTheGroupAndSilencesForOneGrid)
{
    // The hi-hat at 130 is 30 samples after the kick, so it is in the kick's group and loses. The
    // window it gets runs from the kick's sample, 100, to 100 + 6000.
    const auto first = run({note(kBd, 100), note(kHh, 130)}, 0);
    EXPECT_FALSE(first[0]);
    EXPECT_TRUE(first[1]);

    const auto window = controller.getVoiceBlock(kHh);
    EXPECT_TRUE(window.active);
    EXPECT_EQ(window.blockedFrom, 100);
    EXPECT_EQ(window.blockedUntil, 6100);
    EXPECT_EQ(window.blockerVoice, kBd);
    EXPECT_FALSE(controller.getVoiceBlock(kBd).active);
    EXPECT_FALSE(controller.getVoiceBlock(kSn).active);

    EXPECT_TRUE(suppressedAt(kHh, 600));
    EXPECT_TRUE(suppressedAt(kHh, 6099));
    // The window's end, 6100, is already free.
    EXPECT_FALSE(suppressedAt(kHh, 6100));
    EXPECT_FALSE(suppressedAt(kSn, 3000)); // same priority as the kick
}

TEST_F(LinearDrumming, GroupingReachesSixtyFourSamples)
{
    // The hi-hat heads the group and loses to a kick 64 samples later.
    const auto within = run({note(kBd, 164), note(kHh, 100)}, 0);
    EXPECT_FALSE(within[0]);
    EXPECT_TRUE(within[1]);

    // 65 samples earlier it plays, and opens no window: no voice ranks below it.
    controller.clearWindows();
    // At 165 the kick starts a group of its own. The hi-hat plays, and the kick's window begins at
    // the kick's own sample.
    const auto beyond = run({note(kBd, 165), note(kHh, 100)}, 0);
    EXPECT_FALSE(beyond[0]);
    EXPECT_FALSE(beyond[1]);
    EXPECT_FALSE(controller.getVoiceBlock(kBd).active);
    EXPECT_FALSE(controller.getVoiceBlock(kSn).active);
    EXPECT_EQ(controller.getVoiceBlock(kHh).blockedFrom, 165); // the kick's window
}

TEST_F(LinearDrumming, NotesAreWalkedInTimeOrderNotCollectionOrder)
{
    // Collected kick first; in time the hi-hat comes 65 samples before it and is free,
    // while the hi-hat 5 samples after the kick loses.
    const auto result = run({note(kBd, 165), note(kHh, 100), note(kHh, 170)}, 0);
    EXPECT_FALSE(result[0]);
    EXPECT_FALSE(result[1]);
    EXPECT_TRUE(result[2]);
}

TEST_F(LinearDrumming, EqualPrioritiesBothSurviveAndBothBlock)
{
    // The kick and snare tie and both play, and both outrank the hi-hat. The window is opened by
    // whichever comes first and is not replaced by an equal end.
    const auto result = run({note(kBd, 200), note(kSn, 200), note(kHh, 200)}, 0);
    EXPECT_FALSE(result[0]);
    EXPECT_FALSE(result[1]);
    EXPECT_TRUE(result[2]);
    // The kick comes first at that offset and opens the window; the snare's equal end
    // does not take it over.
    EXPECT_EQ(controller.getVoiceBlock(kHh).blockerVoice, kBd);
    EXPECT_EQ(controller.getVoiceBlock(kHh).blockedUntil, 6200);

    // Notes at one offset keep their collection order.
    controller.clearWindows();
    // With the order reversed at the same offset, the snare opens the window, so ordering by time
    // keeps ties stable.
    run({note(kSn, 200), note(kBd, 200)}, 0);
    EXPECT_EQ(controller.getVoiceBlock(kHh).blockerVoice, kSn);
}

TEST_F(LinearDrumming, EveryNoteOfTheWinningVoiceSurvives)
{
    // All five notes fall within 50 samples, so they form one group. Every kick plays and both
    // hi-hats lose.
    const auto result = run({note(kBd, 0), note(kBd, 20), note(kHh, 10), note(kBd, 40), note(kHh, 50)}, 0);
    EXPECT_EQ(result, (std::vector<bool>{false, false, true, false, true}));
}

TEST_F(LinearDrumming, LaterNotesLengthenTheWindowAndNameTheirVoice)
{
    controller.setPriority(kSn, 0.0f);
    run({note(kBd, 0)}, 0);
    // Example: the window first covers 0..6000. The second kick at 3048 ends later, at 9048, so
    // the end moves there while the start stays at 0.
    run({note(kBd, 488)}, 2560); // absolute 3048
    auto window = controller.getVoiceBlock(kHh);
    EXPECT_EQ(window.blockedFrom, 0);
    EXPECT_EQ(window.blockedUntil, 9048);
    EXPECT_EQ(window.blockerVoice, kBd);

    // A window that already reaches further is left alone.
    controller.setGrid(0.0f);
    // Grid 0 gives the snare at 4096 an end of 5596, which falls short of 9048, so the window
    // keeps its end and its kick blocker.
    run({note(kSn, 0)}, 4096);
    window = controller.getVoiceBlock(kHh);
    EXPECT_EQ(window.blockedUntil, 9048);
    EXPECT_EQ(window.blockerVoice, kBd);

    controller.setGrid(3.0f);
    // Grid 3 gives 4096 + 12000 = 16096, which passes 9048. The end and the blocker change, and
    // the start stays at 0.
    run({note(kSn, 0)}, 4096);
    window = controller.getVoiceBlock(kHh);
    EXPECT_EQ(window.blockedFrom, 0);
    EXPECT_EQ(window.blockedUntil, 16096);
    EXPECT_EQ(window.blockerVoice, kSn);
}

TEST_F(LinearDrumming, ThreeLevelsOfPriority)
{
    controller.setPriority(kSn, 1.0f);
    controller.setPriority(kHh, 2.0f);
    // The kick at 0 blocks both lower voices. The snare at 30 and the hi-hat at 60 lose in its
    // group, and the notes at 1000 fall inside its 6000-sample window.
    const auto result =
        run({note(kBd, 0), note(kSn, 30), note(kHh, 60), note(kSn, 1000), note(kHh, 1000)}, 0);
    EXPECT_EQ(result, (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(controller.getVoiceBlock(kSn).blockerVoice, kBd);
    EXPECT_EQ(controller.getVoiceBlock(kHh).blockerVoice, kBd);
}

TEST_F(LinearDrumming, WindowReachesIntoTheNextBlock)
{
    controller.setGrid(0.0f); // "64n": 1500 samples
    // The kick at 412 gives an end of 412 + 1500 = 1912. In the next block, offset 1399 is sample
    // 1911, which is still blocked, and 1400 is 1912, which is free.
    run({note(kBd, 412)}, 0); // 100 samples before the block ends
    const auto next = run({note(kHh, 1399), note(kHh, 1400)}, kBlock);
    EXPECT_TRUE(next[0]);
    EXPECT_FALSE(next[1]);
}

TEST_F(LinearDrumming, MinGridLastsSixtyFiveSamplesAtAnyTempo)
{
    controller.setGrid(5.0f);
    for (double bpm : {40.0, 120.0, 240.0})
    {
        controller.clearWindows();
        // Grid 5 ignores tempo. The kick at 100 blocks up to 165, so the hi-hat at 164 loses and
        // the one at 165 plays.
        const auto result = run({note(kBd, 100), note(kHh, 164), note(kHh, 165)}, 0, bpm);
        EXPECT_TRUE(result[1]) << bpm;
        EXPECT_FALSE(result[2]) << bpm;
        EXPECT_EQ(controller.getVoiceBlock(kHh).blockedUntil, 165) << bpm;
    }
}

TEST_F(LinearDrumming, ExpiredWindowsAreClearedAtTheNextBlock)
{
    run({note(kBd, 0)}, 0);
    ASSERT_TRUE(controller.getVoiceBlock(kHh).active);
    // Block 5632 starts before the window's end at 6000, so the window is still active for this
    // block.
    EXPECT_TRUE(run({note(kHh, 0)}, 5632)[0]); // the window ends at 6000, inside this block
    EXPECT_TRUE(controller.getVoiceBlock(kHh).active);
    // Block 6144 starts past 6000, so the window is cleared before its notes are walked. Its
    // blocker stays readable.
    EXPECT_FALSE(run({note(kHh, 0)}, 6144)[0]);
    const auto window = controller.getVoiceBlock(kHh);
    EXPECT_FALSE(window.active);
    EXPECT_EQ(window.blockerVoice, kBd); // kept for the activity display's reading
}

TEST_F(LinearDrumming, ClearingWindowsForgetsEveryBlock)
{
    run({note(kBd, 0)}, 0);
    // After clearWindows, nothing blocks. prepare also resets the blocker to -1, as the next
    // checks show.
    controller.clearWindows();
    EXPECT_FALSE(suppressedAt(kHh, 10));
    run({note(kBd, 0)}, 0);
    controller.prepare(kRate);
    EXPECT_FALSE(controller.getVoiceBlock(kHh).active);
    EXPECT_EQ(controller.getVoiceBlock(kHh).blockerVoice, -1);
}

TEST_F(LinearDrumming, NotesOfUnknownVoicesAreLeftAlone)
{
    // Voices 5, -1 and 3 are outside the controller's range. They are never suppressed and never
    // compete, so the hi-hat at 110 has no rival.
    const auto result = run({note(5, 100), note(-1, 100), note(kHh, 110), note(3, 0)}, 0);
    EXPECT_EQ(result, (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(controller.getVoiceBlock(kHh).active);

    // A blocked window does not touch them either.
    run({note(kBd, 0)}, 0);
    // Voice 4 plays even inside the kick's window, while the hi-hat at the same sample loses.
    EXPECT_EQ(run({note(4, 50), note(kHh, 50)}, 0), (std::vector<bool>{false, true}));
}

TEST_F(LinearDrumming, SuppressedNotesOpenNoWindow)
{
    controller.setPriority(kSn, 1.0f);
    controller.setPriority(kHh, 2.0f);
    // The snare loses to the kick and must not block the hi-hat 100 samples later, beyond
    // the kick's group: only the kick's window does that.
    controller.setGrid(5.0f);
    // With grid 5 the kick's window ends at 65, so the hi-hat at 100 is past both the kick's group
    // and its window.
    const auto result = run({note(kBd, 0), note(kSn, 10), note(kHh, 100)}, 0);
    EXPECT_EQ(result, (std::vector<bool>{false, true, false}));
}

TEST(LinearDrummingAllocation, ABlockOf768NotesAllocatesNothing)
{
    Controller controller;
    controller.prepare(kRate);
    controller.setPriority(kSn, 1.0f);
    controller.setPriority(kHh, 2.0f);
    std::vector<Note> notes;
    // The vector is reserved and filled before the counter starts, so any counted allocation comes
    // from the controller.
    notes.reserve(Controller::reservedNotes);
    for (int v = 0; v < 3; ++v)
        for (int i = 0; i < 256; ++i)
            notes.push_back(note(v, (i * 2 + v * 7) % kBlock));

    mivo::test::AllocationCounter counter;
    for (int block = 0; block < 20; ++block)
    {
        // Flags are reset each block so every pass sees the same unsuppressed input, while windows
        // carry over between blocks.
        for (auto& n : notes)
            n.suppressed = false;
        controller.process(notes, std::int64_t{block} * kBlock, kBpm);
    }
    controller.clearWindows();
    EXPECT_EQ(counter.count(), 0u);
}
