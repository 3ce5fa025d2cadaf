#pragma once

#include "core/bindings/parameters/ParameterIds.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <optional>

// The kit-mapping document: which note each voice plays, the output channel and the voices'
// display names. Reads every form older versions and the full product wrote; writes the
// current form.
namespace KitMappingFile
{

inline constexpr const char* rootTag = "KitMapping";
inline constexpr const char* legacyRootTag = "MidiMapping";
inline constexpr const char* currentFormVersion = "3.0";

// MIDI output channels, as files and the channel hooks count them.
inline constexpr int lowestChannel = 1;
inline constexpr int highestChannel = 16;
inline constexpr int defaultChannel = 10;
inline constexpr int maxDescriptionLength = 1000;
// The editor lays the voice names out for at most this many characters.
inline constexpr int maxVoiceNameLength = 6;

inline constexpr std::array<const char*, NUM_VOICES> defaultVoiceNames = CHANNEL_DISPLAY_NAMES;

struct Contents
{
    juce::String author;
    juce::String description;
    std::array<juce::String, NUM_VOICES> voiceNames{defaultVoiceNames[0], defaultVoiceNames[1],
                                                    defaultVoiceNames[2]};
    // 1..16; empty when a file names no channel.
    std::optional<int> channel;
    // The real value each voice's note parameter takes, within 0..127; empty when a file
    // names no note for the voice. Whole except in version-1 files, whose notes were
    // fractions of the range: the parameter rounds them as it rounds any value.
    std::array<std::optional<float>, NUM_VOICES> notes;
};

// The element "kit1_" + voice prefix + "_name" / + "_note".
juce::String voiceNameElement(int voice);
juce::String voiceNoteElement(int voice);

// Nothing when the root is not a kit mapping. Voice names come back cut to
// maxVoiceNameLength characters; the forms that carry no names give the defaults.
std::optional<Contents> read(const juce::XmlElement& root);

// The current form, stamped with savedAt. Names equal to a voice's default are left out;
// a missing channel is written as defaultChannel, a missing note not at all.
std::unique_ptr<juce::XmlElement> write(const Contents& contents, juce::Time savedAt);

} // namespace KitMappingFile
