#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace mivo::gui_test
{

// The component as it draws itself, at scale 1.
juce::Image render(juce::Component& component);
juce::Colour pixel(const juce::Image& image, int x, int y);
bool near(juce::Colour a, juce::Colour b, int tolerance);
int countPixels(const juce::Image& image, juce::Colour colour, int tolerance = 0);
// "#rrggbb", or "#aarrggbb" when not opaque, for failure messages.
std::string hex(juce::Colour colour);

// Writes image as <build>/gallery/<name>.png for review.
void saveToGallery(const juce::Image& image, const juce::String& name);

} // namespace mivo::gui_test
