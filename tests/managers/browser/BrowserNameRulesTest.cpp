/*
 * Checks the browser's naming rules. isWritableEntryName decides whether a name may be written in
 * a given folder, and saveAsWouldReplace reports whether a save-as would overwrite an item that
 * already exists. The second half builds a real processor inside a TemporaryHome and wraps its
 * preset manager in a PresetMenuAdapter, so the replacement checks run against files on disk.
 */
#include "managers/browser/BrowserNameRules.h"

#include "managers/browser/PresetMenuAdapter.h"
#include "managers/presets/PresetManager.h"
#include "managers/storage/StorageManager.h"
#include "tests/managers/browser/BrowserTestSupport.h"
#include "tests/managers/presets/PresetTestSupport.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

TEST(BrowserNameRules, RefusesNamesThatWouldHideLeaveOrPoseAsFactoryContent)
{
    // One row of the table: a name, the folder it would be saved in (empty for the top level) and
    // the expected verdict.
    struct Case
    {
        juce::String name;
        juce::String folder;
        bool writable;
    };
    // The folder matters only for the factory prefix: "[Factory] X" is refused at the top level
    // but accepted inside "Mine". A leading dot, a tab, "." or ".." and the empty name are refused
    // in every row that uses them. The length rows put the limit between 100 and 101 single-byte
    // characters. 67 copies of a three-byte UTF-8 character are refused although they are fewer
    // than 100 characters, so the limit does not count characters alone.
    const Case cases[] = {
        {"Groove", "", true},
        {"Groove", "A/B", true},
        {"[Factory] X", "", false},
        {"[Factory]", "", false},
        {"[Factory] X", "Mine", true},
        {"My [Factory] X", "", true},
        {"..", "", false},
        {".", "Mine", false},
        {".x", "", false},
        {"a\tb", "", false},
        {juce::String::repeatedString("a", 100), "", true},
        {juce::String::repeatedString("a", 101), "", false},
        {juce::String::repeatedString(juce::String::fromUTF8("\xe2\x82\xac"), 67), "", false},
        {"", "", false},
    };
    // The streamed name and folder label a failing row, since the loop gives no other clue which
    // case failed.
    for (const auto& c : cases)
        EXPECT_EQ(browsernames::isWritableEntryName(c.name, c.folder), c.writable)
            << c.name << " in " << c.folder;
}

namespace
{
class SaveAsCheck : public testing::Test
{
protected:
    // The user preset folder, where tests write files behind the adapter's back.
    static juce::File userRoot() { return StorageManager::getInstance().getPresetsUserDirectory(); }

    // Members are built in declaration order, so the temporary home exists before the processor
    // and the adapter that use folders inside it.
    mivo::test::TemporaryHome home;
    std::unique_ptr<KorvelZQRMivoProcessor> processor =
        mivo::offline::createProcessor(mivo::offline::ClockSource::internal);
    PresetMenuAdapter source{*processor->presetManager,
                             home.dataFolder().getChildFile("Config").getChildFile("favorites_presets.json")};
};
} // namespace

TEST_F(SaveAsCheck, AnExistingItemOfExactlyThatNameWouldBeReplaced)
{
    // Two saves create Other and Current in Mine. The second leaves Current as the current item,
    // which the "its own file" check depends on.
    ASSERT_TRUE(source.saveItemAs("Other", "Mine"));
    ASSERT_TRUE(source.saveItemAs("Current", "Mine"));

    EXPECT_TRUE(browsernames::saveAsWouldReplace(source, "Other", "Mine"));
    EXPECT_FALSE(browsernames::saveAsWouldReplace(source, "other", "Mine")) << "names are exact";
    EXPECT_FALSE(browsernames::saveAsWouldReplace(source, "Other", "")) << "another folder";
    EXPECT_FALSE(browsernames::saveAsWouldReplace(source, "Current", "Mine")) << "its own file";
    EXPECT_FALSE(browsernames::saveAsWouldReplace(source, "Mine", "")) << "a folder is not an item";

    // Written by something else since the last scan.
    ASSERT_TRUE(mivo::test::writeTextFile(userRoot().getChildFile("Late.xml"), "<KorvelZQRMivo/>"));
    // Late.xml appeared after the adapter last listed the folder, yet it is reported, so a stale
    // listing alone does not decide the answer.
    EXPECT_TRUE(browsernames::saveAsWouldReplace(source, "Late", ""));
}

TEST_F(SaveAsCheck, AFactoryCurrentItemIsNeverItsOwnSaveTarget)
{
    ASSERT_TRUE(source.loadItem("[Factory] Init", ""));
    // The same name at the top level lists the factory item: saving there would shadow it.
    EXPECT_TRUE(browsernames::saveAsWouldReplace(source, "[Factory] Init", ""));
}
