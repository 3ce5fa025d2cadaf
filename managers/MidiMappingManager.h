#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Stand-in: holds the channel hooks the processor installs. Kit-mapping files, voice names
// and scanning replace it.
class MidiMappingManager
{
public:
    explicit MidiMappingManager(juce::AudioProcessorValueTreeState& state)
        : apvts(state)
    {
    }

    std::function<void(int)> midiChannelSetter;
    std::function<int()> midiChannelGetter;

private:
    juce::AudioProcessorValueTreeState& apvts;
};
