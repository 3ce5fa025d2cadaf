#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KorvelZQRMivoProcessor;

namespace mivo::snapshot
{

// The preset panel naming the processor's current preset, at its size in the default layout,
// over the scheme's Background; an invalid image when the processor has no preset manager.
juce::Image renderPresetPanel(KorvelZQRMivoProcessor& processor);

} // namespace mivo::snapshot
