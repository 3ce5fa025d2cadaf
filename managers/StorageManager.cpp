/*
 * Holds one process-wide StorageManager that locates the program's data folder and builds the
 * folder tree under it. The folder is resolved on first use from XDG_DATA_HOME, or from
 * ~/.local/share, and then cached. initializeDirectories creates every folder and renames an old
 * "MIDI Mappings" folder to "KIT Mappings". The getters only derive paths and create nothing.
 */
#include "managers/StorageManager.h"

namespace
{
void ensureFolder(const juce::File& folder)
{
    if (!folder.exists())
        folder.createDirectory();
}
} // namespace

StorageManager& StorageManager::getInstance()
{
    static StorageManager instance;
    return instance;
}

juce::File StorageManager::resolveDataDirectory()
{
    const auto xdgDataHome = juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {});
    // An empty or relative XDG_DATA_HOME is ignored, as the XDG base-directory specification
    // requires.
    if (juce::File::isAbsolutePath(xdgDataHome))
        return juce::File(xdgDataHome).getChildFile("KorvelZQRMivo");

    return juce::File::getSpecialLocation(juce::File::userHomeDirectory)
        .getChildFile(".local")
        .getChildFile("share")
        .getChildFile("KorvelZQRMivo");
}

juce::File StorageManager::getDataDirectory() const
{
    // The path is resolved once; resetForTesting clears the cache so the next call reads the
    // environment again.
    if (!dataDirectoryResolved)
    {
        dataDirectory = resolveDataDirectory();
        dataDirectoryResolved = true;
    }
    return dataDirectory;
}

void StorageManager::resetForTesting()
{
    dataDirectory = juce::File();
    dataDirectoryResolved = false;
}

void StorageManager::initializeDirectories()
{
    const auto data = getDataDirectory();
    ensureFolder(data);

    const auto oldMappings = data.getChildFile("MIDI Mappings");
    const auto newMappings = data.getChildFile("KIT Mappings");
    // The rename runs before "KIT Mappings" is created, since otherwise the new folder would
    // always exist and the move would never happen. An existing "KIT Mappings" is never
    // overwritten, and in that case the old folder stays where it is.
    if (oldMappings.isDirectory() && !newMappings.exists())
        oldMappings.moveFileTo(newMappings);

    ensureFolder(data.getChildFile("Presets"));
    ensureFolder(getPresetsFactoryDirectory());
    ensureFolder(getPresetsUserDirectory());
    ensureFolder(newMappings);
    ensureFolder(getMidiMappingsFactoryDirectory());
    ensureFolder(getMidiMappingsUserDirectory());
    ensureFolder(data.getChildFile("Config"));
}

juce::File StorageManager::getPresetsFactoryDirectory() const
{
    return getDataDirectory().getChildFile("Presets").getChildFile("Factory");
}

juce::File StorageManager::getPresetsUserDirectory() const
{
    return getDataDirectory().getChildFile("Presets").getChildFile("User");
}

juce::File StorageManager::getMidiMappingsFactoryDirectory() const
{
    return getDataDirectory().getChildFile("KIT Mappings").getChildFile("Factory");
}

juce::File StorageManager::getMidiMappingsUserDirectory() const
{
    return getDataDirectory().getChildFile("KIT Mappings").getChildFile("User");
}
