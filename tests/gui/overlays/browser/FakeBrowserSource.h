/*
 * Stands in for a file-menu data source: listings come from an in-memory map from folder path to
 * items, loads are recorded and become the current item, and every write operation refuses. Tests
 * set tree, the current name and category, the modified flag and the randomize flag directly, then
 * read loads and listings to see what the browser asked for. Favourites are the one real part: a
 * FavoritesStore over the given file, loaded in the constructor.
 */
#pragma once

#include "managers/browser/FileMenuDataSource.h"

#include <map>
#include <vector>

namespace mivo::gui_test
{

// A browser source over a fixed tree, recording what the browser asks of it.
class FakeBrowserSource : public FileMenuDataSource
{
public:
    explicit FakeBrowserSource(const juce::File& favoritesFile)
        : favorites(favoritesFile)
    {
        favorites.load();
    }

    // Keys are folder paths with "" as the root; a folder with no key reads as empty.
    std::map<juce::String, std::vector<Item>> tree;
    juce::String currentName;
    juce::String currentCategory;
    bool modified = false;
    bool randomizable = true;
    // One "folder|name" entry per loadItem call in call order; a root item T1 reads "|T1".
    juce::StringArray loads;
    // Mutable so the const getItemsAt can count every listing, misses included.
    mutable int listings = 0;

    juce::String getTypeName() const override { return "PRESETS"; }
    std::vector<Item> getItemsAt(const juce::String& path) const override
    {
        ++listings;
        const auto found = tree.find(path);
        // An unknown path yields an empty list and adds no key to tree.
        return found == tree.end() ? std::vector<Item>() : found->second;
    }
    juce::String getCurrentItemName() const override { return currentName; }
    juce::String getCurrentItemCategory() const override { return currentCategory; }
    bool isCurrentItemModified() const override { return modified; }
    bool loadItem(const juce::String& name, const juce::String& folder) override
    {
        loads.add(folder + "|" + name);
        // The load becomes the current item, so later name and category queries report it.
        currentName = name;
        currentCategory = folder;
        return true;
    }
    bool canSaveCurrentItemInPlace() const override { return false; }
    bool saveItem() override { return false; }
    bool saveItemAs(const juce::String&, const juce::String&) override { return false; }
    bool deleteItem(const juce::String&, const juce::String&) override { return false; }
    bool renameItem(const juce::String&, const juce::String&, const juce::String&) override { return false; }
    bool createFolder(const juce::String&, const juce::String&) override { return false; }
    bool deleteFolder(const juce::String&) override { return false; }
    bool renameFolder(const juce::String&, const juce::String&) override { return false; }
    bool isFactoryItem(const juce::String&, const juce::String&) const override { return false; }
    // Follows randomizable, which tests flip before showing the source.
    bool supportsRandomize() const override { return randomizable; }
    void randomize() override {}
    void rescan() override {}
    FavoritesStore* getFavoritesStore() override { return &favorites; }
    ItemMetadata getItemMetadata(const juce::String&, const juce::String&) const override { return {}; }
    bool saveItemMetadata(const juce::String&, const juce::String&, const juce::String&,
                          const juce::String&) override
    {
        return false;
    }
    void setCurrentItemMetadata(const juce::String&, const juce::String&) override {}
    ItemMetadata getCurrentItemMetadata() const override { return {}; }

    // Declared last, but built only from the constructor argument, so member order does not affect
    // it.
    FavoritesStore favorites;
};

inline FileMenuDataSource::Item fakeFolder(const juce::String& name, const juce::String& parent = {})
{
    // The path is the parent joined with "/", or the bare name at the root: fakeFolder("Deep",
    // "Mine") gives "Mine/Deep". The third field is true from fakeFolder and false from fakeItem;
    // the fourth is false for both.
    return {name, parent.isEmpty() ? name : parent + "/" + name, true, false};
}

inline FileMenuDataSource::Item fakeItem(const juce::String& name, const juce::String& parent = {})
{
    return {name, parent.isEmpty() ? name : parent + "/" + name, false, false};
}

} // namespace mivo::gui_test
