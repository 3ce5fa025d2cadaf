/*
 * Tests for reading and writing preset files through the preset manager and the presetfile
 * helpers. They cover two-decimal formatting under a foreign locale, legacy priority ranking,
 * lenient reading of numbers, a byte-exact written document, round trips, older files, row
 * decoding, clamping, tempo rules, descriptions, tutorial layout, refused or damaged files and
 * load time. The fixture makes processors with either clock source, writes text into numbered
 * files under a temporary home and loads them. It also checks every parameter, the tempo, the
 * chaos mode and the tutorial fractions against their legal ranges. Many tests first move every
 * parameter to its own value with setDistinctValues, so a changed or unchanged value afterwards
 * shows what the load did.
 */
#include "managers/PresetFile.h"
#include "managers/PresetManager.h"
#include "managers/StorageManager.h"

#include "tests/managers/PresetTestSupport.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <random>

using mivo::offline::ClockSource;
using mivo::test::allRawValues;
using mivo::test::presetFixture;
using mivo::test::rawValue;
using mivo::test::setRealValue;

namespace
{

class PresetFile : public testing::Test
{
protected:
    std::unique_ptr<KorvelZQRMivoProcessor> makeProcessor(ClockSource source = ClockSource::internal)
    {
        return mivo::offline::createProcessor(source);
    }

    // Writes text to a file of its own and loads it.
    bool loadText(KorvelZQRMivoProcessor& processor, const juce::String& text)
    {
        // Each call writes a new numbered file, so the first call in a test writes "loaded-1.xml".
        // The load test of an empty document relies on that name.
        const auto file = home.path().getChildFile("loaded-" + juce::String(++fileCount) + ".xml");
        EXPECT_TRUE(mivo::test::writeText(file, text));
        return processor.presetManager->loadPresetFromFile(file);
    }

    static juce::String document(const juce::String& rootTag, const juce::String& rows,
                                 const juce::String& rootAttributes = {})
    {
        // The document is built from an XML declaration, a root tag with optional attributes, the
        // given rows and the closing tag.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rootTag + rootAttributes + ">\n" + rows +
               "</" + rootTag + ">\n";
    }

    static juce::String row(const juce::String& name, const juce::String& value)
    {
        return "  <PARAM id=\"" + name + "\" value=\"" + value + "\"/>\n";
    }

    static void expectEveryValueInRange(KorvelZQRMivoProcessor& processor, const juce::String& context)
    {
        // Each parameter's raw value must be finite and inside its normalisable range. Integer and
        // choice parameters must also hold whole numbers. After that, the tempo must lie within 40
        // to 240, the chaos mode must be 0 or 1, and each tutorial fraction must be finite.
        for (auto* each : processor.getParameters())
        {
            auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(each);
            const auto id = parameter->getParameterID();
            const auto value = rawValue(processor, id);
            const auto& range = parameter->getNormalisableRange();
            EXPECT_TRUE(std::isfinite(value)) << context << ": " << id;
            EXPECT_GE(value, range.start) << context << ": " << id;
            EXPECT_LE(value, range.end) << context << ": " << id;
            if (dynamic_cast<juce::AudioParameterInt*>(parameter) != nullptr ||
                dynamic_cast<juce::AudioParameterChoice*>(parameter) != nullptr)
            {
                EXPECT_EQ(value, std::round(value)) << context << ": " << id;
            }
        }
        const auto bpm = processor.internalClockBpm.load();
        EXPECT_TRUE(bpm >= 40.0f && bpm <= 240.0f) << context << ": bpm " << bpm;
        const auto chaos = processor.chaosMode.load();
        EXPECT_TRUE(chaos == 0 || chaos == 1) << context;
        const auto& manager = *processor.presetManager;
        for (auto fraction : {manager.tutorialX, manager.tutorialY, manager.tutorialW, manager.tutorialH,
                              manager.tutorialTipY})
            EXPECT_TRUE(std::isfinite(fraction)) << context;
    }

    mivo::test::TemporaryHome home;
    int fileCount = 0;
};

// Every parameter moved off its default to a legal value of its own.
void setDistinctValues(KorvelZQRMivoProcessor& processor, double offset)
{
    // Each parameter gets the normalised value fmod(offset + 0.29 * i, 1), where i counts from 1.
    // With offset 0.4, the first three parameters get 0.69, 0.98 and 0.27.
    int i = 0;
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost(static_cast<float>(std::fmod(offset + 0.29 * ++i, 1.0)));
}

} // namespace

// Values are rounded half away at two decimals, so 12.345f becomes "12.35". A tiny negative keeps
// its sign and becomes "-0.00".
TEST(PresetFileFormat, TwoDecimalsInTheClassicLocale)
{
    const struct
    {
        float value;
        const char* text;
    } cases[] = {{0.5f, "0.50"},    {63.0f, "63.00"}, {-0.001f, "-0.00"}, {0.0f, "0.00"},
                 {-0.25f, "-0.25"}, {99.0f, "99.00"}, {12.345f, "12.35"}, {-99.0f, "-99.00"}};

    // A program locale with a decimal comma must not reach the file.
    struct DecimalComma : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };
    // std::locale::global returns the locale it replaces, which is restored afterwards. Failed
    // EXPECT_EQ checks do not return early, so the restore always runs.
    const auto previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    for (const auto& c : cases)
        EXPECT_EQ(presetfile::formatTwoDecimals(c.value), c.text) << c.value;
    std::locale::global(previous);
}

// Ranks follow the order of the distinct stored values: {1,3,5} becomes {0,1,2} and {5,0,3}
// becomes {2,0,1}. Equal values share a rank, so {0,0,2} becomes {0,0,1}. A negative entry
// anywhere gives no ranking at all.
TEST(PresetFileFormat, LegacyPriorityRanking)
{
    using Ranks = std::array<int, 3>;
    const struct
    {
        Ranks stored;
        std::optional<Ranks> ranks;
    } cases[] = {
        {{0, 1, 2}, Ranks{0, 1, 2}}, {{1, 3, 5}, Ranks{0, 1, 2}}, {{0, 0, 2}, Ranks{0, 0, 1}},
        {{3, 1, 1}, Ranks{1, 0, 0}}, {{4, 4, 4}, Ranks{0, 0, 0}}, {{5, 0, 3}, Ranks{2, 0, 1}},
        {{2, 5, 2}, Ranks{0, 1, 0}}, {{-1, 0, 1}, std::nullopt},  {{0, 1, -1}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(presetfile::rankLegacyPriorities(c.stored), c.ranks)
            << c.stored[0] << "," << c.stored[1] << "," << c.stored[2];
}

// The longest numeric prefix is read after leading spaces, with an optional sign. An exponent with
// no digits is dropped, so "1.5e" gives 1.5, while "2e2x" gives 200. NaN, infinities, overflow
// such as "1e99999", and a lone sign or point all give no value.
TEST(PresetFileFormat, LeadingNumbers)
{
    const struct
    {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"0.5", 0.5},
        {"  63.00", 63.0},
        {"-0.00", 0.0},
        {"12.34abc", 12.34},
        {"+2", 2.0},
        {"1.5e", 1.5},
        {"2e2x", 200.0},
        {".5", 0.5},
        {"7.", 7.0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"NaN", std::nullopt},
        {"1e99999", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"99999999999", 99999999999.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(presetfile::readLeadingNumber(c.text), c.value) << "'" << c.text << "'";
    // -0.0 compares equal to 0.0, so the sign bit is checked on its own to show the minus is kept.
    EXPECT_TRUE(std::signbit(*presetfile::readLeadingNumber("-0.00")));
}

TEST_F(PresetFile, WritesTheKnownStateByteForByte)
{
    auto processor = makeProcessor();
    setRealValue(*processor, "topographic_x", 200.0f);
    setRealValue(*processor, "density_sd", 128.0f);
    setRealValue(*processor, "hh_chaos", 5.0f);
    setRealValue(*processor, "sn_engine_probability", 0.5f);
    setRealValue(*processor, "bd_swing", -12.3f);
    setRealValue(*processor, "bd_clock_ratio", 0.0f);
    setRealValue(*processor, "hh_clock_ratio", 22.0f);
    setRealValue(*processor, "linear_priority_sn", 2.0f);
    setRealValue(*processor, "hh_vel_randomize", 33.33f);
    setRealValue(*processor, "accent_bender_slider_4nt", -0.25f);
    setRealValue(*processor, "sn_note", 40.0f);
    setRealValue(*processor, "note_duration", 0.0f);
    setRealValue(*processor, "linear_grid", 5.0f);
    // 98.7 is written as bpm "98", keeping only the whole part.
    processor->internalClockBpm.store(98.7f);
    processor->chaosMode.store(1);
    // The author and the description are set with XML special characters, to show they are escaped
    // in the output.
    processor->presetManager->currentAuthor = "Tester & Co";
    processor->presetManager->currentDescription = "Kick <on> the one";

    // Rows use the file's own names, not the parameter ids: topographic_x becomes map_x,
    // density_sd becomes sn_density, engine_probability becomes blend, and vel_randomize becomes
    // level_rand. Whole-number parameters have no decimals and continuous ones have two. Clock
    // ratio 0 is "/10" and 22 is "x10". Priority index 2 is "PRIORITY 3". Note duration 0 is "4N",
    // grid 5 is "MIN", and chaos mode 1 is "HARDWARE". No note rows are written.
    const char* const expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "\r\n"
        "<KorvelZQRMivo version=\"1.0\" presetVersion=\"2.0\" bpm=\"98\" author=\"Tester &amp; Co\">\r\n"
        "  <Description>Kick &lt;on&gt; the one</Description>\r\n"
        "  <PARAM id=\"map_x\" value=\"200\"/>\r\n"
        "  <PARAM id=\"map_y\" value=\"220\"/>\r\n"
        "  <PARAM id=\"bd_density\" value=\"0\"/>\r\n"
        "  <PARAM id=\"sn_density\" value=\"128\"/>\r\n"
        "  <PARAM id=\"hh_density\" value=\"0\"/>\r\n"
        "  <PARAM id=\"bd_chaos\" value=\"0\"/>\r\n"
        "  <PARAM id=\"sn_chaos\" value=\"0\"/>\r\n"
        "  <PARAM id=\"hh_chaos\" value=\"5\"/>\r\n"
        "  <PARAM id=\"bd_blend\" value=\"0.00\"/>\r\n"
        "  <PARAM id=\"sn_blend\" value=\"0.50\"/>\r\n"
        "  <PARAM id=\"hh_blend\" value=\"0.00\"/>\r\n"
        "  <PARAM id=\"bd_steps\" value=\"16\"/>\r\n"
        "  <PARAM id=\"sn_steps\" value=\"16\"/>\r\n"
        "  <PARAM id=\"hh_steps\" value=\"16\"/>\r\n"
        "  <PARAM id=\"bd_pulses\" value=\"4\"/>\r\n"
        "  <PARAM id=\"sn_pulses\" value=\"4\"/>\r\n"
        "  <PARAM id=\"hh_pulses\" value=\"4\"/>\r\n"
        "  <PARAM id=\"bd_start\" value=\"1\"/>\r\n"
        "  <PARAM id=\"sn_start\" value=\"1\"/>\r\n"
        "  <PARAM id=\"hh_start\" value=\"1\"/>\r\n"
        "  <PARAM id=\"bd_swing\" value=\"-12.30\"/>\r\n"
        "  <PARAM id=\"sn_swing\" value=\"0.00\"/>\r\n"
        "  <PARAM id=\"hh_swing\" value=\"0.00\"/>\r\n"
        "  <PARAM id=\"bd_shift\" value=\"63.00\"/>\r\n"
        "  <PARAM id=\"sn_shift\" value=\"63.00\"/>\r\n"
        "  <PARAM id=\"hh_shift\" value=\"63.00\"/>\r\n"
        "  <PARAM id=\"bd_humanize\" value=\"0.00\"/>\r\n"
        "  <PARAM id=\"sn_humanize\" value=\"0.00\"/>\r\n"
        "  <PARAM id=\"hh_humanize\" value=\"0.00\"/>\r\n"
        "  <PARAM id=\"bd_clock\" value=\"/10\"/>\r\n"
        "  <PARAM id=\"sn_clock\" value=\"x1\"/>\r\n"
        "  <PARAM id=\"hh_clock\" value=\"x10\"/>\r\n"
        "  <PARAM id=\"bd_pre_prob\" value=\"100.00\"/>\r\n"
        "  <PARAM id=\"sn_pre_prob\" value=\"100.00\"/>\r\n"
        "  <PARAM id=\"hh_pre_prob\" value=\"100.00\"/>\r\n"
        "  <PARAM id=\"bd_priority\" value=\"PRIORITY 1\"/>\r\n"
        "  <PARAM id=\"sn_priority\" value=\"PRIORITY 3\"/>\r\n"
        "  <PARAM id=\"hh_priority\" value=\"PRIORITY 1\"/>\r\n"
        "  <PARAM id=\"bd_post_prob\" value=\"100.00\"/>\r\n"
        "  <PARAM id=\"sn_post_prob\" value=\"100.00\"/>\r\n"
        "  <PARAM id=\"hh_post_prob\" value=\"100.00\"/>\r\n"
        "  <PARAM id=\"bd_level\" value=\"120\"/>\r\n"
        "  <PARAM id=\"sn_level\" value=\"120\"/>\r\n"
        "  <PARAM id=\"hh_level\" value=\"120\"/>\r\n"
        "  <PARAM id=\"bd_level_rand\" value=\"0.00\"/>\r\n"
        "  <PARAM id=\"sn_level_rand\" value=\"0.00\"/>\r\n"
        "  <PARAM id=\"hh_level_rand\" value=\"33.33\"/>\r\n"
        "  <PARAM id=\"bender_1n\" value=\"0.00\"/>\r\n"
        "  <PARAM id=\"bender_2n\" value=\"0.00\"/>\r\n"
        "  <PARAM id=\"bender_4n\" value=\"0.00\"/>\r\n"
        "  <PARAM id=\"bender_4nt\" value=\"-0.25\"/>\r\n"
        "  <PARAM id=\"bender_8n\" value=\"0.00\"/>\r\n"
        "  <PARAM id=\"note_duration\" value=\"4N\"/>\r\n"
        "  <PARAM id=\"linear_grid\" value=\"MIN\"/>\r\n"
        "  <PARAM id=\"chaos_type\" value=\"HARDWARE\"/>\r\n"
        "</KorvelZQRMivo>\r\n";

    // The text form the browser writes files in: JUCE's default.
    EXPECT_EQ(processor->presetManager->createPresetXml()->toString(), juce::String(expected));
}

TEST_F(PresetFile, WritesNoAuthorDescriptionOrTutorialWhenThereAreNone)
{
    // The processor runs on a host clock, and the tutorial fixture is loaded so that its card
    // layout is in place before the save.
    auto processor = makeProcessor(ClockSource::host);
    ASSERT_TRUE(processor->presetManager->loadPresetFromFile(presetFixture("tutorial.xml")));
    processor->presetManager->currentAuthor = {};
    processor->presetManager->currentDescription = {};
    processor->chaosMode.store(0);

    const auto xml = processor->presetManager->createPresetXml();
    EXPECT_EQ(xml->getTagName(), "KorvelZQRMivo");
    // With no author, no description and no tutorial values, the root carries only version,
    // presetVersion and bpm.
    ASSERT_EQ(xml->getNumAttributes(), 3);
    EXPECT_EQ(xml->getAttributeName(0), "version");
    EXPECT_EQ(xml->getAttributeName(1), "presetVersion");
    EXPECT_EQ(xml->getAttributeName(2), "bpm");
    EXPECT_EQ(xml->getStringAttribute("bpm"), "120");
    EXPECT_EQ(xml->getChildByName("Description"), nullptr);
    // Without a Description element, all 55 children are rows. The last, at index 54, is
    // chaos_type, and chaos mode 0 is written as "ZQR".
    EXPECT_EQ(xml->getNumChildElements(), 55);
    EXPECT_EQ(xml->getChildElement(54)->getStringAttribute("value"), "ZQR");

    // Loading what was written clears the card layout the tutorial preset left.
    const auto file = home.path().getChildFile("saved.xml");
    ASSERT_TRUE(xml->writeTo(file));
    ASSERT_TRUE(processor->presetManager->loadPresetFromFile(file));
    // The written file has no tutorial attributes, so loading it clears the flag the tutorial
    // preset had set.
    EXPECT_FALSE(processor->presetManager->hasTutorialLayout);
}

TEST_F(PresetFile, RoundTripRestoresEveryParameterButTheNotesAndTheChaosModeAndTempo)
{
    auto writer = makeProcessor();
    // The writer and reader are given different offsets, 0.13 and 0.63, so every parameter starts
    // with a different value in each.
    setDistinctValues(*writer, 0.13);
    writer->chaosMode.store(1);
    writer->internalClockBpm.store(131.6f);
    const auto written = allRawValues(*writer);

    const auto file = home.path().getChildFile("round trip.xml");
    ASSERT_TRUE(mivo::test::writeText(file, writer->presetManager->createPresetXml()->toString()));

    auto reader = makeProcessor();
    setDistinctValues(*reader, 0.63);
    reader->chaosMode.store(0);
    reader->internalClockBpm.store(60.0f);
    const auto before = allRawValues(*reader);

    ASSERT_TRUE(reader->presetManager->loadPresetFromFile(file));
    const auto after = allRawValues(*reader);

    int restored = 0;
    for (const auto& [id, value] : written)
    {
        // Note parameters are not written, so the reader keeps the note values it had before the
        // load.
        if (id.endsWith("_note"))
        {
            EXPECT_EQ(after.at(id), before.at(id)) << id;
            continue;
        }
        ASSERT_NE(before.at(id), value) << id << " must differ before the load to prove anything";
        EXPECT_NEAR(after.at(id), value, 1.0e-3) << id;
        ++restored;
    }
    // Only the 54 parameters other than notes are restored.
    EXPECT_EQ(restored, 54);
    EXPECT_EQ(reader->chaosMode.load(), 1);
    // 131.6 is written as 131, because the bpm attribute keeps only the whole part.
    EXPECT_EQ(reader->internalClockBpm.load(), 131.0f);
}

TEST_F(PresetFile, ReadsAFullProductFile)
{
    auto processor = makeProcessor();
    auto& manager = *processor->presetManager;
    ASSERT_TRUE(manager.loadPresetFromFile(presetFixture("full-product.xml")));

    const struct
    {
        const char* id;
        float value;
    } expected[] = {
        {"topographic_x", 12},
        {"topographic_y", 34},
        {"density_bd", 200},
        {"density_sd", 150},
        {"density_hh", 100},
        {"bd_chaos", 10},
        {"bd_engine_probability", 0.25f},
        {"bd_euclidean_steps", 12},
        {"bd_euclidean_pulses", 5},
        {"bd_euclidean_start", 3},
        {"bd_swing", 0},
        {"bd_shift", 70.5f},
        {"bd_humanize", 4.2f},
        {"bd_clock_ratio", 12},
        {"sn_clock_ratio", 9},
        {"hh_clock_ratio", 11},
        {"bd_probability_pre", 90},
        {"linear_priority_bd", 0},
        {"linear_priority_sn", 1},
        {"linear_priority_hh", 2},
        {"bd_probability_post", 80},
        {"bd_vel_value", 100},
        {"bd_vel_randomize", 12.34f},
        {"accent_bender_slider_4nt", -0.5f},
        {"bd_note", 36},
        {"note_duration", 3},
        {"linear_grid", 5},
    };
    for (const auto& e : expected)
        EXPECT_NEAR(rawValue(*processor, e.id), e.value, 1.0e-4) << e.id;

    EXPECT_EQ(processor->chaosMode.load(), 1);
    EXPECT_EQ(processor->internalClockBpm.load(), 87.0f);
    EXPECT_EQ(manager.currentAuthor, "Factory");
    EXPECT_TRUE(manager.currentDescription.startsWith("A preset of the full product"));
    EXPECT_FALSE(manager.hasTutorialLayout);
    // The preset name comes from the file name without its ending.
    EXPECT_EQ(manager.currentPresetName, "full-product");
}

TEST_F(PresetFile, ReadsOlderFilesWithBareIndexNumbers)
{
    auto processor = makeProcessor();
    processor->chaosMode.store(1);
    ASSERT_TRUE(processor->presetManager->loadPresetFromFile(presetFixture("older-indices.xml")));

    // Clock ratio, priority, note duration and grid are given in this fixture as bare index
    // numbers and are taken as they stand.
    EXPECT_EQ(rawValue(*processor, "bd_clock_ratio"), 13.0f);
    EXPECT_EQ(rawValue(*processor, "sn_clock_ratio"), 0.0f);
    EXPECT_EQ(rawValue(*processor, "hh_clock_ratio"), 22.0f);
    EXPECT_EQ(rawValue(*processor, "linear_priority_bd"), 2.0f);
    EXPECT_EQ(rawValue(*processor, "linear_priority_sn"), 1.0f);
    EXPECT_EQ(rawValue(*processor, "linear_priority_hh"), 0.0f);
    EXPECT_EQ(rawValue(*processor, "note_duration"), 3.0f);
    EXPECT_EQ(rawValue(*processor, "linear_grid"), 3.0f); // "8N" through the legacy table
    EXPECT_EQ(processor->chaosMode.load(), 0) << "a file without a chaos row selects the own mode";
    EXPECT_EQ(processor->internalClockBpm.load(), 95.0f);
}

TEST_F(PresetFile, RanksPrioritiesOnlyUnderTheFullProductsRoot)
{
    const struct
    {
        const char* root;
        std::vector<const char*> texts; // bd, sn, hh; nullptr leaves the row out
        std::array<float, 3> expected;
    } cases[] = {
        {"KorvelZQR", {"PRIORITY 1", "PRIORITY 1", "PRIORITY 1"}, {0, 0, 0}},
        {"KorvelZQR", {"PRIORITY 2", "PRIORITY 4", "PRIORITY 6"}, {0, 1, 2}},
        {"korvelzqr", {"PRIORITY 2", "PRIORITY 4", "PRIORITY 6"}, {0, 1, 2}},
        {"KorvelZQR", {"PRIORITY 4", "PRIORITY 2", "PRIORITY 2"}, {1, 0, 0}},
        {"KorvelZQRMivo", {"PRIORITY 2", "PRIORITY 4", "PRIORITY 6"}, {1, 2, 2}},
        {"KorvelZQR", {"PRIORITY 5", "PRIORITY 2", nullptr}, {2, 1, 1}},
        {"KorvelZQR", {"PRIORITY 9", "PRIORITY 2", "PRIORITY 3"}, {1, 1, 2}},
    };
    for (const auto& c : cases)
    {
        auto processor = makeProcessor();
        // Every priority starts at 1, so a row that is not applied shows up as 1.
        for (const char* id : LINEAR_PRIORITY_PARAM_IDS)
            setRealValue(*processor, id, 1.0f);

        juce::String rows;
        const char* names[] = {"bd_priority", "sn_priority", "hh_priority"};
        for (std::size_t v = 0; v < 3; ++v)
            if (c.texts[v] != nullptr)
                rows << row(names[v], c.texts[v]);
        ASSERT_TRUE(loadText(*processor, document(c.root, rows)));

        for (std::size_t v = 0; v < 3; ++v)
            EXPECT_EQ(rawValue(*processor, LINEAR_PRIORITY_PARAM_IDS[v]), c.expected[v])
                << c.root << " " << (c.texts[0] ? c.texts[0] : "-") << " voice " << v;
    }
}

// Only the exact text "HARDWARE" selects mode 1. A change of case, a leading space, another label
// or a missing row all give mode 0.
TEST_F(PresetFile, ChaosRowSelectsHardwareOnlyWhenExact)
{
    const struct
    {
        juce::String rows;
        int mode;
    } cases[] = {
        {row("chaos_type", "HARDWARE"), 1},
        {row("chaos_type", "hardware"), 0},
        {row("chaos_type", " HARDWARE"), 0},
        {row("chaos_type", "ZQR"), 0},
        {{}, 0},
    };
    for (const auto& c : cases)
    {
        auto processor = makeProcessor();
        // The processor starts in the opposite mode, so each case proves the load set the mode
        // rather than leaving it. The dirty flag is cleared so that its raising by the load can be
        // seen.
        processor->chaosMode.store(1 - c.mode);
        processor->parametersDirty.store(false);
        ASSERT_TRUE(loadText(*processor, document("KorvelZQRMivo", c.rows)));
        EXPECT_EQ(processor->chaosMode.load(), c.mode) << c.rows;
        EXPECT_TRUE(processor->parametersDirty.load());
    }
}

TEST_F(PresetFile, ClockAndLabelledChoiceRows)
{
    const struct
    {
        const char* name;
        const char* text;
        const char* id;
        float expected; // the starting value 3 when the row is skipped
    } cases[] = {
        {"bd_clock", "x1", "bd_clock_ratio", 11},
        {"bd_clock", "11", "bd_clock_ratio", 11},
        {"bd_clock", "X1", "bd_clock_ratio", 3},
        {"bd_clock", "x1.0", "bd_clock_ratio", 3},
        {"bd_clock", "-", "bd_clock_ratio", 3},
        {"linear_grid", "min", "linear_grid", 5},
        {"linear_grid", "3", "linear_grid", 3},
        {"linear_grid", "5", "linear_grid", 3},
        {"note_duration", "16n", "note_duration", 2},
        {"note_duration", "MIN", "note_duration", 3},
        {"sn_priority", "Priority 3", "linear_priority_sn", 2},
    };
    for (const auto& c : cases)
    {
        auto processor = makeProcessor();
        setRealValue(*processor, c.id, 3.0f);
        ASSERT_TRUE(loadText(*processor, document("KorvelZQRMivo", row(c.name, c.text))));
        EXPECT_EQ(rawValue(*processor, c.id), c.expected) << c.name << " '" << c.text << "'";
    }
}

TEST_F(PresetFile, RowsWithoutAParameterHereChangeNothing)
{
    auto processor = makeProcessor();
    setDistinctValues(*processor, 0.4);
    const auto before = allRawValues(*processor);

    // These rows name settings that are not read from a preset file, including the notes and an
    // unknown id. There is also a PARAM without an id, a lower-case "param" tag and a PARAM nested
    // in a Group. None of them may change a value.
    const auto rows =
        row("bd_pre_mute", "1") + row("sn_post_solo", "1") + row("hh_bender", "1") +
        row("master_density", "0.5") + row("master_limit_tick", "1") + row("master_sliders_toggle", "1") +
        row("bd_acc_density", "12") + row("sn_acc_chaos", "3") + row("bd_note", "60") + row("sn_note", "61") +
        row("hh_note", "62") + row("beat_monitor", "0") + row("chaos", "50") + row("chaos_mode", "1") +
        row("no_such_row", "1") + "  <PARAM value=\"3\"/>\n  <param id=\"map_x\" value=\"3\"/>\n" +
        "  <Group><PARAM id=\"map_x\" value=\"3\"/></Group>\n";
    ASSERT_TRUE(loadText(*processor, document("KorvelZQR", rows)));
    EXPECT_EQ(allRawValues(*processor), before);
}

TEST_F(PresetFile, NumbersAreReadLeniantlyAndClampedIntoRange)
{
    auto processor = makeProcessor();
    setDistinctValues(*processor, 0.4);

    // A missing value gives steps 2. "abc" is followed by a later map_x row of 17, which wins.
    // "-0.00" gives 0. "12.34abc" reads its prefix and lands at 12.3. Out-of-range numbers clamp:
    // 500 gives 127, -5 gives 0 and 99999999999 gives 100. Spaces round " 77 " are accepted, and
    // nan or inf give 0.
    const auto rows = "  <PARAM id=\"bd_steps\"/>\n" + row("map_x", "abc") + row("map_y", "-0.00") +
                      row("bd_swing", "-0.00") + row("sn_shift", "12.34abc") + row("bd_chaos", "500") +
                      row("hh_humanize", "-5") + row("sn_level", " 77 ") + row("hh_level", "nan") +
                      row("sn_blend", "inf") + row("bd_level_rand", "99999999999") + row("map_x", "17");
    ASSERT_TRUE(loadText(*processor, document("KorvelZQRMivo", rows)));

    const struct
    {
        const char* id;
        float value;
    } expected[] = {
        {"bd_euclidean_steps", 2}, {"topographic_x", 17},
        {"topographic_y", 0},      {"bd_swing", 0},
        {"sn_shift", 12.3f},       {"bd_chaos", 127},
        {"hh_humanize", 0},        {"sn_vel_value", 77},
        {"hh_vel_value", 0},       {"sn_engine_probability", 0},
        {"bd_vel_randomize", 100},
    };
    for (const auto& e : expected)
        EXPECT_NEAR(rawValue(*processor, e.id), e.value, 1.0e-4) << e.id;
}

TEST_F(PresetFile, TempoIsReadInTheStandaloneOnly)
{
    const struct
    {
        const char* attributes;
        float bpm;
    } cases[] = {
        {" bpm=\"300\"", 240},         {" bpm=\"39\"", 40},
        {" bpm=\"87.9\"", 87},         {"", 120},
        {" bpm=\"99999999999\"", 240}, {" bpm=\"-99999999999\"", 40},
        {" bpm=\"abc\"", 40},          {" bpm=\" +120\"", 120},
        {" bpm=\"nan\"", 40},          {" bpm=\"240.9\"", 240},
    };
    for (const auto& c : cases)
    {
        auto standalone = makeProcessor(ClockSource::internal);
        standalone->internalClockBpm.store(77.0f);
        ASSERT_TRUE(loadText(*standalone, document("KorvelZQRMivo", {}, c.attributes)));
        EXPECT_EQ(standalone->internalClockBpm.load(), c.bpm) << c.attributes;

        // Under a host clock the bpm attribute is ignored, so the starting value of 77 must
        // survive every case.
        auto plugin = makeProcessor(ClockSource::host);
        plugin->internalClockBpm.store(77.0f);
        ASSERT_TRUE(loadText(*plugin, document("KorvelZQRMivo", {}, c.attributes)));
        EXPECT_EQ(plugin->internalClockBpm.load(), 77.0f) << "a host owns the tempo: " << c.attributes;
    }
}

TEST_F(PresetFile, DescriptionIsCutToItsFirstThousandCharacters)
{
    auto processor = makeProcessor();
    auto& manager = *processor->presetManager;

    juce::String longText;
    // Every third character is é, which takes two bytes in UTF-8. The cut at 1000 is therefore
    // checked in characters, not bytes.
    for (int i = 0; i < 1500; ++i)
        longText << juce::String::charToString(
            static_cast<juce::juce_wchar>(i % 3 == 0 ? 0xe9 : 'a' + i % 26));
    manager.currentDescription = longText;

    const auto xml = manager.createPresetXml();
    // The Description is the root's first child when a description is present.
    EXPECT_EQ(xml->getChildElement(0)->getAllSubText(), longText.substring(0, 1000));

    const auto file = home.path().getChildFile("described.xml");
    ASSERT_TRUE(xml->writeTo(file));
    manager.currentDescription = "other";
    ASSERT_TRUE(manager.loadPresetFromFile(file));
    EXPECT_EQ(manager.currentDescription, longText.substring(0, 1000));

    // Read wherever it stands and whatever the letter case of its tag; the first one counts.
    ASSERT_TRUE(loadText(*processor,
                         document("KorvelZQRMivo", row("map_x", "3") + "  <DESCRIPTION>" + longText +
                                                       "</DESCRIPTION>\n  <Description>no</Description>\n")));
    EXPECT_EQ(manager.currentDescription, longText.substring(0, 1000));
}

TEST_F(PresetFile, TutorialLayoutIsReadAndKeptUntilAnotherTutorialPreset)
{
    auto processor = makeProcessor();
    auto& manager = *processor->presetManager;
    ASSERT_TRUE(manager.loadPresetFromFile(presetFixture("tutorial.xml")));

    EXPECT_TRUE(manager.hasTutorialLayout);
    EXPECT_FLOAT_EQ(manager.tutorialX, 0.65f);
    EXPECT_FLOAT_EQ(manager.tutorialY, 0.1f);
    EXPECT_FLOAT_EQ(manager.tutorialW, 0.3f);
    EXPECT_FLOAT_EQ(manager.tutorialH, 0.0f);
    EXPECT_FLOAT_EQ(manager.tutorialTipY, 0.3f);
    EXPECT_EQ(manager.tutorialTipSide, "right");
    EXPECT_EQ(manager.currentDescription, "Step one: the density.");
    EXPECT_EQ(rawValue(*processor, "density_bd"), 64.0f);

    // Loading a preset without tutorial values clears the flag, but the old fractions and tip side
    // are left in place.
    ASSERT_TRUE(manager.loadPresetFromFile(presetFixture("older-indices.xml")));
    EXPECT_FALSE(manager.hasTutorialLayout);
    EXPECT_FLOAT_EQ(manager.tutorialX, 0.65f);
    EXPECT_EQ(manager.tutorialTipSide, "right");
}

TEST_F(PresetFile, AnyRootIsAcceptedAndAnEmptyDocumentStillSelectsIt)
{
    auto processor = makeProcessor();
    auto& manager = *processor->presetManager;
    ASSERT_TRUE(manager.loadPresetFromFile(presetFixture("foreign-root.xml")));
    EXPECT_EQ(rawValue(*processor, "topographic_x"), 99.0f);
    EXPECT_EQ(rawValue(*processor, "sn_vel_value"), 77.0f);
    // Rows from a foreign root are read. The tag "Param" is not a row, so topographic_y keeps 220.
    EXPECT_EQ(rawValue(*processor, "topographic_y"), 220.0f) << "the tag \"Param\" is not a row";

    const auto before = allRawValues(*processor);
    processor->chaosMode.store(1);
    processor->internalClockBpm.store(77.0f);
    manager.currentAuthor = "someone";
    manager.currentDescription = "something";
    manager.modified.store(true);

    // A root with no rows leaves every parameter alone. It still resets the chaos mode to 0 and
    // the tempo to 120, clears author, description and modified, and makes this file the current
    // preset.
    ASSERT_TRUE(loadText(*processor, "<Nothing/>"));
    EXPECT_EQ(allRawValues(*processor), before);
    EXPECT_EQ(processor->chaosMode.load(), 0);
    EXPECT_EQ(processor->internalClockBpm.load(), 120.0f);
    EXPECT_EQ(manager.currentAuthor, "");
    EXPECT_EQ(manager.currentDescription, "");
    EXPECT_FALSE(manager.modified.load());
    EXPECT_EQ(manager.currentPresetFile, home.path().getChildFile("loaded-1.xml"));
}

TEST_F(PresetFile, LoadingWhileBlocksRunRaisesTheFlush)
{
    auto processor = makeProcessor();
    // The offline renderer runs 512-sample blocks at 48 kHz on the internal clock at 120 BPM.
    // Eight blocks are rendered before the load, so the load happens while blocks are running.
    mivo::offline::OfflineRenderer renderer(*processor, {ClockSource::internal, 48000.0, 512, 120.0});
    renderer.render(8);

    processor->flushRequested.store(false);
    processor->parametersDirty.store(false);
    ASSERT_TRUE(processor->presetManager->loadPresetFromFile(presetFixture("full-product.xml")));
    // The load must raise both the flush request and the parameters-dirty flag, which were cleared
    // just before.
    EXPECT_TRUE(processor->flushRequested.load());
    EXPECT_TRUE(processor->parametersDirty.load());
    EXPECT_EQ(rawValue(*processor, "density_bd"), 200.0f);
    EXPECT_EQ(processor->internalClockBpm.load(), 87.0f);

    renderer.render(8);
    // Rendering goes on after the load: eight blocks before and eight after make 16.
    EXPECT_EQ(renderer.getBlocksRendered(), 16);
}

// A preset loaded while the clock runs ends the old pattern's sounding notes in the next
// block and plays its own pattern from there on.
TEST_F(PresetFile, ALoadWhilePlayingLeavesNoNoteHangingAndSwitchesThePattern)
{
    auto processor = makeProcessor();
    setRealValue(*processor, "bd_engine_probability", 1.0f);
    setRealValue(*processor, "note_duration", 0.0f); // quarter notes: the first is still sounding
    mivo::offline::OfflineRenderer renderer(*processor, {ClockSource::internal, 48000.0, 512, 120.0});
    renderer.render(4);

    const auto countOf = [&renderer](std::int64_t from, std::int64_t to, bool on, int note)
    {
        int count = 0;
        for (const auto& rendered : renderer.getMessages())
            if (rendered.sample >= from && rendered.sample < to && rendered.message.getNoteNumber() == note &&
                (on ? rendered.message.isNoteOn() : rendered.message.isNoteOff()))
                ++count;
        return count;
    };
    // The load happens after 4 blocks of 512 samples, at sample 2048, about 43 ms. A quarter note
    // at 120 BPM lasts 24000 samples, so the first kick, note 36, is still sounding then.
    const std::int64_t loadedAt = 4 * 512;
    ASSERT_EQ(countOf(0, loadedAt, true, 36), 1);
    ASSERT_EQ(countOf(0, loadedAt, false, 36), 0) << "the kick must still sound when the preset loads";

    ASSERT_TRUE(
        loadText(*processor, document("KorvelZQRMivo", row("bd_blend", "0.00") + row("sn_blend", "1.00") +
                                                           row("note_duration", "16N"))));
    renderer.render(1);
    EXPECT_EQ(countOf(loadedAt, loadedAt + 512, false, 36), 1) << "the old kick ends in the next block";

    // Over two bars at 120 BPM: the snare's euclidean pulses play, the kick's no longer do.
    renderer.render(400);
    const auto end = static_cast<std::int64_t>(renderer.getBlocksRendered()) * 512;
    EXPECT_EQ(countOf(loadedAt, end, true, 36), 0);
    EXPECT_GE(countOf(loadedAt, end, true, 38), 8);
    // Every snare note-on must have a note-off, so none is left hanging.
    EXPECT_EQ(countOf(0, end, true, 38), countOf(0, end, false, 38));
}

TEST_F(PresetFile, BadFilesLoadNothingOrLoadSafely)
{
    const auto binary = home.path().getChildFile("binary.xml");
    {
        // The seed is fixed, so the same bytes are produced on every run.
        std::mt19937 random(20240611u);
        juce::MemoryBlock bytes;
        for (int i = 0; i < 4096; ++i)
        {
            const auto byte = static_cast<char>(random());
            bytes.append(&byte, 1);
        }
        ASSERT_TRUE(binary.replaceWithData(bytes.getData(), bytes.getSize()));
    }
    const auto deep = home.path().getChildFile("deep.xml");
    {
        // 100000 opening tags are written and never closed, ahead of a row.
        const auto text = "<KorvelZQRMivo>" + juce::String::repeatedString("<a>", 100000) +
                          "<PARAM id=\"map_x\" value=\"1\"/>";
        ASSERT_TRUE(mivo::test::writeText(deep, text));
    }
    const auto folder = home.path().getChildFile("folder.xml");
    ASSERT_TRUE(folder.createDirectory());

    // Each of these files must be refused: empty, truncated and doctype fixtures, random bytes, a
    // deep nesting, a directory, a path that does not exist, and a default File.
    const juce::File refused[] = {
        presetFixture("bad/empty.xml"),
        presetFixture("bad/truncated.xml"),
        presetFixture("bad/doctype.xml"),
        binary,
        deep,
        folder,
        home.path().getChildFile("none.xml"),
        juce::File(),
    };
    for (const auto& file : refused)
    {
        auto processor = makeProcessor();
        auto& manager = *processor->presetManager;
        setDistinctValues(*processor, 0.2);
        processor->chaosMode.store(1);
        processor->internalClockBpm.store(77.0f);
        processor->flushRequested.store(false);
        processor->parametersDirty.store(false);
        manager.currentAuthor = "kept";
        manager.modified.store(true);
        const auto current = presetFixture("older-indices.xml");
        // A current preset is set, so the test can show that a refused load does not replace it.
        manager.setCurrentPreset(current);
        const auto before = allRawValues(*processor);

        // A refused load must change nothing: parameters, chaos mode, tempo, the flush and dirty
        // flags, author, modified flag and current file all keep their values.
        EXPECT_FALSE(manager.loadPresetFromFile(file)) << file.getFullPathName();
        EXPECT_EQ(allRawValues(*processor), before) << file.getFullPathName();
        EXPECT_EQ(processor->chaosMode.load(), 1);
        EXPECT_EQ(processor->internalClockBpm.load(), 77.0f);
        EXPECT_FALSE(processor->flushRequested.load());
        EXPECT_FALSE(processor->parametersDirty.load());
        EXPECT_EQ(manager.currentAuthor, "kept");
        EXPECT_TRUE(manager.modified.load());
        EXPECT_EQ(manager.currentPresetFile, current);
    }

    {
        auto processor = makeProcessor();
        setDistinctValues(*processor, 0.2);
        const auto clockBefore = rawValue(*processor, "bd_clock_ratio");
        const auto durationBefore = rawValue(*processor, "note_duration");
        // The non-finite fixture loads. Its bad numbers end in range: several values become 0,
        // steps become 2 and the tempo becomes 40. Clock ratio and note duration keep their
        // earlier values.
        ASSERT_TRUE(processor->presetManager->loadPresetFromFile(presetFixture("bad/non-finite.xml")));
        expectEveryValueInRange(*processor, "non-finite");
        for (const char* id :
             {"topographic_x", "topographic_y", "bd_swing", "bd_shift", "bd_engine_probability"})
            EXPECT_EQ(rawValue(*processor, id), 0.0f) << id;
        EXPECT_EQ(rawValue(*processor, "sn_euclidean_steps"), 2.0f);
        EXPECT_EQ(rawValue(*processor, "bd_clock_ratio"), clockBefore);
        EXPECT_EQ(rawValue(*processor, "note_duration"), durationBefore);
        EXPECT_EQ(processor->internalClockBpm.load(), 40.0f);
        EXPECT_EQ(processor->presetManager->tutorialX, 0.0f);
    }

    {
        auto processor = makeProcessor();
        for (const char* id : {"bd_clock_ratio", "sn_clock_ratio", "note_duration", "linear_grid",
                               "linear_priority_bd", "linear_priority_sn", "linear_priority_hh"})
            setRealValue(*processor, id, 2.0f);
        // Huge numbers clamp to the range ends: map_x 255, map_y 0, swing 99 and humanize 127,
        // with a tempo of 240. Choice rows keep their starting 2.
        ASSERT_TRUE(processor->presetManager->loadPresetFromFile(presetFixture("bad/huge-numbers.xml")));
        expectEveryValueInRange(*processor, "huge numbers");
        EXPECT_EQ(rawValue(*processor, "topographic_x"), 255.0f);
        EXPECT_EQ(rawValue(*processor, "topographic_y"), 0.0f);
        EXPECT_EQ(rawValue(*processor, "bd_swing"), 99.0f);
        EXPECT_EQ(rawValue(*processor, "bd_humanize"), 127.0f);
        for (const char* id : {"bd_clock_ratio", "sn_clock_ratio", "note_duration", "linear_grid"})
            EXPECT_EQ(rawValue(*processor, id), 2.0f) << id << ": a long number is too large, not wrapped";
        // The kick's priority does not resolve, so the ranking is off and the others are capped.
        EXPECT_EQ(rawValue(*processor, "linear_priority_bd"), 2.0f);
        EXPECT_EQ(rawValue(*processor, "linear_priority_sn"), 0.0f);
        EXPECT_EQ(rawValue(*processor, "linear_priority_hh"), 1.0f);
        EXPECT_EQ(processor->internalClockBpm.load(), 240.0f);
    }
}

TEST_F(PresetFile, DamagedCopiesOfAPresetNeverLeaveAValueOutOfRange)
{
    const auto original = presetFixture("full-product.xml").loadFileAsString().toStdString();
    std::mt19937 random(77u);
    // The replacement set is made of markup, number, name and control characters. sizeof minus one
    // leaves out the string's terminating null.
    const char replacements[] = "<>\"=/&;-+.0123456789eEnNaAiIfF \n\x01\xff";

    auto processor = makeProcessor();
    for (int copy = 0; copy < 300; ++copy)
    {
        auto text = original;
        // Each copy gets one to eight random single-character replacements.
        const auto edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e)
            text[random() % text.size()] = replacements[random() % (sizeof(replacements) - 1)];

        const auto file = home.path().getChildFile("damaged.xml");
        ASSERT_TRUE(file.replaceWithData(text.data(), text.size()));
        // Whether the load is accepted does not matter here. Only the ranges afterwards are
        // checked.
        processor->presetManager->loadPresetFromFile(file);
        expectEveryValueInRange(*processor, "copy " + juce::String(copy));
        // The loop stops at the first failing copy, so one fault does not flood the output with up
        // to 300 reports.
        if (HasFailure())
            break;
    }
}

TEST_F(PresetFile, EveryInstalledFactoryPresetAndFixtureLoadsInRange)
{
    auto processor = makeProcessor();
    // Factory presets are found recursively in every subfolder, and the four fixtures are added to
    // them.
    auto files = StorageManager::getInstance().getPresetsFactoryDirectory().findChildFiles(
        juce::File::findFiles, true, "*.xml");
    for (const char* name : {"full-product.xml", "older-indices.xml", "tutorial.xml", "foreign-root.xml"})
        files.add(presetFixture(name));

    for (const auto& file : files)
    {
        // Values are spread again before each load, so a value left over from the previous file
        // cannot mask an out-of-range one.
        setDistinctValues(*processor, 0.5);
        EXPECT_TRUE(processor->presetManager->loadPresetFromFile(file)) << file.getFullPathName();
        expectEveryValueInRange(*processor, file.getFileName());
    }
}

// Regression: a value of many digits took time with the square of its length (a 4 MB value
// about four minutes), so such a preset held the window back at every start.
TEST_F(PresetFile, AFileOfOneLongValueLoadsInTimeLinearInItsSize)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Sanitized builds run several times slower; quadratic reading would still take minutes.
    constexpr double limitSeconds = 8.0;
#else
    constexpr double limitSeconds = 1.0;
#endif
    auto processor = makeProcessor();
    // Just under the 4 MiB cap, with room for the markup around the value.
    const int digits = 4 * 1024 * 1024 - 200;
    const juce::String digitRun = juce::String::repeatedString("3", digits);

    struct Case
    {
        const char* what;
        juce::String text;
    };
    // The long run is tried as a whole number, as digits after a point, and as a tutorial
    // attribute instead of a row.
    const Case cases[] = {
        {"whole digits", document("KorvelZQRMivo", row("map_x", digitRun))},
        {"fraction digits", document("KorvelZQRMivo", row("map_x", "0." + digitRun))},
        {"tutorial attribute", document("KorvelZQRMivo", {}, " tutorialX=\"0." + digitRun + "\"")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The check keeps each document within the size limit, so the measured time is spent
        // reading the value, not refusing the file.
        ASSERT_LE(c.text.getNumBytesAsUTF8(), static_cast<size_t>(4 * 1024 * 1024));
        const auto started = juce::Time::getMillisecondCounterHiRes();
        // Only the elapsed time and the resulting ranges are checked, not whether the load
        // succeeded.
        loadText(*processor, c.text);
        const auto seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
        EXPECT_LT(seconds, limitSeconds);
        expectEveryValueInRange(*processor, c.what);
    }
}
