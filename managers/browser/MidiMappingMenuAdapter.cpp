/*
 * Presents MidiMappingManager's scanned mapping list, together with the user mapping folder on
 * disk, as a FileMenuDataSource. The adapter reads and sets the manager's current-mapping fields
 * directly. After each change on disk it calls scanUserMappings and then notifyChanged. Writes,
 * renames and deletions of files it resolves by name go only below the user mapping root; the
 * factory root is consulted only to find files for metadata. The favourites store is owned here
 * and loaded once at construction.
 */
#include "managers/browser/MidiMappingMenuAdapter.h"

#include "core/bindings/filesystem/Trash.h"
#include "managers/browser/BrowserFiles.h"
#include "managers/kits/KitMappingFile.h"
#include "managers/kits/MidiMappingManager.h"
#include "managers/storage/StorageManager.h"

#include <algorithm>
#include <set>

using namespace browserfiles;

namespace
{
// Both roots are looked up on each call, so StorageManager's resetForTesting takes effect here.
juce::File userMappingRoot()
{
    return StorageManager::getInstance().getMidiMappingsUserDirectory();
}

juce::File factoryMappingRoot()
{
    return StorageManager::getInstance().getMidiMappingsFactoryDirectory();
}
} // namespace

MidiMappingMenuAdapter::MidiMappingMenuAdapter(MidiMappingManager& manager, const juce::File& favoritesFile)
    : mappingManager(manager)
    , favorites(favoritesFile)
{
    favorites.load();
}

juce::String MidiMappingMenuAdapter::getTypeName() const
{
    return "KIT MAPPING";
}

std::vector<FileMenuDataSource::Item> MidiMappingMenuAdapter::getItemsAt(const juce::String& path) const
{
    std::vector<Item> items;
    std::set<juce::String> foldersMet;

    // At the top level, a mapping with no category is an item whose path is its name. Any other
    // mapping adds only the first component of its category, once, as a folder.
    if (path.isEmpty())
    {
        for (const auto& mapping : mappingManager.mappings)
        {
            if (mapping.category.isEmpty())
            {
                items.push_back({mapping.name, mapping.name, false, false});
                continue;
            }
            // For example, category "[Factory]/Rock" adds folder "[Factory]", which is flagged as
            // factory.
            const auto folder = mapping.category.upToFirstOccurrenceOf("/", false, false);
            if (foldersMet.insert(folder).second)
                items.push_back({folder, folder, true, isFactoryPath(folder)});
        }

        // Folders on disk with no mappings in them are listed too, unless a folder of that name
        // was already added.
        for (const auto& folder : childrenOf(userMappingRoot(), juce::File::findDirectories))
            if (const auto name = folder.getFileName(); foldersMet.count(name) == 0)
                items.push_back({name, name, true, isFactoryPath(name)});
    }
    else
    {
        // Every row below a factory path is flagged as factory.
        const bool factory = isFactoryPath(path);
        const auto prefix = path + "/";
        // Names already listed, so that a large folder is not searched once per file.
        std::set<juce::String> itemNames;
        for (const auto& mapping : mappingManager.mappings)
        {
            // An exact category match is an item here. A deeper category adds its next component
            // as a subfolder: path "Kits" with category "Kits/Jazz/Brush" gives folder "Jazz" with
            // path "Kits/Jazz".
            if (mapping.category == path)
            {
                items.push_back({mapping.name, childPath(path, mapping.name), false, factory});
                itemNames.insert(mapping.name);
            }
            else if (mapping.category.startsWith(prefix))
            {
                const auto folder =
                    mapping.category.substring(prefix.length()).upToFirstOccurrenceOf("/", false, false);
                // An empty component, as in category "Kits//A", adds no folder.
                if (folder.isNotEmpty() && foldersMet.insert(folder).second)
                    items.push_back({folder, childPath(path, folder), true, factory});
            }
        }

        // What the scan leaves out (empty folders, mappings deeper down) from the user folder.
        if (const auto folder = folderUnder(userMappingRoot(), path); folder && folder->isDirectory())
        {
            // Rows found on disk come from the user root, so they are never flagged as factory.
            for (const auto& sub : childrenOf(*folder, juce::File::findDirectories))
                if (const auto name = sub.getFileName(); foldersMet.count(name) == 0)
                    items.push_back({name, childPath(path, name), true, false});

            for (const auto& file : childrenOf(*folder, juce::File::findFiles))
            {
                if (!isContentFileName(file.getFileName()))
                    continue;
                const auto name = file.getFileNameWithoutExtension();
                // A file whose name the scan already listed is skipped. For example, "Snare.xml"
                // on disk adds nothing when the scan gave "Snare".
                if (itemNames.insert(name).second)
                    items.push_back({name, childPath(path, name), false, false});
            }
        }
    }

    sortEntries(items);
    return items;
}

juce::String MidiMappingMenuAdapter::getCurrentItemName() const
{
    return mappingManager.currentMappingName;
}

juce::String MidiMappingMenuAdapter::getCurrentItemCategory() const
{
    return mappingManager.getCurrentMappingCategory();
}

bool MidiMappingMenuAdapter::isCurrentItemModified() const
{
    return mappingManager.modified.load();
}

bool MidiMappingMenuAdapter::loadItem(const juce::String& name, const juce::String& folder)
{
    // Only the first mapping with this exact name and category is tried. If it fails to load, the
    // loop stops and the user-root file of that name is tried instead.
    for (const auto& mapping : mappingManager.mappings)
    {
        if (mapping.name != name || mapping.category != folder)
            continue;
        const auto file = mapping.file;
        if (mappingManager.loadMappingFromFile(file))
            return true;
        break;
    }

    const auto file = fileUnder(userMappingRoot(), name, folder);
    return file && existsAsFile(*file) && mappingManager.loadMappingFromFile(*file);
}

bool MidiMappingMenuAdapter::canSaveCurrentItemInPlace() const
{
    const auto& name = mappingManager.currentMappingName;
    const auto& file = mappingManager.currentMappingFile;
    // Factory mappings are read-only: they are saved under a new name instead.
    if (name.isEmpty() || isFactoryItem(name, mappingManager.getCurrentMappingCategory()) ||
        !file.isAChildOf(userMappingRoot()))
        return false;

    // When the file did not come from a saved state's name, a user-root file is saved in place
    // with no further test.
    if (!mappingManager.currentFileFromSavedName)
        return true;

    // A saved state keeps only the name: it names the file only when no other mapping
    // carries it.
    const auto& mappings = mappingManager.mappings;
    // For example, with mappings "Groove" in folders "A" and "B" and a state that names only
    // "Groove", this gives false, so the mapping must be saved under a name.
    return existsAsFile(file) && std::none_of(mappings.begin(), mappings.end(),
                                              [&](const MidiMappingManager::MappingInfo& other)
                                              { return other.name == name && other.file != file; });
}

bool MidiMappingMenuAdapter::saveItem()
{
    if (!canSaveCurrentItemInPlace())
        return false;
    // A copy: the write makes the file current again.
    const auto file = mappingManager.currentMappingFile;
    return writeMappingFile(file);
}

bool MidiMappingMenuAdapter::saveItemAs(const juce::String& name, const juce::String& folder)
{
    // No test for an existing file is made here; the write goes to that path whether or not a file
    // is already there.
    return writeCurrentMapping(name, folder);
}

bool MidiMappingMenuAdapter::writeCurrentMapping(const juce::String& name, const juce::String& folder)
{
    // A name or folder that would lead out of the user folder is not a save attempt at all.
    const auto file = fileUnder(userMappingRoot(), name, folder);
    // An unsafe name returns before notifyChanged, unlike a write that fails.
    if (!file)
        return false;
    return writeMappingFile(*file);
}

bool MidiMappingMenuAdapter::writeMappingFile(const juce::File& file)
{
    const auto parent = file.getParentDirectory();
    // This makes the folder of a Save As into a folder not yet on disk. If it cannot be made, the
    // write fails.
    if (!parent.exists())
        parent.createDirectory();

    bool written = false;
    // A null document from createMappingXml counts as a failed write.
    if (const auto document = mappingManager.createMappingXml())
        written = writeXmlDocument(*document, file);

    if (written)
    {
        // On success the written file becomes current, its name taken from the file's own name,
        // and the mapping is unmodified. The rescan puts the new file in the list before the
        // manager's callback runs.
        mappingManager.currentMappingFile = file;
        mappingManager.currentMappingName = file.getFileNameWithoutExtension();
        mappingManager.currentFileFromSavedName = false;
        mappingManager.modified.store(false);
        mappingManager.scanUserMappings();
        if (mappingManager.onMappingStateChanged)
            mappingManager.onMappingStateChanged();
    }

    // This runs on failure too, so the browser refreshes after every attempted save.
    notifyChanged();
    return written;
}

bool MidiMappingMenuAdapter::deleteItem(const juce::String& name, const juce::String& folder)
{
    for (const auto& mapping : mappingManager.mappings)
    {
        if (mapping.name != name || mapping.category != folder || !existsAsFile(mapping.file))
            continue;
        const auto file = mapping.file; // a copy: the rescan replaces the list
        if (trashMapping(file))
            return true;
        break;
    }

    // This covers files the scan did not list; it is tried only below the user root.
    const auto file = fileUnder(userMappingRoot(), name, folder);
    return file && existsAsFile(*file) && trashMapping(*file);
}

bool MidiMappingMenuAdapter::trashMapping(const juce::File& file)
{
    // The current mapping is cleared only when it is the trashed file; modified, author and
    // description are left as they are.
    const bool wasCurrent = file == mappingManager.currentMappingFile;
    if (!core::bindings::filesystem::moveToTrash(file).wasOk())
        return false;

    mappingManager.scanUserMappings();
    if (wasCurrent)
    {
        mappingManager.currentMappingFile = juce::File();
        mappingManager.currentMappingName = {};
    }
    notifyChanged();
    return true;
}

bool MidiMappingMenuAdapter::renameItem(const juce::String& oldName, const juce::String& newName,
                                        const juce::String& folder)
{
    // A rename stays within one folder, and it fails when the target already exists or the source
    // is missing.
    const auto source = fileUnder(userMappingRoot(), oldName, folder);
    const auto target = fileUnder(userMappingRoot(), newName, folder);
    if (!source || !target || !existsAsFile(*source) || existsAsFile(*target) || !moveFile(*source, *target))
        return false;

    mappingManager.scanUserMappings();
    mappingManager.notifyItemMoved(*source, *target);
    notifyChanged();
    return true;
}

bool MidiMappingMenuAdapter::createFolder(const juce::String& name, const juce::String& parentPath)
{
    if (!createFolderIn(userMappingRoot(), name, parentPath))
        return false;
    notifyChanged();
    return true;
}

bool MidiMappingMenuAdapter::deleteFolder(const juce::String& path)
{
    if (!trashFolderIn(userMappingRoot(), path))
        return false;
    // The rescan drops the mappings that went to the Trash with the folder.
    mappingManager.scanUserMappings();
    notifyChanged();
    return true;
}

bool MidiMappingMenuAdapter::renameFolder(const juce::String& oldPath, const juce::String& newPath)
{
    const auto moved = moveFolderIn(userMappingRoot(), oldPath, newPath);
    if (!moved)
        return false;
    mappingManager.scanUserMappings();
    mappingManager.notifyItemMoved(moved->first, moved->second);
    notifyChanged();
    return true;
}

bool MidiMappingMenuAdapter::isFactoryItem(const juce::String&, const juce::String& folder) const
{
    // The name plays no part; only a factory folder path makes an item factory.
    return isFactoryPath(folder);
}

bool MidiMappingMenuAdapter::supportsRandomize() const
{
    return false;
}

void MidiMappingMenuAdapter::randomize() {}

void MidiMappingMenuAdapter::rescan()
{
    mappingManager.scanUserMappings();
}

FavoritesStore* MidiMappingMenuAdapter::getFavoritesStore()
{
    return &favorites;
}

FileMenuDataSource::ItemMetadata MidiMappingMenuAdapter::getItemMetadata(const juce::String& name,
                                                                         const juce::String& folder) const
{
    // rootTag is cleared, so no root tag is reported for mappings.
    auto metadata = readMetadata(resolveFile(name, folder), KitMappingFile::maxDescriptionLength);
    metadata.rootTag = {};
    return metadata;
}

bool MidiMappingMenuAdapter::saveItemMetadata(const juce::String& name, const juce::String& folder,
                                              const juce::String& author, const juce::String& description)
{
    return rewriteMetadata(resolveFile(name, folder), author, description,
                           KitMappingFile::maxDescriptionLength);
}

void MidiMappingMenuAdapter::setCurrentItemMetadata(const juce::String& author,
                                                    const juce::String& description)
{
    mappingManager.currentAuthor = author;
    // The description is cut to the same length that readMetadata and rewriteMetadata use for
    // files.
    mappingManager.currentDescription = description.substring(0, KitMappingFile::maxDescriptionLength);
}

FileMenuDataSource::ItemMetadata MidiMappingMenuAdapter::getCurrentItemMetadata() const
{
    return {mappingManager.currentAuthor, mappingManager.currentDescription, {}};
}

juce::File MidiMappingMenuAdapter::resolveFile(const juce::String& name, const juce::String& folder) const
{
    // The user root is searched first, so a user file hides a factory file with the same name and
    // folder. When neither exists, the empty File returned makes readMetadata give empty fields
    // and makes rewriteMetadata return false.
    for (const auto& root : {userMappingRoot(), factoryMappingRoot()})
        if (const auto file = fileUnder(root, name, folder); file && existsAsFile(*file))
            return *file;
    return {};
}
