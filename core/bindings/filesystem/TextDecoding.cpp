/*
 * Turns a file's bytes into a juce::String or nothing. decodeText checks the first bytes for a
 * UTF-16 byte-order mark and hands the rest to decodeUtf16; otherwise it skips a UTF-8 mark and
 * runs isValidUtf8 before JUCE decodes. Both checkers walk the bytes once, by index, and stop at
 * the first fault.
 */
#include "core/bindings/filesystem/TextDecoding.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace core::bindings::filesystem
{
namespace
{
bool isContinuation(std::uint8_t byte)
{
    // Continuation bytes have the form 10xxxxxx: 0xA9 passes, 0xC3 does not.
    return (byte & 0xc0) == 0x80;
}

// The strict form of UTF-8: shortest encodings only, no surrogates, nothing above U+10FFFF,
// no NUL.
bool isValidUtf8(const std::uint8_t* bytes, std::size_t size)
{
    std::size_t i = 0;
    while (i < size)
    {
        const auto lead = bytes[i];
        if (lead == 0)
            return false;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // The lead byte gives the sequence length and its payload bits. smallest is the least code
        // point that needs that length, so an overlong form such as C0 80 (code 0, below 0x80)
        // fails the range check. Stray continuation bytes 0x80 to 0xBF, and leads from 0xF8 up,
        // reach the final else.
        std::size_t length = 0;
        std::uint32_t code = 0;
        std::uint32_t smallest = 0;
        if ((lead & 0xe0) == 0xc0)
        {
            length = 2;
            code = lead & 0x1fu;
            smallest = 0x80;
        }
        else if ((lead & 0xf0) == 0xe0)
        {
            length = 3;
            code = lead & 0x0fu;
            smallest = 0x800;
        }
        else if ((lead & 0xf8) == 0xf0)
        {
            length = 4;
            code = lead & 0x07u;
            smallest = 0x10000;
        }
        else
        {
            return false;
        }

        // Written as a subtraction so the bound cannot overflow; a sequence cut off by the end of
        // the data is rejected.
        if (size - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k)
        {
            if (!isContinuation(bytes[i + k]))
                return false;
            code = (code << 6) | (bytes[i + k] & 0x3fu);
        }
        if (code < smallest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

std::optional<juce::String> decodeUtf16(const std::uint8_t* bytes, std::size_t size, bool bigEndian)
{
    // Counted after the mark is removed; an odd count would leave half a unit.
    if (size % 2 != 0)
        return std::nullopt;

    const auto unitAt = [&](std::size_t index) -> std::uint32_t
    {
        const auto first = bytes[index * 2];
        const auto second = bytes[index * 2 + 1];
        return bigEndian ? (static_cast<std::uint32_t>(first) << 8) | second
                         : (static_cast<std::uint32_t>(second) << 8) | first;
    };

    const auto units = size / 2;
    std::vector<juce::juce_wchar> characters;
    // One slot more for the terminating 0 that CharPointer_UTF32 reads up to.
    characters.reserve(units + 1);
    for (std::size_t i = 0; i < units; ++i)
    {
        auto code = unitAt(i);
        // A NUL, or a low surrogate with no high one before it, ends decoding.
        if (code == 0 || (code >= 0xdc00 && code <= 0xdfff))
            return std::nullopt;
        if (code >= 0xd800 && code <= 0xdbff)
        {
            if (i + 1 >= units)
                return std::nullopt;
            const auto low = unitAt(++i);
            if (low < 0xdc00 || low > 0xdfff)
                return std::nullopt;
            // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
        }
        characters.push_back(static_cast<juce::juce_wchar>(code));
    }
    characters.push_back(0);
    return juce::String(juce::CharPointer_UTF32(characters.data()));
}
} // namespace

std::optional<juce::String> decodeText(const void* data, std::size_t numBytes)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // JUCE takes the length as an int, so larger data is refused before the cast below.
    if (numBytes > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    if (numBytes == 0)
        return juce::String();

    if (numBytes >= 2 && bytes[0] == 0xfe && bytes[1] == 0xff)
        return decodeUtf16(bytes + 2, numBytes - 2, true);
    if (numBytes >= 2 && bytes[0] == 0xff && bytes[1] == 0xfe)
        return decodeUtf16(bytes + 2, numBytes - 2, false);

    // A UTF-8 mark is skipped, not decoded; the remaining bytes are still validated.
    if (numBytes >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
    {
        bytes += 3;
        numBytes -= 3;
    }
    if (!isValidUtf8(bytes, numBytes))
        return std::nullopt;
    // A file holding only the mark yields an empty string.
    if (numBytes == 0)
        return juce::String();
    // Validated and of a known length: JUCE reads exactly these bytes.
    return juce::String::fromUTF8(reinterpret_cast<const char*>(bytes), static_cast<int>(numBytes));
}

} // namespace core::bindings::filesystem
