#pragma once

#include <juce_core/juce_core.h>

namespace core::bindings::filesystem
{

// Renames a file or folder (a symbolic link itself, not its target) to destination, unless
// something, even a dangling link, already stands there: unlike juce::File::moveFileTo,
// which deletes what is in the way, this never destroys anything. Both paths must be on
// the same file system; nothing is copied.
bool moveWithoutReplacing(const juce::File& source, const juce::File& destination);

} // namespace core::bindings::filesystem
