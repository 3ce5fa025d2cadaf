#pragma once

#include <juce_core/juce_core.h>

namespace core::bindings::filesystem
{

// One rule for every scan of content files (presets, kit mappings, themes, installed factory
// files): a name ending in ".xml" in any case, so "Kit.XML" counts as well as "Kit.xml".
bool hasXmlExtension(const juce::String& fileName);

// The file that a content name stands for, given path = folder / name + ".xml": path itself
// when anything stands there; else a regular file beside it whose name differs only in the
// case of the ".xml" ending (the first in name order when there are several); else path. So
// a name taken from a scan or a saved state addresses "Kit.XML", and a save goes over that
// file instead of writing a second one beside it.
juce::File existingXmlFileFor(const juce::File& path);

} // namespace core::bindings::filesystem
