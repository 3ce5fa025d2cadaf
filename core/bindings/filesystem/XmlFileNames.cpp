/*
 * Finds the file behind a content name whose ".xml" ending may differ in case, listing the folder
 * only when nothing stands at the exact path.
 */
#include "core/bindings/filesystem/XmlFileNames.h"

#include <sys/stat.h>

namespace core::bindings::filesystem
{
namespace
{
constexpr const char* xmlExtension = ".xml";
constexpr int xmlExtensionLength = 4;

bool existsAtAll(const juce::File& file)
{
    struct stat info
    {
    };
    return ::lstat(file.getFullPathName().toRawUTF8(), &info) == 0;
}
} // namespace

bool hasXmlExtension(const juce::String& fileName)
{
    return fileName.endsWithIgnoreCase(xmlExtension);
}

juce::File existingXmlFileFor(const juce::File& path)
{
    const auto fileName = path.getFileName();
    // Returns path unchanged when it is empty, does not end in lower-case ".xml", or exists in any
    // form, a dangling link included.
    if (path.getFullPathName().isEmpty() || !fileName.endsWith(xmlExtension) || existsAtAll(path))
        return path;

    const auto stem = fileName.dropLastCharacters(xmlExtensionLength);
    const auto folder = path.getParentDirectory();
    if (!folder.isDirectory())
        return path;

    juce::File found;
    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, "*", juce::File::findFiles))
    {
        const auto candidate = entry.getFile();
        const auto name = candidate.getFileName();
        // Same length plus the same stem, compared with case, means only the ending's case
        // differs; keeping the lowest name makes the choice independent of listing order.
        if (name.length() == fileName.length() && name.startsWith(stem) && hasXmlExtension(name) &&
            (found == juce::File() || name < found.getFileName()))
            found = candidate;
    }
    return found == juce::File() ? path : found;
}

} // namespace core::bindings::filesystem
