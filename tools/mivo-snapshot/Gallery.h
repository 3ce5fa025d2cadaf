#pragma once

#include "managers/themes/ColorScheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Review images of the editor's widgets, each at its size in the default layout, drawn over
// the scheme's Background.
namespace mivo::snapshot
{

struct GalleryImage
{
    juce::String name; // the file name without ".png"
    juce::Image image;
};

enum class KnobKind
{
    pattern,
    bipolar
};

inline constexpr int defaultKnobSize = 48;

// A knob of that kind at proportional position, its value arc and pointer in arcColour.
juce::Image renderKnob(KnobKind kind, double position, juce::Colour arcColour, const ColorScheme& scheme,
                       int size = defaultKnobSize);

// Every gallery image: "knob-pattern-P" and "knob-bipolar-P" for P = 0, 0.25, 0.5 and 1, in
// the kick's colour, then the widgets' images (WidgetGallery.h).
std::vector<GalleryImage> renderGallery(const ColorScheme& scheme);

// Writes each image as folder/<name>.png (folder created); the first failure's message, or
// an empty string.
juce::String writeGallery(const std::vector<GalleryImage>& images, const juce::File& folder);

// The image as PNG, written whole or not at all.
juce::Result writePng(const juce::Image& image, const juce::File& file);

} // namespace mivo::snapshot
