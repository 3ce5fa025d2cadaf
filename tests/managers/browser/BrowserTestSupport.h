#pragma once

#include "managers/browser/FileMenuDataSource.h"

#include <juce_core/juce_core.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace mivo::test
{

// One listed entry as name, path, folder flag and factory flag, for whole-listing checks.
using Entry = std::tuple<juce::String, juce::String, bool, bool>;

inline std::vector<Entry> entriesOf(const std::vector<FileMenuDataSource::Item>& items)
{
    std::vector<Entry> entries;
    for (const auto& item : items)
        entries.emplace_back(item.name, item.path, item.isFolder, item.isFactory);
    return entries;
}

// The original paths of everything in the freedesktop Trash under home, from the info files.
inline juce::StringArray trashedPaths(const juce::File& home)
{
    juce::StringArray paths;
    const auto info = home.getChildFile(".local/share/Trash/info");
    for (const auto& entry : juce::RangedDirectoryIterator(info, false, "*.trashinfo"))
        for (const auto& line : juce::StringArray::fromLines(entry.getFile().loadFileAsString()))
            if (line.startsWith("Path="))
                paths.add(juce::URL::removeEscapeChars(line.fromFirstOccurrenceOf("=", false, false)));
    return paths;
}

// Every file and folder below root with its content (folders as "<dir>"), to show that
// nothing in a tree changed.
inline std::map<juce::String, juce::String> snapshotOf(const juce::File& root)
{
    std::map<juce::String, juce::String> snapshot;
    for (const auto& entry : juce::RangedDirectoryIterator(
             root, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
    {
        const auto file = entry.getFile();
        snapshot[file.getRelativePathFrom(root)] = file.isDirectory() ? "<dir>" : file.loadFileAsString();
    }
    return snapshot;
}

inline bool writeTextFile(const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    return file.replaceWithText(text, false, false, nullptr);
}

} // namespace mivo::test
