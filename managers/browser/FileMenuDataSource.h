#pragma once

#include "managers/browser/FavoritesStore.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// What the browser lists, opens, saves, renames, deletes, favours and randomises, with no
// knowledge of the screen. Items are addressed by name (the file name without ".xml") and
// folder (the "/"-separated path below the source's roots, empty at the top level); the user
// and factory roots are merged into one tree. Message thread only; failures are reported
// only through results.
class FileMenuDataSource
{
public:
    struct Item
    {
        juce::String name;
        // Relative to the root, without ".xml"; for a folder, what getItemsAt lists it by.
        juce::String path;
        bool isFolder = false;
        bool isFactory = false;
        // A placeholder row such as "(No favorites)": never highlighted, pressed as empty space.
        bool isInert = false;
    };

    struct ItemMetadata
    {
        juce::String author;
        juce::String description;
        // Tells which product wrote the file; empty where the source does not report it.
        juce::String rootTag;
    };

    virtual ~FileMenuDataSource() = default;

    virtual juce::String getTypeName() const = 0;

    // Folders first, factory before user, then by name ignoring case.
    virtual std::vector<Item> getItemsAt(const juce::String& path) const = 0;

    virtual juce::String getCurrentItemName() const = 0;
    virtual juce::String getCurrentItemCategory() const = 0;
    virtual bool isCurrentItemModified() const = 0;

    virtual bool loadItem(const juce::String& name, const juce::String& folder) = 0;
    // Whether saveItem() would rewrite the very file the current item was loaded from: a
    // user file, not factory content, and not a file guessed from a saved state's bare name
    // that more than one file carries. When false, the item has to be saved under a name.
    virtual bool canSaveCurrentItemInPlace() const = 0;
    // Rewrites the current item's own file; false, writing nothing, when that file is not
    // known (canSaveCurrentItemInPlace).
    virtual bool saveItem() = 0;
    // True when the file was written.
    virtual bool saveItemAs(const juce::String& name, const juce::String& folder) = 0;
    // Moves the item's file to the Trash.
    virtual bool deleteItem(const juce::String& name, const juce::String& folder) = 0;
    virtual bool renameItem(const juce::String& oldName, const juce::String& newName,
                            const juce::String& folder) = 0;

    virtual bool createFolder(const juce::String& name, const juce::String& parentPath) = 0;
    virtual bool deleteFolder(const juce::String& path) = 0;
    virtual bool renameFolder(const juce::String& oldPath, const juce::String& newPath) = 0;

    virtual bool isFactoryItem(const juce::String& name, const juce::String& folder) const = 0;

    virtual bool supportsRandomize() const = 0;
    virtual void randomize() = 0;

    virtual void rescan() = 0;

    // Never null; owned by the source.
    virtual FavoritesStore* getFavoritesStore() = 0;

    virtual ItemMetadata getItemMetadata(const juce::String& name, const juce::String& folder) const = 0;
    virtual bool saveItemMetadata(const juce::String& name, const juce::String& folder,
                                  const juce::String& author, const juce::String& description) = 0;
    // Becomes the current item's author and description, written with the next save.
    virtual void setCurrentItemMetadata(const juce::String& author, const juce::String& description) = 0;
    // The author and description the next save writes (rootTag empty), so that a caller can
    // put them back after a failed save under a new name.
    virtual ItemMetadata getCurrentItemMetadata() const = 0;

    // Called after a successful delete, rename or folder change, and after every save that
    // was attempted; the browser calls it after storing the current item's metadata.
    std::function<void()> onChanged;

protected:
    void notifyChanged()
    {
        if (onChanged)
            onChanged();
    }
};
