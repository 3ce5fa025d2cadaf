#pragma once

#include "plugin/processor/PluginProcessor.h"

// Looks once a second whether the chosen MIDI output device has come or gone, and selects
// it again when it has, which opens or releases it.
class KorvelZQRMivoProcessor::OutputDeviceWatcher final : public juce::Timer
{
public:
    static constexpr int intervalMs = 1000;

    explicit OutputDeviceWatcher(KorvelZQRMivoProcessor& owner) noexcept
        : processor(&owner)
    {
    }

    void timerCallback() override;

private:
    KorvelZQRMivoProcessor* processor;
};
