/*
 * Strips and checks the characters of names the user gives items and folders, building on
 * isSafeName and isControlCharacter.
 */
#include "core/bindings/filesystem/ItemNameRules.h"

#include "core/bindings/filesystem/SafePaths.h"

namespace core::bindings::filesystem
{

juce::String withoutNameSeparators(const juce::String& text)
{
    return text.removeCharacters("/:");
}

juce::String withoutForbiddenNameCharacters(const juce::String& text)
{
    juce::String kept;
    kept.preallocateBytes(text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        if (*p != '/' && *p != ':' && !isControlCharacter(*p))
            kept << juce::String::charToString(*p);
    return kept;
}

bool isAcceptableItemName(const juce::String& name)
{
    // Length counts characters while the byte limit counts UTF-8 bytes, so 100 three-byte
    // characters pass the first test but fail the second, at 300 bytes.
    return isSafeName(name) && !name.startsWithChar('.') && name.length() <= maxItemNameLength &&
           name.getNumBytesAsUTF8() <= static_cast<size_t>(maxItemNameBytes);
}

} // namespace core::bindings::filesystem
