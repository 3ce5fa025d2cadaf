#pragma once

#include <juce_core/juce_core.h>

class PresetManager;

// A cross-breed of stored presets: up to maxPoolDraws presets are drawn at random, and each
// parameter but the voices' MIDI notes takes the value that one randomly chosen preset among
// them stores for it. The result is unnamed and modified: the current preset is cleared.
namespace PresetRandomizer
{

inline constexpr int maxPoolDraws = 30;

// Draws with juce::Random started from seed (the browser passes the clock in milliseconds).
// Nothing changes when there are no presets or none of the drawn files can be read.
void randomize(PresetManager& manager, juce::int64 seed);

} // namespace PresetRandomizer
