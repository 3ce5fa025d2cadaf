/*
 * Helpers shared by the preset tests: they locate preset fixtures, read a processor's parameters
 * through its apvts or set them in real units, snapshot every parameter's raw value by ID, run
 * calls posted to the message thread, and write text files, creating folders first.
 */
#pragma once

#include "tests/support/MessagePump.h"

#include "plugin/processor/PluginProcessor.h"
#include "tools/offline/OfflineRenderer.h"

#include <juce_core/juce_core.h>

#include <map>

namespace mivo::test
{

inline juce::File presetFixture(const juce::String& relativePath)
{
    // Resolves relativePath below the "presets" folder of the fixtures directory that
    // MIVO_FIXTURES_DIR names.
    return juce::File(MIVO_FIXTURES_DIR).getChildFile("presets").getChildFile(relativePath);
}

// The value the audio thread reads: the real value, a choice's index.
inline float rawValue(KorvelZQRMivoProcessor& processor, const juce::String& id)
{
    auto* value = processor.apvts.getRawParameterValue(id);
    // An id with no parameter reads as -12345 rather than dereferencing null.
    return value == nullptr ? -12345.0f : value->load();
}

inline void setRealValue(KorvelZQRMivoProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter(id);
    // The real value is normalised through the parameter's own range before being set the way a
    // host would set it.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

inline std::map<juce::String, float> allRawValues(KorvelZQRMivoProcessor& processor)
{
    std::map<juce::String, float> values;
    for (auto* parameter : processor.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*>(parameter)->getParameterID();
        values[id] = rawValue(processor, id);
    }
    return values;
}

// Runs the calls posted to the message thread so far.
inline void runPostedCalls()
{
    pumpMessages();
}

inline bool writeText(const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    // Missing parent folders are created first; no Unicode header is written and line endings stay
    // as given.
    return file.replaceWithText(text, false, false, nullptr);
}

} // namespace mivo::test
