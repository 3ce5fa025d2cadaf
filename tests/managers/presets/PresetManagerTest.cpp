/*
 * Exercises the preset manager of an offline processor: listing presets from a user root and a
 * factory root, loading by name and category, stepping within a category, deriving a current
 * preset's category from its path, restoring session state, following moved items and recording
 * the last preset in a settings file. The fixture empties both roots in SetUp. Each test writes
 * its own presets with addPreset and then calls scanUserPresets, since the listing reflects the
 * disk only as of the last scan. Each preset stores a distinct map X, so loadedMapX tells which
 * file a load read.
 */
#include "managers/presets/PresetManager.h"
#include "managers/storage/FactoryContentInstaller.h"
#include "managers/storage/StorageManager.h"

#include "tests/managers/presets/PresetTestSupport.h"
#include "tests/support/TemporaryHome.h"

#include <FactoryPresetData.h>
#include <gtest/gtest.h>

using mivo::offline::ClockSource;
using mivo::test::rawValue;

namespace
{

using Listing = std::vector<std::tuple<juce::String, juce::String, bool>>; // category, name, factory

// Fixture giving each test a temporary home, a fresh processor and empty preset roots.
class PresetManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // An internal clock makes this processor act as the standalone. Its loads write the
        // settings file, which the host-clocked processor in
        // RecordsTheLastPresetOnlyInTheStandalone does not.
        processor = mivo::offline::createProcessor(ClockSource::internal);
        // The standalone's start-up preset is current now; these tests begin with none.
        manager().currentPresetFile = juce::File();
        manager().currentPresetName = {};
        manager().currentPresetCategory = {};
        // Whatever the program carries, these tests list their own presets only.
        userRoot().deleteRecursively();
        factoryRoot().deleteRecursively();
        userRoot().createDirectory();
        factoryRoot().createDirectory();
    }

    static juce::File userRoot() { return StorageManager::getInstance().getPresetsUserDirectory(); }
    static juce::File factoryRoot() { return StorageManager::getInstance().getPresetsFactoryDirectory(); }

    // Valid only while processor is alive; APostedRestoreCallbackOutlivingTheManagerDoesNothing
    // resets it and does not call this afterwards.
    PresetManager& manager() { return *processor->presetManager; }

    // A preset that sets the map's X to mapX, so that a test can tell which file was loaded.
    static juce::File addPreset(const juce::File& root, const juce::String& relativePath, int mapX = 1)
    {
        // map_x is the stored name of the topographic_x parameter, which loadedMapX reads back.
        // EXPECT_TRUE is used rather than ASSERT_TRUE because gtest's fatal assertions need a
        // function returning void.
        const auto file = root.getChildFile(relativePath);
        EXPECT_TRUE(mivo::test::writeText(file, "<KorvelZQRMivo><PARAM id=\"map_x\" value=\"" +
                                                    juce::String(mapX) + "\"/></KorvelZQRMivo>"));
        return file;
    }

    // The listing of the edge cases: both roots' top levels mixed, user categories on both
    // sides of the factory ones, one name in both roots.
    void addMixedPresets()
    {
        // The top level gets two names differing only in case, a dot file, an upper-case extension
        // and a .txt file. The listing keeps the first three, shows LOUD.XML as LOUD and drops
        // notes.txt.
        addPreset(userRoot(), "Ambient.xml", 10);
        addPreset(userRoot(), "ambient.xml", 11);
        addPreset(userRoot(), ".hidden.xml", 12);
        addPreset(userRoot(), "LOUD.XML", 13);
        addPreset(userRoot(), "notes.txt");
        addPreset(factoryRoot(), "[Factory] Init.xml", 20);
        // Drums and drums become separate categories, with 808 sorting before both.
        // Drums/Kicks/deep.xml lies two levels down and is never listed.
        addPreset(userRoot(), "Drums/x.xml", 30);
        addPreset(userRoot(), "drums/y.xml", 31);
        addPreset(userRoot(), "808/z.xml", 32);
        addPreset(userRoot(), "Drums/Kicks/deep.xml", 33);
        addPreset(factoryRoot(), "[Factory] Simple/a.xml", 40);
        addPreset(factoryRoot(), "[Factory] Simple/b.xml", 41);
        addPreset(factoryRoot(), "[Factory] Simple/c.xml", 42);
        addPreset(factoryRoot(), "[Factory] Complex/A Boom.xml", 50);
        // Same category and name as the factory preset above, so the listing holds both, with the
        // factory copy first.
        addPreset(userRoot(), "[Factory] Complex/A Boom.xml", 51);
        // Without this rescan the files just written would not be listed.
        manager().scanUserPresets();
    }

    // Flattens the listing into tuples so that EXPECT_EQ checks the order together with category,
    // name and root.
    Listing listing() const
    {
        Listing result;
        for (const auto& item : processor->presetManager->getAllPresetsWithCategories())
            result.emplace_back(item.category, item.name, item.isFactory);
        return result;
    }

    int loadedMapX() { return static_cast<int>(rawValue(*processor, "topographic_x")); }

    // The standalone's own settings file, which its constructor sets up.
    juce::File settingsFile() const { return home.dataFolder().getChildFile("KorvelZQRMivo.settings"); }

    // A settings file set up on any processor as the standalone sets up its own.
    juce::File configureSettingsFile(KorvelZQRMivoProcessor& target)
    {
        // Mirrors the standalone's options, so a host-clocked processor can be pointed at the very
        // file the standalone uses. This lets the test show that it still writes nothing.
        juce::PropertiesFile::Options options;
        options.applicationName = "KorvelZQRMivo";
        options.filenameSuffix = ".settings";
        options.folderName = home.dataFolder().getFullPathName();
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        target.appProperties.setStorageParameters(options);
        return home.dataFolder().getChildFile("KorvelZQRMivo.settings");
    }

    static juce::StringPairArray savedKeys(const juce::File& settings)
    {
        // Builds a new PropertiesFile on each call, so the test sees what was saved to disk rather
        // than a copy held in memory.
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return juce::PropertiesFile(settings, options).getAllProperties();
    }

    // Members are destroyed in reverse order of declaration, so the processor goes before the
    // temporary home whose data folder it writes into.
    mivo::test::TemporaryHome home;
    std::unique_ptr<KorvelZQRMivoProcessor> processor;
};

} // namespace

// Uses its own temporary home and processor rather than the fixture, because the fixture's SetUp
// wipes the factory root that construction fills.
TEST(PresetManagerConstruction, InstallsTheEmbeddedPresetsAndListsThem)
{
    mivo::test::TemporaryHome home;
    auto processor = mivo::offline::createProcessor(ClockSource::internal);

    const auto config = home.dataFolder().getChildFile("Config");
    // Construction installs the factory content. It writes a version file reading 1.0 and a
    // manifest under Config, and creates the user root.
    EXPECT_EQ(config.getChildFile(FactoryContentInstaller::presetsVersionFileName).loadFileAsString(), "1.0");
    EXPECT_TRUE(config.getChildFile(FactoryContentInstaller::presetsManifestFileName).existsAsFile());
    EXPECT_TRUE(home.dataFolder().getChildFile("Presets/User").isDirectory());

    // Listed: every embedded file at the top of the factory folder or one folder down.
    juce::StringArray expected;
    // Embedded names encode folders with a double underscore. A name with at most one of them is
    // expected, with .xml dropped and the separator turned into a slash. For example,
    // Bass__Deep.xml becomes Bass/Deep, while A__B__C.xml, two folders down, is left out.
    for (int i = 0; i < FactoryPresetData::namedResourceListSize; ++i)
    {
        const juce::String source(FactoryPresetData::originalFilenames[i]);
        if (source.endsWithIgnoreCase(".xml") &&
            !source.fromFirstOccurrenceOf("__", false, false).contains("__"))
            expected.add(source.upToLastOccurrenceOf(".", false, false).replace("__", "/"));
    }
    juce::StringArray listed;
    for (const auto& preset : processor->presetManager->getPresets())
    {
        EXPECT_TRUE(preset.isFactory);
        // Joined in the same category/name form as expected; a top-level preset is its name alone.
        listed.add(preset.category.isEmpty() ? preset.name : preset.category + "/" + preset.name);
    }
    // Both sides are sorted case-sensitively, so only their contents, not the listing order, are
    // compared.
    expected.sort(false);
    listed.sort(false);
    EXPECT_EQ(listed, expected);
}

// The order is by category, then by name, comparing characters by code. At the top level '.' < 'A'
// < 'L' < '[' < 'a' puts .hidden first and ambient last, and among categories 808 < Drums <
// [Factory] ones < drums. Factory and user presets are interleaved, and of two equal entries the
// factory one comes first.
TEST_F(PresetManagerTest, ListsBothRootsSortedByCategoryThenName)
{
    addMixedPresets();
    const Listing expected{
        {"", ".hidden", false},
        {"", "Ambient", false},
        {"", "LOUD", false},
        {"", "[Factory] Init", true},
        {"", "ambient", false},
        {"808", "z", false},
        {"Drums", "x", false},
        {"[Factory] Complex", "A Boom", true},
        {"[Factory] Complex", "A Boom", false},
        {"[Factory] Simple", "a", true},
        {"[Factory] Simple", "b", true},
        {"[Factory] Simple", "c", true},
        {"drums", "y", false},
    };
    EXPECT_EQ(listing(), expected);
    // Index 7 is the first A Boom, so the factory file is the one listed before the user copy.
    EXPECT_EQ(manager().getPresets()[7].file, factoryRoot().getChildFile("[Factory] Complex/A Boom.xml"));

    // A rescan sees what changed on disk.
    userRoot().getChildFile("Drums").deleteRecursively();
    // Removing Drums drops only x, because deep was never listed, so the count falls by one.
    manager().scanUserPresets();
    EXPECT_EQ(listing().size(), expected.size() - 1);
}

// loadPreset takes the first listed entry whose name matches exactly. An empty category matched A
// Boom in [Factory] Complex, so it does not limit the search to the top level.
TEST_F(PresetManagerTest, LoadsTheFirstListedPresetOfANameAndCategory)
{
    addMixedPresets();

    EXPECT_TRUE(manager().loadPreset("A Boom", ""));
    EXPECT_EQ(loadedMapX(), 50);
    EXPECT_EQ(manager().currentPresetCategory, "[Factory] Complex");

    // ambient and Ambient are distinct presets, and 11 belongs to the lower-case file.
    EXPECT_TRUE(manager().loadPreset("ambient", ""));
    EXPECT_EQ(loadedMapX(), 11);
    EXPECT_EQ(manager().currentPresetName, "ambient");

    EXPECT_TRUE(manager().loadPreset("x", "Drums"));
    EXPECT_EQ(loadedMapX(), 30);
    EXPECT_FALSE(manager().loadPreset("y", "Drums")) << "categories compare exactly";

    // Sets modified so that each failed load below can be shown to leave the flag, the current
    // name and every raw parameter value as they were.
    manager().modified.store(true);
    const auto values = mivo::test::allRawValues(*processor);
    // Each pair names nothing listed: a missing name, deep (two levels down) with either category,
    // a case variant, and a non-XML file.
    const std::pair<const char*, const char*> unlisted[] = {
        {"Nothing", ""}, {"deep", ""}, {"deep", "Drums/Kicks"}, {"AMBIENT", ""}, {"notes", ""}};
    for (const auto& [name, category] : unlisted)
    {
        EXPECT_FALSE(manager().loadPreset(name, category)) << name;
        EXPECT_EQ(manager().currentPresetName, "x");
        EXPECT_TRUE(manager().modified.load());
        EXPECT_EQ(mivo::test::allRawValues(*processor), values);
    }
}

// Both roots hold Cat/Same, with the factory copy listed first, and breaking it after the scan
// leaves both listed. The load fails instead of going on to the user copy, so map X never becomes
// 61.
TEST_F(PresetManagerTest, AFailedLoadOfTheFirstMatchIsFinal)
{
    addPreset(factoryRoot(), "Cat/Same.xml", 60);
    addPreset(userRoot(), "Cat/Same.xml", 61);
    manager().scanUserPresets();
    ASSERT_TRUE(factoryRoot().getChildFile("Cat/Same.xml").replaceWithText("<broken"));

    EXPECT_FALSE(manager().loadPreset("Same", "Cat"));
    EXPECT_NE(loadedMapX(), 61);
}

// Stepping follows the listing order of the current category and wraps around. From c, next gives
// a; from c again, previous gives b.
TEST_F(PresetManagerTest, StepsWithinTheCurrentCategoryAndWrapsAround)
{
    addMixedPresets();

    ASSERT_TRUE(manager().loadPreset("c", "[Factory] Simple"));
    EXPECT_TRUE(manager().loadNextPreset());
    EXPECT_EQ(manager().currentPresetName, "a");
    EXPECT_TRUE(manager().loadPreviousPreset());
    EXPECT_EQ(manager().currentPresetName, "c");
    EXPECT_TRUE(manager().loadPreviousPreset());
    EXPECT_EQ(manager().currentPresetName, "b");

    // Reloading the only member of 808 still counts as a load and clears modified.
    ASSERT_TRUE(manager().loadPreset("z", "808"));
    processor->presetManager->modified.store(true);
    EXPECT_TRUE(manager().loadNextPreset());
    EXPECT_EQ(manager().currentPresetName, "z") << "a category of one reloads it";
    EXPECT_FALSE(manager().modified.load());

    // Same name in both roots: the two are separate steps.
    ASSERT_TRUE(manager().loadPreset("A Boom", "[Factory] Complex"));
    // From the factory A Boom, next reaches the user copy that follows it in the listing. Next
    // again wraps back to the factory file.
    EXPECT_TRUE(manager().loadNextPreset());
    EXPECT_EQ(manager().currentPresetFile, userRoot().getChildFile("[Factory] Complex/A Boom.xml"));
    EXPECT_TRUE(manager().loadNextPreset());
    EXPECT_EQ(manager().currentPresetFile, factoryRoot().getChildFile("[Factory] Complex/A Boom.xml"));
}

// Stepping starts from the current file's position, not from a lookup by name. From ambient, the
// fifth and last top-level entry, next wraps to .hidden; from Ambient, the second, it reaches
// LOUD.
TEST_F(PresetManagerTest, StepsFromTheExactFileAmongNamesDifferingInCase)
{
    addMixedPresets();

    ASSERT_TRUE(manager().loadPreset("ambient", ""));
    EXPECT_TRUE(manager().loadNextPreset());
    EXPECT_EQ(manager().currentPresetName, ".hidden") << "ambient is the last top-level preset";

    ASSERT_TRUE(manager().loadPreset("Ambient", ""));
    EXPECT_TRUE(manager().loadNextPreset());
    EXPECT_EQ(manager().currentPresetName, "LOUD");
}

// With no current preset, previous starts from the end of the top level and lands on ambient. A
// current file that is not listed, here two levels down, makes next start from the top level's
// first entry, .hidden.
TEST_F(PresetManagerTest, WithoutACurrentListedPresetSteppingWalksTheTopLevel)
{
    addMixedPresets();

    EXPECT_TRUE(manager().loadPreviousPreset());
    EXPECT_EQ(manager().currentPresetName, "ambient");

    manager().setCurrentPreset(userRoot().getChildFile("Drums/Kicks/deep.xml"));
    EXPECT_TRUE(manager().loadNextPreset());
    EXPECT_EQ(manager().currentPresetName, ".hidden");
}

// With an empty listing both directions fail. With only a categorised preset and none current
// there is no top-level entry to start from, so the step fails and the name stays empty.
TEST_F(PresetManagerTest, SteppingFailsWhenThereIsNothingToStepTo)
{
    EXPECT_FALSE(manager().loadNextPreset());
    EXPECT_FALSE(manager().loadPreviousPreset());

    addPreset(userRoot(), "Drums/x.xml");
    manager().scanUserPresets();
    EXPECT_FALSE(manager().loadNextPreset()) << "no top-level preset to start from";
    EXPECT_EQ(manager().currentPresetName, "");
}

// setCurrentPreset names the preset after the file and takes the category from the root holding
// it. That is the relative folder path under a preset root, or the parent folder's name for a file
// outside the roots.
TEST_F(PresetManagerTest, CurrentPresetTakesItsCategoryFromTheRootHoldingIt)
{
    const auto legacy = home.path().getChildFile("legacy");
    // Files under this folder and under the storage manager's factory root both get categories
    // relative to their own root.
    manager().setFactoryPresetDirectory(legacy);
    EXPECT_EQ(manager().getFactoryPresetDirectory(), legacy);

    const struct
    {
        juce::File file;
        const char* category;
    } cases[] = {
        {factoryRoot().getChildFile("Top.xml"), ""},
        {userRoot().getChildFile("Drums/Kicks/Deep.xml"), "Drums/Kicks"},
        {userRoot().getChildFile("Drums/One.xml"), "Drums"},
        {home.path().getChildFile("Downloads/Found.xml"), "Downloads"},
        {legacy.getChildFile("Old/Legacy.xml"), "Old"},
        {legacy.getChildFile("Legacy.xml"), ""},
        // Not the user root: paths compare exactly.
        {userRoot().getSiblingFile("user").getChildFile("Lower.xml"), "user"},
    };
    for (const auto& c : cases)
    {
        manager().setCurrentPreset(c.file);
        EXPECT_EQ(manager().currentPresetFile, c.file);
        EXPECT_EQ(manager().currentPresetName, c.file.getFileNameWithoutExtension());
        EXPECT_EQ(manager().currentPresetCategory, c.category) << c.file.getFullPathName();
    }

    // A newly built manager reports the fixed system folder as its factory directory, unaffected
    // by the setting made on the fixture's manager above.
    EXPECT_EQ(PresetManager(processor->apvts, *processor).getFactoryPresetDirectory(),
              juce::File("/usr/share/Korvel Audio/KorvelZQRMivo"));
}

// restoreSessionState makes a preset current by name and category without loading it, so raw
// parameter values stay as they were.
TEST_F(PresetManagerTest, RestoresTheSessionsPresetWithoutReadingIt)
{
    addMixedPresets();
    int calls = 0;
    manager().onPresetStateChanged = [&calls] { ++calls; };

    const auto values = mivo::test::allRawValues(*processor);
    manager().restoreSessionState("A Boom", "[Factory] Complex", true);
    // The user copy is deleted without a rescan, and the second restore settles on the factory
    // file, the one still on disk.
    userRoot().getChildFile("[Factory] Complex/A Boom.xml").deleteFile();
    manager().restoreSessionState("A Boom", "[Factory] Complex", true);
    EXPECT_EQ(manager().currentPresetFile, factoryRoot().getChildFile("[Factory] Complex/A Boom.xml"));
    EXPECT_EQ(manager().currentPresetCategory, "[Factory] Complex");
    // modified takes the flag passed in, and each restore raises restoringState.
    EXPECT_TRUE(manager().modified.load());
    EXPECT_TRUE(manager().restoringState.load());
    EXPECT_EQ(mivo::test::allRawValues(*processor), values);
    EXPECT_EQ(calls, 0) << "the callback is posted, not called";

    manager().restoreSessionState("x", "Drums", false);
    EXPECT_EQ(manager().currentPresetFile, userRoot().getChildFile("Drums/x.xml"));
    EXPECT_FALSE(manager().modified.load());

    // Found nowhere: still current, at the user folder's path where a save would put it.
    manager().restoreSessionState("Gone", "Drums/Kicks", false);
    EXPECT_EQ(manager().currentPresetFile, userRoot().getChildFile("Drums/Kicks/Gone.xml"));
    EXPECT_EQ(manager().currentPresetCategory, "Drums/Kicks");

    manager().restoringState.store(false);
    // An empty name clears the current file, name and category even though a category is given. It
    // still applies the flag and raises restoringState.
    manager().restoreSessionState("", "Drums", true);
    EXPECT_EQ(manager().currentPresetFile, juce::File());
    EXPECT_EQ(manager().currentPresetName, "");
    EXPECT_EQ(manager().currentPresetCategory, "");
    EXPECT_TRUE(manager().modified.load());
    EXPECT_TRUE(manager().restoringState.load());
    EXPECT_EQ(calls, 0);
    // Each of the five restores above posted one callback, and running the queue delivers all
    // five.
    mivo::test::runPostedCalls();
    EXPECT_EQ(calls, 5);
}

// A restore whose name or category holds a parent reference, an absolute path, an empty segment or
// a lone dot clears the current preset, replacing Before.xml. It still applies the modified flag.
TEST_F(PresetManagerTest, RestoredNamesNeverLeadOutOfThePresetRoots)
{
    const struct
    {
        const char* name;
        const char* category;
    } cases[] = {{"../../../escaped", ""}, {"x", "../.."},        {"x", "/etc"},
                 {"a/../../b", ""},        {"x", "Drums//Kicks"}, {"x", "."}};
    for (const auto& c : cases)
    {
        manager().setCurrentPreset(userRoot().getChildFile("Before.xml"));
        manager().restoreSessionState(c.name, c.category, true);
        EXPECT_EQ(manager().currentPresetFile, juce::File()) << c.name << " in " << c.category;
        EXPECT_TRUE(manager().modified.load());
    }

    // A leading ~ is kept as a literal folder and file name under the user root. The expected path
    // is therefore built as a string, since getChildFile treats ~ as the home folder.
    manager().restoreSessionState("~home", "~cat", false);
    EXPECT_EQ(manager().currentPresetFile.getFullPathName(),
              userRoot().getFullPathName() + "/~cat/~home.xml");
}

// The restore posts its callback, and destroying the processor first must leave that call doing
// nothing, so calls, captured by reference, stays 0.
TEST_F(PresetManagerTest, APostedRestoreCallbackOutlivingTheManagerDoesNothing)
{
    int calls = 0;
    manager().onPresetStateChanged = [&calls] { ++calls; };
    manager().restoreSessionState("Any", "", false);
    processor.reset();
    mivo::test::runPostedCalls();
    EXPECT_EQ(calls, 0);
}

// notifyItemMoved rebases the current file when the moved item is that file or one of its folders.
// It then updates name and category, calls onPresetStateChanged once and rewrites the settings
// file.
TEST_F(PresetManagerTest, FollowsMovesOfTheCurrentPresetAndRecordsThem)
{
    const auto settings = settingsFile();
    addPreset(userRoot(), "Drums/x.xml");
    manager().scanUserPresets();
    ASSERT_TRUE(manager().loadPreset("x", "Drums"));
    EXPECT_EQ(savedKeys(settings)["last_preset_name"], "x");

    int calls = 0;
    manager().onPresetStateChanged = [&calls] { ++calls; };

    // Neither path contains the current file, so there is no callback and no change.
    manager().notifyItemMoved(userRoot().getChildFile("Other"), userRoot().getChildFile("Elsewhere"));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(manager().currentPresetCategory, "Drums");

    // The folder "Drums" was renamed "Beats".
    ASSERT_TRUE(userRoot().getChildFile("Drums").moveFileTo(userRoot().getChildFile("Beats")));
    manager().notifyItemMoved(userRoot().getChildFile("Drums"), userRoot().getChildFile("Beats"));
    EXPECT_EQ(manager().currentPresetFile, userRoot().getChildFile("Beats/x.xml"));
    EXPECT_EQ(manager().currentPresetCategory, "Beats");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(savedKeys(settings)["last_preset_category"], "Beats");

    // The file itself was renamed.
    manager().notifyItemMoved(userRoot().getChildFile("Beats/x.xml"), userRoot().getChildFile("Beats/y.xml"));
    EXPECT_EQ(manager().currentPresetName, "y");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(savedKeys(settings)["last_preset_name"], "y");

    // A folder whose name begins with "~" stays a folder of the root.
    manager().notifyItemMoved(userRoot(), home.path().getChildFile("moved"));
    // The user root was not moved on disk; the current file follows the notified paths alone.
    EXPECT_EQ(manager().currentPresetFile, home.path().getChildFile("moved/Beats/y.xml"));
    // Formed from the full path: juce::File::getChildFile would read "~Beats" as a home folder.
    const juce::File tildeFolder(userRoot().getFullPathName() + "/~Beats");
    manager().notifyItemMoved(home.path().getChildFile("moved/Beats"), tildeFolder);
    EXPECT_EQ(manager().currentPresetFile.getFullPathName(), userRoot().getFullPathName() + "/~Beats/y.xml");
    EXPECT_EQ(manager().currentPresetCategory, "~Beats");
    // Moving the root again keeps ~Beats as a plain folder inside the new location.
    manager().notifyItemMoved(userRoot(), home.path().getChildFile("moved2"));
    EXPECT_EQ(manager().currentPresetFile.getFullPathName(),
              home.path().getChildFile("moved2").getFullPathName() + "/~Beats/y.xml");
}

// Loads in the standalone save the last preset's name and category and nothing else. An empty
// category is still written as a key.
TEST_F(PresetManagerTest, RecordsTheLastPresetOnlyInTheStandalone)
{
    addPreset(userRoot(), "Drums/x.xml");
    addPreset(userRoot(), "Top.xml");
    manager().scanUserPresets();

    const auto settings = settingsFile();
    EXPECT_TRUE(manager().loadPreset("x", "Drums"));
    auto keys = savedKeys(settings);
    EXPECT_EQ(keys["last_preset_name"], "x");
    EXPECT_EQ(keys["last_preset_category"], "Drums");
    EXPECT_TRUE(manager().loadPreset("Top", ""));
    keys = savedKeys(settings);
    EXPECT_EQ(keys["last_preset_name"], "Top");
    EXPECT_TRUE(keys.containsKey("last_preset_category"));
    EXPECT_EQ(keys["last_preset_category"], "");
    EXPECT_EQ(keys.size(), 2);

    settings.deleteFile();
    // The settings file was deleted just above, so exists() shows that this host-clocked processor
    // writes nothing, even though it is pointed at the same file.
    auto plugin = mivo::offline::createProcessor(ClockSource::host);
    configureSettingsFile(*plugin);
    plugin->presetManager->scanUserPresets();
    EXPECT_TRUE(plugin->presetManager->loadPreset("x", "Drums"));
    EXPECT_FALSE(settings.exists());
}

// onPresetStateChanged runs inside loadPreset, after the name is updated, unlike the posted
// callback of restoreSessionState. A load also clears modified.
TEST_F(PresetManagerTest, ASuccessfulLoadReportsItselfSynchronously)
{
    addPreset(userRoot(), "Top.xml", 77);
    manager().scanUserPresets();

    juce::String seenName;
    manager().onPresetStateChanged = [this, &seenName] { seenName = manager().currentPresetName; };
    manager().modified.store(true);
    ASSERT_TRUE(manager().loadPreset("Top", ""));
    EXPECT_EQ(seenName, "Top");
    EXPECT_FALSE(manager().modified.load());
    EXPECT_EQ(loadedMapX(), 77);
}
