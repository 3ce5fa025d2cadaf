// Parameter values reaching the engine: the listener's flags and the audio thread's sync.
#include "tests/plugin/ProcessorHarness.h"
#include "tests/support/ScopedSeedSequence.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using Densities = std::array<std::uint8_t, 3>;

// Each test gets its own processor. set goes through the test harness, while setRaw writes the
// tree's atomic directly and skips the parameter's range.
class ParameterSync : public testing::Test
{
protected:
    // A set through the harness is seen by the processor's listener, as the flag checks below
    // show.
    void set(const char* id, float value) { mivo::test::setParameter(processor, id, value); }

    // A stored value the parameter itself would never hold (a corrupt state or host).
    void setRaw(const char* id, float value) { processor.apvts.getRawParameterValue(id)->store(value); }

    // Voice indices 0..2 pick bd, sn and hh. Tests read both the engine's own fields and those of
    // its classic member.
    core::modules::sequencers::KorvelGridsEngine& grid(int voice)
    {
        return *processor.channels[static_cast<std::size_t>(voice)].grid;
    }

    mivo::test::TemporaryHome home;
    KorvelZQRMivoProcessor processor;
};

} // namespace

TEST_F(ParameterSync, ChaosIsDoubledIntoBothWalks)
{
    // Chaos 0..127 reaches both walks doubled: 64 becomes 128, 127 becomes 254, and 0 stays 0.
    for (const auto& [value, chaos] : {std::pair{64.0f, 128}, std::pair{127.0f, 254}, std::pair{0.0f, 0}})
    {
        set("sn_chaos", value);
        // Called directly instead of running an audio block, so the engine fields can be read at
        // once.
        processor.updateParametersFromUI();
        EXPECT_EQ(grid(1).chaos, chaos) << value;
        EXPECT_EQ(grid(1).classic.chaos, chaos) << value;
    }
}

TEST_F(ParameterSync, EachEngineFiresOnlyItsOwnVoice)
{
    set("density_bd", 10.0f);
    set("density_sd", 200.0f);
    set("topographic_x", 200.0f);
    set("topographic_y", 3.0f);
    processor.updateParametersFromUI();

    // Each density reaches only its own voice's slot: bd gets slot 0 and sn gets slot 1, and the
    // hh engine gets none. The map position is shared by all three voices.
    EXPECT_EQ(grid(0).density, (Densities{10, 0, 0}));
    EXPECT_EQ(grid(0).classic.density, (Densities{10, 0, 0}));
    EXPECT_EQ(grid(1).density, (Densities{0, 200, 0}));
    EXPECT_EQ(grid(1).classic.density, (Densities{0, 200, 0}));
    EXPECT_EQ(grid(2).density, (Densities{0, 0, 0}));
    for (int v = 0; v < 3; ++v)
    {
        EXPECT_EQ(grid(v).x, 200);
        EXPECT_EQ(grid(v).classic.x, 200);
        EXPECT_EQ(grid(v).y, 3);
        EXPECT_EQ(grid(v).classic.y, 3);
    }
}

TEST_F(ParameterSync, ANoteChangeAsksForTheOldNoteToBeReleased)
{
    set("sn_note", 38.0f);
    // 38 is already the snare's note, so this first update asks for no release.
    processor.updateParametersFromUI();
    EXPECT_FALSE(processor.channels[1].pendingRelease.load());

    set("sn_note", 40.0f);
    EXPECT_TRUE(processor.parametersDirty.load());
    processor.updateParametersFromUI();
    EXPECT_EQ(processor.channels[1].currentNote, 40);
    EXPECT_EQ(processor.channels[1].previousNote.load(), 38);
    EXPECT_TRUE(processor.channels[1].pendingRelease.load());
    EXPECT_FALSE(processor.channels[0].pendingRelease.load());
}

TEST_F(ParameterSync, FewerStepsPullPulsesAndStartIn)
{
    set("hh_euclidean_pulses", 9.0f);
    set("hh_euclidean_start", 12.0f);
    processor.updateParametersFromUI();
    // The reference stays valid across updates. dirty is cleared here so the final check proves
    // that the steps change set it again.
    auto& entry = processor.euclideanState->voices[2];
    entry.dirty = false;

    set("hh_euclidean_steps", 8.0f);
    // Dropping steps to 8, below pulses 9 and start 12, pulls both of those down to 8.
    processor.updateParametersFromUI();
    EXPECT_EQ(entry.steps, 8);
    EXPECT_EQ(entry.pulses, 8);
    EXPECT_EQ(entry.startOn, 8);
    EXPECT_TRUE(entry.dirty);
}

TEST_F(ParameterSync, StoredValuesOutsideTheirRangeOrNotFiniteAreKeptUsable)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // The expected values show two rules: finite values are clamped into the range (steps 1
    // becomes 2, y 1e9 becomes 255, hh_chaos 500 becomes 127 and then doubles to 254), and values
    // that are not finite take the default (pulses -inf becomes 4, density NaN becomes 0).
    setRaw("bd_euclidean_steps", 1.0f);
    setRaw("bd_euclidean_start", 0.0f);
    setRaw("sn_euclidean_steps", nan); // the default, 16
    setRaw("sn_euclidean_pulses", -inf);
    setRaw("density_hh", nan);
    setRaw("topographic_x", inf); // the default, 45
    setRaw("topographic_y", 1.0e9f);
    setRaw("bd_vel_value", nan); // the default, 120
    setRaw("sn_chaos", -inf);
    setRaw("hh_chaos", 500.0f);
    setRaw("bd_note", 1.0e9f);
    setRaw("sn_note", -3.0f);
    processor.updateParametersFromUI();

    const auto& euclid = processor.euclideanState->voices;
    // Start 0 is raised to the range minimum of 1.
    EXPECT_EQ(euclid[0].steps, 2);
    EXPECT_EQ(euclid[0].startOn, 1);
    EXPECT_EQ(euclid[1].steps, 16);
    EXPECT_EQ(euclid[1].pulses, 4);
    EXPECT_EQ(grid(2).density, (Densities{0, 0, 0}));
    EXPECT_EQ(grid(0).x, 45);
    EXPECT_EQ(grid(0).y, 255);
    EXPECT_EQ(processor.channels[0].velocity.getLevel(), 120);
    EXPECT_EQ(grid(1).chaos, 0);
    EXPECT_EQ(grid(2).chaos, 254);
    EXPECT_EQ(processor.channels[0].currentNote, 127);
    EXPECT_EQ(processor.channels[1].currentNote, 0);
}

TEST_F(ParameterSync, OnlyListenedParametersRaiseTheFlags)
{
    // Swing and clock ratio changes leave parametersDirty unset; for the ratios, 5 is choice index
    // 5.
    for (const char* id : {"bd_swing", "sn_clock_ratio", "hh_swing", "bd_clock_ratio"})
    {
        set(id, 5.0f);
        EXPECT_FALSE(processor.parametersDirty.load()) << id;
    }

    // Cleared first so that the following check sees only what bd_shift does.
    processor.linearDirty.store(false);
    set("bd_shift", 70.0f);
    // exchange(false) reads and clears the flag together, so the next set in the loop starts from
    // a clear flag.
    EXPECT_TRUE(processor.parametersDirty.exchange(false));
    EXPECT_FALSE(processor.linearDirty.load());
    for (const char* id : {"linear_grid", "linear_priority_sn"})
    {
        set(id, 1.0f);
        EXPECT_TRUE(processor.parametersDirty.exchange(false)) << id;
        EXPECT_TRUE(processor.linearDirty.exchange(false)) << id;
    }
}

TEST_F(ParameterSync, SettingsOfTheOverlayReachTheEngineAtTheNextBlock)
{
    // The rig runs whole audio blocks. The first block runs before any overlay state is changed.
    mivo::test::ProcessorRig rig;
    auto& p = *rig.processor;
    rig.block();

    // These are plain atomics, not parameters, so parametersDirty has to be raised by hand for the
    // block to pick them up.
    p.chaosMode.store(1);
    p.internalClockBpm.store(300.0f);
    p.parametersDirty.store(true);
    rig.block();
    for (const auto& channel : p.channels)
        EXPECT_EQ(channel.grid->mode, 1);
    // A requested 300 BPM is reported as 240 by the internal clock.
    EXPECT_EQ(p.internalClock->getBPM(), 240.0);

    // 7 is not a mode the engines take, and they are left in mode 0.
    p.chaosMode.store(7);
    p.parametersDirty.store(true);
    rig.block();
    for (const auto& channel : p.channels)
        EXPECT_EQ(channel.grid->mode, 0);
}

TEST_F(ParameterSync, VelocitiesAndBenderFollowTheirParameters)
{
    set("sn_vel_value", 90.0f);
    set("sn_vel_randomize", 30.0f);
    set("accent_bender_slider_4nt", -0.5f);
    processor.updateParametersFromUI();
    EXPECT_EQ(processor.channels[1].velocity.getLevel(), 90);
    EXPECT_EQ(processor.channels[1].velocity.getRandomization(), 30.0f);
    // Slider 3 is the 4nt slider, as in VELOCITY_BENDER_SLIDER_IDS; slider 2 (4n) keeps its
    // default of 0.
    EXPECT_EQ(processor.velocityBender->getSliderValue(3), -0.5f);
    EXPECT_EQ(processor.velocityBender->getSliderValue(2), 0.0f);
}

// Regression: a host's "nan" for the blend or a gate silenced the voice, and one for swing
// or shift moved the notes. The audio thread plays such a value as the parameter's default.
TEST(HostParameterValues, NotANumberPlaysAsTheDefault)
{
    mivo::test::TemporaryHome home;
    // The parameter `id` is given its default or "nan" last, as a host would send it.
    const auto render = [](const char* id, bool notANumber)
    {
        // A fixed seed makes both renders draw the same random values, so their messages can be
        // compared exactly.
        const mivo::test::ScopedSeedSequence seeds(7);
        mivo::test::ProcessorRig rig;
        for (const juce::String voice : CHANNEL_NAMES)
        {
            // Blend 0.5, seven pulses and density 200 keep both sources of every voice active, so
            // a changed value would show up in the output.
            rig.set(voice + "_engine_probability", 0.5f);
            rig.set(voice + "_euclidean_pulses", 7.0f);
        }
        for (const char* density : DENSITY_PARAM_IDS)
            rig.set(density, 200.0f);
        auto* parameter = rig.processor->apvts.getParameter(id);
        // setValueNotifyingHost takes a normalised value, so the default is passed in its
        // normalised form and NaN is passed unchanged.
        parameter->setValueNotifyingHost(notANumber ? std::numeric_limits<float>::quiet_NaN()
                                                    : parameter->getDefaultValue());
        rig.play(400);
        return rig.all;
    };

    for (const char* id :
         {"bd_swing", "sn_shift", "hh_humanize", "sn_engine_probability", "bd_probability_pre",
          "hh_probability_post", "bd_vel_randomize", "accent_bender_slider_4n"})
    {
        const auto expected = render(id, false);
        // Requiring more than 40 messages keeps an empty or nearly empty render from passing the
        // equality check.
        ASSERT_GT(expected.size(), 40u) << id;
        EXPECT_EQ(render(id, true), expected) << id;
    }
}
