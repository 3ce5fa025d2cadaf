/*
 * Tests for the kit-mapping menu adapter: listing, loading, saving, renaming, deleting and folder
 * handling over the installed factory tree and a per-test user tree. The fixture builds a
 * processor and wraps its mapping manager in an adapter whose favorites file sits under a
 * temporary home. It counts every onChanged call, so each test can check how many edits were
 * announced. Helpers write tiny mapping files whose kick note shows which file was loaded, and
 * pick a factory mapping two folders deep from the manager's scanned list. Tests that add files
 * call rescan before listing, while some load without a rescan to reach the on-disk fallback.
 */
#include "managers/MidiMappingMenuAdapter.h"

#include "managers/MidiMappingManager.h"
#include "managers/StorageManager.h"
#include "tests/managers/BrowserTestSupport.h"
#include "tests/managers/PresetTestSupport.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

using mivo::offline::ClockSource;
using mivo::test::entriesOf;
using mivo::test::Entry;
using mivo::test::rawValue;

namespace
{
// The installed factory kit mappings plus each test's own user mappings, with a temporary home.
class KitMappingBrowser : public testing::Test
{
protected:
    KitMappingBrowser()
    {
        // Bumped on each onChanged. Tests compare it with the number of edits they expect to be
        // announced, and expect loads, refused calls and metadata edits of the current item to
        // leave it unchanged.
        adapter.onChanged = [this] { ++changes; };
    }

    static juce::File userRoot() { return StorageManager::getInstance().getMidiMappingsUserDirectory(); }
    static juce::File factoryRoot()
    {
        return StorageManager::getInstance().getMidiMappingsFactoryDirectory();
    }

    // This is the same manager the adapter was built on, so tests can set its modified flag or
    // callbacks and watch the adapter react.
    MidiMappingManager& manager() { return *processor->midiMappingManager; }

    // A mapping whose kick plays the named note, so that a test can tell which file was loaded.
    static juce::File addMapping(const juce::File& root, const juce::String& relativePath,
                                 const juce::String& note = "E1")
    {
        // The file holds one kick-note row under a KitMapping root. EXPECT_TRUE only records a
        // failed write, so the file is returned either way.
        const auto file = root.getChildFile(relativePath);
        EXPECT_TRUE(
            mivo::test::writeTextFile(file, "<KitMapping presetVersion=\"3.0\"><kit1_bd_note value=\"" +
                                                juce::String(note) + "\"/></KitMapping>"));
        return file;
    }

    // The raw value is read as a MIDI note number. For example, a mapping written with "F1" reads
    // back as 41 in the load test.
    int kickNote() { return static_cast<int>(rawValue(*processor, "bd_note")); }

    bool isTrashed(const juce::File& original) const
    {
        // A delete is checked by the original full path showing up in the trash listing kept under
        // the temporary home.
        return mivo::test::trashedPaths(home.path()).contains(original.getFullPathName());
    }

    // A factory mapping two folder levels down: {vendor folder path, mapping name}.
    std::pair<juce::String, juce::String> nestedFactoryMapping()
    {
        // The first scanned mapping whose category starts with "[Factory] Software/" is returned.
        // Its category therefore names both the factory top folder and a vendor folder below it.
        // The result depends on which factory mappings are installed.
        for (const auto& mapping : manager().mappings)
            if (mapping.category.startsWith("[Factory] Software/"))
                return {mapping.category, mapping.name};
        // The failure is non-fatal. The empty pair that follows makes the calling test go on with
        // empty names and fail its own checks.
        ADD_FAILURE() << "the factory set has no vendor folder";
        return {};
    }

    // Members are built in declaration order. The home exists before the favorites path is taken
    // from it, and the processor exists before the adapter binds to its manager.
    mivo::test::TemporaryHome home;
    std::unique_ptr<KorvelZQRMivoProcessor> processor = mivo::offline::createProcessor(ClockSource::internal);
    // The favorites store lives in the temporary data folder's Config folder, under the file name
    // the adapter itself declares.
    juce::File favoritesFile =
        home.dataFolder().getChildFile("Config").getChildFile(MidiMappingMenuAdapter::favoritesFileName);
    MidiMappingMenuAdapter adapter{*processor->midiMappingManager, favoritesFile};
    int changes = 0;
};
} // namespace

TEST_F(KitMappingBrowser, NamesItselfAndHasNoRandomiser)
{
    EXPECT_EQ(adapter.getTypeName(), "KIT MAPPING");
    EXPECT_FALSE(adapter.supportsRandomize());
    ASSERT_NE(adapter.getFavoritesStore(), nullptr);

    // nestedFactoryMapping is called twice. The scanned list does not change between the calls, so
    // both return the same first match.
    ASSERT_TRUE(adapter.loadItem(nestedFactoryMapping().second, nestedFactoryMapping().first));
    const auto values = mivo::test::allRawValues(*processor);
    const auto current = adapter.getCurrentItemName();
    // randomize must be a no-op. Parameter values, current name, modified flag and the change
    // count are all compared with the values taken before it.
    adapter.randomize();
    EXPECT_EQ(mivo::test::allRawValues(*processor), values);
    EXPECT_EQ(adapter.getCurrentItemName(), current);
    EXPECT_FALSE(adapter.isCurrentItemModified());
    EXPECT_EQ(changes, 0);
}

TEST_F(KitMappingBrowser, TheTopLevelListsFoldersFirstAndFactoryBeforeUser)
{
    addMapping(userRoot(), "Top.xml");
    addMapping(userRoot(), "Mine/a.xml");
    // An empty user folder is created so the listing can show that folders appear without any
    // mapping in them.
    userRoot().getChildFile("empty").createDirectory();
    adapter.rescan();

    // In each Entry, the comparisons below read the fields as name, path, then folder and factory
    // flags. "empty" comes before "Mine" even though 'M' precedes 'e' in ASCII, so folder names
    // are not sorted by raw code point. The file "Top" comes last and is listed without its
    // ending.
    EXPECT_EQ(entriesOf(adapter.getItemsAt("")),
              (std::vector<Entry>{
                  {"[Factory] General MIDI", "[Factory] General MIDI", true, true},
                  {"[Factory] Hardware", "[Factory] Hardware", true, true},
                  {"[Factory] Software", "[Factory] Software", true, true},
                  {"empty", "empty", true, false},
                  {"Mine", "Mine", true, false},
                  {"Top", "Top", false, false},
              }));
}

TEST_F(KitMappingBrowser, AFactoryMappingTwoLevelsDownIsReachedInThreeListings)
{
    const auto [vendorPath, name] = nestedFactoryMapping();
    // The vendor folder's name is the category text after its first "/", since the category starts
    // with the factory top folder.
    const auto vendor = vendorPath.fromFirstOccurrenceOf("/", false, false);

    // Items are turned into comparable entries, so one expected entry can be searched for among
    // many.
    const auto contains = [](const std::vector<FileMenuDataSource::Item>& items, const Entry& entry)
    {
        const auto entries = entriesOf(items);
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    };

    EXPECT_TRUE(contains(adapter.getItemsAt(""), {"[Factory] Software", "[Factory] Software", true, true}));

    const auto software = adapter.getItemsAt("[Factory] Software");
    // The vendor folder is listed by its own name but addressed by the full category path. That
    // path is what the next listing is asked for.
    EXPECT_TRUE(contains(software, {vendor, vendorPath, true, true}));
    for (const auto& item : software)
        EXPECT_TRUE(item.isFactory) << item.path;

    const auto vendorItems = adapter.getItemsAt(vendorPath);
    // A mapping's path joins its category and name with "/", and carries no file ending.
    EXPECT_TRUE(contains(vendorItems, {name, vendorPath + "/" + name, false, true}));
    for (const auto& item : vendorItems)
        EXPECT_TRUE(item.isFactory) << item.path;

    // Each folder once, though many mappings lie in it.
    int vendorEntries = 0;
    // Many mappings share the vendor folder, so this count shows the folder is collapsed to a
    // single entry.
    for (const auto& item : software)
        vendorEntries += item.name == vendor ? 1 : 0;
    EXPECT_EQ(vendorEntries, 1);
}

TEST_F(KitMappingBrowser, UserFoldersAreListedEvenWhenEmptyAndDeeperFilesFromDisk)
{
    addMapping(userRoot(), "Mine/a.xml");
    addMapping(userRoot(), "Mine/Two/b.xml");
    addMapping(userRoot(), "Mine/Two/Three/deep.xml");
    userRoot().getChildFile("Mine/EmptySub").createDirectory();
    // A non-XML file in a user folder must not show up among the entries checked below.
    mivo::test::writeTextFile(userRoot().getChildFile("Mine/notes.txt"), "x");
    adapter.rescan();

    // Folders come first, including the empty EmptySub, and then mapping files; notes.txt is
    // absent. Paths stay relative to the user root, e.g. "Mine/a".
    EXPECT_EQ(entriesOf(adapter.getItemsAt("Mine")), (std::vector<Entry>{
                                                         {"EmptySub", "Mine/EmptySub", true, false},
                                                         {"Two", "Mine/Two", true, false},
                                                         {"a", "Mine/a", false, false},
                                                     }));
    EXPECT_EQ(entriesOf(adapter.getItemsAt("Mine/Two")), (std::vector<Entry>{
                                                             {"Three", "Mine/Two/Three", true, false},
                                                             {"b", "Mine/Two/b", false, false},
                                                         }));
    EXPECT_EQ(entriesOf(adapter.getItemsAt("Mine/Two/Three")),
              (std::vector<Entry>{{"deep", "Mine/Two/Three/deep", false, false}}));
    // Asking for a folder that does not exist yields an empty list, not an error.
    EXPECT_TRUE(adapter.getItemsAt("Nowhere").empty());
}

TEST_F(KitMappingBrowser, LoadsAnExactMatchOfTheListThenAUserFile)
{
    addMapping(userRoot(), "Mine/Sub.xml", "F1");
    adapter.rescan();

    // With an empty category, only top-level mappings are matched. A nested mapping is not found
    // by its name alone.
    EXPECT_FALSE(adapter.loadItem("Sub", "")) << "an empty folder finds only top-level mappings";
    EXPECT_TRUE(adapter.loadItem("Sub", "Mine"));
    EXPECT_EQ(kickNote(), 41);
    EXPECT_EQ(adapter.getCurrentItemName(), "Sub");
    EXPECT_EQ(adapter.getCurrentItemCategory(), "Mine");

    // This file is written after the last rescan, so the next load has to find it in the user
    // folder on disk. "F#1" reads back as 42.
    addMapping(userRoot(), "Unscanned.xml", "F#1");
    EXPECT_TRUE(adapter.loadItem("Unscanned", ""));
    EXPECT_EQ(kickNote(), 42);

    const auto [vendorPath, name] = nestedFactoryMapping();
    EXPECT_TRUE(adapter.loadItem(name, vendorPath));
    EXPECT_EQ(adapter.getCurrentItemCategory(), vendorPath);
    // The name is upper-cased and given an extra "x", and the load fails: no near match of a
    // listed name is accepted.
    EXPECT_FALSE(adapter.loadItem(name.toUpperCase() + "x", vendorPath));
    // Three successful loads and two failed ones leave the change count at zero.
    EXPECT_EQ(changes, 0);
}

TEST_F(KitMappingBrowser, AFactoryMappingIsNeverSavedOver)
{
    const auto [vendorPath, name] = nestedFactoryMapping();
    ASSERT_TRUE(adapter.loadItem(name, vendorPath));
    EXPECT_TRUE(adapter.isFactoryItem(name, vendorPath));
    // The modified flag is raised, so a save would otherwise have something to write.
    manager().modified.store(true);
    // Both snapshots cover the whole mapping folder in the data folder, so any file written or
    // touched there by the refused save would show up.
    const auto before = mivo::test::snapshotOf(home.dataFolder().getChildFile("KIT Mappings"));

    EXPECT_FALSE(adapter.saveItem());

    EXPECT_EQ(mivo::test::snapshotOf(home.dataFolder().getChildFile("KIT Mappings")), before);
    // The refused save leaves the modified flag raised.
    EXPECT_TRUE(adapter.isCurrentItemModified());
    EXPECT_EQ(changes, 0);
}

TEST_F(KitMappingBrowser, SaveAsWritesAUserMappingAndSaveRewritesIt)
{
    // Before anything is loaded or saved there is no current mapping, so a plain save is refused
    // and announces nothing.
    EXPECT_FALSE(adapter.saveItem()) << "no current mapping";
    EXPECT_EQ(changes, 0);

    int stateChanges = 0;
    // This counts the manager's own state callback, separately from the adapter's onChanged.
    manager().onMappingStateChanged = [&] { ++stateChanges; };
    mivo::test::setRealValue(*processor, "bd_note", 50.0f);
    manager().modified.store(true);

    // Save-as creates the missing nested folders "Kits/Drums" under the user root and makes the
    // new file current.
    ASSERT_TRUE(adapter.saveItemAs("My Kit", "Kits/Drums"));
    const auto file = userRoot().getChildFile("Kits/Drums/My Kit.xml");
    ASSERT_TRUE(file.existsAsFile());
    // The file starts with an XML declaration ended by CR LF.
    EXPECT_TRUE(file.loadFileAsString().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_EQ(adapter.getCurrentItemName(), "My Kit");
    EXPECT_EQ(adapter.getCurrentItemCategory(), "Kits/Drums");
    EXPECT_FALSE(adapter.isCurrentItemModified());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(stateChanges, 1);
    EXPECT_EQ(entriesOf(adapter.getItemsAt("Kits/Drums")),
              (std::vector<Entry>{{"My Kit", "Kits/Drums/My Kit", false, false}}));

    // Raw note 60 is expected in the file as "C3", which shows that saveItem rewrites the current
    // file with the new state.
    mivo::test::setRealValue(*processor, "bd_note", 60.0f);
    manager().modified.store(true);
    EXPECT_TRUE(adapter.saveItem());
    EXPECT_TRUE(file.loadFileAsString().contains("C3")) << file.loadFileAsString();
    EXPECT_FALSE(adapter.isCurrentItemModified());
    EXPECT_EQ(changes, 2);

    // A folder in the file's place: the write fails, nothing else changes.
    userRoot().getChildFile("Kits/Blocked.xml").createDirectory();
    manager().modified.store(true);
    EXPECT_FALSE(adapter.saveItemAs("Blocked", "Kits"));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(adapter.getCurrentItemName(), "My Kit");
    EXPECT_TRUE(adapter.isCurrentItemModified());
}

TEST_F(KitMappingBrowser, DeletingTheCurrentMappingClearsItOnEitherPath)
{
    const auto scanned = addMapping(userRoot(), "Mine/Listed.xml");
    adapter.rescan();
    ASSERT_TRUE(adapter.loadItem("Listed", "Mine"));

    // The file is moved to the trash and the current mapping is cleared, with one change
    // announced.
    EXPECT_TRUE(adapter.deleteItem("Listed", "Mine"));
    EXPECT_TRUE(isTrashed(scanned));
    EXPECT_EQ(adapter.getCurrentItemName(), "");
    EXPECT_EQ(changes, 1);

    // Not in the scanned list: found in the user folder, and still cleared as current.
    const auto unscanned = addMapping(userRoot(), "Fresh.xml");
    ASSERT_TRUE(adapter.loadItem("Fresh", ""));
    EXPECT_EQ(adapter.getCurrentItemName(), "Fresh");
    // The file is found through the on-disk fallback, because it was added without a rescan.
    EXPECT_TRUE(adapter.deleteItem("Fresh", ""));
    EXPECT_TRUE(isTrashed(unscanned));
    EXPECT_FALSE(unscanned.exists());
    EXPECT_EQ(adapter.getCurrentItemName(), "");
    EXPECT_EQ(changes, 2);

    // A second delete of the same mapping fails and announces nothing.
    EXPECT_FALSE(adapter.deleteItem("Fresh", ""));
    EXPECT_EQ(changes, 2);
}

TEST_F(KitMappingBrowser, RenamesOnlyUserFilesAndCarriesTheCurrentMapping)
{
    const auto old = addMapping(userRoot(), "Mine/Old.xml");
    addMapping(userRoot(), "Mine/Taken.xml");
    adapter.rescan();
    ASSERT_TRUE(adapter.loadItem("Old", "Mine"));

    // Renaming onto an existing name is refused, and the old file stays in place.
    EXPECT_FALSE(adapter.renameItem("Old", "Taken", "Mine"));
    EXPECT_TRUE(old.existsAsFile());
    // The rename moves the file and carries the current mapping's name along with it.
    EXPECT_TRUE(adapter.renameItem("Old", "New", "Mine"));
    EXPECT_TRUE(userRoot().getChildFile("Mine/New.xml").existsAsFile());
    EXPECT_EQ(adapter.getCurrentItemName(), "New");
    EXPECT_EQ(changes, 1);

    const auto [vendorPath, name] = nestedFactoryMapping();
    // Factory mappings cannot be renamed. The factory file stays at the factory root, under its
    // category folders and its name plus ".xml".
    EXPECT_FALSE(adapter.renameItem(name, "Renamed", vendorPath));
    EXPECT_TRUE(factoryRoot().getChildFile(vendorPath + "/" + name + ".xml").existsAsFile());
}

TEST_F(KitMappingBrowser, FoldersWorkUnderTheUserRootAndCarryTheCurrentMapping)
{
    // The first create succeeds and the second, of the same name, is refused.
    EXPECT_TRUE(adapter.createFolder("Kits", ""));
    EXPECT_FALSE(adapter.createFolder("Kits", ""));
    addMapping(userRoot(), "Kits/Inner/Mine.xml");
    adapter.rescan();
    ASSERT_TRUE(adapter.loadItem("Mine", "Kits/Inner"));

    // Deleting and renaming a factory folder are both refused, and the folder stays on disk under
    // the factory root.
    EXPECT_FALSE(adapter.deleteFolder("[Factory] Software"));
    EXPECT_FALSE(adapter.renameFolder("[Factory] Software", "Mine"));
    EXPECT_TRUE(factoryRoot().getChildFile("[Factory] Software").isDirectory());

    // Renaming an ancestor folder rewrites the current mapping's category from "Kits/Inner" to
    // "Sets/Inner". The load that follows proves the file moved with it.
    ASSERT_TRUE(adapter.renameFolder("Kits", "Sets"));
    EXPECT_EQ(adapter.getCurrentItemName(), "Mine");
    EXPECT_EQ(adapter.getCurrentItemCategory(), "Sets/Inner");
    EXPECT_TRUE(adapter.loadItem("Mine", "Sets/Inner"));

    EXPECT_TRUE(adapter.deleteFolder("Sets"));
    EXPECT_TRUE(isTrashed(userRoot().getChildFile("Sets")));
    EXPECT_TRUE(adapter.getItemsAt("Sets").empty());
    // Three changes in all: three calls succeeded, and the rest were refused or were loads.
    EXPECT_EQ(changes, 3);
}

TEST_F(KitMappingBrowser, FactoryItemsAreThoseInFactoryFolders)
{
    // Whether an item counts as factory is decided from its category alone. A name that does not
    // exist still counts, and so does the bare "[Factory]" category. The prefix is matched with
    // case, so "[factory]" does not count, and neither does an empty category.
    EXPECT_TRUE(adapter.isFactoryItem("Does Not Exist", "[Factory] Software"));
    EXPECT_TRUE(adapter.isFactoryItem("x", "[Factory]"));
    EXPECT_FALSE(adapter.isFactoryItem("x", "[factory] Software"));
    EXPECT_FALSE(adapter.isFactoryItem("x", ""));
}

TEST_F(KitMappingBrowser, MetadataHasNoRootTagAndIsRewrittenInPlace)
{
    const auto [vendorPath, name] = nestedFactoryMapping();
    const auto factory = adapter.getItemMetadata(name, vendorPath);
    // Kit mappings report no root tag, and a factory mapping is expected to carry a description.
    EXPECT_EQ(factory.rootTag, "");
    EXPECT_NE(factory.description, "");

    const auto file = userRoot().getChildFile("Mine/Described.xml");
    mivo::test::writeTextFile(
        file, "<KitMapping presetVersion=\"3.0\" author=\"Old\"><Description>old</Description>"
              "<kit1_bd_note value=\"C1\"/></KitMapping>");
    // The author attribute and Description element are replaced, and the mapping's rows are kept,
    // as the check for kit1_bd_note below shows.
    ASSERT_TRUE(adapter.saveItemMetadata("Described", "Mine", "New", "fresh"));
    const auto metadata = adapter.getItemMetadata("Described", "Mine");
    EXPECT_EQ(metadata.author, "New");
    EXPECT_EQ(metadata.description, "fresh");
    EXPECT_EQ(metadata.rootTag, "");
    EXPECT_TRUE(file.loadFileAsString().contains("kit1_bd_note"));

    // The description given is 1001 characters long and is stored cut to 1000. Changing the
    // current item's metadata announces no change.
    adapter.setCurrentItemMetadata("User", juce::String::repeatedString("k", 1001));
    EXPECT_EQ(manager().currentAuthor, "User");
    EXPECT_EQ(manager().currentDescription.length(), 1000);
    EXPECT_EQ(changes, 0);
}

TEST_F(KitMappingBrowser, AFolderRenameCarriesACurrentMappingWhoseNameBeginsWithATilde)
{
    ASSERT_TRUE(adapter.saveItemAs("~kit", "Kits"));
    ASSERT_TRUE(adapter.renameFolder("Kits", "Sets"));

    // The expected path is built by joining strings, so the "~" is checked as an ordinary
    // character in the file name after the folder rename.
    EXPECT_EQ(manager().currentMappingFile, juce::File(userRoot().getFullPathName() + "/Sets/~kit.xml"));
    EXPECT_EQ(adapter.getCurrentItemName(), "~kit");
    EXPECT_EQ(adapter.getCurrentItemCategory(), "Sets");
    EXPECT_TRUE(adapter.saveItem());
    EXPECT_TRUE(juce::File(userRoot().getFullPathName() + "/Sets/~kit.xml").existsAsFile());
}

// Regression: kit mappings were listed only with an ending of ".xml" exactly, while presets
// and the installer took any case; and a name restored from a state then addressed a
// "Kit.xml" that a save wrote beside the user's "Kit.XML".
TEST_F(KitMappingBrowser, AnUpperCaseEndingIsListedLoadedAndSavedOverInPlace)
{
    // The endings ".XML" and ".Xml" test matching of the file ending without regard to case.
    const auto upper = addMapping(userRoot(), "Kit.XML", "F1");
    const auto nested = addMapping(userRoot(), "Mine/Deep/Nested.Xml", "G1");
    adapter.rescan();

    // The scan records the upper-case file under the name "Kit", without its ending.
    EXPECT_TRUE(std::any_of(manager().mappings.begin(), manager().mappings.end(),
                            [&](const auto& mapping)
                            { return mapping.file == upper && mapping.name == "Kit"; }));
    const auto topLevel = entriesOf(adapter.getItemsAt(""));
    EXPECT_NE(std::find(topLevel.begin(), topLevel.end(), Entry{"Kit", "Kit", false, false}), topLevel.end());
    EXPECT_EQ(entriesOf(adapter.getItemsAt("Mine/Deep")),
              (std::vector<Entry>{{"Nested", "Mine/Deep/Nested", false, false}}));

    ASSERT_TRUE(adapter.loadItem("Kit", ""));
    // "F1" reads back as 41, and "G1" below as 43.
    EXPECT_EQ(kickNote(), 41);
    ASSERT_TRUE(adapter.loadItem("Nested", "Mine/Deep"));
    EXPECT_EQ(kickNote(), 43);

    // A restored state names the mapping; the scan's file and the fallback both find it.
    for (const bool scanned : {true, false})
    {
        SCOPED_TRACE(scanned ? "scanned" : "found on disk");
        if (!scanned)
            manager().mappings.clear();
        // The restore finishes through posted calls, so those are run before the current file is
        // checked.
        manager().restoreSessionState("Kit", true);
        mivo::test::runPostedCalls();
        EXPECT_EQ(manager().currentMappingFile, upper);

        // Each pass writes a different note, 60 ("C3") or 62 ("D3"), so each pass proves its own
        // save reached the upper-case file.
        mivo::test::setRealValue(*processor, "bd_note", scanned ? 60.0f : 62.0f);
        ASSERT_TRUE(adapter.saveItem());
        EXPECT_TRUE(upper.loadFileAsString().contains(scanned ? "C3" : "D3"));
        EXPECT_FALSE(userRoot().getChildFile("Kit.xml").exists()) << "no second file beside it";
    }
}
