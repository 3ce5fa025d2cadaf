/*
 * Checks names typed in the browser: whether one may name an entry in a folder, and whether Save
 * As would land on an existing item after a fresh rescan.
 */
#include "managers/browser/BrowserNameRules.h"

#include "core/bindings/filesystem/ItemNameRules.h"
#include "managers/browser/BrowserFiles.h"

#include <algorithm>

namespace browsernames
{

bool isWritableEntryName(const juce::String& name, const juce::String& folder)
{
    if (!core::bindings::filesystem::isAcceptableItemName(name))
        return false;
    // At the top level "[Factory]Beats" is refused; inside "Kits" the same name is allowed.
    return folder.isNotEmpty() || !name.startsWith(browserfiles::factoryPrefix);
}

bool saveAsWouldReplace(FileMenuDataSource& source, const juce::String& name, const juce::String& folder)
{
    // Another program, or the other browser, may have added the file since the last scan.
    source.rescan();

    if (name == source.getCurrentItemName() && folder == source.getCurrentItemCategory() &&
        source.canSaveCurrentItemInPlace())
        return false;

    const auto items = source.getItemsAt(folder);
    // This is an exact, case-sensitive match on item rows; a folder of that name does not count.
    return std::any_of(items.begin(), items.end(),
                       [&name](const FileMenuDataSource::Item& item)
                       { return !item.isFolder && item.name == name; });
}

} // namespace browsernames
