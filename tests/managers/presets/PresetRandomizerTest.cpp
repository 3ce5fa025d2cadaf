/*
 * Checks PresetRandomizer::randomize against an independent model of its draws. The randomizer
 * first draws listed presets, one draw per preset but at most 30, with repeats, and drops draws
 * whose file cannot be read. Then, walking the parameters in layout order, it draws one donor from
 * that pool per parameter and gives the parameter the donor's stored value, skipping the _note
 * parameters and any parameter the donor does not store. Afterwards no preset is current and
 * modified is set; with no presets or no readable draw nothing changes.
 */
#include "managers/presets/PresetRandomizer.h"

#include "core/modules/timing/ClockRatioLadder.h"
#include "managers/presets/PresetManager.h"
#include "managers/presets/PresetNameTable.h"
#include "managers/storage/StorageManager.h"
#include "tests/managers/presets/PresetTestSupport.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>

using mivo::offline::ClockSource;
using mivo::test::rawValue;

namespace
{
// The generator as documented for juce::Random, written out independently: the seed steps
// by seed * 25214903917 + 11 modulo 2^48, and a draw below n is ((seed >> 16) * n) >> 32.
class ReferenceGenerator
{
public:
    // The seed is stored unmasked because the first step's mask reduces it modulo 2^48, and only
    // that residue affects the sequence.
    explicit ReferenceGenerator(std::int64_t seed)
        : state(static_cast<std::uint64_t>(seed))
    {
    }

    // Advances the state once per call, so callers must draw in exactly the randomizer's order.
    // For example, with n = 6 and v = 2^31, (2^31 * 6) >> 32 = 3; since v < 2^32, every result
    // lies in 0 to n - 1.
    int below(int n)
    {
        state = (state * 25214903917ULL + 11ULL) & ((1ULL << 48) - 1ULL);
        const auto v = static_cast<std::uint32_t>(state >> 16);
        return static_cast<int>((static_cast<std::uint64_t>(v) * static_cast<std::uint64_t>(n)) >> 32);
    }

private:
    std::uint64_t state;
};

// Parameters without a table entry, such as the notes and bd_swing, are stored under their own
// ids.
juce::String storedNameOf(const juce::String& id)
{
    const auto found = kApvtsToPresetName.find(id.toStdString());
    return found == kApvtsToPresetName.end() ? id : juce::String(found->second);
}

class Randomizer : public testing::Test
{
protected:
    // Runs after home and processor are built in declaration order, so it clears the factory
    // presets the processor just installed. It then rescans, leaving the listing empty.
    Randomizer()
    {
        // Only each test's own presets.
        for (const auto& root : {userRoot(), factoryRoot()})
        {
            root.deleteRecursively();
            root.createDirectory();
        }
        manager().scanUserPresets();
    }

    static juce::File userRoot() { return StorageManager::getInstance().getPresetsUserDirectory(); }
    static juce::File factoryRoot() { return StorageManager::getInstance().getPresetsFactoryDirectory(); }
    PresetManager& manager() { return *processor->presetManager; }

    std::vector<juce::RangedAudioParameter*> parametersInLayoutOrder() const
    {
        std::vector<juce::RangedAudioParameter*> list;
        for (auto* each : processor->getParameters())
            list.push_back(dynamic_cast<juce::RangedAudioParameter*>(each));
        return list;
    }

    // What the preset numbered index stores for a parameter: a different value for each
    // preset, in each kind's own form.
    static juce::String storedText(const juce::RangedAudioParameter& parameter, int index)
    {
        const auto id = parameter.getParameterID();
        // For clocks the index steps by 5 from 3 around the ladder (index 0 gives 3, index 1 gives
        // 8). Priorities are offset by the id's length, 18 for each linear_priority_xx id, so
        // index 0 gives 18 % 6 = 0, PRIORITY 1. Other parameters take (index + 1)/9 of their
        // range, written with three decimals.
        if (id.endsWith("clock_ratio"))
            return core::modules::timing::storageLabel((index * 5 + 3) %
                                                       core::modules::timing::ClockRatioLadder::size);
        if (id == "note_duration")
            return kNoteDurationLegacyLabels[static_cast<std::size_t>(index % 5)];
        if (id == "linear_grid")
            return kLinearGridLiveLabels[static_cast<std::size_t>((index + 1) % 6)];
        if (id.startsWith("linear_priority"))
            return kLinearPriorityLegacyLabels[static_cast<std::size_t>((index + id.length()) % 6)];
        const auto& range = parameter.getNormalisableRange();
        return juce::String(range.start + (range.end - range.start) * static_cast<float>(index + 1) / 9.0f,
                            3);
    }

    // The real value the audio thread reads after a parameter takes that stored text.
    static float expectedValue(const juce::RangedAudioParameter& parameter, int index)
    {
        const auto id = parameter.getParameterID();
        const auto text = storedText(parameter, index);
        float x = 0.0f;
        if (id.endsWith("clock_ratio"))
            x = static_cast<float>((index * 5 + 3) % core::modules::timing::ClockRatioLadder::size);
        else if (id == "note_duration")
            x = static_cast<float>(index % 5);
        else if (id == "linear_grid")
            x = static_cast<float>((index + 1) % 6);
        else if (id.startsWith("linear_priority"))
            x = static_cast<float>(std::min((index + id.length()) % 6, 2)); // three priorities here
        else
            x = text.getFloatValue();
        return parameter.convertFrom0to1(parameter.convertTo0to1(x));
    }

    // A preset storing every parameter (the notes too) as storedText gives them.
    void writeFullPreset(const juce::String& name, int index)
    {
        juce::String text("<KorvelZQRMivo>");
        for (auto* parameter : parametersInLayoutOrder())
            text << "<PARAM id=\"" << storedNameOf(parameter->getParameterID()) << "\" value=\""
                 << storedText(*parameter, index) << "\"/>";
        mivo::test::writeText(userRoot().getChildFile(name + ".xml"), text + "</KorvelZQRMivo>");
    }

    // Writes the rows verbatim, so partial and malformed presets can be made.
    void writePreset(const juce::String& name, const juce::String& rows)
    {
        mivo::test::writeText(userRoot().getChildFile(name + ".xml"),
                              "<KorvelZQRMivo>" + rows + "</KorvelZQRMivo>");
    }

    mivo::test::TemporaryHome home;
    // Built after home by declaration order, and before the constructor body wipes the roots.
    std::unique_ptr<KorvelZQRMivoProcessor> processor = mivo::offline::createProcessor(ClockSource::internal);
};
} // namespace

TEST_F(Randomizer, EachParameterTakesTheValueOfTheDonorTheSeedPicks)
{
    // P0..P5 in list order; P3 cannot be read and P5 stores the map's X alone.
    for (int i = 0; i < 6; ++i)
        if (i != 3 && i != 5)
            writeFullPreset("P" + juce::String(i), i);
    writePreset("P3", "<PARAM id=\"map_x\" value=\"1\"");
    writePreset("P5", "<PARAM id=\"map_x\" value=\"201\"/>");
    manager().scanUserPresets();
    ASSERT_EQ(manager().getPresets().size(), 6u);
    // Loading P0 and then setting the notes to 99 fixes a known start, captured in before.
    ASSERT_TRUE(manager().loadPreset("P0", ""));
    for (const auto* id : {"bd_note", "sn_note", "hh_note"})
        mivo::test::setRealValue(*processor, id, 99.0f);
    const auto before = mivo::test::allRawValues(*processor);

    const juce::int64 seed = 1718000123456;
    PresetRandomizer::randomize(manager(), seed);

    // Replays the randomizer: six draws among six presets, with index 3 dropped from the pool even
    // though its draw still advances the generator.
    ReferenceGenerator generator(seed);
    std::vector<int> pool;
    for (int draw = 0; draw < 6; ++draw)
        if (const auto index = generator.below(6); index != 3)
            pool.push_back(index);
    ASSERT_FALSE(pool.empty());

    std::set<int> donorsUsed;
    for (auto* parameter : parametersInLayoutOrder())
    {
        const auto id = parameter->getParameterID();
        if (id.endsWith("_note"))
        {
            EXPECT_EQ(rawValue(*processor, id), 99.0f) << id;
            continue;
        }
        // The per-parameter draws continue the same generator in layout order, skipping the notes,
        // as the randomizer must.
        const auto donor = pool[static_cast<std::size_t>(generator.below(static_cast<int>(pool.size())))];
        donorsUsed.insert(donor);
        // P5 sets only topographic_x, to 201; every other parameter drawn from P5 keeps its
        // earlier value.
        if (donor == 5)
        {
            const auto expected = id == "topographic_x" ? 201.0f : before.at(id);
            EXPECT_EQ(rawValue(*processor, id), expected) << id << " from P5";
        }
        else
        {
            EXPECT_NEAR(rawValue(*processor, id), expectedValue(*parameter, donor), 1e-4)
                << id << " from P" << donor;
        }
    }
    EXPECT_GT(donorsUsed.size(), 1u) << "a seed that mixes presets";

    // A mix matches no file, so the current preset is cleared and modified is set.
    EXPECT_EQ(manager().currentPresetName, "");
    EXPECT_EQ(manager().currentPresetCategory, "");
    EXPECT_EQ(manager().currentPresetFile, juce::File());
    EXPECT_TRUE(manager().modified.load());
}

// Zero-padded names keep the listing order equal to the numbers, so Q10 does not sort before Q2
// and each pool index equals the map X that preset stores.
TEST_F(Randomizer, DrawsThirtyPresetsAtMost)
{
    for (int i = 0; i < 40; ++i)
        writePreset("Q" + juce::String(i).paddedLeft('0', 2),
                    "<PARAM id=\"map_x\" value=\"" + juce::String(i) + "\"/>");
    manager().scanUserPresets();

    for (const juce::int64 seed : {juce::int64(1), juce::int64(987654321), juce::int64(1718000999999)})
    {
        PresetRandomizer::randomize(manager(), seed);

        // Only 30 of the 40 presets are drawn. topographic_x, first in layout order, takes the
        // first per-parameter draw below 30.
        ReferenceGenerator generator(seed);
        std::vector<int> pool;
        for (int draw = 0; draw < 30; ++draw)
            pool.push_back(generator.below(40));
        // The map's X is the first parameter of the layout.
        EXPECT_EQ(rawValue(*processor, "topographic_x"),
                  static_cast<float>(pool[static_cast<std::size_t>(generator.below(30))]))
            << seed;
    }
}

TEST_F(Randomizer, TheSameSeedGivesTheSameMix)
{
    for (int i = 0; i < 4; ++i)
        writeFullPreset("R" + juce::String(i), i);
    manager().scanUserPresets();

    const auto start = mivo::test::allRawValues(*processor);
    PresetRandomizer::randomize(manager(), 42);
    const auto first = mivo::test::allRawValues(*processor);

    for (const auto& [id, value] : start)
        mivo::test::setRealValue(*processor, id, value);
    // Every parameter was put back to its start value above, so both runs begin from one state and
    // must end equal.
    PresetRandomizer::randomize(manager(), 42);
    EXPECT_EQ(mivo::test::allRawValues(*processor), first);
}

// With a single preset the seed cannot change the outcome, which is why the clock time serves as
// seed.
TEST_F(Randomizer, StoredTextsAreConvertedAsThePresetReaderConvertsThem)
{
    // With one preset every draw picks it, whatever the clock gives.
    writePreset("Only", "<PARAM id=\"bd_clock\" value=\"x1\"/>"
                        "<PARAM id=\"sn_clock\" value=\"x7.5\"/>"
                        "<PARAM id=\"hh_clock\" value=\"22\"/>"
                        "<PARAM id=\"bd_priority\" value=\"PRIORITY 5\"/>"
                        "<PARAM id=\"sn_priority\" value=\"priority 2\"/>"
                        "<PARAM id=\"hh_priority\" value=\"bogus\"/>"
                        "<PARAM id=\"note_duration\" value=\"16N\"/>"
                        "<PARAM id=\"linear_grid\" value=\"MIN\"/>"
                        "<PARAM id=\"map_x\" value=\"abc\"/>"
                        "<PARAM id=\"map_y\" value=\"1e9\"/>"
                        "<PARAM id=\"bd_density\" value=\"-5\"/>"
                        "<PARAM id=\"sn_density\" value=\" 12xyz\"/>"
                        "<PARAM id=\"hh_density\"/>"
                        "<PARAM id=\"bd_steps\" value=\"5\"/>"
                        "<PARAM id=\"bd_steps\" value=\"9\"/>"
                        "<param id=\"sn_steps\" value=\"7\"/>"
                        "<PARAM id=\"bd_note\" value=\"12\"/>"
                        "<PARAM id=\"bd_swing\" value=\"nan\"/>");
    manager().scanUserPresets();
    ASSERT_TRUE(manager().loadPreset("Only", ""));

    // Values set after loading show which parameters keep their own value rather than taking one
    // from the file.
    mivo::test::setRealValue(*processor, "sn_clock_ratio", 4.0f);
    mivo::test::setRealValue(*processor, "density_hh", 77.0f);
    mivo::test::setRealValue(*processor, "linear_priority_hh", 1.0f);
    mivo::test::setRealValue(*processor, "topographic_y", 3.0f);
    mivo::test::setRealValue(*processor, "sn_euclidean_steps", 20.0f);
    mivo::test::setRealValue(*processor, "bd_note", 40.0f);
    mivo::test::setRealValue(*processor, "hh_euclidean_steps", 19.0f);
    mivo::test::setRealValue(*processor, "bd_swing", 10.0f);
    const auto before = mivo::test::allRawValues(*processor);

    PresetRandomizer::randomize(manager(), juce::Time::currentTimeMillis());

    // Taken from the file: x1 gives 11 and 22 is used as an index. PRIORITY 5 resolves to 4 and is
    // clamped to 2, and priority 2 gives 1. abc and nan read as 0, 1e9 becomes 255, -5 becomes 0,
    // ' 12xyz' reads as 12, and a row with no value gives 0, not the 77 set above. Kept: x7.5 and
    // bogus resolve to nothing, the lower-case param row is ignored, the first bd_steps row wins
    // over the second, and bd_note stays 40.
    const std::map<juce::String, float> expected{
        {"bd_clock_ratio", 11.0f},    {"sn_clock_ratio", 4.0f},     {"hh_clock_ratio", 22.0f},
        {"linear_priority_bd", 2.0f}, {"linear_priority_sn", 1.0f}, {"linear_priority_hh", 1.0f},
        {"note_duration", 2.0f},      {"linear_grid", 5.0f},        {"topographic_x", 0.0f},
        {"topographic_y", 255.0f},    {"density_bd", 0.0f},         {"density_sd", 12.0f},
        {"density_hh", 0.0f},         {"bd_euclidean_steps", 5.0f}, {"sn_euclidean_steps", 20.0f},
        {"bd_note", 40.0f},           {"bd_swing", 0.0f},
    };
    auto after = mivo::test::allRawValues(*processor);
    for (const auto& [id, value] : expected)
        EXPECT_EQ(after.at(id), value) << id;
    for (const auto& [id, value] : before)
    {
        if (expected.count(id) == 0)
        {
            EXPECT_EQ(after.at(id), value) << id << " is not stored and stays";
        }
    }

    EXPECT_EQ(manager().currentPresetName, "");
    EXPECT_TRUE(manager().modified.load());
}

// An empty listing leaves everything as it was, including the current name and modified.
TEST_F(Randomizer, WithoutPresetsOrReadableDrawsNothingChanges)
{
    manager().currentPresetName = "Kept";
    const auto before = mivo::test::allRawValues(*processor);

    PresetRandomizer::randomize(manager(), 7);
    EXPECT_EQ(mivo::test::allRawValues(*processor), before);
    EXPECT_EQ(manager().currentPresetName, "Kept");
    EXPECT_FALSE(manager().modified.load());

    // A truncated file, and one with no preset root but 100 nested elements, give no readable draw
    // either, so again nothing changes.
    writePreset("Broken", "<PARAM");
    mivo::test::writeText(userRoot().getChildFile("Deep.xml"), juce::String::repeatedString("<a>", 100) +
                                                                   juce::String::repeatedString("</a>", 100));
    manager().scanUserPresets();
    PresetRandomizer::randomize(manager(), 7);
    EXPECT_EQ(mivo::test::allRawValues(*processor), before);
    EXPECT_EQ(manager().currentPresetName, "Kept");
    EXPECT_FALSE(manager().modified.load());
}
