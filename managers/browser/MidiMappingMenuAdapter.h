#pragma once

#include "managers/browser/FavoritesStore.h"
#include "managers/browser/FileMenuDataSource.h"

class MidiMappingManager;

// The browser's view of kit MIDI mappings: the user and factory kit-mapping folders as one
// tree of nested folders, with the kit-mapping manager's current mapping as the current
// item. Writes only into the user folder; has no randomiser.
class MidiMappingMenuAdapter : public FileMenuDataSource
{
public:
    static constexpr const char* favoritesFileName = "favorites_midimappings.json";

    // The store is built on favoritesFile and loaded.
    MidiMappingMenuAdapter(MidiMappingManager& manager, const juce::File& favoritesFile);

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
    void randomize() override;
    void rescan() override;
    FavoritesStore* getFavoritesStore() override;
    ItemMetadata getItemMetadata(const juce::String& name, const juce::String& folder) const override;
    bool saveItemMetadata(const juce::String& name, const juce::String& folder, const juce::String& author,
                          const juce::String& description) override;
    void setCurrentItemMetadata(const juce::String& author, const juce::String& description) override;
    ItemMetadata getCurrentItemMetadata() const override;

private:
    // The item's existing file in the user folder, else in the factory folder; an empty
    // file when neither holds it.
    juce::File resolveFile(const juce::String& name, const juce::String& folder) const;
    // Writes the live mapping as user folder / folder / name ".xml" and makes it current.
    bool writeCurrentMapping(const juce::String& name, const juce::String& folder);
    // Writes the live mapping to file, whole or not at all, and makes it current.
    bool writeMappingFile(const juce::File& file);
    bool trashMapping(const juce::File& file);

    MidiMappingManager& mappingManager;
    FavoritesStore favorites;
};
