/*
 * Pins the item name limits and checks isAcceptableItemName at and just past them, along with the
 * two stripping helpers. A name is limited both in characters and in UTF-8 bytes, so multi-byte
 * text can fail the byte limit while within the character limit. One helper removes only the slash
 * and colon, while the other also removes control characters.
 */
#include "core/bindings/filesystem/ItemNameRules.h"

#include <gtest/gtest.h>

namespace fsb = core::bindings::filesystem;

TEST(ItemNameRules, LimitsAreOneHundredCharactersAndTwoHundredBytes)
{
    EXPECT_EQ(fsb::maxItemNameLength, 100);
    EXPECT_EQ(fsb::maxItemNameBytes, 200);
}

TEST(ItemNameRules, AcceptsOrdinaryNamesUpToTheLimits)
{
    const auto hundred = juce::String::repeatedString("a", 100);
    // 100 two-byte characters are 200 bytes: both limits met exactly.
    const auto hundredAccented = juce::String::repeatedString(juce::String::fromUTF8("\xc3\xa9"), 100);

    // Leading tilde, brackets and inner dots are all acceptable; as the next test shows, it is a
    // leading dot that is refused.
    for (const auto& name : {juce::String("x"), juce::String("My Groove 2"), juce::String("a.b"),
                             juce::String("[Factory] Copy"), juce::String("~home"), hundred, hundredAccented})
        EXPECT_TRUE(fsb::isAcceptableItemName(name)) << name;
}

TEST(ItemNameRules, RefusesHiddenPathLikeControlAndOverlongNames)
{
    // 67 three-byte characters: within 100 characters, but 201 bytes.
    const auto overBytes = juce::String::repeatedString(juce::String::fromUTF8("\xe2\x82\xac"), 67);
    ASSERT_EQ(overBytes.getNumBytesAsUTF8(), 201u);

    // Refused names are empty ones, any name starting with a dot, a slash, control characters
    // including DEL and code 0x85, 101 characters, and 201 bytes.
    for (const auto& name :
         {juce::String(), juce::String("."), juce::String(".."), juce::String(".x"), juce::String(".hidden"),
          juce::String("a/b"), juce::String("tab\there"), juce::String("line\nbreak"),
          juce::String("del\x7f"), juce::String::charToString(0x85), juce::String::repeatedString("a", 101),
          overBytes})
        EXPECT_FALSE(fsb::isAcceptableItemName(name)) << name;
}

TEST(ItemNameRules, StripsSeparatorsOnlyOrSeparatorsAndControlCharacters)
{
    EXPECT_EQ(fsb::withoutNameSeparators("a/b:c\td"), "abc\td");
    // The literal is split so the hex escape does not take the following f as another digit.
    EXPECT_EQ(fsb::withoutForbiddenNameCharacters("a/b:c\td\ne\x7f"
                                                  "f"),
              "abcdef");
    EXPECT_EQ(fsb::withoutForbiddenNameCharacters(juce::String::fromUTF8("Caf\xc3\xa9 /1")),
              juce::String::fromUTF8("Caf\xc3\xa9 1"));
    // Stripping can leave an empty string.
    EXPECT_EQ(fsb::withoutForbiddenNameCharacters("/::/"), "");
}
