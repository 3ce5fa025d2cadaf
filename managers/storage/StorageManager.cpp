#include "managers/storage/StorageManager.h"

#include "core/bindings/filesystem/AtomicFileWriter.h"
#include "core/bindings/filesystem/FileMoves.h"
#include "core/bindings/filesystem/UserDataHome.h"

namespace
{
void ensureDataFolder(const juce::File& folder)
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
    return core::bindings::filesystem::getUserDataHome().getChildFile("KorvelZQRMivo");
}

juce::File StorageManager::getDataDirectory() const
{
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
    staleTemporariesRemoved = false;
}

void StorageManager::initializeDirectories()
{
    const auto data = getDataDirectory();
    ensureDataFolder(data);

    // The folder of the older layout keeps its user mappings under the new name. A plain
    // rename that refuses to replace anything: juce::File::moveFileTo would delete whatever
    // stands at the new name, even a dangling link, and copy across file systems.
    const auto oldMappings = data.getChildFile("MIDI Mappings");
    const auto newMappings = data.getChildFile("KIT Mappings");
    if (oldMappings.isDirectory() && !newMappings.exists())
        core::bindings::filesystem::moveWithoutReplacing(oldMappings, newMappings);

    ensureDataFolder(data.getChildFile("Presets"));
    ensureDataFolder(getPresetsFactoryDirectory());
    ensureDataFolder(getPresetsUserDirectory());
    ensureDataFolder(newMappings);
    ensureDataFolder(getMidiMappingsFactoryDirectory());
    ensureDataFolder(getMidiMappingsUserDirectory());
    ensureDataFolder(data.getChildFile("Config"));

    // Every file the program writes lies below the data folder; once a process is enough.
    if (!staleTemporariesRemoved)
    {
        staleTemporariesRemoved = true;
        core::bindings::filesystem::removeStaleTemporaries(
            data, juce::RelativeTime::minutes(staleTemporaryMinutes));
    }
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
