#pragma once

#include <juce_core/juce_core.h>

// The one authority for where the per-user data folder is and which folders it holds.
// One instance per process; its folder is resolved on first use and then kept.
class StorageManager
{
public:
    static StorageManager& getInstance();

    juce::File getDataDirectory() const;

    // Creates the fixed folder tree, moving the old "MIDI Mappings" folder to its new name.
    // The first call of a process also removes what interrupted writes left in the data
    // folder (see removeStaleTemporaries).
    void initializeDirectories();

    // Temporary files of the program's atomic writes younger than this may belong to a
    // write another instance is doing now, and are kept.
    static constexpr int staleTemporaryMinutes = 5;

    juce::File getPresetsFactoryDirectory() const;
    juce::File getPresetsUserDirectory() const;
    juce::File getMidiMappingsFactoryDirectory() const;
    juce::File getMidiMappingsUserDirectory() const;

    // Where the data folder lies on this system: "KorvelZQRMivo" in the user data folder,
    // $XDG_DATA_HOME when that variable holds an absolute path, else ~/.local/share.
    static juce::File resolveDataDirectory();

    // Tests run many fresh homes in one process; this forgets the cached folder.
    void resetForTesting();

    StorageManager(const StorageManager&) = delete;
    StorageManager& operator=(const StorageManager&) = delete;

private:
    StorageManager() = default;

    mutable juce::File dataDirectory;
    mutable bool dataDirectoryResolved = false;
    bool staleTemporariesRemoved = false;
};
