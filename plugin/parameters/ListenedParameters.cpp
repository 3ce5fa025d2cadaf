#include "plugin/ListenedParameters.h"

#include "plugin/ParameterIds.h"

juce::StringArray makeListenedParameterIds()
{
    juce::StringArray ids{"topographic_x", "topographic_y"};

    for (int v = 0; v < NUM_VOICES; ++v)
    {
        ids.add(DENSITY_PARAM_IDS[static_cast<std::size_t>(v)]);
        ids.add(juce::String(CHANNEL_NAMES[static_cast<std::size_t>(v)]) + "_chaos");
    }

    ids.addArray({"note_duration", "bd_note", "sn_note", "hh_note"});

    for (const char* voice : CHANNEL_NAMES)
        for (const char* suffix :
             {"vel_value", "vel_randomize", "probability_pre", "probability_post", "shift", "humanize",
              "euclidean_steps", "euclidean_pulses", "euclidean_start", "engine_probability"})
            ids.add(juce::String(voice) + "_" + suffix);

    ids.add("linear_grid");
    for (const char* id : LINEAR_PRIORITY_PARAM_IDS)
        ids.add(id);

    for (const char* id : VELOCITY_BENDER_SLIDER_IDS)
        ids.add(id);

    return ids;
}
