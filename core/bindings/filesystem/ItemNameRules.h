#pragma once

#include <juce_core/juce_core.h>

namespace core::bindings::filesystem
{

// Limits on a name the user gives an item or a folder. The byte limit leaves room for the
// file ending within the 255 bytes most file systems allow for one name.
inline constexpr int maxItemNameLength = 100;
inline constexpr int maxItemNameBytes = 200;

// text without "/" and ":", which separate folders here and on other systems.
juce::String withoutNameSeparators(const juce::String& text);

// text without "/", ":" and control characters: what may be typed or pasted into a name.
juce::String withoutForbiddenNameCharacters(const juce::String& text);

// A name the user may give a new or renamed item or folder: a safe path component that
// does not start with "." (hidden on Linux, and "." and ".." name no new entry) and stays
// within both limits.
bool isAcceptableItemName(const juce::String& name);

} // namespace core::bindings::filesystem
