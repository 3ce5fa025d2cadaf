#pragma once

#include "managers/browser/FavoritesStore.h"
#include "managers/browser/FileMenuDataSource.h"

#include <vector>

// The rows of the browser's favourites view: one item row per favourite key, the key as
// the row's path, so that a press finds the favourite's own file even where two folders
// hold items of the same name.
namespace favoriteslisting
{

// The one row of an empty view: inert, it names no item and acts on nothing.
inline constexpr const char* placeholderName = "(No favorites)";

// name: the key after its last "/" (the whole key when it has none or ends in one);
// path: the key; factory when the key starts with "[Factory]".
FileMenuDataSource::Item rowForKey(const juce::String& key);

// Every key as a row, by name ignoring case (keys of equal names in key order), or the
// placeholder alone when there are none.
std::vector<FileMenuDataSource::Item> rowsOf(const FavoritesStore& store);

bool isPlaceholder(const FileMenuDataSource::Item& row);

// The folder a row's item lies in: its path up to the last "/", empty at the top level.
juce::String folderOf(const FileMenuDataSource::Item& row);

} // namespace favoriteslisting
