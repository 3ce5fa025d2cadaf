#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace core::bindings::filesystem
{

// Every XML and JSON text that comes from outside the program (content files, favourites,
// manifests, saved state, network answers) goes through these readers. JUCE's parsers
// recurse once per nesting level and expand DTD entities, so a hostile or damaged file
// could exhaust the stack; the readers therefore check the text's structure and depth
// iteratively before JUCE parses it.

// Large enough for any file the program writes or carries; a bigger file is not ours.
inline constexpr juce::int64 defaultMaxFileBytes = 4 * 1024 * 1024;

// Content files nest three or four levels; anything near this limit is not ours either.
inline constexpr int defaultMaxNestingDepth = 64;

struct ReadLimits
{
    juce::int64 maxBytes = defaultMaxFileBytes;
    int maxDepth = defaultMaxNestingDepth;
};

enum class ReadStatus
{
    ok,
    // No file, or a folder in its place.
    missing,
    // Too large, too deeply nested, not well-formed, a device or pipe, or not readable:
    // callers treat all of these alike, as an unreadable file.
    unreadable
};

struct TextReadResult
{
    ReadStatus status = ReadStatus::missing;
    juce::String text;
};

struct XmlReadResult
{
    ReadStatus status = ReadStatus::missing;
    // Set exactly when status is ok.
    std::unique_ptr<juce::XmlElement> xml;
};

struct JsonReadResult
{
    ReadStatus status = ReadStatus::missing;
    // An object or an array when status is ok, else void.
    juce::var value;
};

// Reads a regular file of at most maxBytes as text: UTF-8 (a byte-order mark is dropped) or
// UTF-16 after its byte-order mark. Bytes of any other encoding are unreadable (see
// TextDecoding.h).
TextReadResult readTextFile(const juce::File& file, juce::int64 maxBytes = defaultMaxFileBytes);

// Accepts well-formed XML without a DOCTYPE (whose entities JUCE would expand) whose
// elements nest at most limits.maxDepth deep.
XmlReadResult readXmlFile(const juce::File& file, const ReadLimits& limits = {});
XmlReadResult parseXmlText(const juce::String& text, const ReadLimits& limits = {});

// Accepts a JSON object or array nested at most limits.maxDepth deep. Integers of more than
// 18 digits and exponents of more than 9 digits are unreadable: JUCE's number parsing would
// overflow on them.
JsonReadResult readJsonFile(const juce::File& file, const ReadLimits& limits = {});
JsonReadResult parseJsonText(const juce::String& text, const ReadLimits& limits = {});

} // namespace core::bindings::filesystem
