// The check of JUCE's standalone wrapper settings file that the application's entry point
// makes before the wrapper reads the file.
#include "plugin/StandaloneWrapperSettings.h"

#include "core/bindings/filesystem/Trash.h"
#include "tests/support/TemporaryHome.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

namespace
{
class WrapperSettings : public testing::Test
{
protected:
    juce::File trashed() const
    {
        return core::bindings::filesystem::getTrashDirectory().getChildFile("files/Korvel ZQR Mivo.settings");
    }

    mivo::test::TemporaryHome home;
    juce::File file = home.path().getChildFile(".config/Korvel ZQR Mivo.settings");
};
} // namespace

TEST_F(WrapperSettings, TheFileIsWhereTheWrapperKeepsItOnLinux)
{
    EXPECT_EQ(getWrapperSettingsFile(), file);
}

// Regression: a wrapper settings file nested 30,000 deep crashed the standalone at every
// start, in the framework's parser, before the program could do anything about it.
TEST_F(WrapperSettings, ADeeplyNestedFileGoesToTheTrashWhole)
{
    const auto deep = "<?xml version=\"1.0\"?><PROPERTIES>" + juce::String::repeatedString("<a>", 30000) +
                      juce::String::repeatedString("</a>", 30000) + "</PROPERTIES>";
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    ASSERT_TRUE(file.replaceWithText(deep));

    EXPECT_TRUE(setAsideUnreadableWrapperSettings(file));
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(trashed().loadFileAsString(), deep);
}

TEST_F(WrapperSettings, AReadableOrMissingFileIsLeftAlone)
{
    EXPECT_TRUE(setAsideUnreadableWrapperSettings(file));
    EXPECT_FALSE(core::bindings::filesystem::getTrashDirectory().exists());

    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    {
        juce::PropertiesFile written(file, options);
        auto device = std::make_unique<juce::XmlElement>("DEVICESETUP");
        device->setAttribute("deviceType", "ALSA");
        written.setValue("audioSetup", device.get());
        written.setValue("filterState", "12.VMjLgfC...");
        ASSERT_TRUE(written.save());
    }
    const auto text = file.loadFileAsString();

    EXPECT_TRUE(setAsideUnreadableWrapperSettings(file));
    EXPECT_EQ(file.loadFileAsString(), text);
    EXPECT_FALSE(trashed().exists());
}

TEST_F(WrapperSettings, ARefusedFileThatCannotBeMovedStaysAndIsReported)
{
    const auto trash = core::bindings::filesystem::getTrashDirectory();
    ASSERT_TRUE(trash.getParentDirectory().createDirectory());
    ASSERT_TRUE(trash.replaceWithText("a file where the Trash folder belongs"));
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    ASSERT_TRUE(file.replaceWithText("<PROPERTIES>"));

    EXPECT_FALSE(setAsideUnreadableWrapperSettings(file));
    EXPECT_EQ(file.loadFileAsString(), "<PROPERTIES>");
}
