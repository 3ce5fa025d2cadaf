/*
 * Checks the generated embedded-resource families. It tests that each family's resource names
 * follow from its source file names and run in byte order, that each resource's bytes end with a
 * zero byte, and that lookup compares only a hash of signed bytes. It also checks that the empty
 * family and the factory families have the expected sizes. A synthetic family built from test
 * fixtures holds known bytes, and the lookups include names built to share a hash with a real
 * entry. The families are reached only through their generated lists and getNamedResource
 * functions.
 */
#include <EmptyFamilyData.h>
#include <FactoryMidiMappingData.h>
#include <FactoryPresetData.h>
#include <FactoryThemeData.h>
#include <SyntheticFamilyData.h>

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

namespace
{
// Holds one family's generated arrays and lookup, so that each test can loop over all families
// alike. The two name lists are parallel: entry i of each describes the same file, and count
// bounds both.
struct EmbeddedFamily
{
    const char* name;
    int count;
    const char* const* namedResourceList;
    const char* const* originalFilenames;
    const char* (*getNamedResource)(const char*, int&);
};

// EmptyFamilyData is left out here because its zero count is checked on its own.
const EmbeddedFamily families[] = {
    {"SyntheticFamilyData", SyntheticFamilyData::namedResourceListSize,
     SyntheticFamilyData::namedResourceList, SyntheticFamilyData::originalFilenames,
     SyntheticFamilyData::getNamedResource},
    {"FactoryPresetData", FactoryPresetData::namedResourceListSize, FactoryPresetData::namedResourceList,
     FactoryPresetData::originalFilenames, FactoryPresetData::getNamedResource},
    {"FactoryMidiMappingData", FactoryMidiMappingData::namedResourceListSize,
     FactoryMidiMappingData::namedResourceList, FactoryMidiMappingData::originalFilenames,
     FactoryMidiMappingData::getNamedResource},
    {"FactoryThemeData", FactoryThemeData::namedResourceListSize, FactoryThemeData::namedResourceList,
     FactoryThemeData::originalFilenames, FactoryThemeData::getNamedResource},
};

// The lookup hash of the generated families: hash * 31 + byte, bytes taken as signed,
// wrapping modulo 2^32.
std::int32_t resourceHash(const char* name)
{
    std::uint32_t hash = 0;
    for (; *name != 0; ++name)
        hash = hash * 31u +
               static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*name)));
    return static_cast<std::int32_t>(hash);
}

// A file's resource name: blanks and full stops become "_", every other character but
// ASCII letters, digits and "_" is dropped, and a leading digit gets a "_" in front.
std::string resourceNameOf(const std::string& sourceName)
{
    // Works on the bytes of UTF-8 text. The bytes of a non-ASCII character fail every range and
    // are all dropped, so such a character leaves nothing behind.
    std::string name;
    for (const char c : sourceName)
    {
        if (c == ' ' || c == '.')
            name += '_';
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
            name += c;
    }
    // The empty check keeps name[0] from being read on a name that has lost every character.
    if (!name.empty() && name[0] >= '0' && name[0] <= '9')
        name.insert(0, "_");
    return name;
}

std::string lookUp(const char* (*getNamedResource)(const char*, int&), const char* name)
{
    // Starts at -1, so a lookup that returns null but does not set the size to 0 shows up as its
    // own distinct string.
    int size = -1;
    const char* data = getNamedResource(name, size);
    if (data == nullptr)
        return size == 0 ? "<none>" : "<none, size not reset>";
    // The copy takes exactly size bytes, so embedded zero bytes are kept and the terminator is
    // not.
    return std::string(data, static_cast<size_t>(size));
}
} // namespace

TEST(EmbeddedContent, ListsAreInByteOrderAndNameTheSameFiles)
{
    for (const auto& family : families)
    {
        SCOPED_TRACE(family.name);
        std::set<std::string> resourceNames;
        std::set<std::int32_t> hashes;
        for (int i = 0; i < family.count; ++i)
        {
            const std::string source = family.originalFilenames[i];
            // Entry i of the resource list must be the name derived from entry i of the source
            // list, so the two lists stay aligned.
            EXPECT_EQ(family.namedResourceList[i], resourceNameOf(source)) << source;
            resourceNames.insert(family.namedResourceList[i]);
            hashes.insert(resourceHash(family.namedResourceList[i]));
            if (i > 0)
            {
                // strcmp compares unsigned bytes, and the strict less-than also rules out
                // duplicates, matching the order loadFamily sorts into.
                EXPECT_LT(std::strcmp(family.originalFilenames[i - 1], family.originalFilenames[i]), 0)
                    << family.originalFilenames[i - 1] << " / " << source;
            }
        }
        // Set sizes equal to the count mean that no two entries share a name or a hash; unique
        // hashes matter because lookup compares only the hash.
        EXPECT_EQ(static_cast<int>(resourceNames.size()), family.count);
        EXPECT_EQ(static_cast<int>(hashes.size()), family.count);
    }
}

TEST(EmbeddedContent, EveryResourceHoldsItsFileFollowedByAZeroByte)
{
    for (int i = 0; i < SyntheticFamilyData::namedResourceListSize; ++i)
    {
        // Only the synthetic family has fixture files to compare byte for byte; MIVO_FIXTURES_DIR
        // is supplied by the build.
        const juce::File source(juce::String(MIVO_FIXTURES_DIR) + "/embedded-family/" +
                                juce::String::fromUTF8(SyntheticFamilyData::originalFilenames[i]));
        juce::MemoryBlock expected;
        ASSERT_TRUE(source.loadFileAsData(expected)) << source.getFullPathName();

        int size = 0;
        const char* data =
            SyntheticFamilyData::getNamedResource(SyntheticFamilyData::namedResourceList[i], size);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(juce::MemoryBlock(data, static_cast<size_t>(size)), expected) << source.getFileName();
        // Reads one byte past the reported size: the data must be zero-terminated so it can be
        // used as C text, while size excludes that byte.
        EXPECT_EQ(data[size], 0);
    }

    // The factory families are only checked for a found, non-empty, terminated resource under each
    // listed name.
    for (const auto& family : families)
        for (int i = 0; i < family.count; ++i)
        {
            int size = 0;
            const char* data = family.getNamedResource(family.namedResourceList[i], size);
            ASSERT_NE(data, nullptr) << family.name << " " << family.namedResourceList[i];
            EXPECT_GT(size, 0);
            EXPECT_EQ(data[size], 0);
        }
}

TEST(EmbeddedContent, SourceFileNamesGiveTheirResourceNames)
{
    const struct
    {
        const char* source;
        const char* resource;
    } cases[] = {
        {"[Factory] Complex__A Boom.xml", "Factory_Complex__A_Boom_xml"},
        {"[Factory] Hardware__Roland__TR-909.xml", "Factory_Hardware__Roland__TR909_xml"},
        {"60s (D).xml", "_60s_D_xml"},
        {"Dark (built-in).xml", "Dark_builtin_xml"},
        {"Caf\xc3\xa9.xml", "Caf_xml"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(resourceNameOf(c.source), c.resource);
        // The reverse lookup must recover the source name from the resource name; checking for
        // non-null first gives a clear message before the string comparison.
        EXPECT_NE(SyntheticFamilyData::getNamedResourceOriginalFilename(c.resource), nullptr) << c.resource;
        EXPECT_STREQ(SyntheticFamilyData::getNamedResourceOriginalFilename(c.resource), c.source);
    }
}

TEST(EmbeddedContent, LookupComparesTheHashOfSignedBytes)
{
    EXPECT_EQ(resourceHash("x"), 120);
    // Both bytes count as negative: (-61) * 31 + (-87) = -1978.
    EXPECT_EQ(resourceHash("\xc3\xa9"), -1978);
    EXPECT_EQ(resourceHash("Dark_builtin_xml"), 289305298);

    const auto lookUpSynthetic = [](const char* name)
    { return lookUp(SyntheticFamilyData::getNamedResource, name); };
    const auto dark = lookUpSynthetic("Dark_builtin_xml");
    ASSERT_NE(dark, "<none>");
    // The fixture named x holds the single byte x, so its lookup returns that text.
    EXPECT_EQ(lookUpSynthetic("x"), "x");

    // Only the hash is compared: another name of the same hash finds the same file.
    ASSERT_EQ(resourceHash("EBrk_builtin_xml"), resourceHash("Dark_builtin_xml"));
    // A different name with Dark's hash returns Dark's bytes, because lookup never compares the
    // name itself.
    EXPECT_EQ(lookUpSynthetic("EBrk_builtin_xml"), dark);

    // 1 * 961 + (-27) * 31 + (-4) = 120 only when 0xE5 and 0xFC count as negative.
    EXPECT_EQ(resourceHash("\x01\xe5\xfc"), 120);
    EXPECT_EQ(lookUpSynthetic("\x01\xe5\xfc"), "x");

    // Near misses find nothing: a change of case, the unconverted source name, a name one
    // character short, an unknown name, and the empty name, whose hash is 0. Each lookup must also
    // reset size to 0.
    for (const char* name : {"", "dark_builtin_xml", "Dark (built-in).xml", "Dark_builtin_xm", "y"})
        EXPECT_EQ(lookUpSynthetic(name), "<none>") << name;
    // A null name must be accepted and must find nothing.
    EXPECT_EQ(lookUpSynthetic(nullptr), "<none>");
}

TEST(EmbeddedContent, AFamilyWithoutFilesIsEmpty)
{
    EXPECT_EQ(EmptyFamilyData::namedResourceListSize, 0);
    EXPECT_EQ(lookUp(EmptyFamilyData::getNamedResource, "x"), "<none>");
    EXPECT_EQ(lookUp(EmptyFamilyData::getNamedResource, nullptr), "<none>");
}

TEST(EmbeddedContent, FactoryFamiliesCarryTheirFullSets)
{
    // Skipped only when all three factory families are empty; a build where only some of them are
    // empty fails the counts below.
    if (FactoryPresetData::namedResourceListSize == 0 && FactoryMidiMappingData::namedResourceListSize == 0 &&
        FactoryThemeData::namedResourceListSize == 0)
        GTEST_SKIP() << "this build carries no factory content";

    EXPECT_EQ(FactoryPresetData::namedResourceListSize, 199);
    EXPECT_EQ(FactoryMidiMappingData::namedResourceListSize, 122);
    EXPECT_EQ(FactoryThemeData::namedResourceListSize, 36);
}
