/*
 * Replaces a file in one step: the data goes to a randomly named sibling that is opened
 * exclusively, written in full, flushed, closed and then renamed over the target. If a step fails
 * after the temporary is created, it is removed and a Result names the step and the system error.
 * The prefix and suffix constants are shared by the name generator and isAtomicWriteTemporaryName,
 * which removeStaleTemporaries uses while walking a folder tree to delete old leftovers. Each
 * thread draws names from its own generator.
 */
#include "core/bindings/filesystem/AtomicFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace core::bindings::filesystem
{
namespace
{
juce::Result failure(const juce::File& target, const juce::String& what, int error)
{
    // The message carries the system's text for the error number passed in.
    return juce::Result::fail("Could not write \"" + target.getFullPathName() + "\": " + what + " (" +
                              juce::String(std::strerror(error)) + ")");
}

// write may take fewer bytes than asked, so the loop keeps going from where it stopped; an
// interrupted call (EINTR) is retried, and any other failure returns false with errno set.
bool writeAll(int fd, const char* bytes, std::size_t count)
{
    while (count > 0)
    {
        const auto written = ::write(fd, bytes, count);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

constexpr const char* temporaryPrefix = ".mivo-";
constexpr const char* temporarySuffix = ".tmp";
// A 64-bit value in hex has at most 16 digits.
constexpr int maxTemporaryHexDigits = 16;

// The name does not depend on the target's, so it never grows past the file system's
// limit, and its ending keeps it out of every ".xml" search.
juce::File temporaryBeside(const juce::File& target)
{
    // thread_local gives each thread its own generator, seeded once, so concurrent writes share no
    // state.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    return target.getSiblingFile(
        temporaryPrefix + juce::String::toHexString(static_cast<juce::int64>(generator())) + temporarySuffix);
}
} // namespace

juce::Result writeFileAtomically(const juce::File& target, const void* data, std::size_t numBytes)
{
    if (target.isDirectory())
        return juce::Result::fail("Could not write \"" + target.getFullPathName() +
                                  "\": a folder is in the way");

    juce::File temporary;
    int fd = -1;
    // O_EXCL makes open fail with EEXIST when the name is already taken, which earns a retry under
    // a new name, up to 16 times; any other error stops at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt)
    {
        temporary = temporaryBeside(target);
        fd = ::open(temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return failure(target, "cannot create a temporary file", errno);

    const auto abandon = [&](const juce::String& what)
    {
        // errno is saved first because close and unlink can overwrite it.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.getFullPathName().toRawUTF8());
        return failure(target, what, error);
    };

    if (!writeAll(fd, static_cast<const char*>(data), numBytes))
        return abandon("cannot write the data");
    // Flushed before the rename, so a crash can never leave the new name on missing data.
    if (::fsync(fd) != 0)
        return abandon("cannot flush the data");
    const int closeResult = ::close(fd);
    // Cleared before the result is checked, so abandon does not close the descriptor a second
    // time.
    fd = -1;
    if (closeResult != 0)
        return abandon("cannot close the file");
    // The temporary sits in the target's folder, so the rename stays within one file system and
    // replaces the target in one step.
    if (::rename(temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return abandon("cannot replace the file");

    return juce::Result::ok();
}

juce::Result writeTextFileAtomically(const juce::File& target, const juce::String& text)
{
    return writeFileAtomically(target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool isAtomicWriteTemporaryName(const juce::String& fileName)
{
    if (!fileName.startsWith(temporaryPrefix) || !fileName.endsWith(temporarySuffix))
        return false;
    const auto digits = fileName.substring(juce::String(temporaryPrefix).length(),
                                           fileName.length() - juce::String(temporarySuffix).length());
    // Only lower-case digits match, and between 1 and 16 of them.
    return digits.isNotEmpty() && digits.length() <= maxTemporaryHexDigits &&
           digits.containsOnly("0123456789abcdef");
}

int removeStaleTemporaries(const juce::File& root, juce::RelativeTime minimumAge)
{
    if (!root.isDirectory())
        return 0;

    // Anything modified after this moment is too young to remove.
    const auto latest = juce::Time::getCurrentTime() - minimumAge;
    int removed = 0;
    // Symbolic links are not followed, so the walk never leaves root's tree through a link.
    for (const auto& entry : juce::RangedDirectoryIterator(root, true, "*", juce::File::findFiles,
                                                           juce::File::FollowSymlinks::no))
    {
        const auto file = entry.getFile();
        if (!isAtomicWriteTemporaryName(file.getFileName()))
            continue;

        // lstat: a link of that name is left alone, and so is anything but a plain file.
        struct stat info
        {
        };
        const auto path = file.getFullPathName();
        if (::lstat(path.toRawUTF8(), &info) != 0 || !S_ISREG(info.st_mode) ||
            juce::Time(static_cast<juce::int64>(info.st_mtime) * 1000) > latest)
            continue;
        // Only files whose unlink succeeds are counted.
        if (::unlink(path.toRawUTF8()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace core::bindings::filesystem
