#pragma once

namespace juce
{
class ComponentPeer;
}

// Whether the peer's window is minimised. With no window manager running no window can be,
// and asking the X server then only earns an error for every question.
bool isWindowMinimised(const juce::ComponentPeer& peer);
