/*
 * Checks the shipped preset files against the plugin's own parameters. Each test builds a fresh
 * processor, indexes its ranged parameters by ID, and loads every preset file. rowsOf turns a
 * file's PARAM children into rows and renames stored names to parameter IDs through
 * storedNameToId. valuesOf then converts each row to the number its parameter would take, decoding
 * clock-ratio and choice labels on the way. The tests use these rows and values to check folders,
 * tutorial order, root tags, descriptions, ranges, euclidean bounds, the closing chaos row, the
 * Init defaults, and that each preset makes sound.
 */
#include "core/modules/timing/ClockRatioLadder.h"
#include "plugin/processor/PluginProcessor.h"
#include "tests/content/ContentFiles.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace mivo::test::content;

namespace
{

// Folder paths as loadFamily reports them. The Init preset is the only one whose folder path is
// empty, as FoldersHoldTheirCounts checks.
const char* const kComplex = "[Factory] Complex";
const char* const kEuclidean = "[Factory] Euclidean";
const char* const kSimple = "[Factory] Simple";
const char* const kTutorial = "[Factory] Tutorial Presets";
// A preset name, not a folder. EveryPresetButInitHasAVoiceThatPlays skips the preset by this name.
const char* const kInit = "[Factory] Init";

// The tutorial's steps, in the order the preset list shows them.
const char* const kTutorialSteps[] = {
    "00 - WELCOME TO THE TUTORIAL",
    "01 - Select DRUM NOTES",
    "02 - TOPOGRAPHIC - DENSITY",
    "03 - TOPOGRAPHIC - CHAOS",
    "04 - TOPOGRAPHIC - XY MAP",
    "05 - EUCLIDEAN - STEPS and PULSES",
    "06 - EUCLIDEAN - PULSES - Odd Number",
    "07 - EUCLIDEAN -  START ON",
    "08 - EUCLIDEAN - STEPS - Odd Number",
    "09 - BLEND - TOPOGRAPHIC or EUCLIDEAN",
    "10 - BLEND - 50-50",
    "11 - BLEND - Simplicity Works",
    "12 - SWING - 16th Notes",
    "13 - SHIFT - Flam",
    "14 - HUMANIZE",
    "15 - CLOCK - Triplet Feel",
    "16 - LINEAR DRUMMING",
    "17 - BEAT MONITOR",
    "18 - LEVEL",
    "19 - RANDOM",
    "20 - VELOCITY BENDER",
    "21 - DRUM NOTE",
    "99 - THANK YOU",
};

// Root tag names. The edition's own files use the first and files from the full product use the
// second; isFullProduct tells them apart by the second alone.
const char* const kRootEdition = "KorvelZQRMivo";
const char* const kRootFullProduct = "KorvelZQR";

// The names under which parameters are stored, where they differ from the IDs; every
// other parameter is stored under its ID.
std::map<juce::String, juce::String> storedNameToId()
{
    // Fixed renames; the loop below adds the per-voice ones. Note that the snare's density ID ends
    // in "sd" while its stored names start with "sn".
    std::map<juce::String, juce::String> table{{"map_x", "topographic_x"},
                                               {"map_y", "topographic_y"},
                                               {"bd_density", "density_bd"},
                                               {"sn_density", "density_sd"},
                                               {"hh_density", "density_hh"},
                                               {"bender_1n", "accent_bender_slider_1n"},
                                               {"bender_2n", "accent_bender_slider_2n"},
                                               {"bender_4n", "accent_bender_slider_4n"},
                                               {"bender_4nt", "accent_bender_slider_4nt"},
                                               {"bender_8n", "accent_bender_slider_8n"}};
    // Pairs of stored suffix and ID suffix, applied under each voice prefix so that one entry
    // covers all three voices.
    const std::pair<const char*, const char*> perVoice[] = {
        {"blend", "engine_probability"},   {"steps", "euclidean_steps"}, {"pulses", "euclidean_pulses"},
        {"start", "euclidean_start"},      {"clock", "clock_ratio"},     {"pre_prob", "probability_pre"},
        {"post_prob", "probability_post"}, {"level", "vel_value"},       {"level_rand", "vel_randomize"},
        {"pre_mute", "mute_pre"},          {"pre_solo", "solo_pre"},     {"post_solo", "solo_post"},
        {"post_mute", "mute_post"}};
    // Each voice keeps its prefix in the ID, so "sn_pre_prob" becomes "sn_probability_pre" and
    // "hh_steps" becomes "hh_euclidean_steps".
    for (const juce::String voice : {"bd", "sn", "hh"})
    {
        for (const auto& [stored, suffix] : perVoice)
            table[voice + "_" + stored] = voice + "_" + suffix;
        // These two IDs put the voice at the end instead of the start, so they cannot go through
        // the suffix table: "bd_priority" becomes "linear_priority_bd".
        table[voice + "_priority"] = "linear_priority_" + voice;
        table[voice + "_bender"] = "accent_bender_instrument_" + voice;
    }
    // rowsOf keeps the result in a static, so the table is built only once per run.
    return table;
}

// Rows of full-product files that this edition has no parameter for and skips.
bool isFullProductOnlyRow(const juce::String& id)
{
    // Consulted only for rows whose ID has no parameter, so it makes no difference if a real
    // parameter ID also matches one of these patterns.
    return id.contains("_acc_") || id.startsWith("master_") || id == "beat_monitor" || id == "chaos" ||
           id == "chaos_mode" || id.contains("_mute_") || id.contains("_solo_") ||
           id.startsWith("accent_bender_instrument_");
}

// One PARAM element after renaming. The value stays as the raw stored text so that tests can check
// its written form as well as its number.
struct Row
{
    juce::String id; // parameter ID (or the stored name when it maps to none)
    juce::String value;
};

// A fresh fixture is built for each test, so every test loads its own copy of the presets and its
// own processor.
class PresetContent : public testing::Test
{
protected:
    void SetUp() override
    {
        // Only ranged parameters are indexed, and IDs ending in "_note" are left out. Those
        // parameters are therefore neither required in a preset nor range-checked here.
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
                if (!ranged->getParameterID().endsWith("_note"))
                    parameters[ranged->getParameterID()] = ranged;
        // loadFamily's order is kept, and inFolder and the tutorial test rely on it.
        presets = loadFamily(kPresets);
    }

    // Keeps file order and any duplicates, so callers can check that chaos_type comes last and
    // that each parameter appears exactly once.
    static std::vector<Row> rowsOf(const ContentFile& preset)
    {
        // A function-local static, so it is built on the first call and shared by every later call
        // and test.
        static const auto table = storedNameToId();
        std::vector<Row> rows;
        for (auto* child : preset.xml->getChildWithTagNameIterator("PARAM"))
        {
            const auto stored = child->getStringAttribute("id");
            const auto found = table.find(stored);
            // A stored name with no table entry passes through unchanged; this is how chaos_type
            // and full-product-only rows reach the tests.
            rows.push_back(
                {found == table.end() ? stored : found->second, child->getStringAttribute("value")});
        }
        return rows;
    }

    // The value of each stored parameter, as its parameter would take it.
    std::map<juce::String, float> valuesOf(const ContentFile& preset) const
    {
        // Rows whose ID has no parameter are dropped. If a row repeats, the later one overwrites
        // the earlier, so the last value wins.
        std::map<juce::String, float> values;
        for (const auto& row : rowsOf(preset))
            if (const auto found = parameters.find(row.id); found != parameters.end())
            {
                // Clock ratios are stored as labels that the timing ladder decodes. This branch
                // comes before the choice check, so it applies whatever the parameter's class.
                if (row.id.endsWith("clock_ratio"))
                    values[row.id] = static_cast<float>(
                        core::modules::timing::indexFromStorageLabel(row.value.toRawUTF8()));
                else if (dynamic_cast<juce::AudioParameterChoice*>(found->second) != nullptr)
                    values[row.id] = static_cast<float>(choiceIndex(row.id, row.value));
                else
                    values[row.id] = row.value.getFloatValue();
            }
        return values;
    }

    // The index a stored choice label stands for, -1 when it is none of them. Priorities
    // may use the full product's six levels.
    int choiceIndex(const juce::String& id, const juce::String& label) const
    {
        if (id.startsWith("linear_priority"))
        {
            // "PRIORITY 6" gives 5, while "PRIORITY 7" and "priority 2" give -1. "PRIORITY " with
            // nothing after it yields an empty number that reads as 0, so the bounds reject it
            // too.
            const auto number = label.fromFirstOccurrenceOf("PRIORITY ", false, false);
            const bool wellFormed = label.startsWith("PRIORITY ") && number.containsOnly("0123456789");
            return wellFormed && number.getIntValue() >= 1 && number.getIntValue() <= 6
                       ? number.getIntValue() - 1
                       : -1;
        }
        // The program writes the parameter's own labels in capitals ("16N", "MIN").
        auto* choice = dynamic_cast<juce::AudioParameterChoice*>(parameters.at(id));
        // parameters.at throws for an unindexed ID, so callers pass only indexed IDs. indexOf
        // ignores case, so the capitals check is what rejects a lowercase label: "16n" gives -1,
        // while "16N" matches a choice spelt either way.
        return label == label.toUpperCase() ? choice->choices.indexOf(label, true) : -1;
    }

    // Decided by the root tag alone, whatever the folder.
    static bool isFullProduct(const ContentFile& preset) { return preset.xml->hasTagName(kRootFullProduct); }

    // Returns pointers into presets in list order. They stay valid only while presets is left
    // unchanged.
    std::vector<const ContentFile*> inFolder(const juce::String& folder) const
    {
        std::vector<const ContentFile*> found;
        for (const auto& preset : presets)
            if (preset.folderPath == folder)
                found.push_back(&preset);
        return found;
    }

    // A voice plays notes when a gate and level let them through and one of its sources
    // has hits: the euclidean rhythm while the blend is above 0, the map below 1.
    static bool voicePlays(const std::map<juce::String, float>& v, const juce::String& voice,
                           const juce::String& density)
    {
        // at throws if an ID was never stored, which the test reports as a failure. For example, a
        // blend of 0.5 with 0 pulses still plays when the density is above 0, because the map
        // applies below 1.
        const float blend = v.at(voice + "_engine_probability");
        const bool gatesOpen = v.at(voice + "_probability_pre") > 0 &&
                               v.at(voice + "_probability_post") > 0 && v.at(voice + "_vel_value") > 0;
        const bool euclidean = blend > 0 && v.at(voice + "_euclidean_pulses") > 0;
        const bool map = blend < 1 && v.at(density) > 0;
        return gatesOpen && (euclidean || map);
    }

    // Declared before processor, so it is constructed first and destroyed last.
    mivo::test::TemporaryHome home;
    KorvelZQRMivoProcessor processor;
    // Filled in SetUp and keyed by parameter ID; rows, values and the once-each check all look IDs
    // up here.
    std::map<juce::String, juce::RangedAudioParameter*> parameters;
    std::vector<ContentFile> presets;
};

} // namespace

TEST_F(PresetContent, FoldersHoldTheirCounts)
{
    // Comparing whole maps also fails on any unexpected folder. The counts total 199, which
    // matches the 18 + 181 split in RootTagsAndVersions.
    std::map<juce::String, int> counts;
    for (const auto& preset : presets)
        ++counts[preset.folderPath];
    const std::map<juce::String, int> expected{
        {"", 1}, {kComplex, 81}, {kEuclidean, 77}, {kSimple, 17}, {kTutorial, 23}};
    EXPECT_EQ(counts, expected);
    ASSERT_EQ(inFolder("").size(), 1u);
    EXPECT_EQ(inFolder("")[0]->name, kInit);
}

TEST_F(PresetContent, TutorialStepsAreTheNamedStepsInListOrder)
{
    const auto steps = inFolder(kTutorial);
    // The size is asserted first, so the loop never indexes past kTutorialSteps.
    ASSERT_EQ(steps.size(), std::size(kTutorialSteps));
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i]->name, kTutorialSteps[i]);
}

TEST_F(PresetContent, RootTagsAndVersions)
{
    int edition = 0;
    for (const auto& preset : presets)
    {
        SCOPED_TRACE(preset.sourceName.toStdString());
        // The edition's own form covers the 17 Simple presets plus one tutorial step, which gives
        // the 18 counted below.
        const bool ownForm = preset.folderPath == kSimple ||
                             (preset.folderPath == kTutorial && preset.name == "17 - BEAT MONITOR");
        EXPECT_EQ(preset.xml->getTagName(), ownForm ? kRootEdition : kRootFullProduct);
        edition += ownForm ? 1 : 0;
        EXPECT_EQ(preset.xml->getStringAttribute("version"), "1.0");
        EXPECT_EQ(preset.xml->getStringAttribute("presetVersion"), "2.0");
        const auto bpm = preset.xml->getStringAttribute("bpm");
        // containsOnly rejects signs and decimals, so "120" passes but "120.0" and "-60" fail. An
        // empty bpm reads as 0 and fails the lower bound.
        EXPECT_TRUE(bpm.containsOnly("0123456789") && bpm.getIntValue() >= 40 && bpm.getIntValue() <= 240)
            << bpm;
        EXPECT_TRUE(preset.xml->getStringAttribute("author").isNotEmpty());
    }
    EXPECT_EQ(edition, 18);
    EXPECT_EQ(static_cast<int>(presets.size()) - edition, 181);
}

TEST_F(PresetContent, EveryPresetDescribesItselfFirstInAtMost1000Characters)
{
    for (const auto& preset : presets)
    {
        SCOPED_TRACE(preset.sourceName.toStdString());
        auto* first = preset.xml->getFirstChildElement();
        // ASSERT stops this test at the first preset that has no child elements, before the next
        // line would dereference null.
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->hasTagName("Description"));
        const auto text = first->getAllSubText();
        EXPECT_TRUE(text.isNotEmpty());
        // length counts characters, not bytes.
        EXPECT_LE(text.length(), 1000);
    }
}

TEST_F(PresetContent, TutorialPresetsAndOnlyTheyPlaceTheTutorialCard)
{
    const char* const attributes[] = {"tutorialX", "tutorialY",    "tutorialW",
                                      "tutorialH", "tutorialTipY", "tutorialTipSide"};
    for (const auto& preset : presets)
    {
        SCOPED_TRACE(preset.sourceName.toStdString());
        // Each preset must carry either all six attributes or none of them, depending on its
        // folder.
        const bool tutorial = preset.folderPath == kTutorial;
        for (const auto* attribute : attributes)
            EXPECT_EQ(preset.xml->hasAttribute(attribute), tutorial) << attribute;
        if (!tutorial)
            continue;
        const double x = preset.xml->getDoubleAttribute("tutorialX");
        const double y = preset.xml->getDoubleAttribute("tutorialY");
        const double w = preset.xml->getDoubleAttribute("tutorialW");
        const double h = preset.xml->getDoubleAttribute("tutorialH");
        // The rectangle must fit within 0 to 1 on both axes: x 0.6 with w 0.5 fails because 0.6 +
        // 0.5 > 1.
        EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= 1 && y + h <= 1)
            << x << " " << y << " " << w << " " << h;
        const double tipY = preset.xml->getDoubleAttribute("tutorialTipY");
        EXPECT_TRUE(tipY >= 0 && tipY <= 1);
        EXPECT_TRUE(juce::StringArray({"left", "right", "top", "bottom"})
                        .contains(preset.xml->getStringAttribute("tutorialTipSide")));
    }
}

// A preset names every parameter of the pattern once (a parameter it left out would
// keep whatever the previous preset set), in the form the program writes it, inside
// the parameter's range and on its step.
TEST_F(PresetContent, EveryParameterIsStoredOnceWithAValueInItsRange)
{
    for (const auto& preset : presets)
    {
        SCOPED_TRACE(preset.sourceName.toStdString());
        std::map<juce::String, int> seen;
        for (const auto& row : rowsOf(preset))
        {
            const auto found = parameters.find(row.id);
            // Rows without a parameter are left to OnlyFullProductFilesCarryRowsWithoutAParameter.
            if (found == parameters.end())
                continue;
            ++seen[row.id];
            SCOPED_TRACE((row.id + " = " + row.value).toStdString());
            auto* parameter = found->second;
            const auto& range = parameter->getNormalisableRange();
            if (row.id.endsWith("clock_ratio"))
            {
                const int index = core::modules::timing::indexFromStorageLabel(row.value.toRawUTF8());
                // The parameter's range end serves as the highest valid index, and any result
                // below 0 fails.
                EXPECT_TRUE(index >= 0 && index <= static_cast<int>(range.end));
            }
            else if (dynamic_cast<juce::AudioParameterChoice*>(parameter) != nullptr)
            {
                const int index = choiceIndex(row.id, row.value);
                const int highest =
                    row.id.startsWith("linear_priority") && isFullProduct(preset) ? 5 : (int)range.end;
                EXPECT_TRUE(index >= 0 && index <= highest);
            }
            else
            {
                const bool isInt = dynamic_cast<juce::AudioParameterInt*>(parameter) != nullptr;
                const auto digits = row.value.trimCharactersAtStart("-");
                // Floats need exactly two decimals: "0.50" passes, while "0.5" and "1" fail
                // because the part after the dot is not two digits long.
                const bool wellFormed =
                    isInt ? digits.containsOnly("0123456789") && digits.isNotEmpty()
                          : digits.fromFirstOccurrenceOf(".", false, false).length() == 2 &&
                                digits.upToFirstOccurrenceOf(".", false, false).containsOnly("0123456789") &&
                                digits.fromFirstOccurrenceOf(".", false, false).containsOnly("0123456789");
                EXPECT_TRUE(wellFormed) << (isInt ? "not a whole number" : "not two decimals");
                const double value = row.value.getDoubleValue();
                EXPECT_GE(value, range.start);
                EXPECT_LE(value, range.end);
                // Counted from the range start. With start 0 and interval 0.01, "0.37" gives 37
                // steps, and "0.375" would be caught earlier by its three decimals.
                const double steps = (value - range.start) / range.interval;
                EXPECT_NEAR(steps, std::round(steps), 1e-3) << "off the parameter's step " << range.interval;
            }
        }
        // seen[id] inserts 0 for a parameter that was never stored, so an omission fails with 0
        // and a duplicate fails with 2.
        for (const auto& [id, parameter] : parameters)
            EXPECT_EQ(seen[id], 1) << id;
    }
}

// The engine would bound them, but the editor narrows the pulses and start-on displays
// to the number of steps, so a preset keeps both within it.
TEST_F(PresetContent, EuclideanPulsesAndStartLieWithinTheSteps)
{
    for (const auto& preset : presets)
    {
        // valuesOf keeps -1 for an unreadable choice, and at throws if a voice's value is missing.
        const auto v = valuesOf(preset);
        for (const juce::String voice : {"bd", "sn", "hh"})
        {
            const float steps = v.at(voice + "_euclidean_steps");
            EXPECT_LE(v.at(voice + "_euclidean_pulses"), steps) << preset.sourceName << " " << voice;
            EXPECT_LE(v.at(voice + "_euclidean_start"), steps) << preset.sourceName << " " << voice;
        }
    }
}

TEST_F(PresetContent, OnlyFullProductFilesCarryRowsWithoutAParameter)
{
    for (const auto& preset : presets)
    {
        SCOPED_TRACE(preset.sourceName.toStdString());
        for (const auto& row : rowsOf(preset))
        {
            // chaos_type is exempt here; TheChaosModeIsTheLastRow checks its place and value.
            if (row.id != "chaos_type" && parameters.count(row.id) == 0)
            {
                EXPECT_TRUE(isFullProduct(preset) && isFullProductOnlyRow(row.id)) << row.id;
            }
        }
    }
}

TEST_F(PresetContent, TheChaosModeIsTheLastRow)
{
    for (const auto& preset : presets)
    {
        SCOPED_TRACE(preset.sourceName.toStdString());
        const auto rows = rowsOf(preset);
        // Asserted so that rows.back() is never called on an empty vector.
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back().id, "chaos_type");
        EXPECT_TRUE(rows.back().value == "ZQR" || rows.back().value == "HARDWARE");
        int chaosRows = 0;
        for (const auto& row : rows)
            chaosRows += row.id == "chaos_type" ? 1 : 0;
        EXPECT_EQ(chaosRows, 1);
    }
}

TEST_F(PresetContent, InitHoldsEveryDefault)
{
    const auto init = inFolder("");
    ASSERT_EQ(init.size(), 1u);
    for (const auto& [id, value] : valuesOf(*init[0]))
    {
        auto* parameter = parameters.at(id);
        // convertFrom0to1 turns the normalised default back into plain units. On a 0 to 100 range,
        // a normalised default of 0.5 compares with 50. Only parameters that Init stores are
        // compared; the once-each test covers the rest.
        EXPECT_FLOAT_EQ(value, parameter->convertFrom0to1(parameter->getDefaultValue())) << id;
    }
    EXPECT_EQ(init[0]->xml->getStringAttribute("bpm"), "120");
    // Init's last row is the chaos mode, and it must hold the first of the two values allowed
    // there.
    EXPECT_EQ(rowsOf(*init[0]).back().value, "ZQR");
}

// The engine is not run here, so the map's levels are unknown to this test: a Simple
// preset must play at least one voice from its euclidean rhythm alone, which sounds
// whatever the map holds.
TEST_F(PresetContent, SimplePresetsPlayWithoutTheMap)
{
    for (const auto* preset : inFolder(kSimple))
    {
        // A blend of exactly 1 is required, because voicePlays lets the map sound whenever the
        // blend is below 1.
        const auto v = valuesOf(*preset);
        bool plays = false;
        for (const juce::String voice : {"bd", "sn", "hh"})
            plays = plays || (v.at(voice + "_engine_probability") == 1.0f &&
                              v.at(voice + "_euclidean_pulses") > 0 && v.at(voice + "_probability_pre") > 0 &&
                              v.at(voice + "_probability_post") > 0 && v.at(voice + "_vel_value") > 0);
        EXPECT_TRUE(plays) << preset->name;
    }
}

TEST_F(PresetContent, EveryPresetButInitHasAVoiceThatPlays)
{
    const char* const voices[] = {"bd", "sn", "hh"};
    // Paired by index with voices; the snare's density ID uses "sd".
    const char* const densities[] = {"density_bd", "density_sd", "density_hh"};
    for (const auto& preset : presets)
    {
        if (preset.name == kInit)
            continue;
        const auto v = valuesOf(preset);
        bool plays = false;
        for (int i = 0; i < 3; ++i)
            plays = plays || voicePlays(v, voices[i], densities[i]);
        EXPECT_TRUE(plays) << preset.sourceName;
    }
}
