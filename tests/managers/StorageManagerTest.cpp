/*
 * Checks how the storage singleton picks its data folder and lays out the tree beneath it. The
 * data folder comes from XDG_DATA_HOME when that is an absolute path, and from the home folder's
 * .local/share otherwise. initializeDirectories creates the preset, mapping and Config folders,
 * moves an old "MIDI Mappings" folder to "KIT Mappings" when that is possible, and clears stale
 * temporaries of interrupted writes on its first call in a process. Every expected path is built
 * from the fixture's home, so the singleton must resolve against that home in each test. The
 * getters only compute paths, while initializeDirectories is the only call here that changes the
 * disk.
 */
#include "managers/StorageManager.h"

#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
class Storage : public testing::Test
{
protected:
    // Declared before storage, so the home exists before getInstance runs, because members are
    // initialised in declaration order.
    mivo::test::TemporaryHome home;
    StorageManager& storage = StorageManager::getInstance();
};
} // namespace

TEST_F(Storage, DataFolderFollowsTheXdgRule)
{
    // The expected path is the fallback under .local/share, the result when no usable
    // XDG_DATA_HOME applies.
    EXPECT_EQ(storage.getDataDirectory(), home.path().getChildFile(".local/share/KorvelZQRMivo"));

    ::setenv("XDG_DATA_HOME", home.path().getChildFile("xdg").getFullPathName().toRawUTF8(), 1);
    // resolveDataDirectory is static and reads the environment on every call, unlike
    // getDataDirectory, which is fixed at first use. For example, XDG_DATA_HOME=<home>/xdg gives
    // <home>/xdg plus the program's folder.
    EXPECT_EQ(StorageManager::resolveDataDirectory(), home.path().getChildFile("xdg/KorvelZQRMivo"));

    // A relative XDG_DATA_HOME is not a valid setting and is ignored.
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(StorageManager::resolveDataDirectory(), home.path().getChildFile(".local/share/KorvelZQRMivo"));
}

TEST_F(Storage, GettersNameTheirFoldersWithoutTouchingTheDisk)
{
    const auto data = storage.getDataDirectory();
    // Each getter returns the data folder joined with a fixed relative path. The mapping folders
    // are named "KIT Mappings", not "MIDI Mappings".
    EXPECT_EQ(storage.getPresetsFactoryDirectory(), data.getChildFile("Presets/Factory"));
    EXPECT_EQ(storage.getPresetsUserDirectory(), data.getChildFile("Presets/User"));
    EXPECT_EQ(storage.getMidiMappingsFactoryDirectory(), data.getChildFile("KIT Mappings/Factory"));
    EXPECT_EQ(storage.getMidiMappingsUserDirectory(), data.getChildFile("KIT Mappings/User"));
    // The data folder still does not exist after all four getters, which proves they only compute
    // paths.
    EXPECT_FALSE(data.exists());
}

TEST_F(Storage, InitializeCreatesTheTree)
{
    storage.initializeDirectories();
    const auto data = storage.getDataDirectory();
    for (const char* folder :
         {"Presets/Factory", "Presets/User", "KIT Mappings/Factory", "KIT Mappings/User", "Config"})
        EXPECT_TRUE(data.getChildFile(folder).isDirectory()) << folder;
    // Themes is outside the tree that initializeDirectories builds.
    EXPECT_FALSE(data.getChildFile("Themes").exists());
}

TEST_F(Storage, AnXdgDataHomeThatIsNotAnAbsolutePathIsIgnored)
{
    // A "~" prefix is not expanded, a bare name is relative, and an empty value counts as unset.
    // All three fall back to .local/share.
    for (const char* value : {"~/data", "data", ""})
    {
        ::setenv("XDG_DATA_HOME", value, 1);
        EXPECT_EQ(StorageManager::resolveDataDirectory(),
                  home.path().getChildFile(".local/share/KorvelZQRMivo"))
            << value;
    }
}

TEST_F(Storage, TheDataFolderIsFixedAtItsFirstUse)
{
    const auto first = storage.getDataDirectory();
    ::setenv("XDG_DATA_HOME", home.path().getChildFile("later").getFullPathName().toRawUTF8(), 1);
    // The environment changes after the first call, yet the folder stays where it was first
    // resolved.
    EXPECT_EQ(storage.getDataDirectory(), first);
    // The getters derive from that fixed folder, not from a fresh lookup.
    EXPECT_EQ(storage.getPresetsUserDirectory(), first.getChildFile("Presets/User"));
}

TEST_F(Storage, TheOldMappingsFolderMovesWithEverythingInIt)
{
    const auto data = storage.getDataDirectory();
    const auto userMapping = data.getChildFile("MIDI Mappings/User/My Kits/Studio.xml");
    // Nested folders and bracketed names check that the move takes whole subtrees and keeps odd
    // characters intact.
    const auto factoryMapping = data.getChildFile("MIDI Mappings/Factory/[Factory] General MIDI/GM.xml");
    for (const auto& file : {userMapping, factoryMapping})
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText(file.getFileName());
    }

    storage.initializeDirectories();

    // The old folder is gone afterwards, so its contents were moved rather than copied.
    EXPECT_FALSE(data.getChildFile("MIDI Mappings").exists());
    EXPECT_EQ(data.getChildFile("KIT Mappings/User/My Kits/Studio.xml").loadFileAsString(), "Studio.xml");
    EXPECT_EQ(data.getChildFile("KIT Mappings/Factory/[Factory] General MIDI/GM.xml").loadFileAsString(),
              "GM.xml");
}

TEST_F(Storage, TheOldMappingsFolderStaysWhenItCannotOrMustNotMove)
{
    const auto data = storage.getDataDirectory();
    const auto oldMappings = data.getChildFile("MIDI Mappings");
    const auto newMappings = data.getChildFile("KIT Mappings");

    // Both folders: the old one is left alone and never read.
    oldMappings.getChildFile("User").createDirectory();
    oldMappings.getChildFile("User/Old.xml").replaceWithText("old");
    newMappings.getChildFile("User").createDirectory();
    newMappings.getChildFile("User/New.xml").replaceWithText("new");
    // With both folders present nothing is merged, and each file stays where it was written.
    storage.initializeDirectories();
    EXPECT_EQ(oldMappings.getChildFile("User/Old.xml").loadFileAsString(), "old");
    EXPECT_EQ(newMappings.getChildFile("User/New.xml").loadFileAsString(), "new");
    EXPECT_FALSE(newMappings.getChildFile("User/Old.xml").exists());

    // A dangling link at the new name is not replaced (juce::File::moveFileTo would delete it).
    newMappings.deleteRecursively();
    ASSERT_TRUE(data.getChildFile("nowhere").createSymbolicLink(newMappings, true));
    storage.initializeDirectories();
    // The link survives, so no directory was created over it and the old folder was not moved onto
    // it.
    EXPECT_TRUE(newMappings.isSymbolicLink());
    EXPECT_EQ(oldMappings.getChildFile("User/Old.xml").loadFileAsString(), "old");
}

TEST_F(Storage, APlainFileIsNeitherMovedNorReplacedByAFolder)
{
    const auto data = storage.getDataDirectory();
    data.createDirectory();
    // Plain files take the names where folders are expected.
    data.getChildFile("MIDI Mappings").replaceWithText("not a folder");
    data.getChildFile("Presets").replaceWithText("not a folder either");

    storage.initializeDirectories();

    EXPECT_EQ(data.getChildFile("MIDI Mappings").loadFileAsString(), "not a folder");
    EXPECT_EQ(data.getChildFile("Presets").loadFileAsString(), "not a folder either");
    // "KIT Mappings" is free here, so its folders are created fresh while the plain "MIDI
    // Mappings" file stays as it is.
    EXPECT_TRUE(storage.getMidiMappingsFactoryDirectory().isDirectory());
    EXPECT_TRUE(storage.getMidiMappingsUserDirectory().isDirectory());
    // The "Presets" file blocks the preset folders, but Config is still created, so one blocked
    // folder does not stop the rest.
    EXPECT_TRUE(data.getChildFile("Config").isDirectory());
}

TEST_F(Storage, ASecondInitializeChangesNothing)
{
    storage.initializeDirectories();
    const auto data = storage.getDataDirectory();
    // A user file in the tree checks that a repeated call neither deletes nor rewrites user
    // content.
    data.getChildFile("Presets/User/Mine.xml").replaceWithText("mine");

    const auto listing = [&data]
    {
        juce::StringArray paths;
        for (const auto& entry :
             juce::RangedDirectoryIterator(data, true, "*", juce::File::findFilesAndDirectories))
            paths.add(entry.getFile().getRelativePathFrom(data) + "@" +
                      juce::String(entry.getFile().getLastModificationTime().toMilliseconds()));
        // Sorting makes the comparison independent of the order the iterator returns entries in.
        paths.sort(false);
        return paths;
    };
    const auto before = listing();

    storage.initializeDirectories();

    EXPECT_EQ(listing(), before);
}

TEST_F(Storage, TheFirstStartOfAProcessRemovesStaleTemporariesOfInterruptedWrites)
{
    const auto data = storage.getDataDirectory();
    // All three files get the same age, so the difference in outcome comes from their names alone.
    const auto old = juce::Time::getCurrentTime() - juce::RelativeTime::hours(1);
    const juce::File stale[] = {data.getChildFile("Config/.mivo-12ab.tmp"),
                                data.getChildFile("Presets/User/Drums/.mivo-9.tmp")};
    const auto userFile = data.getChildFile("Presets/User/Drums/.mivo-notes.tmp");
    for (const auto& file : {stale[0], stale[1], userFile})
    {
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        ASSERT_TRUE(file.replaceWithText("part of a file"));
        ASSERT_TRUE(file.setLastModificationTime(old));
    }

    storage.initializeDirectories();
    for (const auto& file : stale)
        EXPECT_FALSE(file.exists()) << file.getFullPathName();
    // ".mivo-notes.tmp" shares the prefix and the ending with the removed files, so the match
    // depends on the part between the dash and ".tmp".
    EXPECT_TRUE(userFile.existsAsFile());

    // Later calls in the same process leave the folder alone.
    ASSERT_TRUE(stale[0].replaceWithText("again"));
    ASSERT_TRUE(stale[0].setLastModificationTime(old));
    storage.initializeDirectories();
    // The second call in the same process leaves a fresh stale temporary in place.
    EXPECT_TRUE(stale[0].existsAsFile());
}
