/*
 * Keeps the list of preset files from the factory and user folders, and tracks which file is
 * current. The constructor creates the storage folders, installs the embedded factory presets when
 * needed, and scans. A scan lists the XML files at each root and in its subfolders, then sorts
 * them with listsBefore so that lookups and stepping follow a fixed order. The current preset's
 * name and category are always derived from its file by setCurrentPreset, whether the file came
 * from a load, a saved session state or a move. Stepping moves through the sorted list within the
 * current category and wraps at the ends.
 */
#include "managers/presets/PresetManager.h"

#include "managers/browser/BrowserFiles.h"
#include "managers/storage/FactoryContentInstaller.h"
#include "managers/storage/StorageManager.h"

#include "core/bindings/filesystem/SafePaths.h"
#include "core/bindings/filesystem/XmlFileNames.h"

#include <FactoryPresetData.h>

#include <algorithm>

namespace
{

// Categories, then names, by code point and case-sensitively; a factory preset before a user
// preset of the same category and name, and the path last, so that the order never depends
// on the directory listing.
bool listsBefore(const PresetManager::PresetInfo& a, const PresetManager::PresetInfo& b)
{
    if (a.category != b.category)
        return a.category < b.category;
    if (a.name != b.name)
        return a.name < b.name;
    // For the same category and name, the factory preset sorts first.
    if (a.isFactory != b.isFactory)
        return a.isFactory;
    return a.file.getFullPathName() < b.file.getFullPathName();
}

} // namespace

PresetManager::PresetManager(juce::AudioProcessorValueTreeState& state, ProcessorAccess& owner)
    : processor(owner)
    , parameters(state)
{
    auto& storage = StorageManager::getInstance();
    storage.initializeDirectories();

    const FactoryContentInstaller::EmbeddedSet factoryPresets{
        FactoryPresetData::namedResourceListSize, FactoryPresetData::namedResourceList,
        FactoryPresetData::originalFilenames, FactoryPresetData::getNamedResource};
    const auto config = storage.getDataDirectory().getChildFile("Config");
    FactoryContentInstaller::installIfNeeded(
        factoryPresets, storage.getPresetsFactoryDirectory(),
        config.getChildFile(FactoryContentInstaller::presetsVersionFileName),
        config.getChildFile(FactoryContentInstaller::presetsManifestFileName));

    scanUserPresets();
}

void PresetManager::scanUserPresets()
{
    presets.clear();
    const auto& storage = StorageManager::getInstance();
    scanRoot(storage.getPresetsFactoryDirectory(), true);
    scanRoot(storage.getPresetsUserDirectory(), false);
    std::sort(presets.begin(), presets.end(), listsBefore);
}

void PresetManager::scanRoot(const juce::File& root, bool isFactory)
{
    // A root that has no path or is not a folder adds nothing, so a missing user folder lists only
    // the factory presets.
    if (root.getFullPathName().isEmpty() || !root.isDirectory())
        return;

    const auto addFilesOf = [&](const juce::File& folder, const juce::String& category)
    {
        for (const auto& file : browserfiles::childrenOf(folder, juce::File::findFiles))
            if (core::bindings::filesystem::hasXmlExtension(file.getFileName()))
                presets.push_back({file.getFileNameWithoutExtension(), file, isFactory, category});
    };

    addFilesOf(root, {});
    // Each subfolder's own name becomes the category of the files directly inside it.
    for (const auto& folder : browserfiles::childrenOf(root, juce::File::findDirectories))
        addFilesOf(folder, folder.getFileName());
}

std::vector<PresetManager::PresetItem> PresetManager::getAllPresetsWithCategories() const
{
    std::vector<PresetItem> items;
    items.reserve(presets.size());
    for (const auto& preset : presets)
        items.push_back({preset.name, preset.category, preset.isFactory});
    return items;
}

bool PresetManager::loadPreset(const juce::String& name, const juce::String& category)
{
    // With an empty category, the first preset of that name in sorted order is taken, from
    // whichever category it is in.
    const auto found =
        std::find_if(presets.begin(), presets.end(),
                     [&](const PresetInfo& preset)
                     { return preset.name == name && (category.isEmpty() || preset.category == category); });
    if (found == presets.end())
        return false;

    // A copy: the load's callback may rescan the list.
    const auto file = found->file;
    return loadPresetFromFile(file);
}

bool PresetManager::loadNextPreset()
{
    return step(+1);
}

bool PresetManager::loadPreviousPreset()
{
    return step(-1);
}

bool PresetManager::step(int direction)
{
    // With no presets listed, stepping fails at once.
    const auto count = static_cast<int>(presets.size());
    if (count == 0)
        return false;

    // Paths compare exactly: "Ambient.xml" and "ambient.xml" are two presets on Linux.
    int index = -1;
    juce::String category;
    for (int i = 0; i < count; ++i)
        if (presets[static_cast<std::size_t>(i)].file == currentPresetFile)
        {
            index = i;
            category = presets[static_cast<std::size_t>(i)].category;
            break;
        }

    // count tries make exactly one lap. When no other preset shares the category, the last try
    // lands on the current preset and reloads it. When the current file is not listed, index
    // starts at -1 with an empty category, so +1 begins at the first preset and -1 at the last.
    for (int tries = 0; tries < count; ++tries)
    {
        if (direction > 0)
            index = index + 1 >= count ? 0 : index + 1;
        else
            index = index <= 0 ? count - 1 : index - 1;

        const auto& candidate = presets[static_cast<std::size_t>(index)];
        if (candidate.category == category)
        {
            // A copy, because the load's callback may rescan and reallocate the list.
            const auto file = candidate.file;
            return loadPresetFromFile(file);
        }
    }
    return false;
}

void PresetManager::setCurrentPreset(const juce::File& file)
{
    const auto chosen = file;
    currentPresetFile = chosen;
    currentPresetName = chosen.getFileNameWithoutExtension();

    const auto parent = chosen.getParentDirectory();
    // A file outside every root keeps its parent folder's name as its category.
    currentPresetCategory = parent.getFileName();

    const auto& storage = StorageManager::getInstance();
    // A file directly in a root gets an empty category; deeper, the path below the root, e.g.
    // User/Drums/Kick.xml gives "Drums".
    for (const auto& root :
         {storage.getPresetsUserDirectory(), storage.getPresetsFactoryDirectory(), legacyFactoryDirectory})
    {
        if (root.getFullPathName().isEmpty())
            continue;
        if (parent == root)
        {
            currentPresetCategory = {};
            return;
        }
        if (parent.isAChildOf(root))
        {
            currentPresetCategory = parent.getRelativePathFrom(root);
            return;
        }
    }
}

void PresetManager::restoreSessionState(const juce::String& name, const juce::String& category,
                                        bool wasModified)
{
    const auto clearCurrent = [this]
    {
        currentPresetFile = juce::File();
        currentPresetName = {};
        currentPresetCategory = {};
    };

    if (name.isEmpty())
    {
        clearCurrent();
    }
    else
    {
        // The names come from a saved state, and a later save writes to this path: neither may
        // lead out of the preset roots.
        namespace files = core::bindings::filesystem;
        const auto& storage = StorageManager::getInstance();
        // For example, category "Drums" and name "Kick" give "Drums/Kick.xml"; an empty category
        // leaves the name alone.
        const auto relative = (category.isEmpty() ? juce::String() : category + "/") + name + ".xml";

        // When the path cannot be resolved inside the user root, the current preset is cleared and
        // the factory root is not tried.
        if (const auto user = files::resolveInside(storage.getPresetsUserDirectory(), relative))
        {
            auto candidate = files::existingXmlFileFor(*user);
            // The factory copy is used only when no user file exists. When neither exists, the
            // user path is still made current.
            if (!candidate.existsAsFile())
                if (const auto factory = files::resolveInside(storage.getPresetsFactoryDirectory(), relative))
                    if (const auto found = files::existingXmlFileFor(*factory); found.existsAsFile())
                        candidate = found;
            setCurrentPreset(candidate);
        }
        else
        {
            clearCurrent();
        }
    }

    // A name restored with no category may match presets in several places, so it is flagged as
    // picked by name.
    currentFileFromSavedName = name.isNotEmpty() && category.isEmpty();
    modified.store(wasModified);
    restoringState.store(true);

    // Posted rather than called, and the weak reference drops the call if the manager is destroyed
    // first.
    if (onPresetStateChanged)
        juce::MessageManager::callAsync(
            [weak = juce::WeakReference<PresetManager>(this)]
            {
                if (auto* manager = weak.get(); manager != nullptr && manager->onPresetStateChanged)
                    manager->onPresetStateChanged();
            });
}

void PresetManager::notifyItemMoved(const juce::File& from, const juce::File& to)
{
    // With no current preset, no move can affect it.
    if (currentPresetFile == juce::File())
        return;

    juce::File moved;
    if (currentPresetFile == from)
    {
        moved = to;
    }
    else if (currentPresetFile.isAChildOf(from))
    {
        // Joined literally: a folder named "~x" stays a folder name.
        const auto inside =
            core::bindings::filesystem::resolveInside(to, currentPresetFile.getRelativePathFrom(from));
        if (!inside)
            return;
        moved = *inside;
    }
    else
    {
        return;
    }

    // Name and category are derived again from the new path and persisted, so a later step or save
    // uses the moved file.
    setCurrentPreset(moved);
    processor.saveLastPresetToStandaloneProperties();
    if (onPresetStateChanged)
        onPresetStateChanged();
}
