#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

namespace core::bindings::filesystem
{

// The text of a file's bytes: UTF-8 with or without a byte-order mark, or UTF-16 after its
// byte-order mark. Nothing for anything else (invalid or overlong UTF-8, encoded surrogates,
// unpaired UTF-16 surrogates, an odd UTF-16 byte count, a NUL character): such bytes are not
// a text file this program reads, and guessing another encoding would hand the parsers text
// that was never written. Reads exactly numBytes and never past them (JUCE's own decoder
// looks beyond the end of short data).
std::optional<juce::String> decodeText(const void* data, std::size_t numBytes);

} // namespace core::bindings::filesystem
