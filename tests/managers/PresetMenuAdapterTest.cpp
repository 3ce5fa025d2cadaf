/*
 * Tests the preset browser adapter against a real processor in a temporary home. The tests cover
 * listing factory and user presets, loading, saving, deleting and renaming, folder operations,
 * favourites, metadata and randomising. Each test writes preset files under the user or factory
 * root and calls rescan whenever the scanned list must include them. It then checks the adapter's
 * answers, the files on disk, the trash under the temporary home and how often the adapter
 * reported a change. Some tests drive the preset manager directly to set the modified flag,
 * callbacks or session state.
 */
#include "managers/PresetMenuAdapter.h"

#include "managers/PresetManager.h"
#include "managers/StorageManager.h"
#include "tests/managers/BrowserTestSupport.h"
#include "tests/managers/PresetTestSupport.h"
#include "tests/support/TemporaryHome.h"

#include <FactoryPresetData.h>
#include <gtest/gtest.h>

using mivo::offline::ClockSource;
using mivo::test::entriesOf;
using mivo::test::Entry;
using mivo::test::rawValue;

namespace
{
// The installed factory presets plus each test's own user presets, with a temporary home.
class PresetBrowser : public testing::Test
{
protected:
    // Every test starts with a fresh processor, adapter and home, so files and counts never leak
    // between tests.
    PresetBrowser()
    {
        // Counting onChanged lets each test assert which operations notify: loads, failed lookups
        // and metadata edits leave the count alone, while saves, deletes, renames and folder
        // changes raise it.
        adapter.onChanged = [this] { ++changes; };
    }

    // Both roots are looked up through the storage singleton on each call, so a test that deletes
    // a root still addresses the same path afterwards.
    static juce::File userRoot() { return StorageManager::getInstance().getPresetsUserDirectory(); }
    static juce::File factoryRoot() { return StorageManager::getInstance().getPresetsFactoryDirectory(); }

    // The manager belongs to the processor, so this reference is valid for as long as the fixture
    // lives.
    PresetManager& manager() { return *processor->presetManager; }

    // A preset that sets the map's X to mapX, so that a test can tell which file was loaded.
    static juce::File addPreset(const juce::File& root, const juce::String& relativePath, int mapX = 1)
    {
        // EXPECT rather than ASSERT reports a failed write but still returns the path, since a
        // helper returning a value cannot use ASSERT.
        const auto file = root.getChildFile(relativePath);
        // A single PARAM element means a load changes exactly one value the test can read back,
        // which tells apart presets that share a name.
        EXPECT_TRUE(mivo::test::writeTextFile(file, "<KorvelZQRMivo><PARAM id=\"map_x\" value=\"" +
                                                        juce::String(mapX) + "\"/></KorvelZQRMivo>"));
        return file;
    }

    // The tests rely on a stored map_x value arriving in this parameter: a preset written with
    // mapX 77 reads back 77 after loading.
    int loadedMapX() { return static_cast<int>(rawValue(*processor, "topographic_x")); }

    bool isTrashed(const juce::File& original) const
    {
        // Matches the full original path against the list of trashed paths kept under the
        // temporary home, so only files removed during this test can match.
        return mivo::test::trashedPaths(home.path()).contains(original.getFullPathName());
    }

    // The names of the embedded factory presets of one category, as the installer lays them out.
    static juce::StringArray factoryNamesIn(const juce::String& category)
    {
        juce::StringArray names;
        // Walks the embedded resource table rather than the installed folder, so the expected
        // names do not depend on what the adapter scans.
        for (int i = 0; i < FactoryPresetData::namedResourceListSize; ++i)
        {
            const juce::String source(FactoryPresetData::originalFilenames[i]);
            // The "__" suffix keeps one category from matching another that merely starts with the
            // same words.
            if (source.startsWith(category + "__") && source.endsWith(".xml"))
                names.add(
                    source.fromFirstOccurrenceOf("__", false, false).upToLastOccurrenceOf(".", false, false));
        }
        return names;
    }

    // Declared first, so the temporary home is constructed before the processor and adapter and
    // destroyed after them.
    mivo::test::TemporaryHome home;
    std::unique_ptr<KorvelZQRMivoProcessor> processor = mivo::offline::createProcessor(ClockSource::internal);
    // Every adapter a test builds from this path shares one favourites file, which lets a second
    // adapter read what the first one stored.
    juce::File favoritesFile =
        home.dataFolder().getChildFile("Config").getChildFile(PresetMenuAdapter::favoritesFileName);
    // Members initialise in declaration order, so the processor exists before the adapter binds to
    // its preset manager.
    PresetMenuAdapter adapter{*processor->presetManager, favoritesFile};
    int changes = 0;
};
} // namespace

TEST_F(PresetBrowser, NamesItselfAndOffersTheRandomiserAndItsOwnFavourites)
{
    EXPECT_EQ(adapter.getTypeName(), "PRESETS");
    EXPECT_TRUE(adapter.supportsRandomize());
    ASSERT_NE(adapter.getFavoritesStore(), nullptr);
    // The same pointer on both calls shows the adapter owns one store, so a toggle through one
    // call is seen through the next.
    EXPECT_EQ(adapter.getFavoritesStore(), adapter.getFavoritesStore());

    // The store is loaded on construction.
    adapter.getFavoritesStore()->toggleFavorite("[Factory] Simple/x");
    // The favourite key need not name an existing preset to be stored and read back.
    PresetMenuAdapter second(manager(), favoritesFile);
    EXPECT_TRUE(second.getFavoritesStore()->isFavorite("[Factory] Simple/x"));
}

// Folders come before presets, and within each group factory entries come before user entries. The
// third Entry field marks a folder and the fourth a factory item.
TEST_F(PresetBrowser, TheTopLevelListsFoldersFirstAndFactoryBeforeUser)
{
    addPreset(userRoot(), "Alpha.xml");
    addPreset(userRoot(), "zeta.xml");
    addPreset(userRoot(), "Drums/x.xml");
    // A user folder named like a factory category merges into it: only one "[Factory] Simple" row
    // appears, flagged factory.
    addPreset(userRoot(), "[Factory] Simple/Mine.xml");
    // A folder with no presets is still listed at the top level.
    userRoot().getChildFile("empty").createDirectory();
    adapter.rescan();

    const std::vector<Entry> expected{
        {"[Factory] Complex", "[Factory] Complex", true, true},
        {"[Factory] Euclidean", "[Factory] Euclidean", true, true},
        {"[Factory] Simple", "[Factory] Simple", true, true},
        {"[Factory] Tutorial Presets", "[Factory] Tutorial Presets", true, true},
        {"Drums", "Drums", true, false},
        {"empty", "empty", true, false},
        {"[Factory] Init", "[Factory] Init", false, true},
        {"Alpha", "Alpha", false, false},
        {"zeta", "zeta", false, false},
    };
    EXPECT_EQ(entriesOf(adapter.getItemsAt("")), expected);
}

// A user preset that shares a factory preset's name is listed in addition to it, not in its place.
TEST_F(PresetBrowser, ACategoryListsEveryScannedPresetOfBothRoots)
{
    const auto factoryNames = factoryNamesIn("[Factory] Simple");
    // Guards the use of factoryNames[0] below.
    ASSERT_GT(factoryNames.size(), 2);
    addPreset(userRoot(), "[Factory] Simple/Mine.xml");
    addPreset(userRoot(), "[Factory] Simple/" + factoryNames[0] + ".xml");
    adapter.rescan();

    std::vector<Entry> expected;
    auto sortedNames = factoryNames;
    sortedNames.sort(true);
    for (const auto& name : sortedNames)
        expected.emplace_back(name, "[Factory] Simple/" + name, false, true);
    expected.emplace_back(factoryNames[0], "[Factory] Simple/" + factoryNames[0], false, false);
    expected.emplace_back("Mine", "[Factory] Simple/Mine", false, false);
    // The two user entries may come in either order: their names differ.
    auto listed = entriesOf(adapter.getItemsAt("[Factory] Simple"));
    ASSERT_EQ(listed.size(), expected.size());
    // Only the last two entries are sorted, so the factory entries must still match in their
    // listed order.
    std::sort(listed.end() - 2, listed.end());
    std::sort(expected.end() - 2, expected.end());
    EXPECT_EQ(listed, expected);
}

TEST_F(PresetBrowser, DeeperFoldersAreReadFromBothRootsOnDisk)
{
    addPreset(userRoot(), "Drums/x.xml");
    addPreset(userRoot(), "Drums/Kicks/deep.xml");
    addPreset(factoryRoot(), "Drums/Kicks/deep.xml");
    addPreset(factoryRoot(), "Drums/Kicks/only.xml");
    // A non-preset file in the folder is ignored by the disk listing.
    mivo::test::writeTextFile(userRoot().getChildFile("Drums/Kicks/notes.txt"), "x");
    // The same subfolder under both roots yields one entry per root.
    userRoot().getChildFile("Drums/Kicks/Sub").createDirectory();
    factoryRoot().getChildFile("Drums/Kicks/Sub").createDirectory();
    adapter.rescan();

    // A folder under both roots is listed twice, a preset under both once, from the user root.
    EXPECT_EQ(entriesOf(adapter.getItemsAt("Drums/Kicks")), (std::vector<Entry>{
                                                                {"Sub", "Drums/Kicks/Sub", true, true},
                                                                {"Sub", "Drums/Kicks/Sub", true, false},
                                                                {"only", "Drums/Kicks/only", false, true},
                                                                {"deep", "Drums/Kicks/deep", false, false},
                                                            }));

    // The scanned "x" is not listed again from disk; "Kicks" comes from both roots.
    EXPECT_EQ(entriesOf(adapter.getItemsAt("Drums")), (std::vector<Entry>{
                                                          {"Kicks", "Drums/Kicks", true, true},
                                                          {"Kicks", "Drums/Kicks", true, false},
                                                          {"x", "Drums/x", false, false},
                                                      }));

    // Unknown folders, at the top or deeper, give an empty list rather than failing.
    EXPECT_TRUE(adapter.getItemsAt("Nowhere").empty());
    EXPECT_TRUE(adapter.getItemsAt("Drums/Nowhere").empty());
}

TEST_F(PresetBrowser, AnEmptyDataFolderListsNothing)
{
    // With both roots gone the top level is empty, so even the factory entries come from what is
    // found on disk.
    userRoot().deleteRecursively();
    factoryRoot().deleteRecursively();
    adapter.rescan();
    EXPECT_TRUE(adapter.getItemsAt("").empty());
}

TEST_F(PresetBrowser, LoadsFromTheListThenUnscannedUserFilesThenTheLegacyFolder)
{
    // A top-level preset is loaded with an empty category, and a load alone leaves the preset
    // unmodified.
    EXPECT_TRUE(adapter.loadItem("[Factory] Init", ""));
    EXPECT_EQ(adapter.getCurrentItemName(), "[Factory] Init");
    EXPECT_EQ(adapter.getCurrentItemCategory(), "");
    EXPECT_FALSE(adapter.isCurrentItemModified());

    // Not rescanned, so this load must fall back to finding the file under the user root.
    addPreset(userRoot(), "Later/New.xml", 77);
    EXPECT_TRUE(adapter.loadItem("New", "Later"));
    EXPECT_EQ(loadedMapX(), 77);
    EXPECT_EQ(adapter.getCurrentItemCategory(), "Later");

    const auto legacy = home.path().getChildFile("legacy");
    // The legacy folder is the last place searched, after the scanned list and the user files.
    manager().setFactoryPresetDirectory(legacy);
    addPreset(legacy, "Old/Vintage.xml", 88);
    EXPECT_TRUE(adapter.loadItem("Vintage", "Old"));
    EXPECT_EQ(loadedMapX(), 88);

    // A missing name fails, and so does the right name under the wrong category, so the legacy
    // lookup also matches the folder.
    EXPECT_FALSE(adapter.loadItem("Missing", "Old"));
    EXPECT_FALSE(adapter.loadItem("Vintage", ""));
    // None of these loads, successful or not, raised onChanged.
    EXPECT_EQ(changes, 0);
}

TEST_F(PresetBrowser, SaveAsWritesAUserPresetAndMakesItCurrent)
{
    // Points the settings file into the temporary data folder, so the last preset name and
    // category written by the save stay inside the test home.
    juce::PropertiesFile::Options options;
    options.applicationName = "KorvelZQRMivo";
    options.filenameSuffix = ".settings";
    options.folderName = home.dataFolder().getFullPathName();
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    processor->appProperties.setStorageParameters(options);
    int stateChanges = 0;
    manager().onPresetStateChanged = [&] { ++stateChanges; };

    mivo::test::setRealValue(*processor, "topographic_x", 123.0f);
    // Setting the flag first proves the save clears it.
    manager().modified.store(true);

    ASSERT_TRUE(adapter.saveItemAs("My Beat", "Mine/Sub"));

    const auto file = userRoot().getChildFile("Mine/Sub/My Beat.xml");
    ASSERT_TRUE(file.existsAsFile());
    const auto text = file.loadFileAsString();
    // The file opens with an XML declaration and CRLF, and every line break in it is a CRLF.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    EXPECT_FALSE(text.replace("\r\n", "").containsChar('\n'));
    EXPECT_TRUE(text.contains("<PARAM id=\"map_x\" value=\"123\"/>")) << text;

    EXPECT_EQ(adapter.getCurrentItemName(), "My Beat");
    EXPECT_EQ(adapter.getCurrentItemCategory(), "Mine/Sub");
    EXPECT_FALSE(adapter.isCurrentItemModified());
    // One successful save gives exactly one adapter notification and one manager state change.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(stateChanges, 1);
    auto* settings = processor->appProperties.getUserSettings();
    EXPECT_EQ(settings->getValue("last_preset_name"), "My Beat");
    EXPECT_EQ(settings->getValue("last_preset_category"), "Mine/Sub");

    // A first-level folder is scanned at once.
    EXPECT_TRUE(adapter.saveItemAs("Top", "Mine"));
    EXPECT_TRUE(mivo::test::writeTextFile(file, "overwritten")); // and an existing file is replaced:
    EXPECT_TRUE(adapter.saveItemAs("My Beat", "Mine/Sub"));
    EXPECT_TRUE(file.loadFileAsString().contains("map_x"));
    // "Mine" now lists the folder and the preset saved beside it without a rescan.
    EXPECT_EQ(entriesOf(adapter.getItemsAt("Mine")),
              (std::vector<Entry>{{"Sub", "Mine/Sub", true, false}, {"Top", "Mine/Top", false, false}}));
}

TEST_F(PresetBrowser, SaveRewritesTheCurrentUserPresetOnly)
{
    // With nothing loaded there is no file to rewrite, so the save fails without notifying.
    EXPECT_FALSE(adapter.saveItem()) << "no current preset";
    EXPECT_EQ(changes, 0);

    ASSERT_TRUE(adapter.loadItem("[Factory] Init", ""));
    EXPECT_TRUE(adapter.isFactoryItem("[Factory] Init", ""));
    EXPECT_FALSE(adapter.saveItem()) << "factory presets are read-only";
    EXPECT_EQ(changes, 0);
    // Saving a factory preset does not fall back to writing a user copy.
    EXPECT_FALSE(userRoot().getChildFile("[Factory] Init.xml").exists());

    addPreset(userRoot(), "Drums/Mine.xml", 5);
    adapter.rescan();
    ASSERT_TRUE(adapter.loadItem("Mine", "Drums"));
    mivo::test::setRealValue(*processor, "topographic_x", 99.0f);
    // Marked modified so the save can be seen to clear the flag.
    manager().modified.store(true);

    EXPECT_TRUE(adapter.saveItem());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(adapter.isCurrentItemModified());
    EXPECT_TRUE(userRoot().getChildFile("Drums/Mine.xml").loadFileAsString().contains("value=\"99\""));
}

TEST_F(PresetBrowser, AFailedWriteReportsFalseAndKeepsTheCurrentPreset)
{
    ASSERT_TRUE(adapter.saveItemAs("Kept", "Mine"));
    manager().modified.store(true);
    // Reset so the counts below cover only the failing saves.
    changes = 0;

    // A folder in the file's place: the write fails and the folder stays.
    userRoot().getChildFile("Mine/Blocked.xml").createDirectory();
    EXPECT_FALSE(adapter.saveItemAs("Blocked", "Mine"));
    EXPECT_EQ(changes, 1) << "the save was attempted";
    // After the failed write, the current preset keeps its name and its modified flag.
    EXPECT_EQ(adapter.getCurrentItemName(), "Kept");
    EXPECT_TRUE(adapter.isCurrentItemModified());
    EXPECT_TRUE(userRoot().getChildFile("Mine/Blocked.xml").isDirectory());

    const auto kept = userRoot().getChildFile("Mine/Kept.xml");
    ASSERT_TRUE(kept.deleteFile());
    // Putting a folder where the current file was makes the plain save fail too. It still
    // notifies, raising the count to 2.
    ASSERT_TRUE(kept.createDirectory());
    EXPECT_FALSE(adapter.saveItem());
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(adapter.isCurrentItemModified());
}

TEST_F(PresetBrowser, DeleteMovesTheFileToTheTrashAndClearsTheCurrentPreset)
{
    const auto file = addPreset(userRoot(), "Drums/Boom.xml");
    adapter.rescan();
    ASSERT_TRUE(adapter.loadItem("Boom", "Drums"));
    manager().modified.store(true);

    EXPECT_TRUE(adapter.deleteItem("Boom", "Drums"));
    EXPECT_FALSE(file.exists());
    EXPECT_TRUE(isTrashed(file));
    EXPECT_EQ(adapter.getCurrentItemName(), "");
    EXPECT_EQ(adapter.getCurrentItemCategory(), "");
    EXPECT_TRUE(adapter.isCurrentItemModified()) << "left as it was";
    EXPECT_EQ(changes, 1);
    // The category listing no longer shows the deleted preset, without a rescan.
    EXPECT_TRUE(adapter.getItemsAt("Drums").empty());

    // A second delete of the same item finds nothing and does not notify.
    EXPECT_FALSE(adapter.deleteItem("Boom", "Drums"));
    EXPECT_EQ(changes, 1);

    // Not scanned yet, and two levels down: found on disk.
    const auto deep = addPreset(userRoot(), "Drums/Kicks/Deep.xml");
    EXPECT_TRUE(adapter.deleteItem("Deep", "Drums/Kicks"));
    EXPECT_TRUE(isTrashed(deep));
}

TEST_F(PresetBrowser, DeletingATopLevelPresetNeverReachesOneOfTheSameNameInACategory)
{
    const auto inCategory = addPreset(userRoot(), "Drums/Boom.xml");
    adapter.rescan();

    // No top-level Boom exists, and the same name in Drums is not taken instead.
    EXPECT_FALSE(adapter.deleteItem("Boom", ""));
    EXPECT_TRUE(inCategory.existsAsFile());

    // On disk but not yet scanned: that file goes, not the listed one in Drums.
    const auto topLevel = addPreset(userRoot(), "Boom.xml");
    EXPECT_TRUE(adapter.deleteItem("Boom", ""));
    EXPECT_FALSE(topLevel.exists());
    EXPECT_TRUE(inCategory.existsAsFile());
    // Exactly one path was trashed, the top-level file.
    EXPECT_EQ(mivo::test::trashedPaths(home.path()), juce::StringArray(topLevel.getFullPathName()));
}

TEST_F(PresetBrowser, NamesAreMatchedLiterallyNeverAsWildcards)
{
    const auto boom = addPreset(userRoot(), "Other/Boom.xml");
    adapter.rescan();

    // Drums does not exist, and each pattern would match Boom in Other if it were read as a
    // wildcard. Every operation must therefore fail.
    for (const auto* pattern : {"B*m", "B?om", "*", "[B]oom"})
    {
        EXPECT_FALSE(adapter.deleteItem(pattern, "Drums")) << pattern;
        EXPECT_FALSE(adapter.renameItem(pattern, "Renamed", "Drums")) << pattern;
        // An empty root tag is what metadata lookup returns when no file was found.
        EXPECT_EQ(adapter.getItemMetadata(pattern, "Drums").rootTag, "") << pattern;
        EXPECT_FALSE(adapter.saveItemMetadata(pattern, "Drums", "me", "")) << pattern;
    }
    EXPECT_TRUE(boom.existsAsFile());
    // The file content is unchanged byte for byte, so no metadata save touched it.
    EXPECT_EQ(boom.loadFileAsString(), "<KorvelZQRMivo><PARAM id=\"map_x\" value=\"1\"/></KorvelZQRMivo>");

    // A file that really has such a name is found by the search, and only that one.
    const auto starred = addPreset(userRoot(), "Other/B*m.xml");
    // Deleted though its category is given as Drums, because the search of the user folder finds
    // it in Other.
    EXPECT_TRUE(adapter.deleteItem("B*m", "Drums"));
    EXPECT_TRUE(isTrashed(starred));
    EXPECT_TRUE(boom.existsAsFile());
}

TEST_F(PresetBrowser, RenameKeepsAFileInItsFolderAndTheCurrentPresetCurrent)
{
    const auto file = addPreset(userRoot(), "Drums/Old.xml", 3);
    addPreset(userRoot(), "Drums/Taken.xml", 4);
    adapter.rescan();
    ASSERT_TRUE(adapter.loadItem("Old", "Drums"));

    // A rename onto an existing name fails, leaves both files as they were and does not notify.
    EXPECT_FALSE(adapter.renameItem("Old", "Taken", "Drums"));
    EXPECT_TRUE(file.existsAsFile());
    EXPECT_TRUE(userRoot().getChildFile("Drums/Taken.xml").loadFileAsString().contains("\"4\""));
    EXPECT_EQ(changes, 0);

    EXPECT_TRUE(adapter.renameItem("Old", "New", "Drums"));
    EXPECT_FALSE(file.exists());
    EXPECT_TRUE(userRoot().getChildFile("Drums/New.xml").existsAsFile());
    // The current preset follows the rename, so a later plain save writes the new file.
    EXPECT_EQ(adapter.getCurrentItemName(), "New");
    EXPECT_EQ(adapter.getCurrentItemCategory(), "Drums");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(adapter.loadItem("New", "Drums"));

    // Found by the search of the user folder: renamed where it lies.
    addPreset(userRoot(), "Elsewhere/Lost.xml");
    EXPECT_TRUE(adapter.renameItem("Lost", "Found", "Drums"));
    EXPECT_TRUE(userRoot().getChildFile("Elsewhere/Found.xml").existsAsFile());
    EXPECT_FALSE(userRoot().getChildFile("Drums/Found.xml").exists());

    // Renaming a name found nowhere fails.
    EXPECT_FALSE(adapter.renameItem("Missing", "Any", "Drums"));
}

TEST_F(PresetBrowser, FoldersAreMadeTrashedAndRenamedUnderTheUserRootOnly)
{
    EXPECT_TRUE(adapter.createFolder("Mine", ""));
    EXPECT_TRUE(userRoot().getChildFile("Mine").isDirectory());
    EXPECT_FALSE(adapter.createFolder("Mine", ""));
    // Missing parent folders are created along the way.
    EXPECT_TRUE(adapter.createFolder("Deep", "Mine/Missing"));
    EXPECT_TRUE(userRoot().getChildFile("Mine/Missing/Deep").isDirectory());
    EXPECT_EQ(changes, 2);

    // The user root, factory-prefixed folders and missing folders are all refused without
    // notification.
    EXPECT_FALSE(adapter.deleteFolder(""));
    EXPECT_FALSE(adapter.deleteFolder("[Factory] Simple"));
    EXPECT_FALSE(adapter.renameFolder("[Factory] Simple", "Mine2"));
    EXPECT_FALSE(adapter.deleteFolder("Nowhere"));
    EXPECT_EQ(changes, 2);

    // The prefix test is exact: another case is a user folder like any other.
    userRoot().getChildFile("[factory] lower").createDirectory();
    EXPECT_TRUE(adapter.deleteFolder("[factory] lower"));
    EXPECT_TRUE(isTrashed(userRoot().getChildFile("[factory] lower")));

    addPreset(userRoot(), "Mine/In.xml");
    adapter.rescan();
    EXPECT_TRUE(adapter.deleteFolder("Mine"));
    EXPECT_TRUE(isTrashed(userRoot().getChildFile("Mine")));
    EXPECT_FALSE(userRoot().getChildFile("Mine").exists());
    // The trashed folder's presets vanish from the listing without a rescan.
    EXPECT_TRUE(adapter.getItemsAt("Mine").empty());
    // Four changes so far: two creates and two deletes.
    EXPECT_EQ(changes, 4);
}

TEST_F(PresetBrowser, AFolderRenameCarriesTheCurrentPresetAndTheFavouritesAlong)
{
    addPreset(userRoot(), "Drums/Snare.xml");
    addPreset(userRoot(), "Drums/Old/Tom.xml");
    // "Drumsets" starts with "Drums", and its favourite must survive the folder rename unchanged.
    addPreset(userRoot(), "Drumsets/Hat.xml");
    adapter.rescan();
    ASSERT_TRUE(adapter.loadItem("Snare", "Drums"));

    auto& favorites = *adapter.getFavoritesStore();
    for (const auto* key : {"Drums/Snare", "Drums/Old/Tom", "Drumsets/Hat"})
        favorites.toggleFavorite(key);

    // What the browser does after a successful folder rename.
    ASSERT_TRUE(adapter.renameFolder("Drums", "Kits"));
    favorites.renameFolder("Drums", "Kits");

    EXPECT_TRUE(userRoot().getChildFile("Kits/Old/Tom.xml").existsAsFile());
    EXPECT_FALSE(userRoot().getChildFile("Drums").exists());
    EXPECT_EQ(adapter.getCurrentItemName(), "Snare");
    EXPECT_EQ(adapter.getCurrentItemCategory(), "Kits");
    // One folder rename gives one notification.
    EXPECT_EQ(changes, 1);

    // A new adapter reads the favourites file again, proving the store's rename was persisted.
    PresetMenuAdapter reopened(manager(), favoritesFile);
    EXPECT_EQ(reopened.getFavoritesStore()->getSortedFavorites(),
              (std::vector<juce::String>{"Drumsets/Hat", "Kits/Snare", "Kits/Old/Tom"}));

    // Every favourite still names a listed item, as the browser checks when it opens.
    for (const auto& key : reopened.getFavoritesStore()->getSortedFavorites())
    {
        // A key is split at its last slash, so "Kits/Old/Tom" gives folder "Kits/Old" and name
        // "Tom".
        const auto folder = key.upToLastOccurrenceOf("/", false, false);
        const auto name = key.fromLastOccurrenceOf("/", false, false);
        bool listed = false;
        for (const auto& item : adapter.getItemsAt(folder))
            listed = listed || (!item.isFolder && item.name == name);
        EXPECT_TRUE(listed) << key;
    }

    // The rename fails because the target folder already exists. An empty source and a missing
    // source also fail, and none of these notify.
    EXPECT_FALSE(adapter.renameFolder("Kits", "Drumsets")) << "the target exists";
    EXPECT_FALSE(adapter.renameFolder("", "Any"));
    EXPECT_FALSE(adapter.renameFolder("Nowhere", "Any"));
    EXPECT_EQ(changes, 1);
}

TEST_F(PresetBrowser, AFolderRenamedToTheFactoryPrefixIsTreatedAsFactory)
{
    addPreset(userRoot(), "Mine/A.xml");
    adapter.rescan();

    // The factory test looks only at the name prefix, so the renamed user folder is now listed as
    // factory.
    ASSERT_TRUE(adapter.renameFolder("Mine", "[Factory] Mine"));
    const auto top = adapter.getItemsAt("");
    const auto found =
        std::find_if(top.begin(), top.end(), [](const auto& item) { return item.name == "[Factory] Mine"; });
    ASSERT_NE(found, top.end());
    EXPECT_TRUE(found->isFactory);

    // Once treated as factory, the folder can be neither deleted nor renamed, and its file stays
    // put.
    EXPECT_FALSE(adapter.deleteFolder("[Factory] Mine"));
    EXPECT_FALSE(adapter.renameFolder("[Factory] Mine", "Mine"));
    EXPECT_TRUE(userRoot().getChildFile("[Factory] Mine/A.xml").existsAsFile());
}

TEST_F(PresetBrowser, FactoryFlagsComeFromTheFirstListedPresetOfThatNameAndCategory)
{
    const auto simple = factoryNamesIn("[Factory] Simple");
    addPreset(userRoot(), "Drums/Mine.xml");
    adapter.rescan();

    // The factory flag is looked up by name and category in the listed entries.
    EXPECT_TRUE(adapter.isFactoryItem(simple[0], "[Factory] Simple"));
    EXPECT_FALSE(adapter.isFactoryItem("Mine", "Drums"));
    EXPECT_FALSE(adapter.isFactoryItem(simple[0], "")) << "an empty folder is the top level only";
    // A name unknown in the category is not factory.
    EXPECT_FALSE(adapter.isFactoryItem("Unknown", "[Factory] Simple"));
}

TEST_F(PresetBrowser, MetadataIsReadAndRewrittenInTheItemsFile)
{
    const auto factory = adapter.getItemMetadata("[Factory] Init", "");
    // The factory preset's root tag is read even though it differs from the user files' tag.
    EXPECT_EQ(factory.rootTag, "KorvelZQR");

    const auto file = userRoot().getChildFile("Drums/Plain.xml");
    mivo::test::writeTextFile(
        file, "<KorvelZQRMivo version=\"1.0\"><description>one</description>"
              "<PARAM id=\"map_x\" value=\"5\"/><DESCRIPTION>two</DESCRIPTION></KorvelZQRMivo>");
    // There is no author attribute, so the author is empty. Of the two description elements, the
    // lowercase one is read.
    auto metadata = adapter.getItemMetadata("Plain", "Drums");
    EXPECT_EQ(metadata.author, "");
    EXPECT_EQ(metadata.description, "one");
    EXPECT_EQ(metadata.rootTag, "KorvelZQRMivo");

    // An empty description removes them all; an empty author is written all the same.
    ASSERT_TRUE(adapter.saveItemMetadata("Plain", "Drums", "", ""));
    auto rewritten = juce::parseXML(file);
    ASSERT_NE(rewritten, nullptr);
    // The author attribute is written even when empty. Only the PARAM child is left, so both
    // description elements went, whatever their case.
    EXPECT_TRUE(rewritten->hasAttribute("author"));
    EXPECT_EQ(rewritten->getNumChildElements(), 1);
    EXPECT_TRUE(file.loadFileAsString().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

    const auto longText = juce::String::repeatedString("d", 1500);
    // A 1500-character description is cut to its first 1000 characters.
    ASSERT_TRUE(adapter.saveItemMetadata("Plain", "Drums", "Me", longText));
    metadata = adapter.getItemMetadata("Plain", "Drums");
    EXPECT_EQ(metadata.author, "Me");
    EXPECT_EQ(metadata.description, longText.substring(0, 1000));
    rewritten = juce::parseXML(file);
    EXPECT_EQ(rewritten->getAttributeName(0), "version") << "an attribute present keeps its place";
    EXPECT_EQ(rewritten->getChildByName("PARAM")->getStringAttribute("value"), "5");
    // Metadata reads and writes do not notify.
    EXPECT_EQ(changes, 0);

    // A missing file gives an empty root tag and a failed save.
    EXPECT_EQ(adapter.getItemMetadata("Missing", "Drums").rootTag, "");
    EXPECT_FALSE(adapter.saveItemMetadata("Missing", "Drums", "Me", "x"));
    mivo::test::writeTextFile(userRoot().getChildFile("Drums/Broken.xml"), "<KorvelZQRMivo>");
    // Unparsable XML is treated like a missing file, and the failed save leaves its text
    // untouched.
    EXPECT_EQ(adapter.getItemMetadata("Broken", "Drums").rootTag, "");
    EXPECT_FALSE(adapter.saveItemMetadata("Broken", "Drums", "Me", "x"));
    EXPECT_EQ(userRoot().getChildFile("Drums/Broken.xml").loadFileAsString(), "<KorvelZQRMivo>");
}

TEST_F(PresetBrowser, CurrentMetadataIsWrittenWithTheNextSave)
{
    // A 1200-character description is capped at 1000 when stored on the manager, without
    // notification.
    adapter.setCurrentItemMetadata("User", juce::String::repeatedString("e", 1200));
    EXPECT_EQ(manager().currentAuthor, "User");
    EXPECT_EQ(manager().currentDescription.length(), 1000);
    EXPECT_EQ(changes, 0);

    // The pending author and description are written into the file by the next save.
    ASSERT_TRUE(adapter.saveItemAs("Described", ""));
    const auto metadata = adapter.getItemMetadata("Described", "");
    EXPECT_EQ(metadata.author, "User");
    EXPECT_EQ(metadata.description, juce::String::repeatedString("e", 1000));
}

TEST_F(PresetBrowser, RandomizeMixesStoredPresetsIntoAnUnnamedModifiedState)
{
    // With a single preset every draw picks it, whatever the clock gives.
    factoryRoot().deleteRecursively();
    // This preset's value differs from the 3 set below, so reading 201 afterwards proves randomize
    // loaded from the stored preset.
    addPreset(userRoot(), "Only.xml", 201);
    adapter.rescan();
    ASSERT_TRUE(adapter.loadItem("Only", ""));
    mivo::test::setRealValue(*processor, "topographic_x", 3.0f);
    int stateChanges = 0;
    manager().onPresetStateChanged = [&] { ++stateChanges; };

    adapter.randomize();

    EXPECT_EQ(loadedMapX(), 201);
    // After randomizing there is no current name or category, the state counts as modified and
    // neither callback fired.
    EXPECT_EQ(adapter.getCurrentItemName(), "");
    EXPECT_EQ(adapter.getCurrentItemCategory(), "");
    EXPECT_TRUE(adapter.isCurrentItemModified());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(stateChanges, 0);
}

// Regression: the browser listed only files ending in ".xml" exactly, and a name restored from
// a state addressed a "Mine.xml" that a save wrote beside the user's "Mine.XML".
TEST_F(PresetBrowser, AnUpperCaseEndingIsListedLoadedAndSavedOverInPlace)
{
    // The upper-case ending is listed, with its extension dropped, like any ".xml" file.
    const auto upper = addPreset(userRoot(), "Drums/Deep/Mine.XML", 5);
    adapter.rescan();
    EXPECT_EQ(entriesOf(adapter.getItemsAt("Drums/Deep")),
              (std::vector<Entry>{{"Mine", "Drums/Deep/Mine", false, false}}));
    ASSERT_TRUE(adapter.loadItem("Mine", "Drums/Deep"));
    EXPECT_EQ(loadedMapX(), 5);

    const auto top = addPreset(userRoot(), "Drums/Top.XML", 6);
    adapter.rescan();
    // Restoring the session by name and category resolves to the existing ".XML" file once the
    // posted calls have run.
    manager().restoreSessionState("Top", "Drums", true);
    mivo::test::runPostedCalls();
    EXPECT_EQ(manager().currentPresetFile, top);

    mivo::test::setRealValue(*processor, "topographic_x", 99.0f);
    // The plain save writes into the ".XML" file the restore picked.
    ASSERT_TRUE(adapter.saveItem());
    EXPECT_TRUE(top.loadFileAsString().contains("value=\"99\""));
    EXPECT_FALSE(userRoot().getChildFile("Drums/Top.xml").exists()) << "no second file beside it";
    // The other upper-case preset is left in place.
    EXPECT_TRUE(upper.existsAsFile());
}
