/*
 * Checks the table between parameter ids and the names preset files store them under, written out
 * again here as kExpectedPairs. It also checks the label arrays for choice parameters and the
 * functions that turn stored choice and clock texts into indices. The tests pin exact sizes, both
 * lookup directions and case handling, and the result -1 for any text that resolves to nothing.
 */
#include "managers/presets/PresetNameTable.h"

#include "plugin/processor/PluginProcessor.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

// One row of the table: a parameter id and the name it is stored under.
struct Pair
{
    const char* id;
    const char* storedName;
};

// The whole table, written out from the file format's vocabulary.
const Pair kExpectedPairs[] = {
    {"topographic_x", "map_x"},
    {"topographic_y", "map_y"},
    {"density_bd", "bd_density"},
    {"density_sd", "sn_density"},
    {"density_hh", "hh_density"},
    {"bd_engine_probability", "bd_blend"},
    {"sn_engine_probability", "sn_blend"},
    {"hh_engine_probability", "hh_blend"},
    {"bd_euclidean_steps", "bd_steps"},
    {"sn_euclidean_steps", "sn_steps"},
    {"hh_euclidean_steps", "hh_steps"},
    {"bd_euclidean_pulses", "bd_pulses"},
    {"sn_euclidean_pulses", "sn_pulses"},
    {"hh_euclidean_pulses", "hh_pulses"},
    {"bd_euclidean_start", "bd_start"},
    {"sn_euclidean_start", "sn_start"},
    {"hh_euclidean_start", "hh_start"},
    {"bd_clock_ratio", "bd_clock"},
    {"sn_clock_ratio", "sn_clock"},
    {"hh_clock_ratio", "hh_clock"},
    {"bd_probability_pre", "bd_pre_prob"},
    {"sn_probability_pre", "sn_pre_prob"},
    {"hh_probability_pre", "hh_pre_prob"},
    {"bd_mute_pre", "bd_pre_mute"},
    {"sn_mute_pre", "sn_pre_mute"},
    {"hh_mute_pre", "hh_pre_mute"},
    {"bd_solo_pre", "bd_pre_solo"},
    {"sn_solo_pre", "sn_pre_solo"},
    {"hh_solo_pre", "hh_pre_solo"},
    {"linear_priority_bd", "bd_priority"},
    {"linear_priority_sn", "sn_priority"},
    {"linear_priority_hh", "hh_priority"},
    {"bd_probability_post", "bd_post_prob"},
    {"sn_probability_post", "sn_post_prob"},
    {"hh_probability_post", "hh_post_prob"},
    {"bd_solo_post", "bd_post_solo"},
    {"sn_solo_post", "sn_post_solo"},
    {"hh_solo_post", "hh_post_solo"},
    {"bd_mute_post", "bd_post_mute"},
    {"sn_mute_post", "sn_post_mute"},
    {"hh_mute_post", "hh_post_mute"},
    {"bd_vel_value", "bd_level"},
    {"sn_vel_value", "sn_level"},
    {"hh_vel_value", "hh_level"},
    {"bd_vel_randomize", "bd_level_rand"},
    {"sn_vel_randomize", "sn_level_rand"},
    {"hh_vel_randomize", "hh_level_rand"},
    {"accent_bender_instrument_bd", "bd_bender"},
    {"accent_bender_instrument_sn", "sn_bender"},
    {"accent_bender_instrument_hh", "hh_bender"},
    {"accent_bender_slider_1n", "bender_1n"},
    {"accent_bender_slider_2n", "bender_2n"},
    {"accent_bender_slider_4n", "bender_4n"},
    {"accent_bender_slider_4nt", "bender_4nt"},
    {"accent_bender_slider_8n", "bender_8n"},
};

} // namespace

TEST(PresetNameTable, HoldsExactlyTheFiftyFivePairsBothWays)
{
    // Both maps hold 55 entries, so no two ids share a stored name and the reverse map loses none.
    ASSERT_EQ(std::size(kExpectedPairs), 55u);
    EXPECT_EQ(kApvtsToPresetName.size(), 55u);
    EXPECT_EQ(getPresetNameToApvts().size(), 55u);

    for (const auto& pair : kExpectedPairs)
    {
        const auto found = kApvtsToPresetName.find(pair.id);
        ASSERT_NE(found, kApvtsToPresetName.end()) << pair.id;
        EXPECT_EQ(found->second, pair.storedName);
        // Each stored name must map back to exactly its own id.
        EXPECT_EQ(presetNameToApvtsId(pair.storedName), pair.id);
    }
}

TEST(PresetNameTable, StoredNamesNeverEqualAParameterIdAndFifteenKeysNameNoParameter)
{
    mivo::test::TemporaryHome home;
    // The temporary home is created first so that the processor's construction, which installs
    // files under the data folder, writes there.
    KorvelZQRMivoProcessor processor;

    std::set<std::string> parameterIds;
    for (const auto* parameter : processor.getParameters())
        parameterIds.insert(
            dynamic_cast<const juce::RangedAudioParameter*>(parameter)->getParameterID().toStdString());
    // There are 57 parameters in all; since 15 of the 55 keys match none of them, 40 parameters
    // appear in the table.
    ASSERT_EQ(parameterIds.size(), 57u);

    int keysWithoutParameter = 0;
    for (const auto& [id, storedName] : kApvtsToPresetName)
    {
        // No stored name may coincide with a parameter id.
        EXPECT_EQ(parameterIds.count(storedName), 0u) << storedName;
        if (parameterIds.count(id) == 0)
            ++keysWithoutParameter;
    }
    EXPECT_EQ(keysWithoutParameter, 15);
}

// Lookup is case-sensitive and falls back to the text itself. Unknown names, an upper-case stored
// name and the empty string come back unchanged.
TEST(PresetNameTable, ReverseLookupIsExactAndPassesUnknownNamesThrough)
{
    const struct
    {
        const char* name;
        const char* id;
    } cases[] = {
        {"sn_density", "density_sd"},
        {"bd_pre_mute", "bd_mute_pre"},
        {"bender_4nt", "accent_bender_slider_4nt"},
        {"bd_chaos", "bd_chaos"},
        {"BD_BLEND", "BD_BLEND"},
        {"", ""},
        {"bd_acc_density", "bd_acc_density"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(presetNameToApvtsId(c.name), c.id) << c.name;
}

TEST(PresetNameTable, LabelTables)
{
    // The legacy grid labels are the note-duration labels in reverse, and the live grid adds MIN
    // at index 5.
    EXPECT_EQ(kNoteDurationLegacyLabels, (std::array<const char*, 5>{"4N", "8N", "16N", "32N", "64N"}));
    EXPECT_EQ(kLinearGridLegacyLabels, (std::array<const char*, 5>{"64N", "32N", "16N", "8N", "4N"}));
    EXPECT_EQ(kLinearGridLiveLabels, (std::array<const char*, 6>{"64N", "32N", "16N", "8N", "4N", "MIN"}));
    EXPECT_EQ(kLinearPriorityLegacyLabels,
              (std::array<const char*, 6>{"PRIORITY 1", "PRIORITY 2", "PRIORITY 3", "PRIORITY 4",
                                          "PRIORITY 5", "PRIORITY 6"}));
    EXPECT_STREQ(kLinearPriorityApvtsIds[0], "linear_priority_bd");
    EXPECT_STREQ(kLinearPriorityApvtsIds[1], "linear_priority_sn");
    EXPECT_STREQ(kLinearPriorityApvtsIds[2], "linear_priority_hh");
}

// Labels match ignoring case and surrounding whitespace. A plain decimal number is taken as the
// index itself but must fall inside the legacy table, so note_duration and linear_grid accept 0 to
// 4 and the priorities 0 to 5.
TEST(PresetNameTable, ChoiceResolution)
{
    const struct
    {
        const char* id;
        const char* text;
        int index;
    } cases[] = {
        {"note_duration", "16N", 2},
        {"note_duration", "16n", 2},
        {"note_duration", "  16N \t", 2},
        {"note_duration", "3", 3},
        {"note_duration", "5", -1},
        {"note_duration", "MIN", -1},
        {"note_duration", "", -1},
        {"note_duration", "   ", -1},
        {"note_duration", "99999999999", -1},
        {"note_duration", "-1", -1},
        {"linear_grid", "MIN", 5},
        {"linear_grid", "min", 5},
        {"linear_grid", "Min", 5},
        {"linear_grid", "4N", 4},
        {"linear_grid", "0", 0},
        {"linear_grid", "4", 4},
        {"linear_grid", "3", 3},
        {"linear_grid", "5", -1},
        {"linear_grid", "4294967296", -1},
        {"linear_priority_bd", "PRIORITY 1", 0},
        {"linear_priority_sn", "Priority 3", 2},
        {"linear_priority_hh", "PRIORITY 6", 5},
        {"linear_priority_bd", "2", 2},
        {"linear_priority_bd", "6", -1},
        {"linear_priority_bd", "PRIORITY 7", -1},
        {"linear_priority_bd", "+2", -1},
        {"linear_priority", "priority 2", 1},
    };
    // For example, linear_grid resolves MIN to 5 only as a label and refuses the digit 5. PRIORITY
    // 1 gives 0 while the digit 2 gives 2. Signs are refused, and 4294967296 (2^32) fails instead
    // of wrapping to 0.
    for (const auto& c : cases)
        EXPECT_EQ(resolveStoredChoiceIndexFor(c.id, c.text), c.index) << c.id << " '" << c.text << "'";
}

// The labels /10, x1 and x10 sit at 0, 11 and 22, and a decimal index from 0 to 22 is accepted as
// it is. Unlike choice labels, clock labels are case-sensitive (X2 fails) and must match exactly
// (x1.0 fails), though surrounding spaces are trimmed. 4294967307 is 2^32 + 11 and would give 11
// if it wrapped; it fails.
TEST(PresetNameTable, ClockResolution)
{
    const struct
    {
        const char* text;
        int index;
    } cases[] = {
        {"x1", 11}, {"/10", 0}, {"x10", 22},         {"11", 11},         {"0", 0},     {" x2 ", 13},
        {"23", -1}, {"-", -1},  {"X2", -1},          {"+3", -1},         {"x1.0", -1}, {"X1", -1},
        {"", -1},   {"-1", -1}, {"99999999999", -1}, {"4294967307", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveStoredClockIndex(c.text), c.index) << "'" << c.text << "'";
}

// Both checks compare a case-sensitive prefix, so the bare linear_priority counts as labelled
// while Note_Duration and Linear_priority_bd do not.
TEST(PresetNameTable, LabelledAndPriorityIdsAreTestedExactlyByPrefix)
{
    EXPECT_TRUE(isLabelledChoiceParam("note_duration"));
    EXPECT_TRUE(isLabelledChoiceParam("linear_grid"));
    EXPECT_TRUE(isLabelledChoiceParam("linear_priority_sn"));
    EXPECT_TRUE(isLabelledChoiceParam("linear_priority"));
    EXPECT_FALSE(isLabelledChoiceParam("Note_Duration"));
    EXPECT_FALSE(isLabelledChoiceParam("bd_clock_ratio"));
    EXPECT_TRUE(isLinearPriorityParam("linear_priority_hh"));
    EXPECT_FALSE(isLinearPriorityParam("linear_grid"));
    EXPECT_FALSE(isLinearPriorityParam("Linear_priority_bd"));
}
