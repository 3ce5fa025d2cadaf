#pragma once

#include "plugin/processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace mivo::offline
{

// The processor's 57 parameters without the processor: for code that works on the parameter
// state alone (widgets in tests, benchmarks and the gallery), with no listener of the
// processor's own attached.
class ParameterHost : public juce::AudioProcessor
{
public:
    ParameterHost()
        : apvts(*this, nullptr, "KorvelZQRMivo", KorvelZQRMivoProcessor::createParameterLayout())
    {
    }

    // The real value of a parameter.
    float valueOf(const juce::String& id) const
    {
        auto* parameter = apvts.getParameter(id);
        return parameter == nullptr ? -1.0f : parameter->convertFrom0to1(parameter->getValue());
    }

    void set(const juce::String& id, float realValue)
    {
        if (auto* parameter = apvts.getParameter(id))
            parameter->setValueNotifyingHost(parameter->convertTo0to1(realValue));
    }

    const juce::String getName() const override { return "ParameterHost"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

    juce::AudioProcessorValueTreeState apvts;
};

} // namespace mivo::offline
