/*
 * Checks that the parameter table drives the processor's parameter layout. Each row's id, name,
 * version hint, range, default and kind must match the parameter registered at the same index.
 * Each parameter must also be reachable through a ParameterHandle at its default. Other tests tie
 * each row's listenOrder to the listened id list and to the processor's dirty flag, check that
 * stored preset names map both ways, and check that the row index constants resolve to the
 * expected ids. The fixture declares the TemporaryHome before the processor, so it exists
 * throughout the processor's construction and is destroyed after it.
 */
#include "core/bindings/parameters/ParameterTable.h"
#include "managers/presets/PresetNameTable.h"
#include "plugin/parameters/ListenedParameters.h"
#include "plugin/parameters/ParameterHandle.h"
#include "plugin/processor/PluginProcessor.h"

#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{

namespace params = core::bindings::parameters;

// Member order matters here: home is constructed first and destroyed last, so it outlives every
// use the processor makes of it.
class ParameterTable : public testing::Test
{
protected:
    mivo::test::TemporaryHome home;
    KorvelZQRMivoProcessor processor;
};

// Copies a row's choice labels into a juce::StringArray so they can be compared directly with
// AudioParameterChoice::choices; a row with no choices gives an empty array.
juce::StringArray labelsOf(const params::ParameterRow& row)
{
    juce::StringArray labels;
    for (const char* label : row.choices)
        labels.add(label);
    return labels;
}

} // namespace

TEST_F(ParameterTable, TheLayoutIsTheTableRowForRow)
{
    const auto& parameters = processor.getParameters();
    // ASSERT rather than EXPECT, because the loop below indexes the parameters by table row and
    // would read out of range if the counts differed.
    ASSERT_EQ(parameters.size(), params::parameterCount);

    for (int i = 0; i < params::parameterCount; ++i)
    {
        const auto& row = params::rowAt(i);
        // Tags every failure in this iteration with the row id, since the loop otherwise reports
        // only the assertion line.
        SCOPED_TRACE(row.id);
        // The cast, and so the test, fails for any registered parameter that is not a ranged one,
        // because the range checks below need its normalisable range.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(parameters[i]);
        ASSERT_NE(parameter, nullptr);

        EXPECT_EQ(parameter->getParameterID(), row.id);
        // getName is given a 100-character limit, so a row name longer than that could come back
        // shortened and fail to match.
        EXPECT_EQ(parameter->getName(100), row.name);
        EXPECT_EQ(parameter->getVersionHint(), row.versionHint);

        const auto& range = parameter->getNormalisableRange();
        // Exact float equality: the table must hold the very values the layout was built from, not
        // merely close ones.
        EXPECT_EQ(range.start, row.minimum);
        EXPECT_EQ(range.end, row.maximum);
        EXPECT_EQ(range.interval, row.step);
        // The default is held normalised, so it is converted back through the parameter's range
        // before being compared with the row's plain default.
        EXPECT_EQ(parameter->convertFrom0to1(parameter->getDefaultValue()), row.defaultValue);

        // Each kind must produce the matching JUCE parameter class, and only choice rows may carry
        // labels.
        switch (row.kind)
        {
            case params::ParameterKind::integer:
                EXPECT_NE(dynamic_cast<juce::AudioParameterInt*>(parameter), nullptr);
                EXPECT_TRUE(row.choices.empty());
                break;
            case params::ParameterKind::decimal:
                EXPECT_NE(dynamic_cast<juce::AudioParameterFloat*>(parameter), nullptr);
                EXPECT_TRUE(row.choices.empty());
                break;
            case params::ParameterKind::choice:
            {
                auto* choice = dynamic_cast<juce::AudioParameterChoice*>(parameter);
                ASSERT_NE(choice, nullptr);
                EXPECT_EQ(choice->choices, labelsOf(row));
                // A choice range runs over label indices, so its maximum is the label count minus
                // one: three labels give a maximum of 2.
                EXPECT_EQ(row.maximum, static_cast<float>(row.choices.size() - 1));
                break;
            }
        }

        // The audio thread finds every parameter through the table, at its default.
        const auto handle = ParameterHandle::find(processor.apvts, row.id);
        ASSERT_TRUE(handle.exists());
        EXPECT_EQ(handle.valueOr(-1.0f), row.defaultValue);
    }
}

TEST_F(ParameterTable, TheFiftyOneListenedIdsAreTheFlaggedRowsInRegistrationOrder)
{
    const auto listened = makeListenedParameterIds();
    ASSERT_EQ(listened.size(), 51);

    std::set<std::string> unheard;
    for (const auto& row : params::parameterTable)
    {
        // A listenOrder of 0 marks a row the processor does not listen to; otherwise it is the
        // row's one-based position in the listened list, so listenOrder 3 must equal listened[2].
        if (row.listenOrder == 0)
            unheard.insert(row.id);
        else
            EXPECT_EQ(listened[row.listenOrder - 1], row.id);
    }
    // Exactly six rows are expected unlistened: the swing and clock ratio rows for each of the
    // three prefixes.
    EXPECT_EQ(unheard, (std::set<std::string>{"bd_swing", "sn_swing", "hh_swing", "bd_clock_ratio",
                                              "sn_clock_ratio", "hh_clock_ratio"}));

    // The processor hears exactly the flagged rows.
    for (const auto& row : params::parameterTable)
    {
        auto* parameter = processor.apvts.getParameter(row.id);
        // Cleared before each change so the flag reflects only this one parameter's notification.
        processor.parametersDirty.store(false);
        // Moves the value to the opposite end of its normalised range so the change is always a
        // real one: a value above 0.5 goes to 0, any other goes to 1.
        parameter->setValueNotifyingHost(parameter->getValue() > 0.5f ? 0.0f : 1.0f);
        EXPECT_EQ(processor.parametersDirty.load(), row.listenOrder > 0) << row.id;
    }
}

// A row with no stored name must have no kApvtsToPresetName entry, and a row with one must map to
// exactly that name.
TEST(ParameterTableNames, PresetNamesMapBothWays)
{
    std::set<std::string> storedNames;
    for (const auto& row : params::parameterTable)
    {
        SCOPED_TRACE(row.id);
        const auto found = kApvtsToPresetName.find(row.id);
        if (row.storedName == nullptr)
        {
            EXPECT_TRUE(found == kApvtsToPresetName.end());
        }
        else
        {
            ASSERT_TRUE(found != kApvtsToPresetName.end());
            EXPECT_EQ(found->second, row.storedName);
        }

        // storedNameOf is used even for rows whose storedName is null, so presetNameToApvtsId must
        // map whatever name it yields back to the row id.
        EXPECT_EQ(presetNameToApvtsId(params::storedNameOf(row)), row.id);
        // set::insert reports false in second for a name already seen, which catches two rows that
        // would be saved under one name.
        EXPECT_TRUE(storedNames.insert(params::storedNameOf(row)).second) << "stored twice";
    }
}

TEST(ParameterTableNames, RowConstantsNameTheirRows)
{
    namespace row = params::row;
    // Each case pairs a row index built from the row constants with the id expected there. The
    // bender sliders form a consecutive block starting at firstBenderSlider, so the last one is
    // firstBenderSlider + benderSliderCount - 1.
    const struct
    {
        int index;
        const char* id;
    } cases[] = {
        {row::topographicX, "topographic_x"},
        {row::topographicY, "topographic_y"},
        {row::density.of(1), "density_sd"},
        {row::chaos.of(2), "hh_chaos"},
        {row::engineProbability.of(0), "bd_engine_probability"},
        {row::euclideanSteps.of(1), "sn_euclidean_steps"},
        {row::euclideanPulses.of(2), "hh_euclidean_pulses"},
        {row::euclideanStart.of(0), "bd_euclidean_start"},
        {row::swing.of(1), "sn_swing"},
        {row::shift.of(2), "hh_shift"},
        {row::humanize.of(0), "bd_humanize"},
        {row::clockRatio.of(1), "sn_clock_ratio"},
        {row::probabilityPre.of(2), "hh_probability_pre"},
        {row::linearPriority.of(0), "linear_priority_bd"},
        {row::probabilityPost.of(1), "sn_probability_post"},
        {row::velValue.of(2), "hh_vel_value"},
        {row::velRandomize.of(0), "bd_vel_randomize"},
        {row::firstBenderSlider, "accent_bender_slider_1n"},
        {row::firstBenderSlider + row::benderSliderCount - 1, "accent_bender_slider_8n"},
        {row::note.of(2), "hh_note"},
        {row::noteDuration, "note_duration"},
        {row::linearGrid, "linear_grid"},
    };
    // Each case is checked both ways: from index to id, and from id back to the same index.
    for (const auto& c : cases)
    {
        EXPECT_STREQ(params::idOf(c.index), c.id);
        EXPECT_EQ(params::indexOf(c.id), c.index);
    }

    // Lookup is exact: an id differing only in letter case, one with another suffix, and the empty
    // string all give -1.
    EXPECT_EQ(params::indexOf("Density_bd"), -1);
    EXPECT_EQ(params::indexOf("density_sn"), -1);
    EXPECT_EQ(params::indexOf(""), -1);
}
