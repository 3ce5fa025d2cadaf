#pragma once

#include <juce_core/juce_core.h>

// Copies one family of factory files carried in the program image into its folder in the
// data folder, once per content version, and keeps that folder in step with the family:
// every factory file is rewritten, factory files no longer carried are deleted and emptied
// folders removed. A version marker in "Config" makes later starts skip the work; a
// manifest lists the files installed.
class FactoryContentInstaller
{
public:
    // One family's index as the build generates it (namespaces FactoryPresetData,
    // FactoryMidiMappingData, FactoryThemeData); points at static data and owns nothing.
    // Source file names are paths relative to the target folder with "__" for "/".
    struct EmbeddedSet
    {
        int count = 0;
        const char* const* namedResourceList = nullptr;
        const char* const* originalFilenames = nullptr;
        const char* (*getNamedResource)(const char* resourceName, int& dataSizeInBytes) = nullptr;
    };

    // The content version of all three families; a marker holding it (white space around it
    // aside) means installed.
    static constexpr const char* contentVersion = "1.0";

    // Marker and manifest names in the data folder's "Config" folder.
    static constexpr const char* presetsVersionFileName = ".factory_presets_version";
    static constexpr const char* presetsManifestFileName = ".factory_presets_manifest";
    static constexpr const char* midiMappingsVersionFileName = ".factory_midi_mappings_version";
    static constexpr const char* midiMappingsManifestFileName = ".factory_midi_mappings_manifest";
    static constexpr const char* themesVersionFileName = ".factory_themes_version";
    static constexpr const char* themesManifestFileName = ".factory_themes_manifest";

    // Does nothing when versionFile marks the family installed. Otherwise writes every ".xml"
    // file of the set into targetDir, stopping the writes at the first failure, deletes
    // other ".xml" files below targetDir and folders left without any, writes the manifest
    // and, only when every write succeeded, the marker; the next call after a failure starts
    // again. Symbolic links below targetDir are never followed, and nothing whose real path
    // lies outside targetDir is deleted. Reports nothing: success shows in the marker alone.
    static void installIfNeeded(const EmbeddedSet& set, const juce::File& targetDir,
                                const juce::File& versionFile, const juce::File& manifestFile);

    FactoryContentInstaller() = delete;
};
