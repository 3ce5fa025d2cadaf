/*
 * Turns browser names and "/"-separated folder paths into files below a given root, lists and
 * orders folder contents, and reads or rewrites the author and Description of XML content files.
 * Each path built from a name goes through isSafeName and resolveInside before it is used. Folder
 * and file changes refuse to replace anything that is already there, and trashing or moving a
 * folder refuses both the root itself and factory paths.
 */
#include "managers/browser/BrowserFiles.h"

#include "core/bindings/filesystem/AtomicFileWriter.h"
#include "core/bindings/filesystem/FileMoves.h"
#include "core/bindings/filesystem/SafePaths.h"
#include "core/bindings/filesystem/SafeReaders.h"
#include "core/bindings/filesystem/Trash.h"
#include "core/bindings/filesystem/XmlFileNames.h"
#include "managers/storage/XmlLookup.h"

#include <algorithm>

namespace files = core::bindings::filesystem;

namespace browserfiles
{
namespace
{
constexpr const char* descriptionTag = "Description";
constexpr const char* authorAttribute = "author";
} // namespace

// A plain case-sensitive prefix test: "[factory]/A" counts as user content, while "[Factory]Extra"
// counts as factory.
bool isFactoryPath(const juce::String& folderPath)
{
    return folderPath.startsWith(factoryPrefix);
}

juce::String childPath(const juce::String& path, const juce::String& name)
{
    // For example, childPath("", "Snare") gives "Snare" and childPath("Kits", "Snare") gives
    // "Kits/Snare".
    return path.isEmpty() ? name : path + "/" + name;
}

bool existsAsFile(const juce::File& file)
{
    // A default File has an empty path; it is refused before any filesystem query, so callers can
    // pass an unresolved file.
    return file.getFullPathName().isNotEmpty() && file.existsAsFile();
}

std::optional<juce::File> folderUnder(const juce::File& root, const juce::String& folderPath)
{
    if (folderPath.isEmpty())
        return root;
    return files::resolveInside(root, folderPath);
}

std::optional<juce::File> fileUnder(const juce::File& root, const juce::String& name,
                                    const juce::String& folderPath)
{
    // The extension is added before the safety check so that the whole file name is tested. An
    // empty name is refused on its own, because fileName would then be only ".xml".
    const auto fileName = name + contentExtension;
    if (name.isEmpty() || !files::isSafeName(fileName))
        return std::nullopt;
    const auto file =
        files::resolveInside(root, folderPath.isEmpty() ? fileName : folderPath + "/" + fileName);
    if (!file)
        return std::nullopt;
    // The file returned need not exist; callers that need an existing file test existsAsFile.
    return files::existingXmlFileFor(*file);
}

std::vector<juce::File> childrenOf(const juce::File& folder, int whatToFind)
{
    std::vector<juce::File> found;
    if (!folder.isDirectory())
        return found;
    // This is not recursive, and the order is whatever the iterator gives; sortEntries orders the
    // rows later.
    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, "*", whatToFind))
        found.push_back(entry.getFile());
    return found;
}

bool isContentFileName(const juce::String& fileName)
{
    // Any case, as every scan reads it; fileUnder finds such a file by its name.
    return files::hasXmlExtension(fileName);
}

void sortEntries(std::vector<FileMenuDataSource::Item>& items)
{
    // For example, folder "Zeta" comes before item "Alpha", and folder "[Factory]" before user
    // folder "Drums". The sort is not stable, so names equal ignoring case may come in either
    // order.
    std::sort(items.begin(), items.end(),
              [](const FileMenuDataSource::Item& a, const FileMenuDataSource::Item& b)
              {
                  if (a.isFolder != b.isFolder)
                      return a.isFolder;
                  if (a.isFactory != b.isFactory)
                      return a.isFactory;
                  return a.name.compareIgnoreCase(b.name) < 0;
              });
}

bool writeXmlDocument(const juce::XmlElement& document, const juce::File& file)
{
    // Only wasOk survives; the Result's error text is dropped.
    return files::writeTextFileAtomically(file, document.toString()).wasOk();
}

FileMenuDataSource::ItemMetadata readMetadata(const juce::File& file, int maxDescriptionLength)
{
    FileMenuDataSource::ItemMetadata metadata;
    if (!existsAsFile(file))
        return metadata;

    const auto read = files::readXmlFile(file);
    if (read.status != files::ReadStatus::ok)
        return metadata;

    // The document is used only when readXmlFile reports ok.
    const auto& root = *read.xml;
    metadata.author = root.getStringAttribute(authorAttribute);
    if (const auto* description = findChildIgnoringCase(root, descriptionTag))
        metadata.description = description->getAllSubText().substring(0, maxDescriptionLength);
    // The tag is kept exactly as written in the file.
    metadata.rootTag = root.getTagName();
    return metadata;
}

bool rewriteMetadata(const juce::File& file, const juce::String& author, const juce::String& description,
                     int maxDescriptionLength)
{
    if (!existsAsFile(file))
        return false;

    // A file the reader refuses is left untouched and the call returns false.
    auto read = files::readXmlFile(file);
    if (read.status != files::ReadStatus::ok)
        return false;

    auto& root = *read.xml;
    root.setAttribute(authorAttribute, author);

    for (auto* child = root.getFirstChildElement(); child != nullptr;)
    {
        // The next sibling is taken first because removing with deletion frees child.
        auto* next = child->getNextElement();
        if (hasTagIgnoringCase(*child, descriptionTag))
            root.removeChildElement(child, true);
        child = next;
    }

    // An empty description leaves no Description element, so saving an empty one clears it.
    if (description.isNotEmpty())
        root.createNewChildElement(descriptionTag)
            ->addTextElement(description.substring(0, maxDescriptionLength));

    return writeXmlDocument(root, file);
}

bool createFolderIn(const juce::File& root, const juce::String& name, const juce::String& parentPath)
{
    if (!files::isSafeName(name))
        return false;
    const auto folder = files::resolveInside(root, parentPath.isEmpty() ? name : parentPath + "/" + name);
    // An existing file or folder at that spot gives false; nothing is reused.
    if (!folder || folder->exists())
        return false;
    return folder->createDirectory().wasOk();
}

bool trashFolderIn(const juce::File& root, const juce::String& path)
{
    // An empty path would be the root itself.
    if (path.isEmpty() || isFactoryPath(path))
        return false;
    const auto folder = files::resolveInside(root, path);
    if (!folder || !folder->isDirectory())
        return false;
    return files::moveToTrash(*folder).wasOk();
}

std::optional<std::pair<juce::File, juce::File>>
moveFolderIn(const juce::File& root, const juce::String& oldPath, const juce::String& newPath)
{
    if (oldPath.isEmpty() || isFactoryPath(oldPath))
        return std::nullopt;
    const auto source = files::resolveInside(root, oldPath);
    const auto target = files::resolveInside(root, newPath);
    if (!source || !target || !source->isDirectory() || target->exists())
        return std::nullopt;
    if (!files::moveWithoutReplacing(*source, *target))
        return std::nullopt;
    // Both locations are returned so that callers can move references from the old folder to the
    // new one.
    return std::make_pair(*source, *target);
}

bool moveFile(const juce::File& source, const juce::File& target)
{
    return files::moveWithoutReplacing(source, target);
}

} // namespace browserfiles
