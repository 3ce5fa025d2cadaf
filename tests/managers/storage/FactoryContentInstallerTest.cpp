#include "managers/storage/FactoryContentInstaller.h"

#include "core/bindings/filesystem/AtomicFileWriter.h"
#include "tests/support/TemporaryHome.h"

#include <EmptyFamilyData.h>
#include <SyntheticFamilyData.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
FactoryContentInstaller::EmbeddedSet syntheticSet()
{
    return {SyntheticFamilyData::namedResourceListSize, SyntheticFamilyData::namedResourceList,
            SyntheticFamilyData::originalFilenames, SyntheticFamilyData::getNamedResource};
}

// Where each ".xml" entry of the synthetic family lands, in the family's order.
const char* const syntheticManifestLines[] = {
    "60s (D).xml",
    "Bossa Nova (5-16).xml",
    "Bossa Nova.xml",
    "Cafe.xml",
    "Caf\xc3\xa9.xml",
    "Dark (built-in).xml",
    "LOUD.XML",
    "VS (D).xml",
    "Voltage (D).xml",
    "[Factory] Blank/Spaced.xml",
    "[Factory] Complex/A Boom.xml",
    "[Factory] Gap/Double Separator.xml",
    "[Factory] Hardware/Roland/TR-909.xml",
    "[Factory] Init.xml",
    "[Factory] Software/Ableton Live/808 Kit.xml",
};

juce::StringArray expectedManifestLines()
{
    juce::StringArray lines;
    for (const char* line : syntheticManifestLines)
        lines.add(juce::String::fromUTF8(line));
    return lines;
}

juce::MemoryBlock embeddedBytes(const char* sourceName)
{
    for (int i = 0; i < SyntheticFamilyData::namedResourceListSize; ++i)
        if (std::strcmp(SyntheticFamilyData::originalFilenames[i], sourceName) == 0)
        {
            int size = 0;
            const char* data =
                SyntheticFamilyData::getNamedResource(SyntheticFamilyData::namedResourceList[i], size);
            return {data, static_cast<size_t>(size)};
        }
    return {};
}

int indexOf(const char* sourceName)
{
    for (int i = 0; i < SyntheticFamilyData::namedResourceListSize; ++i)
        if (std::strcmp(SyntheticFamilyData::originalFilenames[i], sourceName) == 0)
            return i;
    return -1;
}

juce::MemoryBlock bytesOf(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    return block;
}

class Installer : public testing::Test
{
protected:
    void install() { install(syntheticSet()); }
    void install(const FactoryContentInstaller::EmbeddedSet& set)
    {
        FactoryContentInstaller::installIfNeeded(set, target, versionFile, manifestFile);
    }

    juce::File installed(int manifestLine) const
    {
        return target.getChildFile(juce::String::fromUTF8(syntheticManifestLines[manifestLine]));
    }

    // Exactly the text's bytes, an empty file for no text.
    juce::File make(const juce::File& file, const juce::String& text) const
    {
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE(core::bindings::filesystem::writeTextFileAtomically(file, text))
            << file.getFullPathName();
        return file;
    }

    mivo::test::TemporaryHome home;
    juce::File data = home.dataFolder();
    juce::File target = data.getChildFile("Presets/Factory");
    juce::File versionFile =
        data.getChildFile("Config").getChildFile(FactoryContentInstaller::presetsVersionFileName);
    juce::File manifestFile =
        data.getChildFile("Config").getChildFile(FactoryContentInstaller::presetsManifestFileName);
};
} // namespace

TEST(FactoryContentInstallerNames, FollowTheDataFolderLayout)
{
    EXPECT_STREQ(FactoryContentInstaller::contentVersion, "1.0");
    EXPECT_STREQ(FactoryContentInstaller::presetsVersionFileName, ".factory_presets_version");
    EXPECT_STREQ(FactoryContentInstaller::presetsManifestFileName, ".factory_presets_manifest");
    EXPECT_STREQ(FactoryContentInstaller::midiMappingsVersionFileName, ".factory_midi_mappings_version");
    EXPECT_STREQ(FactoryContentInstaller::midiMappingsManifestFileName, ".factory_midi_mappings_manifest");
    EXPECT_STREQ(FactoryContentInstaller::themesVersionFileName, ".factory_themes_version");
    EXPECT_STREQ(FactoryContentInstaller::themesManifestFileName, ".factory_themes_manifest");
}

TEST_F(Installer, FirstInstallWritesEveryFileTheManifestAndTheMarker)
{
    install();

    for (int line = 0; line < static_cast<int>(std::size(syntheticManifestLines)); ++line)
    {
        const auto file = installed(line);
        ASSERT_TRUE(file.existsAsFile()) << file.getFullPathName();
        EXPECT_GT(file.getSize(), 0);
    }
    EXPECT_EQ(bytesOf(target.getChildFile("[Factory] Software/Ableton Live/808 Kit.xml")),
              embeddedBytes("[Factory] Software__Ableton Live__808 Kit.xml"));
    EXPECT_EQ(bytesOf(target.getChildFile("Dark (built-in).xml")), embeddedBytes("Dark (built-in).xml"));

    // The entry that is not ".xml" is neither written nor listed.
    EXPECT_FALSE(target.getChildFile("x").exists());

    const auto manifest = expectedManifestLines().joinIntoString("\r\n");
    EXPECT_EQ(bytesOf(manifestFile), juce::MemoryBlock(manifest.toRawUTF8(), manifest.getNumBytesAsUTF8()));
    EXPECT_EQ(bytesOf(versionFile), juce::MemoryBlock("1.0", 3));
}

TEST_F(Installer, ASecondRunWritesNothing)
{
    install();
    const auto edited = make(installed(0), "edited by the user");
    const auto extra = make(target.getChildFile("[Factory] Complex/Mine.xml"), "mine");
    manifestFile.deleteFile();

    install();

    EXPECT_EQ(edited.loadFileAsString(), "edited by the user");
    EXPECT_TRUE(extra.existsAsFile());
    EXPECT_FALSE(manifestFile.exists());
}

TEST_F(Installer, OnlyTheContentVersionTrimmedCountsAsInstalled)
{
    const struct
    {
        const char* marker;
        bool installed;
    } cases[] = {
        {"1.0", true},    {"1.0\r\n", true}, {" 1.0 ", true}, {"\t1.0\n\n", true}, {"1.00", false},
        {"1.0.1", false}, {"", false},       {"1,0", false},  {"v1.0", false},     {"2.0", false},
    };
    for (const auto& c : cases)
    {
        target.deleteRecursively();
        make(versionFile, c.marker);

        install();

        EXPECT_EQ(installed(0).existsAsFile(), !c.installed) << '"' << c.marker << '"';
        if (!c.installed)
        {
            EXPECT_EQ(bytesOf(versionFile), juce::MemoryBlock("1.0", 3)) << '"' << c.marker << '"';
        }
    }
}

TEST_F(Installer, AFolderWhereTheMarkerBelongsNeverCountsAsInstalled)
{
    versionFile.createDirectory();

    install();
    EXPECT_TRUE(installed(0).existsAsFile());

    installed(0).deleteFile();
    install();
    EXPECT_TRUE(installed(0).existsAsFile());
    EXPECT_TRUE(versionFile.isDirectory());
}

TEST_F(Installer, ReinstallKeepsTheFolderInStepWithTheFamily)
{
    make(installed(0), "an older factory file");
    const auto strayTop = make(target.getChildFile("Stray.xml"), "stray");
    const auto strayDeep = make(target.getChildFile("[Factory] Complex/Deeper/Stray.xml"), "stray");
    const auto notesBesideXml = make(target.getChildFile("[Factory] Complex/notes.txt"), "kept");
    const auto notesAlone = make(target.getChildFile("[Factory] Old/Sub/notes.txt"), "goes");
    target.getChildFile("[Factory] Empty/Empty Too").createDirectory();

    install();

    EXPECT_EQ(bytesOf(installed(0)), embeddedBytes("60s (D).xml"));
    EXPECT_FALSE(strayTop.exists());
    EXPECT_FALSE(strayDeep.exists());
    EXPECT_FALSE(target.getChildFile("[Factory] Complex/Deeper").exists());
    EXPECT_EQ(notesBesideXml.loadFileAsString(), "kept");
    EXPECT_FALSE(target.getChildFile("[Factory] Old").exists());
    EXPECT_FALSE(target.getChildFile("[Factory] Empty").exists());
    EXPECT_EQ(bytesOf(versionFile), juce::MemoryBlock("1.0", 3));
}

TEST_F(Installer, AnEmptyFamilyGivesAnEmptyManifestAndKeepsTheTargetFolder)
{
    const FactoryContentInstaller::EmbeddedSet empty{
        EmptyFamilyData::namedResourceListSize, EmptyFamilyData::namedResourceList,
        EmptyFamilyData::originalFilenames, EmptyFamilyData::getNamedResource};
    ASSERT_EQ(empty.count, 0);
    make(target.getChildFile("Old.xml"), "old");

    install(empty);

    EXPECT_TRUE(target.isDirectory());
    EXPECT_FALSE(target.getChildFile("Old.xml").exists());
    EXPECT_TRUE(manifestFile.existsAsFile());
    EXPECT_EQ(manifestFile.getSize(), 0);
    EXPECT_EQ(bytesOf(versionFile), juce::MemoryBlock("1.0", 3));
}

TEST_F(Installer, AFailedWriteStopsLaterWritesAndWithholdsTheMarkerUntilARetrySucceeds)
{
    const int failing = indexOf("Cafe.xml");
    ASSERT_GT(failing, 0);
    const auto blocked = target.getChildFile("Cafe.xml");
    blocked.createDirectory();
    const auto olderCopy = make(target.getChildFile("[Factory] Init.xml"), "an older factory file");
    const auto stray = make(target.getChildFile("[Factory] Complex/Stray.xml"), "stray");

    install();

    for (int i = 0, line = 0; i < SyntheticFamilyData::namedResourceListSize; ++i)
    {
        const auto source = juce::String::fromUTF8(SyntheticFamilyData::originalFilenames[i]);
        if (!source.endsWithIgnoreCase(".xml"))
            continue;
        const auto file = installed(line++);
        if (file != blocked && file != olderCopy)
        {
            EXPECT_EQ(file.existsAsFile(), i < failing) << source;
        }
    }
    // Listed entries are never stale, even those not written; the stray file still goes.
    EXPECT_EQ(olderCopy.loadFileAsString(), "an older factory file");
    EXPECT_FALSE(stray.exists());
    EXPECT_FALSE(versionFile.exists());
    EXPECT_EQ(manifestFile.loadFileAsString(), expectedManifestLines().joinIntoString("\r\n"));
    // The blocking folder held no ".xml" file, so the run itself cleared it away.
    EXPECT_FALSE(blocked.exists());

    install();

    for (int line = 0; line < static_cast<int>(std::size(syntheticManifestLines)); ++line)
        EXPECT_TRUE(installed(line).existsAsFile()) << syntheticManifestLines[line];
    EXPECT_EQ(bytesOf(olderCopy), embeddedBytes("[Factory] Init.xml"));
    EXPECT_EQ(bytesOf(versionFile), juce::MemoryBlock("1.0", 3));
}

namespace
{
// The synthetic family with "Bossa Nova.xml" missing from its lookup.
const char* lookupWithAGap(const char* resourceName, int& size)
{
    if (std::strcmp(resourceName, "Bossa_Nova_xml") == 0)
    {
        size = 0;
        return nullptr;
    }
    return SyntheticFamilyData::getNamedResource(resourceName, size);
}
} // namespace

TEST_F(Installer, AnEntryWithoutDataIsListedButNotWrittenAndFailsNothing)
{
    auto set = syntheticSet();
    set.getNamedResource = lookupWithAGap;
    const auto previous = make(target.getChildFile("Bossa Nova.xml"), "kept, as it is listed");

    install(set);

    EXPECT_EQ(previous.loadFileAsString(), "kept, as it is listed");
    EXPECT_TRUE(installed(static_cast<int>(std::size(syntheticManifestLines)) - 1).existsAsFile());
    EXPECT_TRUE(manifestFile.loadFileAsString().contains("\r\nBossa Nova.xml\r\n"));
    EXPECT_EQ(bytesOf(versionFile), juce::MemoryBlock("1.0", 3));
}

TEST_F(Installer, LinksToFoldersElsewhereAreNeverFollowed)
{
    const auto outside = home.path().getChildFile("My Own Presets");
    const auto ownTop = make(outside.getChildFile("Mine.xml"), "mine");
    const auto ownDeep = make(outside.getChildFile("Grooves/Deep.xml"), "deep");
    const auto ownNotes = make(outside.getChildFile("Only Notes/notes.txt"), "notes");
    outside.getChildFile("Empty").createDirectory();
    const auto ownFile = make(home.path().getChildFile("Single.xml"), "single");

    target.createDirectory();
    ASSERT_TRUE(outside.createSymbolicLink(target.getChildFile("[Factory] Linked"), false));
    ASSERT_TRUE(
        outside.getChildFile("Only Notes").createSymbolicLink(target.getChildFile("Notes Link"), false));
    ASSERT_TRUE(ownFile.createSymbolicLink(target.getChildFile("Linked File.xml"), false));

    install();

    EXPECT_EQ(ownTop.loadFileAsString(), "mine");
    EXPECT_EQ(ownDeep.loadFileAsString(), "deep");
    EXPECT_EQ(ownNotes.loadFileAsString(), "notes");
    EXPECT_TRUE(outside.getChildFile("Empty").isDirectory());
    EXPECT_EQ(ownFile.loadFileAsString(), "single");
    EXPECT_TRUE(target.getChildFile("[Factory] Linked").isSymbolicLink());
    EXPECT_TRUE(target.getChildFile("Linked File.xml").isSymbolicLink());
    EXPECT_EQ(bytesOf(versionFile), juce::MemoryBlock("1.0", 3));
}

TEST_F(Installer, LinksInsideTheTargetAreRemovedButNotWhatTheyPointAt)
{
    install();
    const auto factoryFile = installed(0);
    ASSERT_TRUE(factoryFile.createSymbolicLink(target.getChildFile("Alias.xml"), false));
    versionFile.deleteFile();

    install();

    EXPECT_FALSE(target.getChildFile("Alias.xml").isSymbolicLink());
    EXPECT_TRUE(factoryFile.existsAsFile());
}

namespace
{
const char* const tildeNames[] = {"Tilde_xml"};
const char* const tildeSources[] = {"~Tilde__~Kit.xml"};

const char* tildeLookup(const char* resourceName, int& size)
{
    static const char content[] = "<KitMapping/>";
    const bool found = std::strcmp(resourceName, tildeNames[0]) == 0;
    size = found ? static_cast<int>(sizeof(content) - 1) : 0;
    return found ? content : nullptr;
}
} // namespace

TEST_F(Installer, ALeadingTildeIsANameNotAHomeFolder)
{
    install({1, tildeNames, tildeSources, tildeLookup});

    // Spelt out: getChildFile itself would turn "~Tilde" into a home folder.
    const juce::File expected(target.getFullPathName() + "/~Tilde/~Kit.xml");
    EXPECT_EQ(expected.loadFileAsString(), "<KitMapping/>");
    EXPECT_EQ(manifestFile.loadFileAsString(), "~Tilde/~Kit.xml");
}
