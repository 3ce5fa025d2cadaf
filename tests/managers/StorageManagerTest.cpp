#include "managers/StorageManager.h"

#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
class Storage : public testing::Test
{
protected:
    mivo::test::TemporaryHome home;
    StorageManager& storage = StorageManager::getInstance();
};
} // namespace

TEST_F(Storage, DataFolderFollowsTheXdgRule)
{
    EXPECT_EQ(storage.getDataDirectory(), home.path().getChildFile(".local/share/KorvelZQRMivo"));

    ::setenv("XDG_DATA_HOME", home.path().getChildFile("xdg").getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ(StorageManager::resolveDataDirectory(), home.path().getChildFile("xdg/KorvelZQRMivo"));

    // A relative XDG_DATA_HOME is not a valid setting and is ignored.
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(StorageManager::resolveDataDirectory(), home.path().getChildFile(".local/share/KorvelZQRMivo"));
}

TEST_F(Storage, GettersNameTheirFoldersWithoutTouchingTheDisk)
{
    const auto data = storage.getDataDirectory();
    EXPECT_EQ(storage.getPresetsFactoryDirectory(), data.getChildFile("Presets/Factory"));
    EXPECT_EQ(storage.getPresetsUserDirectory(), data.getChildFile("Presets/User"));
    EXPECT_EQ(storage.getMidiMappingsFactoryDirectory(), data.getChildFile("KIT Mappings/Factory"));
    EXPECT_EQ(storage.getMidiMappingsUserDirectory(), data.getChildFile("KIT Mappings/User"));
    EXPECT_FALSE(data.exists());
}

TEST_F(Storage, InitializeCreatesTheTree)
{
    storage.initializeDirectories();
    const auto data = storage.getDataDirectory();
    for (const char* folder :
         {"Presets/Factory", "Presets/User", "KIT Mappings/Factory", "KIT Mappings/User", "Config"})
        EXPECT_TRUE(data.getChildFile(folder).isDirectory()) << folder;
    EXPECT_FALSE(data.getChildFile("Themes").exists());
}
