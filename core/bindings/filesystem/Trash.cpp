/*
 * Moves an item into the freedesktop.org Trash under the user data folder. moveToTrash first makes
 * the Trash and its files and info folders private. It then loops over candidate names: each name
 * is reserved by creating its .trashinfo file exclusively, the original path and time are written
 * into it, and only then is the item moved. The info file is deleted again whenever the move does
 * not happen.
 */
#include "core/bindings/filesystem/Trash.h"

#include "core/bindings/filesystem/FileMoves.h"
#include "core/bindings/filesystem/UserDataHome.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core::bindings::filesystem
{
namespace
{
// Other programs can look into the Trash, so the standard asks for a private folder.
bool ensurePrivateFolder(const juce::File& folder)
{
    // An existing entry is accepted without changing its mode, provided it is a folder; any other
    // mkdir error fails.
    if (::mkdir(folder.getFullPathName().toRawUTF8(), 0700) != 0 && errno != EEXIST)
        return false;
    return folder.isDirectory();
}

bool existsOrIsLink(const juce::File& file)
{
    struct stat info
    {
    };
    // lstat does not follow links, so a dangling symbolic link still counts as present.
    return ::lstat(file.getFullPathName().toRawUTF8(), &info) == 0;
}

// The path as a URI path: every byte but the unreserved characters and "/" as %XX.
juce::String percentEncoded(const juce::String& path)
{
    juce::String encoded;
    // Works on the UTF-8 bytes, so a two-byte character becomes two escapes; a space becomes %20,
    // and byte 10 becomes %0A after padding and upper-casing.
    for (const auto* p = path.toRawUTF8(); *p != 0; ++p)
    {
        const auto byte = static_cast<unsigned char>(*p);
        const bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
                                byte == '~';
        if (unreserved || byte == '/')
            encoded << static_cast<char>(byte);
        else
            encoded << '%'
                    << juce::String::toHexString(static_cast<int>(byte)).paddedLeft('0', 2).toUpperCase();
    }
    return encoded;
}

// "name", then "name.2", "name.3", ... with a file's extension kept at the end.
juce::String candidateName(const juce::File& item, bool isFolder, int attempt)
{
    const auto name = item.getFileName();
    if (attempt == 1)
        return name;

    // For example, "song.mid" at attempt 3 gives "song.3.mid"; ".bashrc" (dot at 0) and any folder
    // get the number at the end, as in ".bashrc.3".
    const auto dot = name.lastIndexOfChar('.');
    if (isFolder || dot <= 0)
        return name + "." + juce::String(attempt);
    return name.substring(0, dot) + "." + juce::String(attempt) + name.substring(dot);
}

// folder / name taken literally: juce::File::getChildFile reads a name beginning with "~" as
// a home folder, which would put such an item somewhere outside the Trash.
juce::File childOf(const juce::File& folder, const juce::String& name)
{
    return juce::File(folder.getFullPathName() + "/" + name);
}

bool writeInfo(int fd, const juce::File& item)
{
    const auto text = "[Trash Info]\nPath=" + percentEncoded(item.getFullPathName()) +
                      "\nDeletionDate=" + juce::Time::getCurrentTime().formatted("%Y-%m-%dT%H:%M:%S") + "\n";
    const auto* bytes = text.toRawUTF8();
    auto remaining = text.getNumBytesAsUTF8();
    // Repeats until every byte is out: a short write continues where it stopped, EINTR retries,
    // and a zero or failed write gives up instead of looping.
    while (remaining > 0)
    {
        const auto written = ::write(fd, bytes, remaining);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        remaining -= static_cast<std::size_t>(written);
    }
    return true;
}
} // namespace

juce::File getTrashDirectory()
{
    return getUserDataHome().getChildFile("Trash");
}

juce::Result moveToTrash(const juce::File& item)
{
    const auto itemPath = item.getFullPathName();
    if (itemPath.isEmpty() || !existsOrIsLink(item))
        return juce::Result::fail("\"" + itemPath + "\" does not exist");

    const auto trash = getTrashDirectory();
    const auto files = trash.getChildFile("files");
    const auto info = trash.getChildFile("info");
    // Only this call creates missing ancestors; mkdir in ensurePrivateFolder makes one level, so
    // trash must be made before files and info.
    if (!trash.getParentDirectory().exists())
        trash.getParentDirectory().createDirectory();
    if (!ensurePrivateFolder(trash) || !ensurePrivateFolder(files) || !ensurePrivateFolder(info))
        return juce::Result::fail("The Trash folder \"" + trash.getFullPathName() + "\" cannot be made");

    // Moving the Trash, or a folder containing it, into the Trash would put a folder inside
    // itself.
    if (item == trash || trash.isAChildOf(item))
        return juce::Result::fail("\"" + itemPath + "\" holds the Trash itself");

    const bool isFolder = item.isDirectory() && !item.isSymbolicLink();
    for (int attempt = 1; attempt <= 10000; ++attempt)
    {
        const auto name = candidateName(item, isFolder, attempt);
        const auto infoFile = childOf(info, name + ".trashinfo");
        const auto destination = childOf(files, name);

        // Creating the info file exclusively reserves the name against other programs.
        const int fd =
            ::open(infoFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            return juce::Result::fail("Cannot record \"" + itemPath +
                                      "\" in the Trash: " + juce::String(std::strerror(errno)));
        }

        const bool recorded = writeInfo(fd, item);
        // Closed even when writing failed, so the descriptor does not stay open; a failed close
        // also discards the reservation.
        const bool closed = ::close(fd) == 0;
        if (!recorded || !closed)
        {
            infoFile.deleteFile();
            return juce::Result::fail("Cannot record \"" + itemPath + "\" in the Trash");
        }

        // The info name was free but files already holds this name: give the reservation back and
        // try the next name.
        if (existsOrIsLink(destination))
        {
            infoFile.deleteFile();
            continue;
        }

        if (moveWithoutReplacing(item, destination))
            return juce::Result::ok();

        // Saved before deleteFile, whose calls can overwrite errno.
        const int error = errno;
        infoFile.deleteFile();
        // EEXIST here means the destination appeared after the check above, so the next name is
        // tried.
        if (error == EEXIST)
            continue;
        return juce::Result::fail("Cannot move \"" + itemPath +
                                  "\" to the Trash: " + juce::String(std::strerror(error)));
    }
    return juce::Result::fail("The Trash has no free name for \"" + itemPath + "\"");
}

} // namespace core::bindings::filesystem
