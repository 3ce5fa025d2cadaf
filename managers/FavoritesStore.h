#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <set>
#include <vector>

// The favourite items of one browser data source, kept in a small JSON file. A key is the
// item's folder path, "/" and its name, or the name alone at the top level. Every change is
// saved at once. Message thread only.
class FavoritesStore
{
public:
    static constexpr int fileFormatVersion = 1;

    // The owner calls load() right after.
    explicit FavoritesStore(const juce::File& file);

    // Replaces the keys by the file's; a missing, unreadable or malformed file gives none.
    void load();
    // Writes every key; a failed write is silent and leaves the old file. A file the reader
    // refuses is moved to the Trash first, and kept (with nothing written) when it cannot be.
    void save();

    static juce::String makeKey(const juce::String& folder, const juce::String& name);

    bool isFavorite(const juce::String& key) const;
    void toggleFavorite(const juce::String& key);
    void removeFavorite(const juce::String& key);
    // Drops every key keep answers false for; saves once when any went.
    void retainFavorites(const std::function<bool(const juce::String&)>& keep);

    void renameFavorite(const juce::String& oldKey, const juce::String& newKey);
    // Carries the keys of a renamed folder's items and its sub-folders' items along.
    void renameFolder(const juce::String& oldPath, const juce::String& newPath);

    // Ordered by the text after each key's last "/", ignoring case.
    std::vector<juce::String> getSortedFavorites() const;

private:
    juce::File storeFile;
    // juce::String's own ordering: by character code, case-sensitive.
    std::set<juce::String> keys;
};
