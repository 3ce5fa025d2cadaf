/*
 * Tests when the preset and kit-mapping browsers may SAVE in place, through
 * canSaveCurrentItemInPlace and saveItem on a PresetMenuAdapter and a MidiMappingMenuAdapter built
 * over a real processor's managers. States are restored by bare name through the managers, and
 * runPostedCalls runs the calls they post before the adapters are asked. Snapshots of the user
 * folders then show that a refused save wrote nothing. The last test checks that metadata set on
 * an adapter for the current item reads back, with the description cut to 1000 characters.
 */
#include "managers/browser/MidiMappingMenuAdapter.h"
#include "managers/browser/PresetMenuAdapter.h"

#include "managers/kits/MidiMappingManager.h"
#include "managers/presets/PresetManager.h"
#include "managers/storage/StorageManager.h"
#include "tests/managers/browser/BrowserTestSupport.h"
#include "tests/managers/presets/PresetTestSupport.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

using mivo::offline::ClockSource;

// SAVE rewrites the file the current item was loaded from, and nothing else: a file it can
// only guess (a saved state's bare name that several files carry, a preset read from outside
// the user folder) is saved under a name the user gives.
namespace
{
class SaveTarget : public testing::Test
{
protected:
    static juce::File presetRoot() { return StorageManager::getInstance().getPresetsUserDirectory(); }
    static juce::File mappingRoot() { return StorageManager::getInstance().getMidiMappingsUserDirectory(); }

    // Writes a minimal preset with author Ann and one map_x value. The value tells the files
    // apart, and the metadata test reads the author back.
    static juce::File addPreset(const juce::File& file, int mapX)
    {
        EXPECT_TRUE(
            mivo::test::writeTextFile(file, "<KorvelZQRMivo author=\"Ann\"><PARAM id=\"map_x\" value=\"" +
                                                juce::String(mapX) + "\"/></KorvelZQRMivo>"));
        return file;
    }

    // Writes a kit mapping with author Bo and kit1_bd_note set to E1, so a newly saved note shows
    // up as different text.
    static juce::File addMapping(const juce::File& file)
    {
        EXPECT_TRUE(mivo::test::writeTextFile(
            file,
            "<KitMapping presetVersion=\"3.0\" author=\"Bo\"><kit1_bd_note value=\"E1\"/></KitMapping>"));
        return file;
    }

    PresetManager& presets() { return *processor->presetManager; }
    MidiMappingManager& mappings() { return *processor->midiMappingManager; }

    // Declared first, so the temporary home exists before the processor and the adapters that use
    // folders inside it.
    mivo::test::TemporaryHome home;
    std::unique_ptr<KorvelZQRMivoProcessor> processor = mivo::offline::createProcessor(ClockSource::internal);
    juce::File config = home.dataFolder().getChildFile("Config");
    // Each adapter keeps its favourites in its own file under Config, named by that adapter's
    // favoritesFileName.
    PresetMenuAdapter presetSource{presets(), config.getChildFile(PresetMenuAdapter::favoritesFileName)};
    MidiMappingMenuAdapter mappingSource{mappings(),
                                         config.getChildFile(MidiMappingMenuAdapter::favoritesFileName)};
};
} // namespace

TEST_F(SaveTarget, AKitMappingRestoredByANameTwoFilesCarryIsNotSavedOverUnasked)
{
    const auto first = addMapping(mappingRoot().getChildFile("A/Groove.xml"));
    const auto second = addMapping(mappingRoot().getChildFile("B/Groove.xml"));
    // Rescanning makes the adapter list both Groove files before the restore.
    mappingSource.rescan();
    const auto before = mivo::test::snapshotOf(mappingRoot());

    // Restores the mapping by name only. Two folders hold a Groove, so the name alone does not say
    // which file is meant.
    mappings().restoreSessionState("Groove", true);
    // The restore takes effect through posted calls, which have to run before the adapter reflects
    // it.
    mivo::test::runPostedCalls();
    ASSERT_EQ(mappingSource.getCurrentItemName(), "Groove");
    EXPECT_FALSE(mappingSource.canSaveCurrentItemInPlace());
    EXPECT_FALSE(mappingSource.saveItem());
    EXPECT_EQ(mivo::test::snapshotOf(mappingRoot()), before);

    // Once loaded, the file is known and SAVE writes that one only.
    ASSERT_TRUE(mappingSource.loadItem("Groove", "B"));
    // The test expects note 60 to appear in the saved file as C3.
    mivo::test::setRealValue(*processor, "bd_note", 60.0f);
    EXPECT_TRUE(mappingSource.canSaveCurrentItemInPlace());
    ASSERT_TRUE(mappingSource.saveItem());
    EXPECT_TRUE(second.loadFileAsString().contains("C3"));
    // The other Groove file keeps the bytes it had in the snapshot.
    EXPECT_EQ(first.loadFileAsString(), before.at("A/Groove.xml"));
}

TEST_F(SaveTarget, AKitMappingRestoredByANameOnlyOneFileCarriesIsSavedInPlace)
{
    const auto only = addMapping(mappingRoot().getChildFile("A/Solo.xml"));
    mappingSource.rescan();

    // Only one file carries Solo, so the name alone finds the target.
    mappings().restoreSessionState("Solo", false);
    mivo::test::runPostedCalls();
    EXPECT_TRUE(mappingSource.canSaveCurrentItemInPlace());
    mivo::test::setRealValue(*processor, "bd_note", 62.0f);
    ASSERT_TRUE(mappingSource.saveItem());
    EXPECT_TRUE(only.loadFileAsString().contains("D3"));
}

TEST_F(SaveTarget, APresetRestoredWithoutACategoryIsSavedInPlaceOnlyWhenItsNameIsUnique)
{
    const auto top = addPreset(presetRoot().getChildFile("Groove.xml"), 5);
    addPreset(presetRoot().getChildFile("Drums/Groove.xml"), 6);
    const auto solo = addPreset(presetRoot().getChildFile("Solo.xml"), 7);
    presetSource.rescan();
    const auto before = mivo::test::snapshotOf(presetRoot());

    // Groove exists both at the top level and in Drums, and without a category the two cannot be
    // told apart.
    presets().restoreSessionState("Groove", "", true);
    mivo::test::runPostedCalls();
    EXPECT_FALSE(presetSource.canSaveCurrentItemInPlace());
    EXPECT_FALSE(presetSource.saveItem());
    EXPECT_EQ(mivo::test::snapshotOf(presetRoot()), before);

    // A category in the state names one file, whatever other folders hold.
    presets().restoreSessionState("Groove", "Drums", true);
    mivo::test::runPostedCalls();
    EXPECT_TRUE(presetSource.canSaveCurrentItemInPlace());

    presets().restoreSessionState("Solo", "", true);
    mivo::test::runPostedCalls();
    EXPECT_TRUE(presetSource.canSaveCurrentItemInPlace());
    // 99 differs from every preset's starting value (5, 6 and 7), so finding it in a file proves
    // the save went there.
    mivo::test::setRealValue(*processor, "topographic_x", 99.0f);
    ASSERT_TRUE(presetSource.saveItem());
    EXPECT_TRUE(solo.loadFileAsString().contains("value=\"99\""));

    // Loading from the menu names the file directly, so the top-level Groove becomes saveable even
    // though its name is shared.
    ASSERT_TRUE(presetSource.loadItem("Groove", ""));
    ASSERT_EQ(presets().currentPresetFile, top);
    EXPECT_TRUE(presetSource.canSaveCurrentItemInPlace());
    mivo::test::setRealValue(*processor, "topographic_x", 99.0f);
    ASSERT_TRUE(presetSource.saveItem());
    EXPECT_TRUE(top.loadFileAsString().contains("value=\"99\""));
    EXPECT_EQ(presetRoot().getChildFile("Drums/Groove.xml").loadFileAsString(),
              before.at("Drums/Groove.xml"));
}

// Regression: SAVE wrote the user folder's "<parent folder name>/<name>.xml" for a preset
// loaded from elsewhere, a new file rather than the one that was loaded.
TEST_F(SaveTarget, APresetReadFromOutsideTheUserFolderIsNeverSavedInPlace)
{
    // A folder outside the user preset folder, set as the factory directory so that a preset can
    // be loaded from it.
    const auto legacy = home.path().getChildFile("legacy");
    presets().setFactoryPresetDirectory(legacy);
    const auto file = addPreset(legacy.getChildFile("Old/Vintage.xml"), 3);
    ASSERT_TRUE(presetSource.loadItem("Vintage", "Old"));
    ASSERT_EQ(presetSource.getCurrentItemName(), "Vintage");
    const auto before = mivo::test::snapshotOf(presetRoot());

    EXPECT_FALSE(presetSource.canSaveCurrentItemInPlace());
    EXPECT_FALSE(presetSource.saveItem());
    // The user folder is unchanged, so SAVE did not create a new Old/Vintage.xml there either.
    EXPECT_EQ(mivo::test::snapshotOf(presetRoot()), before);
    EXPECT_TRUE(file.loadFileAsString().contains("value=\"3\""));
}

TEST_F(SaveTarget, NothingFactoryOrUnnamedIsSavedInPlace)
{
    // With nothing loaded, there is no file to save to.
    EXPECT_FALSE(presetSource.canSaveCurrentItemInPlace()) << "nothing loaded";
    EXPECT_FALSE(mappingSource.canSaveCurrentItemInPlace()) << "nothing loaded";

    ASSERT_TRUE(presetSource.loadItem("[Factory] Init", ""));
    EXPECT_FALSE(presetSource.canSaveCurrentItemInPlace());

    // Picks any built-in mapping whose category starts with "[Factory]"; the test needs at least
    // one.
    const auto factory = std::find_if(mappings().mappings.begin(), mappings().mappings.end(),
                                      [](const auto& m) { return m.category.startsWith("[Factory]"); });
    ASSERT_NE(factory, mappings().mappings.end());
    ASSERT_TRUE(mappingSource.loadItem(factory->name, factory->category));
    EXPECT_FALSE(mappingSource.canSaveCurrentItemInPlace());
}

TEST_F(SaveTarget, TheCurrentMetadataReadsBackWhatTheNextSaveWrites)
{
    addPreset(presetRoot().getChildFile("Mine.xml"), 4);
    presetSource.rescan();
    ASSERT_TRUE(presetSource.loadItem("Mine", ""));
    EXPECT_EQ(presetSource.getCurrentItemMetadata().author, "Ann");

    addMapping(mappingRoot().getChildFile("Kit.xml"));
    mappingSource.rescan();
    ASSERT_TRUE(mappingSource.loadItem("Kit", ""));
    EXPECT_EQ(mappingSource.getCurrentItemMetadata().author, "Bo");

    // 1200 characters, longer than the 1000 characters the held description is cut to.
    const auto longText = juce::String::repeatedString("d", 1200);
    for (FileMenuDataSource* source :
         {static_cast<FileMenuDataSource*>(&presetSource), static_cast<FileMenuDataSource*>(&mappingSource)})
    {
        source->setCurrentItemMetadata("User", longText);
        const auto held = source->getCurrentItemMetadata();
        EXPECT_EQ(held.author, "User");
        EXPECT_EQ(held.description, longText.substring(0, 1000));
        // rootTag is expected to stay empty after the metadata is set this way.
        EXPECT_TRUE(held.rootTag.isEmpty());
    }
}
