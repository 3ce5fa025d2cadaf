/*
 * Checks the atomic file writer and the cleanup of its temporaries against a real folder inside a
 * temporary home. The fixture creates a content folder before each test and lists its entries, so
 * a test can assert that a write left exactly the target and nothing else. Failed writes are
 * provoked with a lowered file-size resource limit. A scoped guard ignores SIGXFSZ so that the
 * write itself reports an error, while a forked child keeps the signal's default action so the
 * writer is killed mid-write. That child's leftover is then backdated so that
 * removeStaleTemporaries, which spares young files, deletes it.
 */
#include "core/bindings/filesystem/AtomicFileWriter.h"

#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fsb = core::bindings::filesystem;

namespace
{
class AtomicFileWriter : public testing::Test
{
protected:
    // Lists only the direct entries of where, files and folders alike, sorted case-sensitively so
    // that comparisons do not depend on directory order; hidden temporaries are listed too, which
    // the kill test relies on.
    static juce::StringArray namesIn(const juce::File& where)
    {
        juce::StringArray names;
        for (const auto& entry :
             juce::RangedDirectoryIterator(where, false, "*", juce::File::findFilesAndDirectories))
            names.add(entry.getFile().getFileName());
        names.sort(false);
        return names;
    }

    // Declared before folder and target because their initialisers read home.path(), so this
    // member order must stay.
    mivo::test::TemporaryHome home;
    juce::File folder = home.path().getChildFile("content");
    juce::File target = folder.getChildFile("Preset.xml");

    // A failure to create the content folder aborts the test before any write.
    void SetUp() override { ASSERT_TRUE(folder.createDirectory()); }
};

// Lets writes of more than a few bytes fail with EFBIG, as on a full disk, for the life of
// the object (each test runs in a process of its own).
class FileSizeLimit
{
public:
    // Saves the current limits and lowers only the soft limit, keeping the hard limit, so the
    // destructor can restore the saved values; ignoring SIGXFSZ turns an over-limit write into a
    // failed write call instead of ending the process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restoring the saved limits lifts the cap for whatever runs after the guarded scope.
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved); }

    // Copying is disabled so that only the object that saved the limits restores them.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved{};
};
} // namespace

// Text is written first and then binary data over it; the embedded NUL shows that the given
// length, not a terminator, decides what is written, and the kept CR LF shows that line endings
// are not converted.
TEST_F(AtomicFileWriter, WritesAndReplacesWholeFilesLeavingNothingElse)
{
    ASSERT_TRUE(fsb::writeTextFileAtomically(target, "first\r\nversion"));
    EXPECT_EQ(target.loadFileAsString(), "first\r\nversion");

    const char bytes[] = {'a', '\0', 'b'};
    ASSERT_TRUE(fsb::writeFileAtomically(target, bytes, sizeof(bytes)));
    juce::MemoryBlock read;
    target.loadFileAsData(read);
    EXPECT_EQ(read, juce::MemoryBlock(bytes, sizeof(bytes)));

    EXPECT_EQ(namesIn(folder), juce::StringArray("Preset.xml"));
}

TEST_F(AtomicFileWriter, TextIsItsUtf8BytesWithoutByteOrderMark)
{
    ASSERT_TRUE(fsb::writeTextFileAtomically(target, juce::String::fromUTF8("caf\xc3\xa9\n")));
    // Six bytes means the encoded text alone, since a UTF-8 byte-order mark would add three more.
    EXPECT_EQ(target.getSize(), 6);
    EXPECT_EQ(target.loadFileAsString(), juce::String::fromUTF8("caf\xc3\xa9\n"));
}

TEST_F(AtomicFileWriter, NothingGivesAnEmptyFile)
{
    target.replaceWithText("old");
    // An empty String still replaces the old contents with a zero-length file rather than deleting
    // or keeping it.
    ASSERT_TRUE(fsb::writeTextFileAtomically(target, {}));
    EXPECT_TRUE(target.existsAsFile());
    EXPECT_EQ(target.getSize(), 0);
}

TEST_F(AtomicFileWriter, AFolderInTheWayIsNeverReplaced)
{
    // A directory with contents sits at the target path, so the write must fail without touching
    // it or leaving a temporary.
    ASSERT_TRUE(target.createDirectory());
    target.getChildFile("inside.txt").replaceWithText("kept");

    EXPECT_TRUE(fsb::writeTextFileAtomically(target, "text").failed());
    EXPECT_TRUE(target.isDirectory());
    EXPECT_EQ(target.getChildFile("inside.txt").loadFileAsString(), "kept");
    EXPECT_EQ(namesIn(folder), juce::StringArray("Preset.xml"));
}

TEST_F(AtomicFileWriter, AMissingFolderFails)
{
    const auto elsewhere = home.path().getChildFile("missing/Preset.xml");
    EXPECT_TRUE(fsb::writeTextFileAtomically(elsewhere, "text").failed());
    // Missing parent folders are not created, so the write fails and the folder is still absent.
    EXPECT_FALSE(elsewhere.getParentDirectory().exists());
}

TEST_F(AtomicFileWriter, AFailedWriteKeepsTheOldFileWhole)
{
    target.replaceWithText("old preset");
    // 100 repeats of an 11-character piece make 1100 bytes against the 16-byte limit below, so
    // writing the temporary fails.
    const auto bigger = juce::String::repeatedString("new preset ", 100);

    // Declared outside the block so the result outlives the limit, and the checks below run after
    // the limit is restored.
    juce::Result result = juce::Result::ok();
    {
        const FileSizeLimit limit(16);
        result = fsb::writeTextFileAtomically(target, bigger);
    }

    EXPECT_TRUE(result.failed());
    EXPECT_EQ(target.loadFileAsString(), "old preset");
    EXPECT_EQ(namesIn(folder), juce::StringArray("Preset.xml"));
}

TEST(AtomicWriteTemporaries, OnlyTheWritersOwnNamingCounts)
{
    // Accepted names have 1 to 16 lowercase hexadecimal digits between the leading-dot prefix and
    // .tmp; refused ones have no digits, 17 digits, uppercase or non-hex digits, a space, no
    // leading dot, an extra extension or an uppercase extension.
    for (const char* name : {".mivo-0.tmp", ".mivo-1f.tmp", ".mivo-0123456789abcdef.tmp"})
        EXPECT_TRUE(fsb::isAtomicWriteTemporaryName(name)) << name;
    for (const char* name : {".mivo-.tmp", ".mivo-0123456789abcdef0.tmp", ".mivo-1F.tmp", ".mivo-xyz.tmp",
                             "mivo-1.tmp", ".mivo-1.tmp.xml", ".mivo-1.TMP", "notes.tmp", ".mivo-1 .tmp"})
        EXPECT_FALSE(fsb::isAtomicWriteTemporaryName(name)) << name;
}

// Regression: a write stopped part-way left its hidden temporary beside the target for ever.
TEST_F(AtomicFileWriter, AWriteKilledPartWayLeavesATemporaryThatTheNextStartRemoves)
{
    target.replaceWithText("old preset");
    // The write runs in a child because SIGXFSZ's default action kills the process that passes the
    // limit, and the test must survive to inspect the folder.
    const auto pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        // The default action of SIGXFSZ ends the process in the middle of the write.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limited{};
        ::getrlimit(RLIMIT_FSIZE, &limited);
        limited.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        (void)fsb::writeTextFileAtomically(target, juce::String::repeatedString("new preset ", 100));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A normal exit would mean the write returned; the check needs the child killed part-way
    // through.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto names = namesIn(folder);
    ASSERT_EQ(names.size(), 2) << names.joinIntoString(", ");
    names.removeString("Preset.xml");
    // With the target's name removed, the one name left is the leftover temporary.
    const auto leftover = folder.getChildFile(names[0]);
    EXPECT_TRUE(fsb::isAtomicWriteTemporaryName(leftover.getFileName()));

    // The leftover was just written, so the five-minute minimum age spares it; the scan starts at
    // home, above the content folder, and still reaches it.
    EXPECT_EQ(fsb::removeStaleTemporaries(home.path(), juce::RelativeTime::minutes(5)), 0)
        << "a young one may be another instance's write in progress";
    // Backdating by an hour puts the leftover past the five-minute threshold.
    ASSERT_TRUE(
        leftover.setLastModificationTime(juce::Time::getCurrentTime() - juce::RelativeTime::hours(1)));
    // The return value counts the files removed, and the old target stays as it was.
    EXPECT_EQ(fsb::removeStaleTemporaries(home.path(), juce::RelativeTime::minutes(5)), 1);
    EXPECT_EQ(namesIn(folder), juce::StringArray("Preset.xml"));
    EXPECT_EQ(target.loadFileAsString(), "old preset");
}

TEST_F(AtomicFileWriter, OnlyOldPlainFilesOfTheOwnNamingAreRemovedAndNoLinkIsFollowed)
{
    const auto old = juce::Time::getCurrentTime() - juce::RelativeTime::hours(1);
    // Creates the parent folders, writes one byte and backdates the file by an hour, so only name,
    // type and location decide whether it is removed.
    const auto make = [&](const juce::File& file)
    {
        EXPECT_TRUE(file.getParentDirectory().createDirectory());
        EXPECT_TRUE(file.replaceWithText("x"));
        EXPECT_TRUE(file.setLastModificationTime(old));
        return file;
    };

    const auto stale = make(folder.getChildFile(".mivo-1a.tmp"));
    const auto staleDeep = make(folder.getChildFile("Sub/Deeper/.mivo-ff.tmp"));
    const juce::File kept[] = {
        make(folder.getChildFile(".mivo-1A.tmp")),
        make(folder.getChildFile("notes.tmp")),
        make(folder.getChildFile(".mivo-2.tmp.xml")),
    };
    // Written now, so it is younger than five minutes despite its matching name.
    const auto young = folder.getChildFile(".mivo-2b.tmp");
    ASSERT_TRUE(young.replaceWithText("being written"));

    // Outside the root, reached only through links.
    const auto outside = home.path().getChildFile("outside");
    const auto outsideFile = make(outside.getChildFile(".mivo-3c.tmp"));
    // Two links inside the root: a folder link to the outside folder and a file link with a
    // temporary's name pointing at the old outside file; neither may be followed or removed.
    ASSERT_TRUE(outside.createSymbolicLink(folder.getChildFile("Linked"), true));
    ASSERT_TRUE(outsideFile.createSymbolicLink(folder.getChildFile(".mivo-4d.tmp"), true));

    // Only the two backdated plain files with matching names count, the second found two folders
    // deep.
    EXPECT_EQ(fsb::removeStaleTemporaries(folder, juce::RelativeTime::minutes(5)), 2);
    EXPECT_FALSE(stale.exists());
    EXPECT_FALSE(staleDeep.exists());
    for (const auto& file : kept)
        EXPECT_TRUE(file.existsAsFile()) << file.getFileName();
    EXPECT_TRUE(young.existsAsFile());
    EXPECT_TRUE(outsideFile.existsAsFile());
    EXPECT_TRUE(folder.getChildFile(".mivo-4d.tmp").isSymbolicLink());
    // A missing root removes nothing and returns zero, even with a zero minimum age.
    EXPECT_EQ(fsb::removeStaleTemporaries(home.path().getChildFile("none"), juce::RelativeTime()), 0);
}
