#pragma once

#include "managers/ProcessorAccess.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// The presets the user can reach by name: the scanned list of the factory and user preset
// folders, the current preset (file, name, category, author, description, tutorial-card
// layout, edited flag), loading by name or by stepping within a category, and re-selecting
// the current preset after a saved state is restored. Message thread only, except the two
// atomic flags, which parameter listeners read on any thread.
class PresetManager
{
public:
    struct PresetInfo
    {
        juce::String name; // file name without extension
        juce::File file;
        bool isFactory = false;
        juce::String category; // first-level folder, empty directly in a root
    };

    struct PresetItem
    {
        juce::String name;
        juce::String category;
        bool isFactory = false;
    };

    // The old system-wide factory folder: consulted to name a preset's category, never
    // created or scanned.
    static constexpr const char* legacyFactoryPresetPath = "/usr/share/Korvel Audio/KorvelZQRMivo";

    static constexpr int maxDescriptionLength = 1000;

    // The tutorial card's place, as fractions of the editor, when a tutorial preset leaves
    // one out.
    static constexpr float defaultTutorialX = 0.5f;
    static constexpr float defaultTutorialY = 0.2f;
    static constexpr float defaultTutorialW = 0.3f;
    static constexpr float defaultTutorialH = 0.4f;
    static constexpr float defaultTutorialTipY = 0.3f;
    static constexpr const char* defaultTutorialTipSide = "left";

    // Creates the data folders, installs the factory presets when their version is not yet
    // installed and scans both preset roots.
    PresetManager(juce::AudioProcessorValueTreeState& parameters, ProcessorAccess& processor);

    // Rebuilds the list: every preset directly in a root or in a first-level folder of it.
    void scanUserPresets();

    const std::vector<PresetInfo>& getPresets() const { return presets; }
    std::vector<PresetItem> getAllPresetsWithCategories() const;

    // The first listed preset of that name and, unless category is empty, that category.
    bool loadPreset(const juce::String& name, const juce::String& category);

    // Reads a preset file and applies it to the parameters, the processor and this manager;
    // false, with nothing changed, when the file cannot be read as XML.
    bool loadPresetFromFile(const juce::File& file);

    // The preset document of the live state.
    std::unique_ptr<juce::XmlElement> createPresetXml() const;

    // Step to the next or previous listed preset of the current preset's category, wrapping
    // around within it.
    bool loadNextPreset();
    bool loadPreviousPreset();

    // Makes file current; its category is its folder's path relative to the root holding it.
    void setCurrentPreset(const juce::File& file);

    // The processor whose parameters the presets set.
    ProcessorAccess& getProcessor() const { return processor; }

    juce::File getFactoryPresetDirectory() const { return legacyFactoryDirectory; }
    // Tests point the legacy folder somewhere of their own.
    void setFactoryPresetDirectory(const juce::File& folder) { legacyFactoryDirectory = folder; }

    // Re-selects the preset a saved state names, without reading its file.
    void restoreSessionState(const juce::String& name, const juce::String& category, bool wasModified);

    // Follows a rename or move of the current preset's file or of a folder holding it.
    void notifyItemMoved(const juce::File& from, const juce::File& to);

    std::function<void()> onPresetStateChanged;

    juce::File currentPresetFile;
    juce::String currentPresetName;
    juce::String currentPresetCategory; // "/"-separated, empty at a root's top level
    juce::String currentAuthor;
    juce::String currentDescription;
    // The current file was picked from a saved state that named the preset without a
    // category, not loaded or saved: another preset may carry the same name.
    bool currentFileFromSavedName = false;

    bool hasTutorialLayout = false;
    float tutorialX = defaultTutorialX;
    float tutorialY = defaultTutorialY;
    float tutorialW = defaultTutorialW;
    float tutorialH = defaultTutorialH;
    float tutorialTipY = defaultTutorialTipY;
    juce::String tutorialTipSide{defaultTutorialTipSide};

    std::atomic<bool> modified{false};
    // While raised, parameter changes (those of a state restore) do not mark the preset edited.
    std::atomic<bool> restoringState{false};

private:
    void scanRoot(const juce::File& root, bool isFactory);
    bool step(int direction);
    void applyTutorialLayout(const juce::XmlElement& root);

    ProcessorAccess& processor;
    juce::AudioProcessorValueTreeState& parameters;
    std::vector<PresetInfo> presets;
    juce::File legacyFactoryDirectory{legacyFactoryPresetPath};

    JUCE_DECLARE_WEAK_REFERENCEABLE(PresetManager)
    JUCE_DECLARE_NON_COPYABLE(PresetManager)
};
