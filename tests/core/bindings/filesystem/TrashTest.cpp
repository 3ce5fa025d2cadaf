/*
 * Checks that fsb::moveToTrash moves files and folders into a Trash under the TemporaryHome's path
 * and writes an info file for each. The fixture creates files under that home, reads an info file
 * back as key/value pairs, and reads a folder's permission bits. The tests cover where items land
 * in files/ and info/, how clashing names are numbered, the XDG_DATA_HOME override, failures that
 * leave the item in place, and names beginning with "~".
 */
#include "core/bindings/filesystem/Trash.h"

#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <regex>
#include <sys/stat.h>

namespace fsb = core::bindings::filesystem;

namespace
{
class Trash : public testing::Test
{
protected:
    // Creates the parent folders before writing, so a nested relative path such as
    // "one/Groove.xml" works in one call; the returned file lets a test check afterwards that it
    // is gone.
    juce::File makeFile(const juce::String& relativePath, const juce::String& text) const
    {
        const auto file = home.path().getChildFile(relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText(text);
        return file;
    }

    // Splits each line at its first "=", so a value that itself holds "=" stays whole; the first
    // line goes under the made-up key "header" so the section line can be checked like any other
    // key.
    juce::StringPairArray infoOf(const juce::String& trashedName) const
    {
        // Joined by hand: getChildFile would read a name beginning with "~" as a home folder.
        const auto lines = juce::StringArray::fromLines(
            juce::File(trash.getFullPathName() + "/info/" + trashedName + ".trashinfo").loadFileAsString());
        juce::StringPairArray keys;
        for (const auto& line : lines)
            if (line.contains("="))
                keys.set(line.upToFirstOccurrenceOf("=", false, false),
                         line.fromFirstOccurrenceOf("=", false, false));
        keys.set("header", lines[0]);
        return keys;
    }

    // Masks st_mode with 0777 to keep only the permission bits, dropping the file-type bits, so an
    // owner-only folder reads back as exactly 0700.
    static int modeOf(const juce::File& folder)
    {
        // Zero-initialised, so a stat call that fails gives mode 0 rather than leftover stack
        // bytes.
        struct stat info
        {
        };
        ::stat(folder.getFullPathName().toRawUTF8(), &info);
        return static_cast<int>(info.st_mode & 0777);
    }

    mivo::test::TemporaryHome home;
    // Where the Trash is expected when XDG_DATA_HOME does not point elsewhere.
    juce::File trash = home.path().getChildFile(".local/share/Trash");
};
} // namespace

TEST_F(Trash, AFileLandsInANewTrashWithItsInfoFile)
{
    // The space, "&" and brackets in the name all need percent-encoding in the info file's Path,
    // checked below.
    const auto file = makeFile("data/Presets/User/Grooves/A Boom & [x].xml", "<preset/>");
    // The Trash does not exist yet, so moving the file must also create it.
    ASSERT_FALSE(trash.exists());

    ASSERT_TRUE(fsb::moveToTrash(file));

    EXPECT_EQ(fsb::getTrashDirectory(), trash);
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(trash.getChildFile("files/A Boom & [x].xml").loadFileAsString(), "<preset/>");
    // The empty name stands for the Trash folder itself; it and both subfolders must be
    // owner-only.
    for (const char* folder : {"", "files", "info"})
        EXPECT_EQ(modeOf(trash.getChildFile(folder)), 0700) << folder;

    const auto info = infoOf("A Boom & [x].xml");
    EXPECT_EQ(info["header"], "[Trash Info]");
    // Only the file name is encoded here (space %20, & %26, [ %5B, ] %5D); the folder part is
    // compared as plain text.
    const auto expectedPath = file.getParentDirectory().getFullPathName() + "/A%20Boom%20%26%20%5Bx%5D.xml";
    EXPECT_EQ(info["Path"], expectedPath);
    // Only the shape of the date and time is checked, so the result does not depend on the clock.
    EXPECT_TRUE(std::regex_match(info["DeletionDate"].toStdString(),
                                 std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})")))
        << info["DeletionDate"];
}

// Two files and a folder, all named Groove.xml: the second file gets its number before the
// extension (Groove.2.xml), the folder after the whole name (Groove.xml.2).
TEST_F(Trash, TakenNamesGetANumberAndEachKeepsItsOrigin)
{
    const auto first = makeFile("one/Groove.xml", "first");
    const auto second = makeFile("two/Groove.xml", "second");
    const auto folder = home.path().getChildFile("three/Groove.xml");
    folder.createDirectory();
    folder.getChildFile("inside.txt").replaceWithText("third");

    ASSERT_TRUE(fsb::moveToTrash(first));
    ASSERT_TRUE(fsb::moveToTrash(second));
    ASSERT_TRUE(fsb::moveToTrash(folder));

    EXPECT_EQ(trash.getChildFile("files/Groove.xml").loadFileAsString(), "first");
    EXPECT_EQ(trash.getChildFile("files/Groove.2.xml").loadFileAsString(), "second");
    EXPECT_EQ(trash.getChildFile("files/Groove.xml.2/inside.txt").loadFileAsString(), "third");
    // Each info file records the original full path, not the numbered name in the Trash.
    EXPECT_EQ(infoOf("Groove.xml")["Path"], first.getFullPathName());
    EXPECT_EQ(infoOf("Groove.2.xml")["Path"], second.getFullPathName());
    EXPECT_EQ(infoOf("Groove.xml.2")["Path"], folder.getFullPathName());
}

TEST_F(Trash, FollowsXdgDataHome)
{
    // With XDG_DATA_HOME set, the Trash is expected at that folder's Trash rather than under
    // .local/share.
    const auto dataHome = home.path().getChildFile("elsewhere/data");
    ::setenv("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);
    const auto file = makeFile("Kit.xml", "kit");

    ASSERT_TRUE(fsb::moveToTrash(file));
    EXPECT_TRUE(dataHome.getChildFile("Trash/files/Kit.xml").existsAsFile());
    EXPECT_TRUE(dataHome.getChildFile("Trash/info/Kit.xml.trashinfo").existsAsFile());
}

TEST_F(Trash, WhenTheTrashCannotTakeItTheItemStays)
{
    const auto file = makeFile("Kit.xml", "kit");
    // A plain file where the Trash folder belongs, so the Trash cannot be created there.
    trash.getParentDirectory().createDirectory();
    trash.replaceWithText("a file where the Trash belongs");

    // The returned result must report failure, and the item must still be in place with its
    // content.
    EXPECT_TRUE(fsb::moveToTrash(file).failed());
    EXPECT_EQ(file.loadFileAsString(), "kit");

    // A path that does not exist fails as well.
    EXPECT_TRUE(fsb::moveToTrash(home.path().getChildFile("never there.xml")).failed());
}

// juce::File::getChildFile reads a name beginning with "~" as a home folder, which once
// sent such items and their info files into the working folder.
TEST_F(Trash, NamesBeginningWithATildeStayNamesInsideTheTrash)
{
    // A folder named just "~" that holds a file whose name also starts with "~"; both paths are
    // joined as strings.
    const auto folder = juce::File(home.path().getFullPathName() + "/User/~");
    folder.createDirectory();
    juce::File(folder.getFullPathName() + "/~x.xml").replaceWithText("inside");
    const auto file = makeFile("User/Other/~x.xml", "file");
    // Read before any move, so stray entries can be looked for there afterwards.
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();

    ASSERT_TRUE(fsb::moveToTrash(folder));
    ASSERT_TRUE(fsb::moveToTrash(file));

    EXPECT_FALSE(folder.exists());
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(juce::File(trash.getFullPathName() + "/files/~/~x.xml").loadFileAsString(), "inside");
    EXPECT_EQ(juce::File(trash.getFullPathName() + "/files/~x.xml").loadFileAsString(), "file");
    EXPECT_EQ(infoOf("~")["Path"], folder.getFullPathName());
    EXPECT_EQ(infoOf("~x.xml")["Path"], file.getFullPathName());
    // The temporary home folder must still exist after both moves.
    EXPECT_TRUE(home.path().isDirectory());
    // Names, numbered or not and with or without .trashinfo, that a misread "~" would leave in the
    // working folder.
    for (const auto* stray : {"~.2", "~.2.trashinfo", "~x.xml", "~x.xml.trashinfo"})
        EXPECT_FALSE(juce::File(workingFolder.getFullPathName() + "/" + stray).exists()) << stray;
}
