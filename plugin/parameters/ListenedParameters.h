#pragma once

#include <juce_core/juce_core.h>

// The parameters whose changes reach the processor's listener, in registration order.
// Swing and clock ratio are left out: the audio thread reads them on every block.
juce::StringArray makeListenedParameterIds();
