#pragma once

#include <juce_core/juce_core.h>

namespace core::bindings::filesystem
{

// The first regular file anywhere below root whose name is exactly fileName, in the order
// of the directory walk; an empty file when there is none. The name is compared literally:
// unlike juce::File::findChildFiles, which takes a wildcard pattern, "*" and "?" in a name
// match only themselves. Symbolic links to folders are followed, but never round a cycle.
juce::File findFirstFileNamed(const juce::File& root, const juce::String& fileName);

} // namespace core::bindings::filesystem
