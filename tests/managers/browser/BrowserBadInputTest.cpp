/*
 * Runs the same hostile-input checks against the preset adapter (parameter true) and the mapping
 * adapter (false) through the FileMenuDataSource interface. The fixture builds an offline
 * processor, picks the adapter with a favourites file under Config, records the matching user root
 * and plants valid files beside it, above it and inside it before a rescan. The tests then require
 * that every path-escaping or pattern-like call fails and leaves the whole home unchanged, nothing
 * trashed and no change notification. They also cover favourite pruning, a folder named "~" and
 * favourites files with deep or mistyped JSON.
 */
#include "managers/browser/MidiMappingMenuAdapter.h"
#include "managers/browser/PresetMenuAdapter.h"

#include "managers/storage/StorageManager.h"
#include "tests/managers/browser/BrowserTestSupport.h"
#include "tests/managers/presets/PresetTestSupport.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

using mivo::offline::ClockSource;

namespace
{
// Names and folders as the browser passes them on, from the user's typing or from a
// favourites file someone else wrote: none may reach outside the source's user root, and no
// name is a wildcard pattern.
class BrowserBadInput : public testing::TestWithParam<bool>
{
protected:
    // Members are constructed in declaration order, so home and processor already exist when this
    // body runs.
    BrowserBadInput()
    {
        const auto config = home.dataFolder().getChildFile("Config");
        if (GetParam())
        {
            source = std::make_unique<PresetMenuAdapter>(
                *processor->presetManager, config.getChildFile(PresetMenuAdapter::favoritesFileName));
            userRoot = StorageManager::getInstance().getPresetsUserDirectory();
        }
        else
        {
            source = std::make_unique<MidiMappingMenuAdapter>(
                *processor->midiMappingManager,
                config.getChildFile(MidiMappingMenuAdapter::favoritesFileName));
            userRoot = StorageManager::getInstance().getMidiMappingsUserDirectory();
        }

        // Beside the user root, above it, and in the user root itself.
        const juce::String content = GetParam() ? "<KorvelZQRMivo/>" : "<KitMapping presetVersion=\"3.0\"/>";
        for (const auto& file :
             {userRoot.getSiblingFile("victim.xml"), userRoot.getSiblingFile("Victim/a.xml"),
              home.path().getChildFile("outside.xml"), userRoot.getChildFile("A/x.xml"),
              userRoot.getChildFile("Other/Boom.xml")})
            mivo::test::writeTextFile(file, content);
        // The rescan makes the source list the planted files before any call is made.
        source->rescan();
    }

    // The browser's test for keeping a favourite: a file entry of that name in its folder.
    bool keyNamesAListedItem(const juce::String& key) const
    {
        // For example, "A/x" gives folder "A" and name "x", while "x" gives folder "" and name
        // "x". "../victim" gives folder "..", where getItemsAt returns nothing.
        const auto folder =
            key.containsChar('/') ? key.upToLastOccurrenceOf("/", false, false) : juce::String();
        const auto name = key.fromLastOccurrenceOf("/", false, false);
        for (const auto& item : source->getItemsAt(folder))
            if (!item.isFolder && item.name == name)
                return true;
        return false;
    }

    mivo::test::TemporaryHome home;
    std::unique_ptr<KorvelZQRMivoProcessor> processor = mivo::offline::createProcessor(ClockSource::internal);
    // Declared after processor, so the adapter, which takes a manager of the processor, is
    // destroyed before the processor.
    std::unique_ptr<FileMenuDataSource> source;
    juce::File userRoot;
};

struct BadCall
{
    const char* what;
    // Returns the source's success flag. Home is passed in so calls can build absolute paths.
    std::function<bool(FileMenuDataSource&, const juce::File& home)> call;
};
} // namespace

TEST_P(BrowserBadInput, NothingOutsideTheUserRootIsTouchedAndNoNameIsAPattern)
{
    const std::vector<BadCall> calls{
        {"deleteFolder ..", [](auto& s, auto&) { return s.deleteFolder(".."); }},
        {"deleteFolder .", [](auto& s, auto&) { return s.deleteFolder("."); }},
        {"deleteFolder ../Factory", [](auto& s, auto&) { return s.deleteFolder("../Factory"); }},
        {"deleteFolder A/../..", [](auto& s, auto&) { return s.deleteFolder("A/../.."); }},
        {"deleteFolder A//", [](auto& s, auto&) { return s.deleteFolder("A//"); }},
        {"deleteFolder absolute", [](auto& s, auto& h) { return s.deleteFolder(h.getFullPathName()); }},
        {"deleteFolder *", [](auto& s, auto&) { return s.deleteFolder("*"); }},
        {"renameFolder .. to x", [](auto& s, auto&) { return s.renameFolder("..", "x"); }},
        {"renameFolder A to ../A", [](auto& s, auto&) { return s.renameFolder("A", "../A"); }},
        {"renameFolder A to absolute",
         [](auto& s, auto& h) { return s.renameFolder("A", h.getFullPathName() + "/A"); }},
        {"renameFolder ../Victim to B", [](auto& s, auto&) { return s.renameFolder("../Victim", "B"); }},
        {"renameFolder * to B", [](auto& s, auto&) { return s.renameFolder("*", "B"); }},
        {"deleteItem victim in ..", [](auto& s, auto&) { return s.deleteItem("victim", ".."); }},
        {"deleteItem ../victim", [](auto& s, auto&) { return s.deleteItem("../victim", ""); }},
        {"deleteItem a in ../Victim", [](auto& s, auto&) { return s.deleteItem("a", "../Victim"); }},
        {"deleteItem outside, far up", [](auto& s, auto&) { return s.deleteItem("outside", "../../../.."); }},
        {"deleteItem *", [](auto& s, auto&) { return s.deleteItem("*", "A"); }},
        {"deleteItem ?", [](auto& s, auto&) { return s.deleteItem("?", "A"); }},
        {"deleteItem x*", [](auto& s, auto&) { return s.deleteItem("x*", "A"); }},
        {"deleteItem B*m elsewhere", [](auto& s, auto&) { return s.deleteItem("B*m", "A"); }},
        {"renameItem victim in ..", [](auto& s, auto&) { return s.renameItem("victim", "y", ".."); }},
        {"renameItem x to ../x", [](auto& s, auto&) { return s.renameItem("x", "../x", "A"); }},
        {"renameItem x to ../../../escaped",
         [](auto& s, auto&) { return s.renameItem("x", "../../../escaped", "A"); }},
        {"renameItem B?om", [](auto& s, auto&) { return s.renameItem("B?om", "y", "A"); }},
        {"createFolder ..", [](auto& s, auto&) { return s.createFolder("..", ""); }},
        {"createFolder x in ..", [](auto& s, auto&) { return s.createFolder("x", ".."); }},
        {"createFolder ../b in A", [](auto& s, auto&) { return s.createFolder("../b", "A"); }},
        {"createFolder a/b", [](auto& s, auto&) { return s.createFolder("a/b", ""); }},
        {"saveItemAs ../evil", [](auto& s, auto&) { return s.saveItemAs("../evil", ""); }},
        {"saveItemAs evil in ../..", [](auto& s, auto&) { return s.saveItemAs("evil", "../.."); }},
        {"saveItemAs evil absolute",
         [](auto& s, auto& h) { return s.saveItemAs("evil", h.getFullPathName()); }},
        {"saveItemAs with a control character", [](auto& s, auto&) { return s.saveItemAs("a\nb", ""); }},
        {"saveItemMetadata victim in ..",
         [](auto& s, auto&) { return s.saveItemMetadata("victim", "..", "x", "y"); }},
        {"loadItem victim in ..", [](auto& s, auto&) { return s.loadItem("victim", ".."); }},
        {"loadItem ../victim", [](auto& s, auto&) { return s.loadItem("../victim", ""); }},
    };

    // The snapshot covers the whole temporary home, so any write, delete or rename anywhere
    // beneath it shows up.
    const auto before = mivo::test::snapshotOf(home.path());
    int changes = 0;
    // A rejected call must not fire the change notification.
    source->onChanged = [&] { ++changes; };

    for (const auto& bad : calls)
        EXPECT_FALSE(bad.call(*source, home.path())) << bad.what;

    // "A/.." also names the root once normalised, and is still refused.
    for (const auto* path : {"..", "../..", "/", "A/..", "../Victim"})
        EXPECT_TRUE(source->getItemsAt(path).empty()) << path;
    // Metadata asked for outside the root comes back with empty fields.
    EXPECT_EQ(source->getItemMetadata("victim", "..").author, "");
    EXPECT_EQ(source->getItemMetadata("victim", "..").rootTag, "");

    EXPECT_EQ(mivo::test::snapshotOf(home.path()), before);
    EXPECT_TRUE(mivo::test::trashedPaths(home.path()).isEmpty());
    EXPECT_EQ(changes, 0);
}

TEST_P(BrowserBadInput, FavouritesThatPointOutsideAreDroppedWhenTheBrowserPrunes)
{
    auto& favorites = *source->getFavoritesStore();
    // "A/../A/x" names the same file as "A/x" once normalised, but is dropped because its folder
    // part lists nothing.
    for (const auto* key : {"../victim", "../Victim/a", "/victim", "A/x", "A/../A/x", "*"})
        favorites.toggleFavorite(key);

    // The snapshot of the user root's parent covers the "victim.xml" and "Victim" siblings.
    const auto before = mivo::test::snapshotOf(userRoot.getParentDirectory());
    // retainFavorites keeps only the keys for which the predicate returns true.
    favorites.retainFavorites([this](const juce::String& key) { return keyNamesAListedItem(key); });

    EXPECT_EQ(favorites.getSortedFavorites(), std::vector<juce::String>{"A/x"});
    EXPECT_EQ(mivo::test::snapshotOf(userRoot.getParentDirectory()), before);
}

TEST_P(BrowserBadInput, ATildeIsANameInsideTheRootNotTheHomeFolder)
{
    // "~" is created as an ordinary folder name inside the root.
    EXPECT_TRUE(source->createFolder("~", ""));
    // Built by hand: juce::File::getChildFile reads a leading "~" as the home folder.
    EXPECT_TRUE(juce::File(userRoot.getFullPathName() + "/~").isDirectory());
    EXPECT_TRUE(source->saveItemAs("~x", "~"));
    EXPECT_TRUE(juce::File(userRoot.getFullPathName() + "/~/~x.xml").existsAsFile());
    EXPECT_FALSE(home.path().getChildFile("~x.xml").exists());
    // Deleting "~" removes only that folder; the home folder remains.
    EXPECT_TRUE(source->deleteFolder("~"));
    EXPECT_TRUE(home.path().isDirectory());
}

TEST_P(BrowserBadInput, HostileFavouritesFilesGiveAnEmptyStoreWithoutCrashing)
{
    const auto file = home.path().getChildFile("favorites.json");
    // The inputs are deep arrays, deep unclosed objects, wrong top-level types and an object where
    // a list belongs. Each must give an empty store.
    const juce::String texts[] = {
        "{\"favorites\": " + juce::String::repeatedString("[", 50000) +
            juce::String::repeatedString("]", 50000) + "}",
        juce::String::repeatedString("{\"a\":", 50000),
        "[\"A/x\"]",
        "\"A/x\"",
        "null",
        "{\"favorites\": {\"A/x\": true}}",
    };
    for (const auto& text : texts)
    {
        ASSERT_TRUE(file.replaceWithText(text));
        std::unique_ptr<FileMenuDataSource> reopened;
        if (GetParam())
            reopened = std::make_unique<PresetMenuAdapter>(*processor->presetManager, file);
        else
            reopened = std::make_unique<MidiMappingMenuAdapter>(*processor->midiMappingManager, file);
        // Only the first 40 characters are printed, so a failure message stays short.
        EXPECT_TRUE(reopened->getFavoritesStore()->getSortedFavorites().empty()) << text.substring(0, 40);
    }
}

// The instances are named "Presets" and "KitMappings" after the parameter.
INSTANTIATE_TEST_SUITE_P(BothSources, BrowserBadInput, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param)
                         { return param.param ? "Presets" : "KitMappings"; });
