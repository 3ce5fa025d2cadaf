// A clock ratio changed while the transport plays moves each voice to a new place in its
// pattern. The step under the new place is due at once when it is not the step the voice
// was on; the walks must not wait until the voice has passed its old step again.
//
// The expected samples are worked out by hand. A voice's position is the transport's
// position divided (or multiplied) by its ratio; its sixteenth is floor(position x 4), its
// step that modulo the pattern length (16 for these euclidean patterns, 32 for the grid). A
// note comes on the first sample whose step differs from the step before and is a hit.
#include "tests/plugin/ProcessorHarness.h"
#include "tests/support/TemporaryHome.h"

#include "core/modules/timing/ClockRatioLadder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

using mivo::offline::ClockSource;

namespace
{

constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;
constexpr std::array<int, 3> kVoiceNotes{36, 38, 42};
constexpr std::array<const char*, 3> kVoices{"bd", "sn", "hh"};

enum class Source
{
    euclidean, // each voice plays its euclidean rhythm alone
    grid,      // each voice plays node 0 of the map alone, at full density
};

struct VoiceChange
{
    const char* from; // storage labels of the ratio ladder
    const char* to;
    int steps; // euclidean pattern; unused by the grid
    int pulses;
    std::int64_t nextNote; // the voice's first note at or after the change
};

struct RenderSetup
{
    const char* what;
    ClockSource clock;
    double bpm;
    int changeBlock; // the ratios change before this block
    Source source;
};

struct RatioChange : RenderSetup
{
    std::array<VoiceChange, 3> voices;
};

// Euclidean patterns used: 16 of 16 sounds every step; 4 of 16 steps 0, 4, 8, 12; 5 of 16
// steps 0, 4, 7, 10, 13; 3 of 7 steps 0, 3, 5. Node 0 (map x 0, y 128): the kick sounds on
// steps 0, 6, 12, 16, 18, 20, 24, 28, the snare on 0, 2, 6, 8, 14, 18, 22, 24, 28, the
// hi-hat on every even step.
const RatioChange kChanges[] = {
    // Host at 60 BPM: a quarter is 48000 samples; block 375 starts at quarter 4, where every
    // voice at "x1" had reached sixteenth 15.
    {{"slower and faster at quarter 4", ClockSource::host, 60.0, 375, Source::euclidean},
     {{
         // Sixteenth 15 -> 4 / 1.5 = 2.667: sixteenth 10, step 10.
         {"x1", "/1.5", 16, 16, 192000},
         // -> 6.0: sixteenth 24, step 8 (no hit); step 10 at voice 6.5, quarter 4.333.
         {"x1", "x1.5", 16, 5, 208000},
         // At "/2" sixteenth 7 -> 4 / 2.5 = 1.6: sixteenth 6.
         {"/2", "/2.5", 16, 16, 192000},
     }}},
    // Host at 120 BPM: a quarter is 24000 samples; block 376 starts at quarter 8.0213, inside
    // sixteenth 32 (step 0) of a voice at "x1".
    {{"landing on the step the voice stands on", ClockSource::host, 120.0, 376, Source::euclidean},
     {{
         // -> 4.0107: sixteenth 16, step 0 again; step 1 at voice 4.25, quarter 8.5.
         {"x1", "/2", 16, 16, 204000},
         // At "x1.5" 12.032, sixteenth 48, step 0 -> 8.0213: sixteenth 32, step 0 again;
         // step 1 at quarter 8.25.
         {"x1.5", "x1", 16, 16, 198000},
         // -> 5.3476: sixteenth 21, step 5 (no hit); step 8 at voice 6.0, quarter 9.0.
         {"x1", "/1.5", 16, 4, 216000},
     }}},
    // Host at 120 BPM: block 4688 starts at quarter 100.0107.
    {{"a small step down late in the song", ClockSource::host, 120.0, 4688, Source::euclidean},
     {{
         // At "/9" 11.112, sixteenth 44, step 12 -> 10.001: sixteenth 40, step 8.
         {"/9", "/10", 16, 16, 2400256},
         // At "/10" step 8 -> 11.112: sixteenth 44, step 12.
         {"/10", "/9", 16, 16, 2400256},
         // Unchanged: quarter 100.0107 is sixteenth 400 (step 0), entered in the block before;
         // step 4 at quarter 101.
         {"x1", "x1", 16, 4, 2424000},
     }}},
    // The internal clock reads each block at its end: block 374 is read from quarter
    // 375 x 512 / 48000 = 4.0 at 60 BPM, and sample j of block k lies at quarter
    // ((k + 1) x 512 + j) / 48000. Every voice at "x1" had reached sixteenth 15.
    {{"internal clock at quarter 4", ClockSource::internal, 60.0, 374, Source::euclidean},
     {{
         // -> 2.667: sixteenth 10, step 10, at the first sample of block 374.
         {"x1", "/1.5", 16, 16, 374 * 512},
         // At "x1.5" sixteenth 23, step 2 of 7 -> 8.0: sixteenth 32, step 4 (no hit); step 5
         // at voice 8.25, quarter 4.125 = 198000 / 48000: block 385, sample 368.
         {"x1.5", "x2", 7, 3, 385 * 512 + 368},
         // At "/2" sixteenth 7 -> 2.667: sixteenth 10.
         {"/2", "/1.5", 16, 16, 374 * 512},
     }}},
    {{"grid walks at quarter 4", ClockSource::host, 60.0, 375, Source::grid},
     {{
         // Sixteenth 15 -> 10: steps 10 and 11 silent; step 12 at voice 3.0, quarter 4.5.
         {"x1", "/1.5", 0, 0, 216000},
         // At "/1.5" sixteenth 10 -> 2.0: sixteenth 8, a snare step.
         {"/1.5", "/2", 0, 0, 192000},
         // -> 6.0: sixteenth 24, a hi-hat step.
         {"x1", "x1.5", 0, 0, 192000},
     }}},
};

int ratioIndex(const char* label)
{
    return core::modules::timing::indexFromStorageLabel(label);
}

class ClockRatioChange : public testing::Test
{
protected:
    // Each voice's first note-on from the change up to the latest expected note, or -1.
    std::array<std::int64_t, 3> nextNotes(const RatioChange& c, int chaosMode)
    {
        auto processor = mivo::offline::createProcessor(c.clock);
        const auto set = [&](const juce::String& id, float value)
        { mivo::test::setParameter(*processor, id, value); };

        if (c.source == Source::grid)
        {
            set("topographic_x", 0.0f);
            set("topographic_y", 128.0f);
        }
        for (std::size_t v = 0; v < kVoices.size(); ++v)
        {
            const juce::String id(kVoices[v]);
            const auto& voice = c.voices[v];
            EXPECT_GE(ratioIndex(voice.from), 0) << voice.from;
            EXPECT_GE(ratioIndex(voice.to), 0) << voice.to;
            set(id + "_clock_ratio", static_cast<float>(ratioIndex(voice.from)));
            if (c.source == Source::grid)
            {
                set(DENSITY_PARAM_IDS[v], 255.0f);
                set(id + "_engine_probability", 0.0f);
            }
            else
            {
                set(id + "_euclidean_steps", static_cast<float>(voice.steps));
                set(id + "_euclidean_pulses", static_cast<float>(voice.pulses));
                set(id + "_engine_probability", 1.0f);
            }
        }
        processor->chaosMode.store(chaosMode);
        processor->parametersDirty.store(true);

        mivo::offline::OfflineRenderer renderer(*processor, {c.clock, kSampleRate, kBlockSize, c.bpm});
        renderer.render(c.changeBlock);
        for (std::size_t v = 0; v < kVoices.size(); ++v)
            set(juce::String(kVoices[v]) + "_clock_ratio", static_cast<float>(ratioIndex(c.voices[v].to)));

        std::int64_t last = 0;
        for (const auto& voice : c.voices)
            last = std::max(last, voice.nextNote);
        renderer.render(static_cast<int>(last / kBlockSize) + 1 - c.changeBlock);

        const std::int64_t changeSample = static_cast<std::int64_t>(c.changeBlock) * kBlockSize;
        std::array<std::int64_t, 3> first{-1, -1, -1};
        for (const auto& m : mivo::test::toMidi(renderer.getMessages()))
            for (std::size_t v = 0; v < kVoices.size(); ++v)
                if ((m.status & 0xF0) == 0x90 && m.data2 > 0 && m.data1 == kVoiceNotes[v] &&
                    m.sample >= changeSample && first[v] < 0)
                    first[v] = m.sample;
        return first;
    }

    mivo::test::TemporaryHome home;
};

} // namespace

TEST_F(ClockRatioChange, EachVoicePlaysTheStepUnderItsNewPlaceAtOnce)
{
    for (const auto& c : kChanges)
    {
        // Chaos is 0, so the two grid walks give the same notes; both must move on alike.
        const std::vector<int> modes =
            c.source == Source::grid ? std::vector<int>{0, 1} : std::vector<int>{0};
        for (const auto mode : modes)
        {
            const auto first = nextNotes(c, mode);
            for (std::size_t v = 0; v < kVoices.size(); ++v)
            {
                EXPECT_EQ(first[v], c.voices[v].nextNote)
                    << c.what << ", " << kVoices[v] << ' ' << c.voices[v].from << " -> " << c.voices[v].to
                    << ", chaos mode " << mode;
            }
        }
    }
}
