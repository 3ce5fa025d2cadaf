#pragma once

#include "managers/browser/FavoritesStore.h"
#include "managers/browser/FileMenuDataSource.h"

class PresetManager;

// The browser's view of presets: the user and factory preset folders as one tree, with the
// preset manager's current preset as the current item. Writes only into the user folder.
class PresetMenuAdapter : public FileMenuDataSource
{
public:
    static constexpr const char* favoritesFileName = "favorites_presets.json";

    // The store is built on favoritesFile and loaded.
    PresetMenuAdapter(PresetManager& manager, const juce::File& favoritesFile);

    juce::String getTypeName() const override;
    std::vector<Item> getItemsAt(const juce::String& path) const override;
    juce::String getCurrentItemName() const override;
    juce::String getCurrentItemCategory() const override;
    bool isCurrentItemModified() const override;
    bool loadItem(const juce::String& name, const juce::String& folder) override;
    bool canSaveCurrentItemInPlace() const override;
    bool saveItem() override;
    bool saveItemAs(const juce::String& name, const juce::String& folder) override;
    bool deleteItem(const juce::String& name, const juce::String& folder) override;
    bool renameItem(const juce::String& oldName, const juce::String& newName,
                    const juce::String& folder) override;
    bool createFolder(const juce::String& name, const juce::String& parentPath) override;
    bool deleteFolder(const juce::String& path) override;
    bool renameFolder(const juce::String& oldPath, const juce::String& newPath) override;
    bool isFactoryItem(const juce::String& name, const juce::String& folder) const override;
    bool supportsRandomize() const override;
    // A cross-breed of stored presets, seeded from the clock.
    void randomize() override;
    void rescan() override;
    FavoritesStore* getFavoritesStore() override;
    ItemMetadata getItemMetadata(const juce::String& name, const juce::String& folder) const override;
    bool saveItemMetadata(const juce::String& name, const juce::String& folder, const juce::String& author,
                          const juce::String& description) override;
    void setCurrentItemMetadata(const juce::String& author, const juce::String& description) override;
    ItemMetadata getCurrentItemMetadata() const override;

private:
    // The item's existing file: the user, factory and legacy folders in turn, then (for an
    // item in a folder) a search of the whole user folder; an empty file when none.
    juce::File resolveFile(const juce::String& name, const juce::String& folder) const;
    // Writes the live state as user folder / folder / name ".xml" and makes it current.
    bool writeCurrentPreset(const juce::String& name, const juce::String& folder);
    // Writes the live state to file, whole or not at all, and makes it current.
    bool writePresetFile(const juce::File& file);
    bool trashPreset(const juce::File& file);
    void clearCurrentPreset();

    PresetManager& presetManager;
    FavoritesStore favorites;
};
