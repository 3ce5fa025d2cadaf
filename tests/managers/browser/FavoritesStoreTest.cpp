/*
 * Tests FavoritesStore, which keeps a set of favourite keys in a small JSON file. The tests cover
 * the exact bytes it writes, what it accepts when loading, when it saves, how renames move keys
 * and how it sorts them. Each test works on Config/favorites_presets.json inside a fresh
 * TemporaryHome. Toggling, removing, renaming and retaining save at once when the set changes,
 * while load replaces the set in memory from disk. A file the reader refuses is moved to the Trash
 * before anything is written in its place, and a key of millions of characters must load and save
 * within a CPU-time bound.
 */
#include "managers/browser/FavoritesStore.h"

#include "core/bindings/filesystem/Trash.h"
#include "tests/support/CpuTime.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Keys = std::vector<juce::String>;

class Favorites : public testing::Test
{
protected:
    // The store as the owner builds it: constructed on the file, then loaded.
    FavoritesStore loaded() const
    {
        FavoritesStore store(file);
        store.load();
        return store;
    }

    // getSortedFavorites orders by display name. Sorting again in plain string order lets
    // expectations list keys without depending on that order.
    Keys keysIn(const FavoritesStore& store) const
    {
        Keys keys = store.getSortedFavorites();
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    void writeFile(const juce::String& text) const
    {
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE(file.replaceWithText(text));
    }

    // Reads raw bytes rather than a juce::String, so line endings and UTF-8 sequences are compared
    // exactly as written.
    std::string bytesOfFile() const
    {
        juce::MemoryBlock block;
        file.loadFileAsData(block);
        return std::string(static_cast<const char*>(block.getData()), block.getSize());
    }

    mivo::test::TemporaryHome home;
    // The Config folder is not created here, which the test for a missing folder relies on.
    juce::File file = home.path().getChildFile("Config/favorites_presets.json");
};
} // namespace

TEST_F(Favorites, WritesTheKeysInCharacterOrderWithCrLfAndNoFinalLineEnd)
{
    FavoritesStore store(file);
    store.load();
    store.toggleFavorite("a/c");
    store.toggleFavorite("B");

    // Keys are written in plain character order, where "B" precedes "a" because uppercase ASCII
    // letters sort before lowercase. This differs from the case-blind order that
    // getSortedFavorites uses.
    EXPECT_EQ(bytesOfFile(), "{\r\n"
                             "  \"version\": 1,\r\n"
                             "  \"favorites\": [\r\n"
                             "    \"B\",\r\n"
                             "    \"a/c\"\r\n"
                             "  ]\r\n"
                             "}");
}

TEST_F(Favorites, WritesTextOutsideAsciiAsRawUtf8AndEscapesOnlyWhatJsonRequires)
{
    FavoritesStore store(file);
    // The store is never loaded here: toggling alone writes the file.
    store.toggleFavorite(juce::String::fromUTF8("Drums/Caf\xc3\xa9"));
    store.toggleFavorite("Say \"hi\"\\now\tnow");

    EXPECT_EQ(bytesOfFile(), "{\r\n"
                             "  \"version\": 1,\r\n"
                             "  \"favorites\": [\r\n"
                             "    \"Drums/Caf\xc3\xa9\",\r\n"
                             "    \"Say \\\"hi\\\"\\\\now\\tnow\"\r\n"
                             "  ]\r\n"
                             "}");

    // What was written reads back as the same keys.
    EXPECT_EQ(keysIn(loaded()), (Keys{juce::String::fromUTF8("Drums/Caf\xc3\xa9"), "Say \"hi\"\\now\tnow"}));
}

// Found by fuzzing: a key with a lone surrogate was written as raw bytes that are not
// UTF-8, so the saved file no longer loaded and every star was gone.
TEST_F(Favorites, AKeyWithALoneSurrogateSavesAsAFileThatLoadsAgain)
{
    writeFile(R"({"favorites": ["half \ud800 pair", "low \udc00", "Plain"]})");
    auto store = loaded();
    const auto before = keysIn(store);
    ASSERT_EQ(before.size(), 3u);

    store.save();
    EXPECT_NE(bytesOfFile().find("\\ud800"), std::string::npos);
    EXPECT_EQ(keysIn(loaded()), before);
}

TEST_F(Favorites, AnEmptySetStillWritesBothMembers)
{
    FavoritesStore store(file);
    store.toggleFavorite("x");
    // Toggling the same key twice leaves the set empty but still saves, so the file shows the
    // empty form.
    store.toggleFavorite("x");

    EXPECT_EQ(bytesOfFile(), "{\r\n  \"version\": 1,\r\n  \"favorites\": []\r\n}");
}

TEST_F(Favorites, LoadsEveryArrayElementAsTextAndNothingFromAnythingElse)
{
    // Each row gives a text and the keys expected from it. In the first row the number 12 becomes
    // the key "12" and the duplicate "A/b" is kept once. The other rows give no keys: no favorites
    // member, a favorites member that is not an array, a top level that is not an object,
    // truncated JSON and an empty file.
    const std::pair<const char*, Keys> cases[] = {
        {R"({"version": 1, "favorites": [12, "A/b", "A/b"]})", {"12", "A/b"}},
        {R"({"version": 1})", {}},
        {R"({"favorites": "A/b"})", {}},
        {R"(["A/b"])", {}},
        {R"("A/b")", {}},
        {"12", {}},
        {R"({"favorites": ["A/b")", {}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases)
    {
        writeFile(text);
        EXPECT_EQ(keysIn(loaded()), expected) << text;
    }
}

TEST_F(Favorites, AHostileOrMissingFileGivesAnEmptySetWithoutCrashing)
{
    // 50,000 levels: JUCE's recursive parser would run out of stack.
    writeFile("{\"favorites\": " + juce::String::repeatedString("[", 50000) +
              juce::String::repeatedString("]", 50000) + "}");
    EXPECT_TRUE(keysIn(loaded()).empty());

    // One key of five mebibytes (5,242,880 characters) is refused outright rather than loaded.
    writeFile("{\"favorites\": [\"" + juce::String::repeatedString("x", 5 * 1024 * 1024) + "\"]}");
    EXPECT_TRUE(keysIn(loaded()).empty());

    file.deleteFile();
    EXPECT_TRUE(keysIn(loaded()).empty());

    // A folder in the file's place reads as an empty set.
    file.createDirectory();
    auto store = loaded();
    EXPECT_TRUE(keysIn(store).empty());
    // A folder in the file's place is never replaced.
    store.toggleFavorite("A");
    EXPECT_TRUE(file.isDirectory());
    EXPECT_TRUE(store.isFavorite("A"));
}

TEST_F(Favorites, LoadReplacesTheSetInMemory)
{
    FavoritesStore store(file);
    store.toggleFavorite("A");
    writeFile(R"({"favorites": ["B"]})");
    // Load discards A rather than merging it with what the file now holds.
    store.load();
    EXPECT_EQ(keysIn(store), (Keys{"B"}));
}

TEST_F(Favorites, SavesOnlyWhenTheSetChanged)
{
    FavoritesStore store(file);
    // Deletes the file, runs the change and reports whether the file came back, which happens only
    // if the change saved.
    const auto savedSince = [this](const std::function<void()>& change)
    {
        file.deleteFile();
        change();
        return file.existsAsFile();
    };

    EXPECT_TRUE(savedSince([&] { store.toggleFavorite("A"); }));
    EXPECT_TRUE(savedSince([&] { store.toggleFavorite("A"); })) << "toggling back saves too";
    EXPECT_FALSE(store.isFavorite("A"));
    store.toggleFavorite("A");

    // Each of these names something absent or keeps every key, so the set does not change and
    // nothing is written.
    EXPECT_FALSE(savedSince([&] { store.removeFavorite("missing"); }));
    EXPECT_FALSE(savedSince([&] { store.renameFavorite("missing", "other"); }));
    EXPECT_FALSE(savedSince([&] { store.renameFolder("Nowhere", "Else"); }));
    EXPECT_FALSE(savedSince([&] { store.retainFavorites([](const juce::String&) { return true; }); }));

    EXPECT_TRUE(savedSince([&] { store.removeFavorite("A"); }));
    EXPECT_FALSE(store.isFavorite("A"));
}

TEST_F(Favorites, RetainKeepsWhatTheTestAcceptsAndSavesOnce)
{
    FavoritesStore store(file);
    for (const auto* key : {"a", "b", "c", "d"})
        store.toggleFavorite(key);

    Keys asked;
    // The predicate is asked about every key once, here in the order a, b, c, d, and the reload
    // below confirms the filtered set was saved.
    store.retainFavorites(
        [&](const juce::String& key)
        {
            asked.push_back(key);
            return key == "b" || key == "d";
        });

    EXPECT_EQ(asked, (Keys{"a", "b", "c", "d"}));
    EXPECT_EQ(keysIn(store), (Keys{"b", "d"}));
    EXPECT_EQ(keysIn(loaded()), (Keys{"b", "d"}));
}

TEST_F(Favorites, RenamingAKeyKeepsOneCopy)
{
    FavoritesStore store(file);
    store.toggleFavorite("Old");
    store.toggleFavorite("New");
    // Renaming onto a key that is already in the set leaves a single copy.
    store.renameFavorite("Old", "New");
    EXPECT_EQ(keysIn(loaded()), (Keys{"New"}));

    store.renameFavorite("New", "Drums/Newer");
    EXPECT_EQ(keysIn(loaded()), (Keys{"Drums/Newer"}));
}

TEST_F(Favorites, AFolderRenameCarriesTheKeysBelowTheFolderAndItsSubFolders)
{
    FavoritesStore store(file);
    for (const auto* key : {"Drums/Snare", "Drums/Old/Tom", "Drumsets/Hat", "Top", "A/Drums", "A/Drums/Kick"})
        store.toggleFavorite(key);

    // Only keys that start with "Drums/" move. "Drumsets/Hat" shares the letters but not the
    // slash, and "A/Drums" and "A/Drums/Kick" lie under another folder.
    store.renameFolder("Drums", "Kits");
    EXPECT_EQ(keysIn(loaded()),
              (Keys{"A/Drums", "A/Drums/Kick", "Drumsets/Hat", "Kits/Old/Tom", "Kits/Snare", "Top"}));

    // A nested folder is renamed the same way, while the key "A/Drums", with no slash after the
    // folder name, stays as it is.
    store.renameFolder("A/Drums", "A/Kits");
    EXPECT_EQ(keysIn(loaded()),
              (Keys{"A/Drums", "A/Kits/Kick", "Drumsets/Hat", "Kits/Old/Tom", "Kits/Snare", "Top"}));
}

// Regression: a top-level item named like the renamed folder lost its star, its key being
// rewritten to the folder's new name.
TEST_F(Favorites, AFolderRenameLeavesAKeyEqualToTheFoldersNameAlone)
{
    FavoritesStore store(file);
    store.toggleFavorite("Drums");
    // An old modification time makes any rewrite of the file show at the last check.
    const juce::Time longAgo(2001, 0, 1, 0, 0);
    ASSERT_TRUE(file.setLastModificationTime(longAgo));

    store.renameFolder("Drums", "Kits");

    EXPECT_TRUE(store.isFavorite("Drums"));
    EXPECT_FALSE(store.isFavorite("Kits"));
    EXPECT_EQ(keysIn(loaded()), (Keys{"Drums"}));
    EXPECT_EQ(file.getLastModificationTime(), longAgo) << "nothing moved, nothing saved";
}

TEST_F(Favorites, SortsByTheNameAfterTheLastSlashIgnoringCase)
{
    FavoritesStore store(file);
    // The sort names are the text after the last slash: "A Boom", "b", "c", "D", compared without
    // case.
    for (const auto* key : {"b", "Zeta/A Boom", "x/", "Mid/c", "a/D"})
        store.toggleFavorite(key);

    // "x/" has nothing after its slash and sorts by the whole key.
    EXPECT_EQ(store.getSortedFavorites(), (Keys{"Zeta/A Boom", "b", "Mid/c", "a/D", "x/"}));
}

TEST(FavoritesKeys, AreTheNameAloneAtTheTopAndTheFolderPathAndNameBelow)
{
    EXPECT_EQ(FavoritesStore::makeKey("", "Boom"), "Boom");
    EXPECT_EQ(FavoritesStore::makeKey("Drums/Rock", "Boom"), "Drums/Rock/Boom");
}

TEST_F(Favorites, KeysCompareExactly)
{
    FavoritesStore store(file);
    store.toggleFavorite("Boom");
    EXPECT_TRUE(store.isFavorite("Boom"));
    // Lookups are case- and space-sensitive, unlike the display sort.
    EXPECT_FALSE(store.isFavorite("boom"));
    EXPECT_FALSE(store.isFavorite("Boom "));
}

TEST_F(Favorites, MakesTheMissingConfigFolderWhenSaving)
{
    // The fixture never creates Config, so saving has to make the folder.
    ASSERT_FALSE(file.getParentDirectory().exists());
    FavoritesStore store(file);
    store.toggleFavorite("A");
    EXPECT_EQ(keysIn(loaded()), (Keys{"A"}));
}

// Regression: a file the reader refuses loaded as no stars, and the next toggle wrote a fresh
// file over it, so the user's stars were gone for good.
TEST_F(Favorites, ARefusedFileGoesToTheTrashWholeBeforeAFreshOneIsWritten)
{
    // Where the refused file should land: the Trash's files folder, with a matching .trashinfo
    // under info.
    const auto trashed =
        core::bindings::filesystem::getTrashDirectory().getChildFile("files/favorites_presets.json");
    // Two texts the reader refuses: a single five-mebibyte key, and a valid key followed by
    // 100,000 nested arrays.
    const juce::String refused[] = {
        "{\"favorites\": [\"" + juce::String::repeatedString("x", 5 * 1024 * 1024) + "\"]}",
        "{\"favorites\": [\"Kept\", " + juce::String::repeatedString("[", 100000) +
            juce::String::repeatedString("]", 100000) + "]}",
    };
    for (const auto& text : refused)
    {
        SCOPED_TRACE(text.length());
        // Emptying the Trash on each pass keeps the first text's trashed copy from being read as
        // the second's.
        core::bindings::filesystem::getTrashDirectory().deleteRecursively();
        writeFile(text);

        auto store = loaded();
        EXPECT_TRUE(keysIn(store).empty());
        EXPECT_EQ(file.loadFileAsString(), text) << "loading alone changes nothing";

        store.toggleFavorite("A");
        // The toggle moves the whole refused text to the Trash, and only then is a file holding A
        // written.
        EXPECT_EQ(trashed.loadFileAsString(), text);
        EXPECT_TRUE(core::bindings::filesystem::getTrashDirectory()
                        .getChildFile("info/favorites_presets.json.trashinfo")
                        .existsAsFile());
        EXPECT_EQ(keysIn(loaded()), (Keys{"A"}));
    }
}

TEST_F(Favorites, ARefusedFileThatCannotBeTrashedIsNeverOverwritten)
{
    const auto trash = core::bindings::filesystem::getTrashDirectory();
    ASSERT_TRUE(trash.getParentDirectory().createDirectory());
    // A plain file where the Trash folder belongs makes moving to the Trash fail.
    ASSERT_TRUE(trash.replaceWithText("a file where the Trash folder belongs"));
    // 1000 opening brackets, one closing bracket and no closing brace, so the reader refuses the
    // text.
    const auto text = "{\"favorites\": " + juce::String::repeatedString("[", 1000) + "]";
    writeFile(text);

    auto store = loaded();
    store.toggleFavorite("A");

    // Since the refused file could not be trashed first, it stays byte for byte as it was.
    EXPECT_EQ(file.loadFileAsString(), text);
    EXPECT_TRUE(store.isFavorite("A")) << "kept in memory for this run";
}

// Regression: the writer grew its text a few bytes at a time, so a key of millions of
// characters took minutes to save.
TEST_F(Favorites, AVeryLongKeyLoadsAndSavesInLinearTime)
{
    // Four mebibytes less 100 characters. The loader accepts this key, unlike the five-mebibyte
    // key in the tests above.
    const auto longKey = juce::String::repeatedString("k", 4 * 1024 * 1024 - 100);
    writeFile("{\"favorites\": [\"" + longKey + "\"]}");

    // Thread CPU time rather than wall time, measured over one load and one save.
    const auto started = mivo::test::threadCpuSeconds();
    auto store = loaded();
    store.toggleFavorite("B");
    const auto seconds = mivo::test::threadCpuSeconds() - started;

    EXPECT_LT(seconds, mivo::test::linearReadLimitSeconds);
    EXPECT_TRUE(store.isFavorite(longKey));
    // Both keys survive the save and read back.
    EXPECT_EQ(keysIn(loaded()), (Keys{"B", longKey}));
}
