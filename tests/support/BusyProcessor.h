#pragma once

#include "plugin/processor/PluginProcessor.h"

namespace mivo::test
{

// Every voice dense on both sources and blended between them, with chaos, gates that pass
// and fail, linear drumming that suppresses, shift and humanize, random velocities, the
// accent bender, swing and fast clock ratios, and an open editor: the heaviest ordinary
// block the processor runs.
inline void makeBusy(KorvelZQRMivoProcessor& processor)
{
    const auto set = [&](const juce::String& id, float value)
    {
        auto* parameter = processor.apvts.getParameter(id);
        jassert(parameter != nullptr);
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    };

    for (const char* density : DENSITY_PARAM_IDS)
        set(density, 255.0f);
    for (const juce::String voice : CHANNEL_NAMES)
    {
        set(voice + "_engine_probability", 0.5f);
        set(voice + "_chaos", 64.0f);
        set(voice + "_euclidean_pulses", 11.0f);
        set(voice + "_probability_pre", 90.0f);
        set(voice + "_probability_post", 90.0f);
        set(voice + "_shift", 70.0f);
        set(voice + "_humanize", 60.0f);
        set(voice + "_vel_randomize", 50.0f);
        set(voice + "_swing", 30.0f);
    }
    set("hh_clock_ratio", 22.0f); // x10
    set("sn_clock_ratio", 13.0f); // x2
    set("linear_priority_sn", 1.0f);
    set("linear_priority_hh", 2.0f);
    for (const char* slider : VELOCITY_BENDER_SLIDER_IDS)
        set(slider, 0.5f);
    processor.editorOpen.store(true);
}

} // namespace mivo::test
