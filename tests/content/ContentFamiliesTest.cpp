#include "tests/content/ContentFiles.h"

#include "managers/storage/StorageManager.h"
#include "managers/themes/ThemeManager.h"
#include "plugin/processor/PluginProcessor.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <map>

using namespace mivo::test::content;

namespace
{

struct Family
{
    const char* folder;
    std::size_t count;
};

// The factory families the program carries, with their file counts.
const Family kFamilies[] = {{kPresets, 199}, {kKitMappings, 122}, {kThemes, 36}};

} // namespace

TEST(ContentFamilies, HoldTheFactoryFileCounts)
{
    for (const auto& family : kFamilies)
    {
        SCOPED_TRACE(family.folder);
        EXPECT_EQ(loadFamily(family.folder).size(), family.count);
    }
}

// The program's first start on a fresh home leaves every factory file of the source tree
// in its folder of the data folder, byte for byte.
TEST(ContentFamilies, AFirstStartInstallsEveryFactoryFile)
{
    mivo::test::TemporaryHome home;
    KorvelZQRMivoProcessor processor;

    const auto& storage = StorageManager::getInstance();
    const std::map<juce::String, juce::File> targets{
        {kPresets, storage.getPresetsFactoryDirectory()},
        {kKitMappings, storage.getMidiMappingsFactoryDirectory()},
        {kThemes, ThemeManager::getFactoryThemesDirectory()},
    };
    for (const auto& family : kFamilies)
    {
        SCOPED_TRACE(family.folder);
        const auto& target = targets.at(family.folder);
        EXPECT_EQ(static_cast<std::size_t>(target.findChildFiles(juce::File::findFiles, true).size()),
                  family.count);
        for (const auto& file : loadFamily(family.folder))
        {
            auto path = file.folders;
            path.add(file.name + ".xml");
            const auto copy = target.getChildFile(path.joinIntoString("/"));
            EXPECT_EQ(copy.loadFileAsString(), file.text) << copy.getFullPathName();
        }
    }
}

// The content files are written exactly as the program writes its own presets and kit
// mappings: parsing one and writing it back gives the same bytes.
TEST(ContentFamilies, EveryFileIsWellFormedAndInTheFrameworksTextForm)
{
    for (const auto& family : kFamilies)
        for (const auto& file : loadFamily(family.folder))
        {
            SCOPED_TRACE(file.sourceName.toStdString());
            ASSERT_NE(file.xml, nullptr) << "not well-formed XML";
            EXPECT_EQ(file.xml->toString(), file.text);
        }
}

TEST(ContentFamilies, SourceNamesHaveNoEmptyOrPaddedParts)
{
    for (const auto& family : kFamilies)
        for (const auto& file : loadFamily(family.folder))
        {
            SCOPED_TRACE(file.sourceName.toStdString());
            auto parts = file.folders;
            parts.add(file.name);
            for (const auto& part : parts)
            {
                EXPECT_TRUE(part.isNotEmpty());
                EXPECT_EQ(part, part.trim());
                EXPECT_FALSE(part.containsAnyOf("/\\"));
            }
            EXPECT_LE(file.folders.size(), 2);
        }
}

// The program looks resources up by a hash of their embedded names, comparing only the
// hash, so two files of a family must differ in both.
TEST(ContentFamilies, ResourceNamesAndTheirHashesAreDistinct)
{
    for (const auto& family : kFamilies)
    {
        SCOPED_TRACE(family.folder);
        std::map<juce::String, juce::String> byName;
        std::map<std::int32_t, juce::String> byHash;
        for (const auto& file : loadFamily(family.folder))
        {
            const auto resource = resourceName(file.sourceName);
            EXPECT_TRUE(byName.emplace(resource, file.sourceName).second)
                << file.sourceName << " and " << byName[resource] << " are both " << resource;
            EXPECT_TRUE(byHash.emplace(resourceHash(resource), file.sourceName).second)
                << file.sourceName << " and " << byHash[resourceHash(resource)] << " share a hash";
        }
    }
}

TEST(ContentFamilies, ResourceNamesFollowTheEmbeddingRule)
{
    const std::pair<const char*, const char*> cases[] = {
        {"[Factory] Complex__A Boom.xml", "Factory_Complex__A_Boom_xml"},
        {"[Factory] Hardware__Roland__TR-909.xml", "Factory_Hardware__Roland__TR909_xml"},
        {"60s (D).xml", "_60s_D_xml"},
        {"Dark (built-in).xml", "Dark_builtin_xml"},
    };
    for (const auto& [source, resource] : cases)
        EXPECT_EQ(resourceName(source), resource);
    EXPECT_EQ(resourceHash("x"), 120);
    EXPECT_EQ(resourceHash("Dark_builtin_xml"), 289305298);
}
