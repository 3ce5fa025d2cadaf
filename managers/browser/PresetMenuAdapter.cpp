/*
 * Presents the PresetManager's presets to the file browser through FileMenuDataSource. Listings
 * merge the manager's scanned presets with folders read straight from the user and factory preset
 * roots. Loading, deleting and metadata calls find files through resolveFile, which tries the
 * user, factory and legacy folders before searching the user tree. Saves, new folders and folder
 * moves are confined to the user root, and writePresetFile is the one path that writes a preset
 * and makes it current. After a change on disk the manager is rescanned and notifyChanged tells
 * the browser; current-item state lives in the manager's own fields, read and set here directly.
 */
#include "managers/browser/PresetMenuAdapter.h"

#include "core/bindings/filesystem/FileSearch.h"
#include "core/bindings/filesystem/Trash.h"
#include "managers/browser/BrowserFiles.h"
#include "managers/presets/PresetManager.h"
#include "managers/presets/PresetRandomizer.h"
#include "managers/storage/StorageManager.h"

#include <algorithm>
#include <set>

using namespace browserfiles;

namespace
{
juce::File userPresetRoot()
{
    return StorageManager::getInstance().getPresetsUserDirectory();
}

juce::File factoryPresetRoot()
{
    return StorageManager::getInstance().getPresetsFactoryDirectory();
}
} // namespace

PresetMenuAdapter::PresetMenuAdapter(PresetManager& manager, const juce::File& favoritesFile)
    : presetManager(manager)
    , favorites(favoritesFile)
{
    favorites.load();
}

juce::String PresetMenuAdapter::getTypeName() const
{
    return "PRESETS";
}

std::vector<FileMenuDataSource::Item> PresetMenuAdapter::getItemsAt(const juce::String& path) const
{
    std::vector<Item> items;
    const auto& presets = presetManager.getPresets();

    // An empty path is the top level: presets without a category appear as items, and each
    // category appears once as a folder. For presets A (no category) and B and C (both "Bass"),
    // the level shows item A and one folder Bass.
    if (path.isEmpty())
    {
        std::set<juce::String> categoriesMet;
        for (const auto& preset : presets)
        {
            if (preset.category.isEmpty())
                items.push_back({preset.name, preset.name, false, preset.isFactory});
            else if (categoriesMet.insert(preset.category).second)
                items.push_back({preset.category, preset.category, true, isFactoryPath(preset.category)});
        }

        // Empty user folders too; factory folders appear only through their presets.
        for (const auto& folder : childrenOf(userPresetRoot(), juce::File::findDirectories))
            if (const auto name = folder.getFileName(); categoriesMet.count(name) == 0)
                items.push_back({name, name, true, isFactoryPath(name)});
    }
    else
    {
        // Names already listed, so that a large folder is not searched once per file.
        std::set<juce::String> itemNames;
        // Inside a folder, the manager's presets whose category is exactly path come first. Their
        // names go into itemNames so the disk pass below skips the same files.
        for (const auto& preset : presets)
            if (preset.category == path)
            {
                items.push_back({preset.name, childPath(path, preset.name), false, preset.isFactory});
                itemNames.insert(preset.name);
            }

        // Deeper folders are not scanned by the manager: read them from disk.
        for (const auto& [root, isFactory] :
             {std::pair{userPresetRoot(), false}, std::pair{factoryPresetRoot(), true}})
        {
            // folderUnder gives nothing for a path that leaves root, and the folder may exist
            // under one root only, so each root is checked on its own.
            const auto folder = folderUnder(root, path);
            if (!folder || !folder->isDirectory())
                continue;

            for (const auto& sub : childrenOf(*folder, juce::File::findDirectories))
                items.push_back({sub.getFileName(), childPath(path, sub.getFileName()), true, isFactory});

            for (const auto& file : childrenOf(*folder, juce::File::findFiles))
            {
                // Only files with the content extension count; other files in a preset folder are
                // not listed.
                if (!isContentFileName(file.getFileName()))
                    continue;
                const auto name = file.getFileNameWithoutExtension();
                // A name seen earlier is skipped, whether it came from the manager or from the
                // user root. Because the user root is read before the factory root, a user file
                // hides a factory file of the same name.
                if (itemNames.insert(name).second)
                    items.push_back({name, childPath(path, name), false, isFactory});
            }
        }
    }

    sortEntries(items);
    return items;
}

juce::String PresetMenuAdapter::getCurrentItemName() const
{
    return presetManager.currentPresetName;
}

juce::String PresetMenuAdapter::getCurrentItemCategory() const
{
    return presetManager.currentPresetCategory;
}

bool PresetMenuAdapter::isCurrentItemModified() const
{
    return presetManager.modified.load();
}

bool PresetMenuAdapter::loadItem(const juce::String& name, const juce::String& folder)
{
    // The manager's scanned list is tried first; the fallbacks below run only when it reports
    // failure.
    if (presetManager.loadPreset(name, folder))
        return true;

    // Presets the last scan has not seen yet, then the old system-wide folder.
    if (const auto file = fileUnder(userPresetRoot(), name, folder); file && existsAsFile(*file))
        if (presetManager.loadPresetFromFile(*file))
            return true;

    // Each fallback requires an existing file, so a missing preset returns false without any load
    // attempt.
    const auto legacy = fileUnder(presetManager.getFactoryPresetDirectory(), name, folder);
    return legacy && existsAsFile(*legacy) && presetManager.loadPresetFromFile(*legacy);
}

bool PresetMenuAdapter::canSaveCurrentItemInPlace() const
{
    const auto& name = presetManager.currentPresetName;
    const auto& category = presetManager.currentPresetCategory;
    const auto& file = presetManager.currentPresetFile;
    // A preset read from outside the user folder (the old system-wide folder) is never
    // written back there, nor copied into the user folder without a name being asked for.
    if (name.isEmpty() || isFactoryItem(name, category) || isFactoryPath(category) ||
        !file.isAChildOf(userPresetRoot()))
        return false;

    // A file chosen by the user or set by a save is exact, so saving in place is allowed.
    if (!presetManager.currentFileFromSavedName)
        return true;

    // A bare name from a saved state names the file only when no other preset carries it.
    const auto& presets = presetManager.getPresets();
    // Example: a saved state restored the name "Pad" with the file user/Pads/Pad.xml, but
    // user/Keys/Pad.xml also exists. Another preset shares the name with a different file, so the
    // result is false and a name must be given.
    return existsAsFile(file) && std::none_of(presets.begin(), presets.end(),
                                              [&](const PresetManager::PresetInfo& other)
                                              { return other.name == name && other.file != file; });
}

bool PresetMenuAdapter::saveItem()
{
    // A refusal returns false without writing anything.
    if (!canSaveCurrentItemInPlace())
        return false;
    // A copy: the write makes the file current again.
    const auto file = presetManager.currentPresetFile;
    return writePresetFile(file);
}

bool PresetMenuAdapter::saveItemAs(const juce::String& name, const juce::String& folder)
{
    return writeCurrentPreset(name, folder);
}

bool PresetMenuAdapter::writeCurrentPreset(const juce::String& name, const juce::String& folder)
{
    // A name or folder that would lead out of the user folder is not a save attempt at all.
    const auto file = fileUnder(userPresetRoot(), name, folder);
    if (!file)
        return false;
    return writePresetFile(*file);
}

bool PresetMenuAdapter::writePresetFile(const juce::File& file)
{
    // The target folder is created first so that a save into a new folder can succeed.
    const auto parent = file.getParentDirectory();
    if (!parent.exists())
        parent.createDirectory();

    bool written = false;
    // createPresetXml may give nothing; then no file is written and written stays false.
    if (const auto document = presetManager.createPresetXml())
        written = writeXmlDocument(*document, file);

    if (written)
    {
        // These updates run only after a complete write. The file becomes current, is no longer
        // tied to a bare saved name and counts as unmodified, and the rescan lists it before the
        // host properties and the state callback see it.
        presetManager.setCurrentPreset(file);
        presetManager.currentFileFromSavedName = false;
        presetManager.modified.store(false);
        presetManager.scanUserPresets();
        presetManager.getProcessor().saveLastPresetToStandaloneProperties();
        if (presetManager.onPresetStateChanged)
            presetManager.onPresetStateChanged();
    }

    // Called on failure as well, so the browser refreshes either way.
    notifyChanged();
    return written;
}

bool PresetMenuAdapter::deleteItem(const juce::String& name, const juce::String& folder)
{
    // An empty folder is the top level only: a top-level preset's delete must never reach a
    // preset of the same name in some category.
    for (const auto& preset : presetManager.getPresets())
    {
        // Only a preset whose file still exists is tried, since the scanned list can be older than
        // the disk.
        if (preset.name != name || preset.category != folder || !existsAsFile(preset.file))
            continue;
        const auto file = preset.file; // a copy: the rescan replaces the list
        if (trashPreset(file))
            return true;
        // The first exact match decides. If trashing it fails, the loop stops and the path lookup
        // below is tried instead.
        break;
    }

    auto file = resolveFile(name, folder);
    if (file == juce::File())
        if (const auto userFile = fileUnder(userPresetRoot(), name, folder))
            file = *userFile;

    return existsAsFile(file) && trashPreset(file);
}

bool PresetMenuAdapter::trashPreset(const juce::File& file)
{
    // Decided before the file is trashed and the list rescanned.
    const bool wasCurrent = file == presetManager.currentPresetFile;
    if (!core::bindings::filesystem::moveToTrash(file).wasOk())
        return false;

    presetManager.scanUserPresets();
    // A trashed current preset is cleared so the browser no longer shows it as current; deleting
    // any other preset leaves the current one alone.
    if (wasCurrent)
        clearCurrentPreset();
    notifyChanged();
    return true;
}

void PresetMenuAdapter::clearCurrentPreset()
{
    // Only the file, name and category are reset; the modified flag, author and description stay
    // as they were.
    presetManager.currentPresetFile = juce::File();
    presetManager.currentPresetName = {};
    presetManager.currentPresetCategory = {};
}

bool PresetMenuAdapter::renameItem(const juce::String& oldName, const juce::String& newName,
                                   const juce::String& folder)
{
    const auto source = resolveFile(oldName, folder);
    if (!existsAsFile(source))
        return false;

    // Renamed where it lies, which for a file found by the search is not always folder.
    const auto target = fileUnder(source.getParentDirectory(), newName, {});
    // The move never overwrites. An existing target, a name leading out of the folder or a failed
    // move each return false with nothing renamed.
    if (!target || existsAsFile(*target) || !moveFile(source, *target))
        return false;

    presetManager.scanUserPresets();
    // The manager is given the old and new file only after the rescan.
    presetManager.notifyItemMoved(source, *target);
    notifyChanged();
    return true;
}

bool PresetMenuAdapter::createFolder(const juce::String& name, const juce::String& parentPath)
{
    // Folders are only created under the user root. No rescan follows, because a new folder holds
    // no presets.
    if (!createFolderIn(userPresetRoot(), name, parentPath))
        return false;
    notifyChanged();
    return true;
}

bool PresetMenuAdapter::deleteFolder(const juce::String& path)
{
    // The rescan drops presets that lay in the trashed folder from the manager's list.
    if (!trashFolderIn(userPresetRoot(), path))
        return false;
    presetManager.scanUserPresets();
    notifyChanged();
    return true;
}

bool PresetMenuAdapter::renameFolder(const juce::String& oldPath, const juce::String& newPath)
{
    const auto moved = moveFolderIn(userPresetRoot(), oldPath, newPath);
    if (!moved)
        return false;
    presetManager.scanUserPresets();
    // moved holds the old and new folder, and both are passed to the manager.
    presetManager.notifyItemMoved(moved->first, moved->second);
    notifyChanged();
    return true;
}

bool PresetMenuAdapter::isFactoryItem(const juce::String& name, const juce::String& folder) const
{
    // The first preset matching both name and category decides; an item the manager has not
    // scanned counts as not factory.
    for (const auto& preset : presetManager.getPresets())
        if (preset.name == name && preset.category == folder)
            return preset.isFactory;
    return false;
}

bool PresetMenuAdapter::supportsRandomize() const
{
    return true;
}

void PresetMenuAdapter::randomize()
{
    // Each call passes a fresh clock-based seed.
    PresetRandomizer::randomize(presetManager, juce::Time::currentTimeMillis());
}

void PresetMenuAdapter::rescan()
{
    presetManager.scanUserPresets();
}

FavoritesStore* PresetMenuAdapter::getFavoritesStore()
{
    return &favorites;
}

FileMenuDataSource::ItemMetadata PresetMenuAdapter::getItemMetadata(const juce::String& name,
                                                                    const juce::String& folder) const
{
    // Descriptions read back are held to the same limit the manager uses for its own.
    return readMetadata(resolveFile(name, folder), PresetManager::maxDescriptionLength);
}

bool PresetMenuAdapter::saveItemMetadata(const juce::String& name, const juce::String& folder,
                                         const juce::String& author, const juce::String& description)
{
    return rewriteMetadata(resolveFile(name, folder), author, description,
                           PresetManager::maxDescriptionLength);
}

void PresetMenuAdapter::setCurrentItemMetadata(const juce::String& author, const juce::String& description)
{
    presetManager.currentAuthor = author;
    // A longer description is cut to PresetManager::maxDescriptionLength characters; the author is
    // stored as given.
    presetManager.currentDescription = description.substring(0, PresetManager::maxDescriptionLength);
}

FileMenuDataSource::ItemMetadata PresetMenuAdapter::getCurrentItemMetadata() const
{
    // The third field is left empty for the current item.
    return {presetManager.currentAuthor, presetManager.currentDescription, {}};
}

juce::File PresetMenuAdapter::resolveFile(const juce::String& name, const juce::String& folder) const
{
    for (const auto& root :
         {userPresetRoot(), factoryPresetRoot(), presetManager.getFactoryPresetDirectory()})
    {
        // A root with an empty path is skipped rather than searched.
        if (root.getFullPathName().isEmpty())
            continue;
        // Roots are tried in order, so a user file shadows a factory or legacy file with the same
        // name and folder.
        if (const auto file = fileUnder(root, name, folder); file && existsAsFile(*file))
            return *file;
    }

    // A preset listed under another folder than the one it lies in; matched by its whole
    // file name, never as a wildcard pattern.
    if (folder.isNotEmpty() && fileUnder(userPresetRoot(), name, folder))
        return core::bindings::filesystem::findFirstFileNamed(userPresetRoot(), name + contentExtension);
    return {};
}
