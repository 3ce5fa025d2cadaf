#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class KorvelZQRMivoProcessor;

// Stand-in: owns nothing yet. The preset file format, scanning and loading replace it.
class PresetManager
{
public:
    PresetManager(juce::AudioProcessorValueTreeState& state, KorvelZQRMivoProcessor& owner)
        : apvts(state)
        , processor(owner)
    {
    }

private:
    juce::AudioProcessorValueTreeState& apvts;
    KorvelZQRMivoProcessor& processor;
};
