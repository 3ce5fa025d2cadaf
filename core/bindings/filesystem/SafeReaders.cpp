#include "core/bindings/filesystem/SafeReaders.h"

#include "core/bindings/filesystem/StructureCheck.h"
#include "core/bindings/filesystem/TextDecoding.h"

#include <optional>
#include <string>
#include <sys/stat.h>

namespace core::bindings::filesystem
{
namespace
{

// The UTF-16 unit of a "\uHHHH" escape starting at index i, if one starts there.
std::optional<char32_t> escapedUtf16UnitAt(const std::u32string& chars, size_t i)
{
    if (i + 6 > chars.size() || chars[i] != '\\' || chars[i + 1] != 'u')
        return std::nullopt;
    char32_t unit = 0;
    for (size_t k = i + 2; k < i + 6; ++k)
    {
        const auto digit =
            juce::CharacterFunctions::getHexDigitValue(static_cast<juce::juce_wchar>(chars[k]));
        if (digit < 0)
            return std::nullopt;
        unit = (unit << 4) | static_cast<char32_t>(digit);
    }
    return unit;
}

// Standard JSON writers, JUCE's own among them, escape a character beyond U+FFFF as a pair
// of UTF-16 surrogates; JUCE's parser reads each half as a character of its own, so such a
// text never read back as it was written. The pair becomes the character itself, which the
// parser takes as it is. Every other escape is copied with the character it escapes, so an
// escaped backslash followed by "u" stays what it was.
juce::String joinEscapedSurrogatePairs(const juce::String& text)
{
    if (!text.contains("\\u"))
        return text;

    std::u32string chars;
    for (auto p = text.getCharPointer(); !p.isEmpty();)
        chars.push_back(static_cast<char32_t>(p.getAndAdvance()));

    juce::MemoryOutputStream out;
    for (size_t i = 0; i < chars.size();)
    {
        if (chars[i] != '\\')
        {
            out.appendUTF8Char(static_cast<juce::juce_wchar>(chars[i++]));
            continue;
        }
        const auto high = escapedUtf16UnitAt(chars, i);
        const auto low = escapedUtf16UnitAt(chars, i + 6);
        if (high && low && *high >= 0xd800 && *high <= 0xdbff && *low >= 0xdc00 && *low <= 0xdfff)
        {
            out.appendUTF8Char(
                static_cast<juce::juce_wchar>(0x10000 + ((*high - 0xd800) << 10) + (*low - 0xdc00)));
            i += 12;
            continue;
        }
        out.appendUTF8Char('\\');
        if (i + 1 < chars.size())
            out.appendUTF8Char(static_cast<juce::juce_wchar>(chars[i + 1]));
        i += 2;
    }
    return out.toUTF8();
}

} // namespace

TextReadResult readTextFile(const juce::File& file, juce::int64 maxBytes)
{
    struct stat info
    {
    };
    if (::stat(file.getFullPathName().toRawUTF8(), &info) != 0 || S_ISDIR(info.st_mode))
        return {ReadStatus::missing, {}};

    // A pipe or a device would block or never end.
    if (!S_ISREG(info.st_mode) || info.st_size > maxBytes)
        return {ReadStatus::unreadable, {}};

    juce::FileInputStream stream(file);
    if (!stream.openedOk())
        return {ReadStatus::unreadable, {}};

    // The file may have grown since stat: read one byte past the limit to notice.
    juce::MemoryBlock bytes;
    const auto bytesRead = stream.readIntoMemoryBlock(bytes, maxBytes + 1);
    if (static_cast<juce::int64>(bytesRead) > maxBytes || stream.getStatus().failed())
        return {ReadStatus::unreadable, {}};

    auto text = decodeText(bytes.getData(), bytes.getSize());
    if (!text)
        return {ReadStatus::unreadable, {}};
    return {ReadStatus::ok, std::move(*text)};
}

XmlReadResult parseXmlText(const juce::String& text, const ReadLimits& limits)
{
    if (text.getNumBytesAsUTF8() > static_cast<size_t>(limits.maxBytes) ||
        !isWellFormedXml(text, limits.maxDepth))
        return {ReadStatus::unreadable, nullptr};

    // Parsed from text, never from the file: JUCE resolves external entities relative to a
    // file it parses.
    auto xml = juce::XmlDocument::parse(text);
    if (xml == nullptr)
        return {ReadStatus::unreadable, nullptr};
    return {ReadStatus::ok, std::move(xml)};
}

XmlReadResult readXmlFile(const juce::File& file, const ReadLimits& limits)
{
    auto read = readTextFile(file, limits.maxBytes);
    if (read.status != ReadStatus::ok)
        return {read.status, nullptr};
    return parseXmlText(read.text, limits);
}

JsonReadResult parseJsonText(const juce::String& text, const ReadLimits& limits)
{
    if (text.getNumBytesAsUTF8() > static_cast<size_t>(limits.maxBytes) || !isSafeJson(text, limits.maxDepth))
        return {ReadStatus::unreadable, {}};

    juce::var value;
    if (juce::JSON::parse(joinEscapedSurrogatePairs(text), value).failed() ||
        !(value.isObject() || value.isArray()))
        return {ReadStatus::unreadable, {}};
    return {ReadStatus::ok, value};
}

JsonReadResult readJsonFile(const juce::File& file, const ReadLimits& limits)
{
    auto read = readTextFile(file, limits.maxBytes);
    if (read.status != ReadStatus::ok)
        return {read.status, {}};
    return parseJsonText(read.text, limits);
}

} // namespace core::bindings::filesystem
