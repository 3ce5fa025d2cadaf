#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace core::bindings::filesystem
{

// Names typed by the user or read from files must never reach outside their root folder.

// C0 and C1 control characters and DEL: never part of a name the program forms a path from.
bool isControlCharacter(juce::juce_wchar c);

// One path component that may be used as a file or folder name: not empty, not "." or "..",
// no "/" and no control character.
bool isSafeName(const juce::String& name);

// root followed by relativePath ("/" between folder names), or nothing when relativePath is
// absolute or any component is not a safe name. Components are taken literally: unlike
// juce::File::getChildFile, a name beginning with "~" stays a name inside root and does not
// turn into a home folder. The result is always a child of root.
std::optional<juce::File> resolveInside(const juce::File& root, const juce::String& relativePath);

} // namespace core::bindings::filesystem
