/*
 * Turns favourite keys into browser rows and reads a row's folder back from its stored path.
 */
#include "managers/browser/FavoritesListing.h"

#include "managers/browser/BrowserFiles.h"

namespace favoriteslisting
{

FileMenuDataSource::Item rowForKey(const juce::String& key)
{
    // For example, "Kits/Snare" gives "Snare". A key ending in "/", such as "Kits/", gives an
    // empty name, and the whole key is used instead.
    auto name = key.fromLastOccurrenceOf("/", false, false);
    if (name.isEmpty())
        name = key;
    return {name, key, false, key.startsWith(browserfiles::factoryPrefix)};
}

std::vector<FileMenuDataSource::Item> rowsOf(const FavoritesStore& store)
{
    std::vector<FileMenuDataSource::Item> rows;
    for (const auto& key : store.getSortedFavorites())
        rows.push_back(rowForKey(key));

    if (rows.empty())
        rows.push_back({placeholderName, {}, false, false, true});
    return rows;
}

bool isPlaceholder(const FileMenuDataSource::Item& row)
{
    return row.isInert && row.name == placeholderName;
}

juce::String folderOf(const FileMenuDataSource::Item& row)
{
    // For example, "Snare" gives "", and "Kits/Sub/Snare" gives "Kits/Sub".
    if (!row.path.containsChar('/'))
        return {};
    return row.path.upToLastOccurrenceOf("/", false, false);
}

} // namespace favoriteslisting
