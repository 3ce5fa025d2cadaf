#pragma once

#include "core/bindings/parameters/ParameterIds.h"
#include "managers/kits/OrderedListenerList.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// Everything known about kit MIDI mappings: the mapping files of the factory and user
// kit-mapping folders, which mapping is current and whether it was edited since it was
// loaded or saved, its author and description, and the voices' display names with the
// listeners that follow them. Message thread, except where a member says otherwise.
class MidiMappingManager
{
public:
    struct MappingInfo
    {
        juce::String name; // the file name without extension
        juce::File file;
        // Folder path below the factory or user folder, "/" between levels; empty at the top.
        juce::String category;
    };

    struct MappingItem
    {
        juce::String name;
        juce::String category;
    };

    // Told after the voice names may have changed, on the thread that changed them.
    class InstrumentNameListener
    {
    public:
        virtual ~InstrumentNameListener() = default;
        virtual void instrumentNamesChanged() = 0;
    };

    // The voices' note parameters, in voice order.
    static const juce::StringArray MIDI_NOTE_PARAMS;

    // Lays out the data folder, installs the factory kit mappings and scans both folders.
    explicit MidiMappingManager(juce::AudioProcessorValueTreeState& parameters);
    ~MidiMappingManager();

    MidiMappingManager(const MidiMappingManager&) = delete;
    MidiMappingManager& operator=(const MidiMappingManager&) = delete;

    void scanUserMappings();
    std::vector<MappingItem> getAllMappingsWithCategories() const;
    juce::String getCurrentMappingCategory() const;

    // The current mapping as a kit-mapping document; changes nothing.
    std::unique_ptr<juce::XmlElement> createMappingXml() const;

    // Applies a kit-mapping file: channel, notes, voice names, author and description. False,
    // with nothing changed, when the file is missing, unreadable or not a kit mapping.
    bool loadMappingFromFile(const juce::File& file);

    // Carries the current mapping along when its file, or a folder holding it, was moved.
    void notifyItemMoved(const juce::File& from, const juce::File& to);

    // Voice 0 BD, 1 SN, 2 HH. Keeps the first six characters; an empty name or another
    // voice is ignored.
    void setInstrumentName(int voice, const juce::String& name);
    juce::String getInstrumentName(int voice) const;

    void addInstrumentNameListener(InstrumentNameListener* listener);
    void removeInstrumentNameListener(InstrumentNameListener* listener);

    // Any thread (the processor's parameter listener, host automation): marks the current
    // mapping modified by way of the message thread, unless it already is or a load or a
    // restore is under way.
    void markMappingModifiedFromAnyThread();

    // The saved plug-in state's current mapping, made current without reading its file.
    // Raises loading; the state restore lowers it from a posted message once it is done.
    void restoreSessionState(const juce::String& name, bool wasModified);

    // Called on the message thread when the current mapping or its modified flag changed
    // outside a load.
    std::function<void()> onMappingStateChanged;
    // Installed by the processor: sets all three voices' output channel (1..16) and reads
    // the kick's.
    std::function<void(int)> midiChannelSetter;
    std::function<int()> midiChannelGetter;

    std::vector<MappingInfo> mappings;
    juce::File currentMappingFile;
    juce::String currentMappingName;
    juce::String currentAuthor;
    juce::String currentDescription;
    // The current file was picked by name from a saved state, not loaded or saved: another
    // mapping may carry the same name.
    bool currentFileFromSavedName = false;
    std::atomic<bool> modified{false};
    // While set, note-parameter and voice-name changes do not mark the mapping modified.
    std::atomic<bool> loading{false};

private:
    void notifyInstrumentNameListeners();
    void postStateChangedCall(bool markModified);

    juce::AudioProcessorValueTreeState& parameters;
    std::array<juce::String, NUM_VOICES> instrumentNames;
    OrderedListenerList<InstrumentNameListener> instrumentNameListeners;

    // Calls posted to the message thread hold a weak copy and do nothing once this is gone.
    std::shared_ptr<MidiMappingManager*> alive = std::make_shared<MidiMappingManager*>(this);
};
