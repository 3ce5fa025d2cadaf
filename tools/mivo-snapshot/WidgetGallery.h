#pragma once

#include "tools/mivo-snapshot/Gallery.h"

// The custom widgets in their review states, each at its size in the default layout:
// pattern LED, header buttons, bender button, map pad and linear-drumming matrix.
namespace mivo::snapshot
{

// Draws widget (with its children) over the scheme's Background.
juce::Image renderWidget(juce::Component& widget, const ColorScheme& scheme);

std::vector<GalleryImage> renderWidgetGallery(const ColorScheme& scheme);

} // namespace mivo::snapshot
