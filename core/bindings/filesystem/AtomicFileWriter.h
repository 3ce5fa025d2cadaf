#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace core::bindings::filesystem
{

// Writes a file whole or not at all: the bytes go to a hidden temporary file in the same
// folder, are flushed to the disk and then renamed over the target. A full disk or a crash
// leaves the old file (or no file) in place, never half a file. The target's folder must
// exist; a folder standing at the target's path is never replaced. Zero bytes give an empty
// file (JUCE's File::replaceWithData would delete the file instead).
juce::Result writeFileAtomically(const juce::File& target, const void* data, std::size_t numBytes);

// The text's UTF-8 bytes exactly: no byte-order mark, line ends as they are in the text.
juce::Result writeTextFileAtomically(const juce::File& target, const juce::String& text);

// Whether fileName is one of the hidden temporary names the writer uses (".mivo-", 1 to 16
// lower-case hex digits, ".tmp").
bool isAtomicWriteTemporaryName(const juce::String& fileName);

// A write stopped part-way (killed, or over a file-size limit) leaves its temporary file
// behind. Removes every regular file below root (root included, symbolic links neither
// followed nor removed) with the writer's temporary naming that was last modified at least
// minimumAge ago: a younger one may belong to a write another instance is doing now.
// Returns how many were removed.
int removeStaleTemporaries(const juce::File& root, juce::RelativeTime minimumAge);

} // namespace core::bindings::filesystem
