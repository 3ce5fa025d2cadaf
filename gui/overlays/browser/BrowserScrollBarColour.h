#pragma once

#include "managers/themes/ColorScheme.h"

#include <juce_graphics/juce_graphics.h>

// The browser's scroll-bar thumbs: the scheme's Border a shade lighter, so they stand out
// from the divider lines drawn in the same family of colours.
inline juce::Colour browserScrollBarColour(const ColorScheme& scheme)
{
    return scheme.border.brighter(0.01f);
}
