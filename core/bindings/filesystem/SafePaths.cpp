/*
 * Checks single path components, and joins a relative path under a root one component at a time,
 * refusing the whole path at the first unsafe component.
 */
#include "core/bindings/filesystem/SafePaths.h"

namespace core::bindings::filesystem
{
bool isControlCharacter(juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

bool isSafeName(const juce::String& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;

    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
        if (*p == '/' || isControlCharacter(*p))
            return false;
    return true;
}

std::optional<juce::File> resolveInside(const juce::File& root, const juce::String& relativePath)
{
    if (relativePath.isEmpty() || relativePath.startsWithChar('/'))
        return std::nullopt;

    auto path = root.getFullPathName();
    int start = 0;
    for (;;)
    {
        const auto slash = relativePath.indexOfChar(start, '/');
        // Splitting at each "/" turns "a//b" or a trailing "/" into an empty component, which
        // isSafeName refuses.
        const auto component = relativePath.substring(start, slash < 0 ? relativePath.length() : slash);
        if (!isSafeName(component))
            return std::nullopt;
        path << '/' << component;
        if (slash < 0)
            break;
        start = slash + 1;
    }

    // Built from the full path rather than getChildFile, which reads a leading "~" as the
    // home folder.
    const juce::File result(path);
    // A final check on the finished path; with every component safe, the result lies below root.
    if (!result.isAChildOf(root))
        return std::nullopt;
    return result;
}

} // namespace core::bindings::filesystem
