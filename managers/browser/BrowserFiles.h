#pragma once

#include "managers/browser/FileMenuDataSource.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

// File work that the preset and kit-mapping browser sources share. Every name and folder
// comes from the browser, that is from the user or from favourites files, and is checked
// before it forms a path: nothing here reaches outside the root it is given.
namespace browserfiles
{

// A folder path beginning with this (compared exactly) holds read-only factory content.
inline constexpr const char* factoryPrefix = "[Factory]";
inline constexpr const char* contentExtension = ".xml";

bool isFactoryPath(const juce::String& folderPath);

// The path of an entry named `name` inside the folder at `path` ("" is the root).
juce::String childPath(const juce::String& path, const juce::String& name);

// A regular file, not a folder, at a non-empty path.
bool existsAsFile(const juce::File& file);

// root itself for an empty folder path, else the folder below root; nothing when the path
// could leave root (absolute, "..", "." or empty components, control characters).
std::optional<juce::File> folderUnder(const juce::File& root, const juce::String& folderPath);

// folder / name + ".xml" below root, or the file there whose ending differs only in case
// ("name.XML"); nothing when the name is not a single safe file name.
std::optional<juce::File> fileUnder(const juce::File& root, const juce::String& name,
                                    const juce::String& folderPath);

// The folders or files directly in folder, hidden ones included.
std::vector<juce::File> childrenOf(const juce::File& folder, int whatToFind);
bool isContentFileName(const juce::String& fileName);

// Folders first, factory before user, then names ignoring case.
void sortEntries(std::vector<FileMenuDataSource::Item>& items);

// The whole document in JUCE's default XML text form (declaration, lines wrapped at 60
// characters, CR LF), written whole or not at all. The folder must exist.
bool writeXmlDocument(const juce::XmlElement& document, const juce::File& file);

// Author, description (cut to maxDescriptionLength) and root tag of a content file; all
// empty when it cannot be read.
FileMenuDataSource::ItemMetadata readMetadata(const juce::File& file, int maxDescriptionLength);
// Sets the author attribute and replaces every Description element of the file.
bool rewriteMetadata(const juce::File& file, const juce::String& author, const juce::String& description,
                     int maxDescriptionLength);

// root / parentPath / name as a new folder (with missing parents); false when something is
// already there or it cannot be made.
bool createFolderIn(const juce::File& root, const juce::String& name, const juce::String& parentPath);
// Moves root / path to the Trash; refuses the top level and factory paths.
bool trashFolderIn(const juce::File& root, const juce::String& path);
// Renames root / oldPath to root / newPath, never over anything; the two folders when it did.
std::optional<std::pair<juce::File, juce::File>>
moveFolderIn(const juce::File& root, const juce::String& oldPath, const juce::String& newPath);
// Renames a file, never over anything.
bool moveFile(const juce::File& source, const juce::File& target);

} // namespace browserfiles
