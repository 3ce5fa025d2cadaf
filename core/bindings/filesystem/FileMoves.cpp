#include "core/bindings/filesystem/FileMoves.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace core::bindings::filesystem
{

bool moveWithoutReplacing(const juce::File& source, const juce::File& destination)
{
    const auto from = source.getFullPathName();
    const auto to = destination.getFullPathName();
    if (::renameat2(AT_FDCWD, from.toRawUTF8(), AT_FDCWD, to.toRawUTF8(), RENAME_NOREPLACE) == 0)
        return true;

    // File systems without RENAME_NOREPLACE: check, then rename. Only a race with another
    // program in between could still replace something.
    if (errno != EINVAL)
        return false;
    struct stat info
    {
    };
    if (::lstat(to.toRawUTF8(), &info) == 0)
    {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.toRawUTF8(), to.toRawUTF8()) == 0;
}

} // namespace core::bindings::filesystem
