/*
 * Checks findFirstFileNamed on a real tree under a temporary home. It matches a file's whole name
 * exactly and case-sensitively at any depth and treats wildcard characters literally. It gives a
 * default File for folders, missing roots, an empty name, or no match in a tree with a link cycle.
 */
#include "core/bindings/filesystem/FileSearch.h"

#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace fsb = core::bindings::filesystem;

namespace
{
class FileSearch : public testing::Test
{
protected:
    // Creates parent folders as needed and writes one byte, so the entry is a plain file.
    juce::File make(const juce::String& relativePath) const
    {
        const auto file = root.getChildFile(relativePath);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE(file.replaceWithText("x"));
        return file;
    }

    mivo::test::TemporaryHome home;
    juce::File root = home.path().getChildFile("root");
};
} // namespace

TEST_F(FileSearch, FindsAFileByItsWholeNameAtAnyDepth)
{
    const auto deep = make("a/b/c/Boom.xml");
    make("a/Boom.xml.bak");
    EXPECT_EQ(fsb::findFirstFileNamed(root, "Boom.xml"), deep);
    EXPECT_EQ(fsb::findFirstFileNamed(root, "boom.xml"), juce::File()) << "names compare exactly";
}

TEST_F(FileSearch, WildcardCharactersMatchOnlyThemselves)
{
    make("x/Boom.xml");
    make("x/Bam.xml");
    // As wildcards, each pattern would match one or both files; read literally, none does.
    for (const auto* pattern : {"*.xml", "B*m.xml", "B?om.xml", "[B]oom.xml", "*"})
        EXPECT_EQ(fsb::findFirstFileNamed(root, pattern), juce::File()) << pattern;

    const auto starred = make("y/B*m.xml");
    EXPECT_EQ(fsb::findFirstFileNamed(root, "B*m.xml"), starred);
}

TEST_F(FileSearch, FoldersAndMissingRootsGiveNothingAndLinkCyclesEnd)
{
    // A folder with the wanted name must not count as a match.
    root.getChildFile("d/Boom.xml").createDirectory();
    EXPECT_EQ(fsb::findFirstFileNamed(root, "Boom.xml"), juce::File());
    EXPECT_EQ(fsb::findFirstFileNamed(root.getChildFile("missing"), "Boom.xml"), juce::File());
    EXPECT_EQ(fsb::findFirstFileNamed(root, ""), juce::File());

    // A link from inside the tree back to its root; the search must still end, here with no match.
    ASSERT_EQ(::symlink(root.getFullPathName().toRawUTF8(),
                        root.getChildFile("d/loop").getFullPathName().toRawUTF8()),
              0);
    EXPECT_EQ(fsb::findFirstFileNamed(root, "Nothing.xml"), juce::File());
}
