#pragma once

#include <juce_core/juce_core.h>

// Copies one family of factory files carried in the program image into its folder in the
// data folder, once per content version, and keeps that folder in step with the family:
// every factory file is rewritten, factory files no longer carried are deleted and emptied
// folders removed. Whatever else the folder holds that it should lose is the user's and goes
// to the Trash whole. A version marker in "Config" makes later starts skip the work; a
// manifest lists the files installed, and the next installation reads it to tell the
// program's earlier files from the user's.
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
    // file of the set into targetDir, stopping the writes at the first failure; deletes the
    // files that manifestFile listed and the set no longer carries; moves every other ".xml"
    // file below targetDir, and every folder holding none of the set's files, to the Trash;
    // writes the manifest and, only when every write succeeded, the marker; the next call
    // after a failure starts again. Nothing is done through a symbolic link: a link standing
    // where targetDir or one of its folders or files belongs goes to the Trash itself and a
    // real folder or file takes its place. Reports nothing: success shows in the marker alone.
    static void installIfNeeded(const EmbeddedSet& set, const juce::File& targetDir,
                                const juce::File& versionFile, const juce::File& manifestFile);

    FactoryContentInstaller() = delete;
};
