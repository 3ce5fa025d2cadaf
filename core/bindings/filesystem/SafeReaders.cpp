#include "core/bindings/filesystem/SafeReaders.h"

#include "core/bindings/filesystem/StructureCheck.h"
#include "core/bindings/filesystem/TextDecoding.h"

#include <sys/stat.h>

namespace core::bindings::filesystem
{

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
    if (juce::JSON::parse(text, value).failed() || !(value.isObject() || value.isArray()))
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
