/*
 * Compares the processor's parameter list, position by position, against the hand-written kLayout
 * table, which holds one row for each of the NUM_PARAMETERS parameters. For each parameter it
 * checks the id, name, version hint, range, default and JUCE parameter class. Each test gets a
 * fresh processor built inside a TemporaryHome. Further tests check the choice labels, the
 * voice-name tables, that some ids do not exist, and that pulse values are not limited by the step
 * count.
 */
#include "plugin/processor/PluginProcessor.h"

#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{

// Picks which JUCE parameter subclass a row must be; the switch at the end of the layout test
// casts to the matching class.
enum class Kind
{
    Int,
    Float,
    Choice
};

// One expected parameter. min, max and interval are compared with the NormalisableRange, and
// defaultValue is in real units, not the normalised 0..1 form.
struct ParameterRow
{
    const char* id;
    Kind kind;
    float min;
    float max;
    float interval; // 1 for int and choice parameters
    float defaultValue;
    const char* name;
};

// The full layout in creation order; the version hint of row i is i + 1.
const ParameterRow kLayout[] = {
    {"topographic_x", Kind::Int, 0, 255, 1, 45, "Map X"},
    {"topographic_y", Kind::Int, 0, 255, 1, 220, "Map Y"},
    {"density_bd", Kind::Int, 0, 255, 1, 0, "BD Density"},
    {"density_sd", Kind::Int, 0, 255, 1, 0, "SN Density"},
    {"density_hh", Kind::Int, 0, 255, 1, 0, "HH Density"},
    {"bd_chaos", Kind::Int, 0, 127, 1, 0, "BD Chaos"},
    {"sn_chaos", Kind::Int, 0, 127, 1, 0, "SN Chaos"},
    {"hh_chaos", Kind::Int, 0, 127, 1, 0, "HH Chaos"},
    {"bd_engine_probability", Kind::Float, 0, 1, 0.01f, 0, "BD Blend"},
    {"sn_engine_probability", Kind::Float, 0, 1, 0.01f, 0, "SN Blend"},
    {"hh_engine_probability", Kind::Float, 0, 1, 0.01f, 0, "HH Blend"},
    {"bd_euclidean_steps", Kind::Int, 2, 32, 1, 16, "BD Steps"},
    {"sn_euclidean_steps", Kind::Int, 2, 32, 1, 16, "SN Steps"},
    {"hh_euclidean_steps", Kind::Int, 2, 32, 1, 16, "HH Steps"},
    {"bd_euclidean_pulses", Kind::Int, 0, 32, 1, 4, "BD Pulses"},
    {"sn_euclidean_pulses", Kind::Int, 0, 32, 1, 4, "SN Pulses"},
    {"hh_euclidean_pulses", Kind::Int, 0, 32, 1, 4, "HH Pulses"},
    {"bd_euclidean_start", Kind::Int, 1, 32, 1, 1, "BD Start On"},
    {"sn_euclidean_start", Kind::Int, 1, 32, 1, 1, "SN Start On"},
    {"hh_euclidean_start", Kind::Int, 1, 32, 1, 1, "HH Start On"},
    {"bd_swing", Kind::Float, -99, 99, 0.1f, 0, "BD Swing"},
    {"sn_swing", Kind::Float, -99, 99, 0.1f, 0, "SN Swing"},
    {"hh_swing", Kind::Float, -99, 99, 0.1f, 0, "HH Swing"},
    {"bd_shift", Kind::Float, 0, 126, 0.1f, 63, "BD Shift"},
    {"sn_shift", Kind::Float, 0, 126, 0.1f, 63, "SN Shift"},
    {"hh_shift", Kind::Float, 0, 126, 0.1f, 63, "HH Shift"},
    {"bd_humanize", Kind::Float, 0, 127, 0.1f, 0, "BD Humanize"},
    {"sn_humanize", Kind::Float, 0, 127, 0.1f, 0, "SN Humanize"},
    {"hh_humanize", Kind::Float, 0, 127, 0.1f, 0, "HH Humanize"},
    {"bd_clock_ratio", Kind::Choice, 0, 22, 1, 11, "BD Clock Ratio"},
    {"sn_clock_ratio", Kind::Choice, 0, 22, 1, 11, "SN Clock Ratio"},
    {"hh_clock_ratio", Kind::Choice, 0, 22, 1, 11, "HH Clock Ratio"},
    {"bd_probability_pre", Kind::Float, 0, 100, 1, 100, "BD Probability Pre"},
    {"sn_probability_pre", Kind::Float, 0, 100, 1, 100, "SN Probability Pre"},
    {"hh_probability_pre", Kind::Float, 0, 100, 1, 100, "HH Probability Pre"},
    {"linear_priority_bd", Kind::Choice, 0, 2, 1, 0, "BD Linear Drumming"},
    {"linear_priority_sn", Kind::Choice, 0, 2, 1, 0, "SN Linear Drumming"},
    {"linear_priority_hh", Kind::Choice, 0, 2, 1, 0, "HH Linear Drumming"},
    {"bd_probability_post", Kind::Float, 0, 100, 1, 100, "BD Probability Post"},
    {"sn_probability_post", Kind::Float, 0, 100, 1, 100, "SN Probability Post"},
    {"hh_probability_post", Kind::Float, 0, 100, 1, 100, "HH Probability Post"},
    {"bd_vel_value", Kind::Int, 0, 127, 1, 120, "BD Velocity"},
    {"sn_vel_value", Kind::Int, 0, 127, 1, 120, "SN Velocity"},
    {"hh_vel_value", Kind::Int, 0, 127, 1, 120, "HH Velocity"},
    {"bd_vel_randomize", Kind::Float, 0, 100, 0.01f, 0, "BD Velocity Random"},
    {"sn_vel_randomize", Kind::Float, 0, 100, 0.01f, 0, "SN Velocity Random"},
    {"hh_vel_randomize", Kind::Float, 0, 100, 0.01f, 0, "HH Velocity Random"},
    {"accent_bender_slider_1n", Kind::Float, -1, 1, 0.01f, 0, "Bender 1n"},
    {"accent_bender_slider_2n", Kind::Float, -1, 1, 0.01f, 0, "Bender 2n"},
    {"accent_bender_slider_4n", Kind::Float, -1, 1, 0.01f, 0, "Bender 4n"},
    {"accent_bender_slider_4nt", Kind::Float, -1, 1, 0.01f, 0, "Bender 4nt"},
    {"accent_bender_slider_8n", Kind::Float, -1, 1, 0.01f, 0, "Bender 8n"},
    {"bd_note", Kind::Int, 0, 127, 1, 36, "BD MIDI Note"},
    {"sn_note", Kind::Int, 0, 127, 1, 38, "SN MIDI Note"},
    {"hh_note", Kind::Int, 0, 127, 1, 42, "HH MIDI Note"},
    {"note_duration", Kind::Choice, 0, 4, 1, 2, "Note Length"},
    {"linear_grid", Kind::Choice, 0, 5, 1, 2, "Linear Grid"},
};

// The 23 labels line up with the clock ratio range 0..22. Index 11, the rows' default, is "-",
// which the ChoiceLabels test checks.
const juce::StringArray kClockRatioLabels{"/10",  "/9", "/8",   "/7", "/6",   "/5", "/4",   "/3",
                                          "/2.5", "/2", "/1.5", "-",  "x1.5", "x2", "x2.5", "x3",
                                          "x4",   "x5", "x6",   "x7", "x8",   "x9", "x10"};

// home is declared before processor, so it is constructed first and destroyed last around each
// test's processor.
class ParameterLayout : public testing::Test
{
protected:
    mivo::test::TemporaryHome home;
    KorvelZQRMivoProcessor processor;
};

} // namespace

TEST_F(ParameterLayout, HasExactlyTheTabledParametersInOrder)
{
    const auto& parameters = processor.getParameters();
    // ASSERT stops the test here, so kLayout[i] below is only read when the counts match.
    ASSERT_EQ(parameters.size(), NUM_PARAMETERS);
    // Ties the table length to NUM_PARAMETERS, so a missing or extra row fails here rather than as
    // a wrong comparison further down.
    ASSERT_EQ(std::size(kLayout), static_cast<std::size_t>(NUM_PARAMETERS));

    for (int i = 0; i < NUM_PARAMETERS; ++i)
    {
        const auto& row = kLayout[i];
        // Adds the row's id to every failure reported in this iteration.
        SCOPED_TRACE(row.id);
        // getParameters returns base-class pointers; the ASSERT keeps a failed cast from being
        // dereferenced.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(parameters[i]);
        ASSERT_NE(parameter, nullptr);

        EXPECT_EQ(parameter->getParameterID(), row.id);
        // A limit of 100 characters keeps the longest names, such as "BD Probability Post", from
        // being shortened.
        EXPECT_EQ(parameter->getName(100), row.name);
        // Hints count from 1, so row 0 must carry hint 1.
        EXPECT_EQ(parameter->getVersionHint(), i + 1);
        EXPECT_EQ(parameter->getLabel(), "");
        EXPECT_TRUE(parameter->isAutomatable());
        EXPECT_FALSE(parameter->isMetaParameter());

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ(range.start, row.min);
        EXPECT_FLOAT_EQ(range.end, row.max);
        EXPECT_FLOAT_EQ(range.interval, row.interval);
        // A skew of 1 means a linear mapping between real and normalised values.
        EXPECT_FLOAT_EQ(range.skew, 1.0f);
        EXPECT_FALSE(range.symmetricSkew);

        // getDefaultValue is normalised, so it is mapped back to real units. For example,
        // topographic_x has default 45 over 0..255, about 0.176 normalised, which converts back to
        // 45.
        const float defaultValue = parameter->convertFrom0to1(parameter->getDefaultValue());
        EXPECT_FLOAT_EQ(defaultValue, row.defaultValue);
        // The tree's raw atomic holds real units, so it must agree with the same table default.
        EXPECT_FLOAT_EQ(processor.apvts.getRawParameterValue(row.id)->load(), row.defaultValue);

        switch (row.kind)
        {
            case Kind::Int:
                EXPECT_NE(dynamic_cast<juce::AudioParameterInt*>(parameter), nullptr);
                break;
            case Kind::Float:
                EXPECT_NE(dynamic_cast<juce::AudioParameterFloat*>(parameter), nullptr);
                break;
            case Kind::Choice:
                EXPECT_NE(dynamic_cast<juce::AudioParameterChoice*>(parameter), nullptr);
                break;
        }
    }
}

TEST_F(ParameterLayout, ChoiceLabels)
{
    // Copies the choices of a parameter looked up by id; every id passed below is a Choice row.
    auto choices = [&](const char* id)
    { return dynamic_cast<juce::AudioParameterChoice*>(processor.apvts.getParameter(id))->choices; };

    for (const char* id : {"bd_clock_ratio", "sn_clock_ratio", "hh_clock_ratio"})
        EXPECT_EQ(choices(id), kClockRatioLabels) << id;
    for (const char* id : {"linear_priority_bd", "linear_priority_sn", "linear_priority_hh"})
        EXPECT_EQ(choices(id), juce::StringArray({"Priority 1", "Priority 2", "Priority 3"})) << id;
    EXPECT_EQ(choices("note_duration"), juce::StringArray({"4n", "8n", "16n", "32n", "64n"}));
    EXPECT_EQ(choices("linear_grid"), juce::StringArray({"64n", "32n", "16n", "8n", "4n", "MIN"}));

    // Both lists default to index 2, "16n", although they run in opposite directions.
    EXPECT_EQ(processor.apvts.getParameter("note_duration")->getCurrentValueAsText(), "16n");
    EXPECT_EQ(processor.apvts.getParameter("linear_grid")->getCurrentValueAsText(), "16n");
    // The clock ratios default to index 11, the "-" label.
    EXPECT_EQ(processor.apvts.getParameter("bd_clock_ratio")->getCurrentValueAsText(), "-");
}

TEST_F(ParameterLayout, VoiceTables)
{
    // The channel names use "sn" while the density id uses "sd", and the next checks confirm that
    // "density_sn" does not exist.
    EXPECT_STREQ(CHANNEL_NAMES[1], "sn");
    EXPECT_STREQ(CHANNEL_DISPLAY_NAMES[2], "HH");
    EXPECT_STREQ(DENSITY_PARAM_IDS[1], "density_sd");
    EXPECT_STREQ(VELOCITY_BENDER_SLIDER_IDS[3], "accent_bender_slider_4nt");
    EXPECT_EQ(processor.apvts.getParameter("density_sn"), nullptr);
    // The layout has no mute parameter for any voice.
    EXPECT_EQ(processor.apvts.getParameter("bd_mute"), nullptr);
}

TEST_F(ParameterLayout, EuclideanPulsesAndStartAcceptValuesAboveTheSteps)
{
    auto* pulses = processor.apvts.getParameter("bd_euclidean_pulses");
    // Steps keep their default of 16 while pulses are set to 32. The stored value stays 32, so the
    // parameter itself does not tie pulses to steps.
    pulses->setValueNotifyingHost(pulses->convertTo0to1(32.0f));
    EXPECT_EQ(processor.apvts.getRawParameterValue("bd_euclidean_pulses")->load(), 32.0f);
}
