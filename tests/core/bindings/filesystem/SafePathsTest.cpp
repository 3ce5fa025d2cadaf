/*
 * Checks isSafeName, which accepts a single path component, and resolveInside, which turns a
 * relative path into a File under a root or gives nullopt.
 */
#include "core/bindings/filesystem/SafePaths.h"

#include <gtest/gtest.h>

namespace fsb = core::bindings::filesystem;

TEST(SafePaths, NamesThatStayInsideTheirFolder)
{
    // Leading dots, a backslash and a lone blank are accepted; empty, . and .., a slash and
    // control characters are refused.
    for (const char* name :
         {"A Boom", "[Factory] Complex", "808 Kit.xml", "...", ".hidden", "~Deep", "a\\b", " "})
        EXPECT_TRUE(fsb::isSafeName(juce::String::fromUTF8(name))) << name;
    EXPECT_TRUE(fsb::isSafeName(juce::String::fromUTF8("Caf\xc3\xa9")));

    for (const char* name : {"", ".", "..", "a/b", "/", "tab\there", "line\nbreak", "bell\x07", "del\x7f"})
        EXPECT_FALSE(fsb::isSafeName(juce::String::fromUTF8(name))) << name;
    EXPECT_FALSE(fsb::isSafeName(juce::String::charToString(0x85)));
}

TEST(SafePaths, ResolvesRelativePathsInsideTheRoot)
{
    const juce::File root("/data/Presets/User");

    EXPECT_EQ(fsb::resolveInside(root, "Grooves/A Boom.xml"),
              root.getChildFile("Grooves").getChildFile("A Boom.xml"));
    EXPECT_EQ(fsb::resolveInside(root, "A Boom.xml"), root.getChildFile("A Boom.xml"));
    // A leading "~" is a name here, not a home folder.
    EXPECT_EQ(fsb::resolveInside(root, "~Deep/x.xml"), juce::File("/data/Presets/User/~Deep/x.xml"));
    EXPECT_EQ(fsb::resolveInside(root, "~"), juce::File("/data/Presets/User/~"));

    // Refused are empty and absolute paths, any . or .. component, an empty component from a
    // doubled or trailing slash, and a control character.
    for (const char* path :
         {"", "/etc/passwd", "../User2/x.xml", "a/../../x.xml", "./x.xml", "a//b.xml", "a/", "a/b\x01.xml"})
        EXPECT_EQ(fsb::resolveInside(root, path), std::nullopt) << path;

    // A default File as root resolves nothing.
    EXPECT_EQ(fsb::resolveInside(juce::File(), "x.xml"), std::nullopt);
}
