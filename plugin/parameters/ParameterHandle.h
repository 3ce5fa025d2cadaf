#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// A parameter's current raw value as the audio thread reads it. Looked up by ID once, on
// the message thread, so that no block searches or builds a string; empty when the ID is
// not in the parameter state.
class ParameterHandle
{
public:
    ParameterHandle() = default;

    static ParameterHandle find(const juce::AudioProcessorValueTreeState& state, const juce::String& id);

    bool exists() const noexcept { return raw != nullptr; }

    // A value that is not finite (a host may hand one over) counts as the parameter's default.
    float valueOr(float fallback) const noexcept;

    // The value cut to its whole part (toward 0), kept within the parameter's range; a value
    // that is not finite counts as the parameter's default, so no cast can be undefined.
    int wholePartOr(int fallback) const noexcept;

private:
    const std::atomic<float>* raw = nullptr;
    float defaultValue = 0.0f;
    float minValue = 0.0f;
    float maxValue = 0.0f;
};
