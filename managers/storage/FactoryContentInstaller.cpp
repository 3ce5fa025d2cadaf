#include "managers/storage/FactoryContentInstaller.h"

#include "core/bindings/filesystem/AtomicFileWriter.h"
#include "core/bindings/filesystem/SafePaths.h"
#include "core/bindings/filesystem/SafeReaders.h"
#include "core/bindings/filesystem/Trash.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
namespace fs = std::filesystem;
namespace files = core::bindings::filesystem;

bool isInstalled(const juce::File& versionFile)
{
    const auto marker = files::readTextFile(versionFile);
    return marker.status == files::ReadStatus::ok &&
           marker.text.trim() == FactoryContentInstaller::contentVersion;
}

bool hasXmlExtension(const juce::String& name)
{
    return name.endsWithIgnoreCase(".xml");
}

bool hasXmlExtension(const fs::path& path)
{
    return hasXmlExtension(juce::String::fromUTF8(path.filename().c_str()));
}

juce::StringArray splitAtSeparators(const juce::String& sourceName)
{
    juce::StringArray parts;
    for (int start = 0;;)
    {
        const auto separator = sourceName.indexOf(start, "__");
        if (separator < 0)
        {
            parts.add(sourceName.substring(start));
            return parts;
        }
        parts.add(sourceName.substring(start, separator));
        start = separator + 2;
    }
}

// A name appended as it is: getChildFile would read a leading "~" as a home folder.
juce::File literalChild(const juce::File& parent, const juce::String& name)
{
    return juce::File(parent.getFullPathName() + "/" + name);
}

juce::File toFile(const fs::path& path)
{
    return juce::File(juce::String::fromUTF8(path.c_str()));
}

fs::path toPath(const juce::File& file)
{
    return fs::path(file.getFullPathName().toStdString());
}

fs::file_status statusOf(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error);
}

// The folder, made a real one: a link standing in its place goes to the Trash (its target
// is never touched) and a missing folder is created. False when it is still not a real
// folder, so nothing may be written into it.
bool makeRealFolder(const juce::File& folder)
{
    if (fs::is_symlink(statusOf(toPath(folder))))
        files::moveToTrash(folder);
    if (!fs::exists(statusOf(toPath(folder))))
        folder.createDirectory();
    return fs::is_directory(statusOf(toPath(folder)));
}

// True when the file may be replaced in place: no link stands there (one that does goes to
// the Trash first, so a write never replaces a user's link or reaches its target).
bool clearLinkAt(const juce::File& file)
{
    if (fs::is_symlink(statusOf(toPath(file))))
        files::moveToTrash(file);
    return !fs::is_symlink(statusOf(toPath(file)));
}

// Every path a manifest of an earlier installation lists below targetDir; lines that could
// name anything outside it are ignored. An unreadable or missing manifest lists nothing.
std::set<juce::String> filesListedIn(const juce::File& manifestFile, const juce::File& targetDir)
{
    std::set<juce::String> listed;
    const auto manifest = files::readTextFile(manifestFile);
    if (manifest.status != files::ReadStatus::ok)
        return listed;
    for (const auto& line : juce::StringArray::fromLines(manifest.text))
        if (hasXmlExtension(line))
            if (const auto file = files::resolveInside(targetDir, line))
                listed.insert(file->getFullPathName());
    return listed;
}

bool holdsXmlFile(const fs::path& folder)
{
    std::error_code error;
    fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && entry != end; entry.increment(error))
        if (!fs::is_directory(entry->symlink_status(error)) && hasXmlExtension(entry->path()))
            return true;
    return false;
}

// Brings the target folder in step with the family after the writes. What the program
// carries stays; what an earlier installation carried and this one does not is deleted;
// everything else the folder should lose (a user's ".xml" file, a folder that holds none
// of the program's files) goes to the Trash whole, so nothing of the user's is destroyed.
// Links are never followed: a link is kept, or moved to the Trash itself.
class FolderTidy
{
public:
    FolderTidy(const std::set<juce::String>& carriedFiles, std::set<juce::String> listedBefore,
               const juce::File& targetDir)
        : carried(carriedFiles)
        , retired(std::move(listedBefore))
    {
        for (const auto& path : carried)
            retired.erase(path);
        const auto addFoldersOnTheWay = [&](const juce::String& path)
        {
            for (auto folder = juce::File(path).getParentDirectory(); folder.isAChildOf(targetDir);
                 folder = folder.getParentDirectory())
                folders.insert(folder.getFullPathName());
        };
        std::for_each(carried.begin(), carried.end(), addFoldersOnTheWay);
        std::for_each(retired.begin(), retired.end(), addFoldersOnTheWay);
    }

    void tidy(const fs::path& folder, bool isTarget)
    {
        std::vector<fs::path> entries;
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
            entries.push_back(entry->path());

        for (const auto& path : entries)
        {
            const auto file = toFile(path);
            const auto name = file.getFullPathName();
            const auto status = statusOf(path);
            if (fs::is_directory(status)) // a link to a folder is not one here
            {
                if (folders.count(name) != 0)
                    tidy(path, false);
                else
                    setAside(path);
            }
            else if (hasXmlExtension(path) && carried.count(name) == 0)
            {
                if (retired.count(name) != 0 && !fs::is_symlink(status))
                    fs::remove(path, error);
                else
                    files::moveToTrash(file);
            }
        }

        if (!isTarget && !holdsXmlFile(folder))
            setAside(folder);
    }

private:
    // A folder of nothing but empty folders is simply removed; one with anything else in it
    // goes to the Trash whole.
    static void setAside(const fs::path& folder)
    {
        if (holdsOnlyFolders(folder))
        {
            std::error_code error;
            fs::remove_all(folder, error);
        }
        else
        {
            files::moveToTrash(toFile(folder));
        }
    }

    static bool holdsOnlyFolders(const fs::path& folder)
    {
        std::error_code error;
        fs::recursive_directory_iterator entry(folder, error);
        for (const fs::recursive_directory_iterator end; !error && entry != end; entry.increment(error))
        {
            const auto status = entry->symlink_status(error);
            if (error || !fs::is_directory(status))
                return false;
        }
        return !error;
    }

    const std::set<juce::String>& carried;
    std::set<juce::String> retired; // listed by the last installation, no longer carried
    std::set<juce::String> folders; // every folder on the way to a carried or retired file
};

void ensureFolder(const juce::File& folder)
{
    if (!folder.exists())
        folder.createDirectory();
}
} // namespace

void FactoryContentInstaller::installIfNeeded(const EmbeddedSet& set, const juce::File& targetDir,
                                              const juce::File& versionFile, const juce::File& manifestFile)
{
    if (isInstalled(versionFile))
        return;

    // Read before it is rewritten: it tells the program's own earlier files from the user's.
    auto listedBefore = filesListedIn(manifestFile, targetDir);

    // Nothing is written through a link, nor is anything below one tidied.
    if (!makeRealFolder(targetDir))
        return;

    juce::StringArray manifestLines;
    std::set<juce::String> expectedPaths;
    bool allWritten = true;

    for (int i = 0; i < set.count; ++i)
    {
        const char* rawName = set.originalFilenames[i];
        const auto sourceName = rawName != nullptr ? juce::String::fromUTF8(rawName) : juce::String();
        if (!hasXmlExtension(sourceName))
            continue;

        auto parts = splitAtSeparators(sourceName);
        const auto fileName = parts[parts.size() - 1];
        parts.remove(parts.size() - 1);
        for (int part = parts.size(); --part >= 0;)
            if (parts[part].trim().isEmpty())
                parts.remove(part);

        auto folder = targetDir;
        bool folderReady = true;
        for (const auto& folderName : parts)
        {
            folder = literalChild(folder, folderName);
            folderReady = makeRealFolder(folder) && folderReady;
        }

        // Recorded before writing, so a failed write never makes an installed file stale.
        parts.add(fileName);
        manifestLines.add(parts.joinIntoString("/"));
        const auto file = literalChild(folder, fileName);
        expectedPaths.insert(file.getFullPathName());

        int size = 0;
        const char* data =
            set.getNamedResource != nullptr ? set.getNamedResource(set.namedResourceList[i], size) : nullptr;
        if (data != nullptr && size > 0 && allWritten)
            allWritten = folderReady && clearLinkAt(file) &&
                         files::writeFileAtomically(file, data, static_cast<size_t>(size)).wasOk();
    }

    FolderTidy(expectedPaths, std::move(listedBefore), targetDir).tidy(toPath(targetDir), true);

    ensureFolder(manifestFile.getParentDirectory());
    const auto manifest = manifestLines.joinIntoString("\n").replace("\n", "\r\n");
    const bool manifestWritten = files::writeTextFileAtomically(manifestFile, manifest).wasOk();

    if (allWritten && manifestWritten)
    {
        ensureFolder(versionFile.getParentDirectory());
        files::writeTextFileAtomically(versionFile, contentVersion);
    }
}
