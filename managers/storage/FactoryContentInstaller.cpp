#include "managers/storage/FactoryContentInstaller.h"

#include "core/bindings/filesystem/AtomicFileWriter.h"
#include "core/bindings/filesystem/SafeReaders.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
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

// Follows every link; empty when the path cannot be resolved (a dangling link).
std::string realPathOf(const fs::path& path)
{
    std::error_code error;
    const auto real = fs::canonical(path, error);
    return error ? std::string() : real.string();
}

bool liesInside(const std::string& realPath, const std::string& realRoot)
{
    if (realPath.empty() || realRoot.empty() || realPath.size() <= realRoot.size() ||
        realPath.compare(0, realRoot.size(), realRoot) != 0)
        return false;
    return realRoot.back() == '/' || realPath[realRoot.size()] == '/';
}

// Every entry at any depth below folder. A link to a folder is reported but not entered,
// so a user's link to a folder elsewhere never exposes that folder's files to deletion.
template <typename Visit>
void forEachEntryBelow(const fs::path& folder, Visit&& visit)
{
    std::error_code error;
    fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && entry != end; entry.increment(error))
        visit(*entry);
}

bool isXmlFile(const fs::directory_entry& entry)
{
    std::error_code error;
    return !entry.is_directory(error) && hasXmlExtension(entry.path());
}

bool holdsXmlFile(const fs::path& folder)
{
    bool found = false;
    forEachEntryBelow(folder, [&](const fs::directory_entry& entry) { found = found || isXmlFile(entry); });
    return found;
}

void removeStaleFiles(const fs::path& root, const std::set<juce::String>& expectedPaths)
{
    std::vector<fs::path> stale;
    forEachEntryBelow(root,
                      [&](const fs::directory_entry& entry)
                      {
                          if (isXmlFile(entry) &&
                              expectedPaths.count(toFile(entry.path()).getFullPathName()) == 0)
                              stale.push_back(entry.path());
                      });

    const auto realRoot = realPathOf(root);
    for (const auto& path : stale)
    {
        std::error_code error;
        if (liesInside(realPathOf(path), realRoot))
            fs::remove(path, error);
    }
}

void removeFoldersWithoutXml(const fs::path& root)
{
    std::vector<fs::path> folders;
    forEachEntryBelow(root,
                      [&](const fs::directory_entry& entry)
                      {
                          std::error_code error;
                          if (entry.is_directory(error) && !entry.is_symlink(error))
                              folders.push_back(entry.path());
                      });

    // Deepest first, so a folder whose sub-folders all go is judged after they have gone.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const fs::path& a, const fs::path& b)
                     { return a.native().size() > b.native().size(); });

    const auto realRoot = realPathOf(root);
    for (const auto& folder : folders)
    {
        std::error_code error;
        if (fs::exists(fs::symlink_status(folder, error)) && !holdsXmlFile(folder) &&
            liesInside(realPathOf(folder), realRoot))
            fs::remove_all(folder, error);
    }
}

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

    ensureFolder(targetDir);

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
        for (const auto& folderName : parts)
            folder = literalChild(folder, folderName);
        if (folder != targetDir && !folder.exists())
            folder.createDirectory();

        // Recorded before writing, so a failed write never makes an installed file stale.
        parts.add(fileName);
        manifestLines.add(parts.joinIntoString("/"));
        const auto file = literalChild(folder, fileName);
        expectedPaths.insert(file.getFullPathName());

        int size = 0;
        const char* data =
            set.getNamedResource != nullptr ? set.getNamedResource(set.namedResourceList[i], size) : nullptr;
        if (data != nullptr && size > 0 && allWritten)
            allWritten = files::writeFileAtomically(file, data, static_cast<size_t>(size)).wasOk();
    }

    const fs::path root(targetDir.getFullPathName().toStdString());
    removeStaleFiles(root, expectedPaths);
    removeFoldersWithoutXml(root);

    ensureFolder(manifestFile.getParentDirectory());
    const auto manifest = manifestLines.joinIntoString("\n").replace("\n", "\r\n");
    const bool manifestWritten = files::writeTextFileAtomically(manifestFile, manifest).wasOk();

    if (allWritten && manifestWritten)
    {
        ensureFolder(versionFile.getParentDirectory());
        files::writeTextFileAtomically(versionFile, contentVersion);
    }
}
