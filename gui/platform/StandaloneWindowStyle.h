#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The standalone window's own touches on Linux. The framework's title bar stays: a native
// one would hide the wrapper's "Options" button, the only way to the audio and MIDI device
// settings. The window behind the editor takes the editor's dark background instead.
namespace StandaloneWindowStyle
{
inline constexpr juce::uint32 windowBackground = 0xff101010;

// Gives the document window holding editor the dark background; false when editor sits in
// no document window (a plug-in host's window, or none yet).
bool apply(juce::Component& editor);
} // namespace StandaloneWindowStyle
