/*
 * Walks every file below root, descending into folders, and returns the first whose name equals
 * fileName exactly; an empty name or a root that is not a folder gives an empty file without
 * walking anything.
 */
#include "core/bindings/filesystem/FileSearch.h"

namespace core::bindings::filesystem
{

juce::File findFirstFileNamed(const juce::File& root, const juce::String& fileName)
{
    if (fileName.isEmpty() || !root.isDirectory())
        return {};

    for (const auto& entry : juce::RangedDirectoryIterator(root, true, "*", juce::File::findFiles,
                                                           juce::File::FollowSymlinks::noCycles))
    {
        const auto file = entry.getFile();
        if (file.getFileName() == fileName && file.existsAsFile())
            return file;
    }
    return {};
}

} // namespace core::bindings::filesystem
