#include "core/bindings/filesystem/AtomicFileWriter.h"

#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace fsb = core::bindings::filesystem;

namespace
{
class AtomicFileWriter : public testing::Test
{
protected:
    static juce::StringArray namesIn(const juce::File& where)
    {
        juce::StringArray names;
        for (const auto& entry :
             juce::RangedDirectoryIterator(where, false, "*", juce::File::findFilesAndDirectories))
            names.add(entry.getFile().getFileName());
        names.sort(false);
        return names;
    }

    mivo::test::TemporaryHome home;
    juce::File folder = home.path().getChildFile("content");
    juce::File target = folder.getChildFile("Preset.xml");

    void SetUp() override { ASSERT_TRUE(folder.createDirectory()); }
};

// Lets writes of more than a few bytes fail with EFBIG, as on a full disk, for the life of
// the object (each test runs in a process of its own).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved); }

    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved{};
};
} // namespace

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
    EXPECT_EQ(target.getSize(), 6);
    EXPECT_EQ(target.loadFileAsString(), juce::String::fromUTF8("caf\xc3\xa9\n"));
}

TEST_F(AtomicFileWriter, NothingGivesAnEmptyFile)
{
    target.replaceWithText("old");
    ASSERT_TRUE(fsb::writeTextFileAtomically(target, {}));
    EXPECT_TRUE(target.existsAsFile());
    EXPECT_EQ(target.getSize(), 0);
}

TEST_F(AtomicFileWriter, AFolderInTheWayIsNeverReplaced)
{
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
    EXPECT_FALSE(elsewhere.getParentDirectory().exists());
}

TEST_F(AtomicFileWriter, AFailedWriteKeepsTheOldFileWhole)
{
    target.replaceWithText("old preset");
    const auto bigger = juce::String::repeatedString("new preset ", 100);

    juce::Result result = juce::Result::ok();
    {
        const FileSizeLimit limit(16);
        result = fsb::writeTextFileAtomically(target, bigger);
    }

    EXPECT_TRUE(result.failed());
    EXPECT_EQ(target.loadFileAsString(), "old preset");
    EXPECT_EQ(namesIn(folder), juce::StringArray("Preset.xml"));
}
