/*
 * Tests FactoryContentInstaller::installIfNeeded, which copies the ".xml" entries of an embedded
 * family into a factory folder, writes a manifest listing them and then a version marker. The
 * Installer fixture gives each test a fresh TemporaryHome and derives the target folder, marker
 * file and manifest file from its data folder; install() runs the installer on them with the
 * synthetic family or a set the test builds. Tests arrange files, links, markers and manifests,
 * run install() once or twice, then compare the folder bytewise with embeddedBytes, check manifest
 * and marker text, and look in the Trash through trashedFrom.
 */
#include "managers/storage/FactoryContentInstaller.h"

#include "core/bindings/filesystem/AtomicFileWriter.h"
#include "core/bindings/filesystem/Trash.h"
#include "tests/support/TemporaryHome.h"

#include <EmptyFamilyData.h>
#include <SyntheticFamilyData.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace
{
FactoryContentInstaller::EmbeddedSet syntheticSet()
{
    // The EmbeddedSet fields go in this order: entry count, resource names, source names, lookup.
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

// Each line goes through fromUTF8 so the escaped non-ASCII name compares equal to what the
// installer writes.
juce::StringArray expectedManifestLines()
{
    juce::StringArray lines;
    for (const char* line : syntheticManifestLines)
        lines.add(juce::String::fromUTF8(line));
    return lines;
}

// Looks an entry up by its source name, where "__" separates folders, not by its installed path;
// no matching entry gives an empty block.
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

// Position of the entry in the family, or -1; tests compare it with other entries' positions to
// tell which came before a failing write.
int indexOf(const char* sourceName)
{
    for (int i = 0; i < SyntheticFamilyData::namedResourceListSize; ++i)
        if (std::strcmp(SyntheticFamilyData::originalFilenames[i], sourceName) == 0)
            return i;
    return -1;
}

// The whole file as raw bytes, so comparisons catch encoding and line-ending differences.
juce::MemoryBlock bytesOf(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    return block;
}

// Every file below folder (links followed) by its relative path, with its text.
std::map<juce::String, juce::String> contentsBelow(const juce::File& folder)
{
    std::map<juce::String, juce::String> contents;
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, true, "*"))
        contents[file.getRelativePathFrom(folder)] = file.loadFileAsString();
    return contents;
}

// The item the Trash took from `original`, found through its info file; a path that does
// not exist when the Trash holds nothing from there.
juce::File trashedFrom(const juce::File& original)
{
    // Each info/NAME.trashinfo holds a URL-escaped "Path=" line for an item kept at files/NAME,
    // which is the pairing the loop relies on.
    const auto trash = core::bindings::filesystem::getTrashDirectory();
    for (const auto& info :
         trash.getChildFile("info").findChildFiles(juce::File::findFiles, false, "*.trashinfo"))
        for (const auto& line : juce::StringArray::fromLines(info.loadFileAsString()))
            if (line.startsWith("Path=") &&
                juce::URL::removeEscapeChars(line.substring(5)) == original.getFullPathName())
                return juce::File(trash.getFullPathName() + "/files/" + info.getFileNameWithoutExtension());
    return trash.getChildFile("nothing from " + original.getFileName());
}

// Fields initialise in declaration order, so home must stay first: data, target and both Config
// files are derived from it.
class Installer : public testing::Test
{
protected:
    void install() { install(syntheticSet()); }
    // Every call passes the same target, marker and manifest, so a second call sees whatever the
    // first left behind.
    void install(const FactoryContentInstaller::EmbeddedSet& set)
    {
        FactoryContentInstaller::installIfNeeded(set, target, versionFile, manifestFile);
    }

    // Maps a manifest line index to the file it names below target.
    juce::File installed(int manifestLine) const
    {
        return target.getChildFile(juce::String::fromUTF8(syntheticManifestLines[manifestLine]));
    }

    // Exactly the text's bytes, an empty file for no text.
    juce::File make(const juce::File& file, const juce::String& text) const
    {
        file.getParentDirectory().createDirectory();
        // A failed write is reported without stopping the test, and the file is returned either
        // way.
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

// A clean data folder has no marker, so the installer runs in full.
TEST_F(Installer, FirstInstallWritesEveryFileTheManifestAndTheMarker)
{
    install();

    for (int line = 0; line < static_cast<int>(std::size(syntheticManifestLines)); ++line)
    {
        const auto file = installed(line);
        ASSERT_TRUE(file.existsAsFile()) << file.getFullPathName();
        EXPECT_GT(file.getSize(), 0);
    }
    // The "__" in a source name became folder separators: "Software__Ableton Live__808 Kit" lands
    // in "Software/Ableton Live/".
    EXPECT_EQ(bytesOf(target.getChildFile("[Factory] Software/Ableton Live/808 Kit.xml")),
              embeddedBytes("[Factory] Software__Ableton Live__808 Kit.xml"));
    EXPECT_EQ(bytesOf(target.getChildFile("Dark (built-in).xml")), embeddedBytes("Dark (built-in).xml"));

    // The entry that is not ".xml" is neither written nor listed.
    EXPECT_FALSE(target.getChildFile("x").exists());

    // Lines are joined by CRLF with no trailing break and compared as UTF-8 bytes.
    const auto manifest = expectedManifestLines().joinIntoString("\r\n");
    EXPECT_EQ(bytesOf(manifestFile), juce::MemoryBlock(manifest.toRawUTF8(), manifest.getNumBytesAsUTF8()));
    // The marker holds exactly the three bytes "1.0", with no line break.
    EXPECT_EQ(bytesOf(versionFile), juce::MemoryBlock("1.0", 3));
}

// Once the marker matches, the run changes nothing: the user's edit and extra file stay, and even
// the deleted manifest is not recreated, so the marker alone decides.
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

// The marker counts only when its trimmed text equals "1.0": " 1.0 " trims to "1.0" and skips the
// run, while "1.00", "1,0" or "v1.0" do not match and start an install.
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
        // Removing target each pass means a file existing afterwards can only come from this
        // pass's install.
        target.deleteRecursively();
        make(versionFile, c.marker);

        install();

        // A recognised marker skips the run, so the first factory file stays absent.
        EXPECT_EQ(installed(0).existsAsFile(), !c.installed) << '"' << c.marker << '"';
        if (!c.installed)
        {
            // A reinstall replaces the rejected marker with exactly "1.0".
            EXPECT_EQ(bytesOf(versionFile), juce::MemoryBlock("1.0", 3)) << '"' << c.marker << '"';
        }
    }
}

// A folder at the marker's path cannot be replaced by a file, so every run reinstalls and the
// folder is left in place.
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

// Sets up each kind of leftover: an outdated factory file, stray ".xml" files at top level and in
// a sub-folder, a non-".xml" file beside factory files, a folder holding only notes, and nested
// empty folders.
TEST_F(Installer, ReinstallKeepsTheFolderInStepWithTheFamily)
{
    make(installed(0), "an older factory file");
    const auto strayTop = make(target.getChildFile("Stray.xml"), "stray");
    // "[Factory] Complex" holds factory files and stays, so only "Deeper" should leave, whole.
    const auto strayDeep = make(target.getChildFile("[Factory] Complex/Deeper/Stray.xml"), "stray");
    const auto notesBesideXml = make(target.getChildFile("[Factory] Complex/notes.txt"), "kept");
    // "[Factory] Old" holds nothing the family carries, so the whole top folder goes, not just
    // "Sub".
    const auto notesAlone = make(target.getChildFile("[Factory] Old/Sub/notes.txt"), "goes");
    target.getChildFile("[Factory] Empty/Empty Too").createDirectory();

    install();

    // A reinstall overwrites the outdated factory file with the embedded bytes.
    EXPECT_EQ(bytesOf(installed(0)), embeddedBytes("60s (D).xml"));
    // What the program never carried leaves the folder for the Trash, each folder whole.
    EXPECT_FALSE(strayTop.exists());
    EXPECT_EQ(trashedFrom(strayTop).loadFileAsString(), "stray");
    const auto deeper = strayDeep.getParentDirectory();
    EXPECT_FALSE(deeper.exists());
    EXPECT_EQ(trashedFrom(deeper).getChildFile("Stray.xml").loadFileAsString(), "stray");
    EXPECT_EQ(notesBesideXml.loadFileAsString(), "kept");
    const auto old = target.getChildFile("[Factory] Old");
    EXPECT_FALSE(old.exists());
    EXPECT_EQ(trashedFrom(old).getChildFile("Sub/notes.txt").loadFileAsString(), "goes");
    // Folders of nothing but folders hold nothing to keep.
    EXPECT_FALSE(target.getChildFile("[Factory] Empty").exists());
    // The empty folders are removed outright, so nothing from them reaches the Trash.
    EXPECT_FALSE(trashedFrom(target.getChildFile("[Factory] Empty")).exists());
    EXPECT_EQ(bytesOf(versionFile), juce::MemoryBlock("1.0", 3));
}

TEST_F(Installer, AnEmptyFamilyGivesAnEmptyManifestAndKeepsTheTargetFolder)
{
    const FactoryContentInstaller::EmbeddedSet empty{
        EmptyFamilyData::namedResourceListSize, EmptyFamilyData::namedResourceList,
        EmptyFamilyData::originalFilenames, EmptyFamilyData::getNamedResource};
    // A zero-count set checks that an empty family still clears strays and writes a manifest.
    ASSERT_EQ(empty.count, 0);
    make(target.getChildFile("Old.xml"), "old");

    install(empty);

    // The target folder stays even with nothing to install, while the stray "Old.xml" leaves it.
    EXPECT_TRUE(target.isDirectory());
    EXPECT_FALSE(target.getChildFile("Old.xml").exists());
    EXPECT_TRUE(manifestFile.existsAsFile());
    // Nothing to list gives a manifest of zero bytes, yet it is still written along with the
    // marker.
    EXPECT_EQ(manifestFile.getSize(), 0);
    EXPECT_EQ(bytesOf(versionFile), juce::MemoryBlock("1.0", 3));
}

TEST_F(Installer, AFailedWriteStopsLaterWritesAndWithholdsTheMarkerUntilARetrySucceeds)
{
    const int failing = indexOf("Cafe.xml");
    // At least one entry must come before the blocked one, or the check that earlier writes
    // succeeded would test nothing.
    ASSERT_GT(failing, 0);
    const auto blocked = target.getChildFile("Cafe.xml");
    // A folder at "Cafe.xml" makes writing that entry fail.
    blocked.createDirectory();
    const auto olderCopy = make(target.getChildFile("[Factory] Init.xml"), "an older factory file");
    const auto stray = make(target.getChildFile("[Factory] Complex/Stray.xml"), "stray");

    install();

    // i runs over every family entry while line counts only ".xml" ones, keeping line equal to the
    // manifest index; entries before the failing one must exist, later ones must not.
    for (int i = 0, line = 0; i < SyntheticFamilyData::namedResourceListSize; ++i)
    {
        const auto source = juce::String::fromUTF8(SyntheticFamilyData::originalFilenames[i]);
        if (!source.endsWithIgnoreCase(".xml"))
            continue;
        const auto file = installed(line++);
        // The blocked path and the older copy existed before the run, so their presence says
        // nothing about writing.
        if (file != blocked && file != olderCopy)
        {
            EXPECT_EQ(file.existsAsFile(), i < failing) << source;
        }
    }
    // Listed entries are never stale, even those not written; the stray file still goes.
    EXPECT_EQ(olderCopy.loadFileAsString(), "an older factory file");
    EXPECT_FALSE(stray.exists());
    // No marker after a failed write, so the next run tries again; the manifest still lists the
    // whole family.
    EXPECT_FALSE(versionFile.exists());
    EXPECT_EQ(manifestFile.loadFileAsString(), expectedManifestLines().joinIntoString("\r\n"));
    // The blocking folder held no ".xml" file, so the run itself cleared it away.
    EXPECT_FALSE(blocked.exists());

    // Without a marker this run installs again and now completes every write.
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
    // Only this resource name loses its data: null with size 0; every other name goes to the real
    // lookup.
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
    // A file already at the gap's path is kept because the manifest lists it.
    const auto previous = make(target.getChildFile("Bossa Nova.xml"), "kept, as it is listed");

    install(set);

    EXPECT_EQ(previous.loadFileAsString(), "kept, as it is listed");
    // The last manifest entry still being written shows a missing entry does not stop later
    // writes.
    EXPECT_TRUE(installed(static_cast<int>(std::size(syntheticManifestLines)) - 1).existsAsFile());
    EXPECT_TRUE(manifestFile.loadFileAsString().contains("\r\nBossa Nova.xml\r\n"));
    // An entry without data is no failure, so the marker is written.
    EXPECT_EQ(bytesOf(versionFile), juce::MemoryBlock("1.0", 3));
}

TEST_F(Installer, LinksToFoldersElsewhereAreNeverFollowed)
{
    // Everything here lives outside the factory folder and must come through untouched.
    const auto outside = home.path().getChildFile("My Own Presets");
    const auto ownTop = make(outside.getChildFile("Mine.xml"), "mine");
    const auto ownDeep = make(outside.getChildFile("Grooves/Deep.xml"), "deep");
    const auto ownNotes = make(outside.getChildFile("Only Notes/notes.txt"), "notes");
    outside.getChildFile("Empty").createDirectory();
    const auto ownFile = make(home.path().getChildFile("Single.xml"), "single");

    target.createDirectory();
    // createSymbolicLink makes the argument a link pointing at the file it is called on.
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
    // Links to folders stay in place as links; their contents are neither read as factory content
    // nor trashed.
    EXPECT_TRUE(target.getChildFile("[Factory] Linked").isSymbolicLink());
    EXPECT_TRUE(target.getChildFile("Notes Link").isSymbolicLink());
    // A link named like a preset is no factory file: the link itself goes to the Trash.
    EXPECT_FALSE(target.getChildFile("Linked File.xml").existsAsFile());
    // The Trash holds the link itself, still pointing at the user's file.
    EXPECT_EQ(trashedFrom(target.getChildFile("Linked File.xml")).getLinkedTarget(), ownFile);
    EXPECT_EQ(bytesOf(versionFile), juce::MemoryBlock("1.0", 3));
}

TEST_F(Installer, LinksInsideTheTargetAreRemovedButNotWhatTheyPointAt)
{
    install();
    const auto factoryFile = installed(0);
    ASSERT_TRUE(factoryFile.createSymbolicLink(target.getChildFile("Alias.xml"), false));
    // Deleting the marker forces a second full run, one that now finds the alias.
    versionFile.deleteFile();

    install();

    EXPECT_FALSE(target.getChildFile("Alias.xml").isSymbolicLink());
    // Removing the alias leaves the factory file it pointed at in place.
    EXPECT_TRUE(factoryFile.existsAsFile());
}

namespace
{
const char* const tildeNames[] = {"Tilde_xml"};
const char* const tildeSources[] = {"~Tilde__~Kit.xml"};

const char* tildeLookup(const char* resourceName, int& size)
{
    // The lookup returns this text without its terminating null: sizeof is 14, so size is 13.
    static const char content[] = "<KitMapping/>";
    const bool found = std::strcmp(resourceName, tildeNames[0]) == 0;
    size = found ? static_cast<int>(sizeof(content) - 1) : 0;
    return found ? content : nullptr;
}
} // namespace

TEST_F(Installer, ALeadingTildeIsANameNotAHomeFolder)
{
    // One entry whose source name splits at "__" into folder "~Tilde" and file "~Kit.xml".
    install({1, tildeNames, tildeSources, tildeLookup});

    // Spelt out: getChildFile itself would turn "~Tilde" into a home folder.
    const juce::File expected(target.getFullPathName() + "/~Tilde/~Kit.xml");
    EXPECT_EQ(expected.loadFileAsString(), "<KitMapping/>");
    // A single entry gives one manifest line with no trailing CRLF.
    EXPECT_EQ(manifestFile.loadFileAsString(), "~Tilde/~Kit.xml");
}

// A reinstall (a new content version, or a marker lost with a deleted or damaged "Config")
// replaces only the files the program carries; what the user left in a factory folder goes
// to the Trash whole, never lost.
TEST_F(Installer, AReinstallMovesTheUsersOwnFilesAndFoldersToTheTrashWhole)
{
    enum class Config
    {
        newContentVersion, // marker and manifest of the earlier installation still there
        deleted,
    };
    // Runs the same check with a stale marker and with the whole Config folder gone.
    for (const auto config : {Config::newContentVersion, Config::deleted})
    {
        // Clearing the Trash below the temporary home keeps the first pass's items from matching
        // in trashedFrom during the second.
        home.path().getChildFile(".local/share/Trash").deleteRecursively();
        target.deleteRecursively();
        // A complete installation first, then the marker is made stale ("0.9") or Config, manifest
        // included, is removed.
        install();
        if (config == Config::deleted)
            versionFile.getParentDirectory().deleteRecursively();
        else
            make(versionFile, "0.9");

        const std::map<juce::String, juce::String> usersFiles{
            {"My Groove.xml", "my groove"},
            {"[Factory] Complex/My Beat.xml", "my beat"},
            {"[Factory] Complex/notes.txt", "notes beside factory files"},
            {"My Folder/notes.txt", "notes"},
            {"My Folder/Sub/deep.txt", "deep"},
            {"[Factory] Complex/Mine/Take 1.xml", "take 1"},
            {"[Factory] Complex/Mine/Sub/deep.txt", "deep too"},
        };
        for (const auto& [path, text] : usersFiles)
            make(target.getChildFile(path), text);

        install();

        const auto context = config == Config::deleted ? "Config deleted" : "new content version";
        for (int line = 0; line < static_cast<int>(std::size(syntheticManifestLines)); ++line)
            EXPECT_TRUE(installed(line).existsAsFile()) << context << ": " << syntheticManifestLines[line];
        EXPECT_EQ(bytesOf(versionFile), juce::MemoryBlock("1.0", 3)) << context;

        // A user's file of another kind beside factory files stays where it is.
        EXPECT_EQ(target.getChildFile("[Factory] Complex/notes.txt").loadFileAsString(),
                  "notes beside factory files")
            << context;
        // Single files go as they are, folders with everything in them.
        const std::pair<const char*, std::map<juce::String, juce::String>> trashed[] = {
            {"My Groove.xml", {{"", "my groove"}}},
            {"[Factory] Complex/My Beat.xml", {{"", "my beat"}}},
            {"My Folder", {{"notes.txt", "notes"}, {"Sub/deep.txt", "deep"}}},
            {"[Factory] Complex/Mine", {{"Take 1.xml", "take 1"}, {"Sub/deep.txt", "deep too"}}},
        };
        for (const auto& [path, contents] : trashed)
        {
            const auto original = target.getChildFile(path);
            EXPECT_FALSE(original.exists()) << context << ": " << path;
            const auto inTrash = trashedFrom(original);
            // A single entry keyed by "" marks a file trashed as itself; anything else is a folder
            // compared file by file.
            if (contents.size() == 1 && contents.begin()->first.isEmpty())
                EXPECT_EQ(inTrash.loadFileAsString(), contents.begin()->second) << context << ": " << path;
            else
                EXPECT_EQ(contentsBelow(inTrash), contents) << context << ": " << path;
        }
    }
}

TEST_F(Installer, NamesDifferingFromAFactoryFileOnlyInCaseAreTheUsers)
{
    // Each name differs from a factory file only in case: the file name, the extension, or the
    // folder.
    const auto lowerInit = make(target.getChildFile("[Factory] init.xml"), "my init");
    const auto otherExtension = make(target.getChildFile("LOUD.xml"), "my loud");
    const auto otherFolder = make(target.getChildFile("[factory] complex/A Boom.xml"), "my boom");

    install();

    // The factory files are written under their own spelling beside the user's look-alikes.
    EXPECT_EQ(bytesOf(target.getChildFile("[Factory] Init.xml")), embeddedBytes("[Factory] Init.xml"));
    EXPECT_EQ(bytesOf(target.getChildFile("LOUD.XML")), embeddedBytes("LOUD.XML"));
    EXPECT_EQ(bytesOf(target.getChildFile("[Factory] Complex/A Boom.xml")),
              embeddedBytes("[Factory] Complex__A Boom.xml"));

    for (const auto& file : {lowerInit, otherExtension})
        EXPECT_FALSE(file.exists()) << file.getFileName();
    EXPECT_EQ(trashedFrom(lowerInit).loadFileAsString(), "my init");
    EXPECT_EQ(trashedFrom(otherExtension).loadFileAsString(), "my loud");
    // The lower-case folder holds nothing the family carries, so it goes to the Trash whole, "A
    // Boom.xml" included.
    EXPECT_FALSE(otherFolder.getParentDirectory().exists());
    EXPECT_EQ(trashedFrom(otherFolder.getParentDirectory()).getChildFile("A Boom.xml").loadFileAsString(),
              "my boom");
}

// The earlier manifest names the program's own files; those it no longer carries are deleted.
// Lines that would reach outside the factory folder, or back into it by "..", name nothing.
TEST_F(Installer, FilesOnlyAnEarlierInstallationCarriedAreDeleted)
{
    // Retired entries sit among lines that climb out with "..", step back in through "..", start
    // with "./", or give an absolute path; "60s (D).xml" is still carried.
    make(manifestFile, "60s (D).xml\r\nRetired.xml\r\n[Factory] Retired/Old.xml\r\n[Factory] Gone/Old.xml\r\n"
                       "../User/Mine.xml\r\n[Factory] Complex/../Sneaky.xml\r\n./Dotted.xml\r\n" +
                           data.getChildFile("Presets/Absolute.xml").getFullPathName());
    const auto retiredTop = make(target.getChildFile("Retired.xml"), "old factory file");
    const auto retiredDeep = make(target.getChildFile("[Factory] Retired/Old.xml"), "old factory file");
    // The user's notes stay in the retired folder after its manifest-listed file is deleted.
    make(target.getChildFile("[Factory] Retired/notes.txt"), "the user's notes");
    const auto retiredAlone = make(target.getChildFile("[Factory] Gone/Old.xml"), "old factory file");
    const auto userOutside = make(data.getChildFile("Presets/User/Mine.xml"), "user preset");
    const auto absolute = make(data.getChildFile("Presets/Absolute.xml"), "user preset");
    const auto sneaky = make(target.getChildFile("Sneaky.xml"), "sneaky");
    const auto dotted = make(target.getChildFile("Dotted.xml"), "dotted");

    install();

    // Files named by the earlier manifest and no longer carried are deleted outright, not trashed.
    for (const auto& file : {retiredTop, retiredDeep, retiredAlone})
    {
        EXPECT_FALSE(file.exists()) << file.getFullPathName();
        EXPECT_FALSE(trashedFrom(file).exists()) << file.getFullPathName();
    }
    // The folder kept the user's notes, so it goes to the Trash with them alone.
    EXPECT_EQ(contentsBelow(trashedFrom(target.getChildFile("[Factory] Retired"))),
              (std::map<juce::String, juce::String>{{"notes.txt", "the user's notes"}}));
    // "[Factory] Gone" held only the retired file, so it is removed and nothing from it reaches
    // the Trash.
    EXPECT_FALSE(target.getChildFile("[Factory] Gone").exists());
    EXPECT_FALSE(trashedFrom(target.getChildFile("[Factory] Gone")).exists());

    EXPECT_EQ(userOutside.loadFileAsString(), "user preset");
    EXPECT_EQ(absolute.loadFileAsString(), "user preset");
    // The ".." and "./" lines named nothing, so these files count as strays and go to the Trash.
    EXPECT_EQ(trashedFrom(sneaky).loadFileAsString(), "sneaky");
    EXPECT_EQ(trashedFrom(dotted).loadFileAsString(), "dotted");
}

// A factory folder, sub-folder or file that is a link is replaced as a link: the link goes to
// the Trash, a real folder or file takes its place, and what it pointed at stays untouched.
TEST_F(Installer, LinksWhereFactoryContentBelongsAreReplacedAndTheirTargetsLeftAlone)
{
    const auto elsewhere = home.path().getChildFile("Elsewhere");
    // The linked tree holds look-alikes of factory files; an installer writing through the link
    // would change them.
    for (const auto& [path, text] : std::map<juce::String, juce::String>{
             {"Mine.xml", "mine"},
             {"notes.txt", "notes"},
             {"Sub/deep.txt", "deep"},
             {"[Factory] Init.xml", "my own init"},
             {"[Factory] Complex/A Boom.xml", "my own boom"},
             {"[Factory] Complex/Mine.xml", "mine too"},
         })
        make(elsewhere.getChildFile("Factory/" + path), text);
    make(elsewhere.getChildFile("Complex/A Boom.xml"), "a boom of my own");
    make(elsewhere.getChildFile("Complex/Other.xml"), "other");
    make(elsewhere.getChildFile("Init.xml"), "an init of my own");
    // A snapshot of the whole tree, compared after each run to prove nothing behind the links
    // changed.
    const auto before = contentsBelow(elsewhere);

    // The factory folder itself a link.
    target.getParentDirectory().createDirectory();
    // The factory folder itself is a link to Elsewhere/Factory.
    ASSERT_TRUE(elsewhere.getChildFile("Factory").createSymbolicLink(target, false));
    install();

    EXPECT_TRUE(target.isDirectory());
    EXPECT_FALSE(target.isSymbolicLink());
    // The trashed item is the link, still pointing at Elsewhere/Factory, while a real folder takes
    // its place.
    EXPECT_EQ(trashedFrom(target).getLinkedTarget(), elsewhere.getChildFile("Factory"));
    EXPECT_EQ(contentsBelow(elsewhere), before);

    // A factory sub-folder and a factory file as links.
    versionFile.deleteFile();
    target.getChildFile("[Factory] Complex").deleteRecursively();
    target.getChildFile("[Factory] Init.xml").deleteFile();
    ASSERT_TRUE(elsewhere.getChildFile("Complex").createSymbolicLink(target.getChildFile("[Factory] Complex"),
                                                                     false));
    ASSERT_TRUE(elsewhere.getChildFile("Init.xml")
                    .createSymbolicLink(target.getChildFile("[Factory] Init.xml"), false));
    install();

    for (int line = 0; line < static_cast<int>(std::size(syntheticManifestLines)); ++line)
    {
        EXPECT_TRUE(installed(line).existsAsFile()) << syntheticManifestLines[line];
        // Every factory file is now a real file, and none is reached through a link.
        EXPECT_FALSE(installed(line).isSymbolicLink()) << syntheticManifestLines[line];
    }
    EXPECT_FALSE(target.getChildFile("[Factory] Complex").isSymbolicLink());
    EXPECT_EQ(bytesOf(target.getChildFile("[Factory] Complex/A Boom.xml")),
              embeddedBytes("[Factory] Complex__A Boom.xml"));
    EXPECT_EQ(bytesOf(target.getChildFile("[Factory] Init.xml")), embeddedBytes("[Factory] Init.xml"));
    EXPECT_EQ(trashedFrom(target.getChildFile("[Factory] Complex")).getLinkedTarget(),
              elsewhere.getChildFile("Complex"));
    EXPECT_EQ(trashedFrom(target.getChildFile("[Factory] Init.xml")).getLinkedTarget(),
              elsewhere.getChildFile("Init.xml"));
    EXPECT_EQ(contentsBelow(elsewhere), before);
    EXPECT_EQ(bytesOf(versionFile), juce::MemoryBlock("1.0", 3));
}
