/*
 * Tests how favoriteslisting turns a FavoritesStore's keys into browser rows. rowsOf lists every
 * key, rowForKey builds one row from a key, and folderOf and isPlaceholder read a row back. Each
 * test gets a store on a file inside a fresh TemporaryHome. Rows are checked by name, path, and
 * the folder, factory and inert flags.
 */
#include "managers/browser/FavoritesListing.h"

#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
// Keeps only the display names, so the order of a whole listing can be compared in one
// expectation.
std::vector<juce::String> namesOf(const std::vector<FileMenuDataSource::Item>& rows)
{
    std::vector<juce::String> names;
    for (const auto& row : rows)
        names.push_back(row.name);
    return names;
}

class FavoritesRows : public testing::Test
{
protected:
    mivo::test::TemporaryHome home;
    // The file does not exist yet, so each test starts with no favourites.
    FavoritesStore store{home.path().getChildFile("favorites.json")};
};
} // namespace

TEST_F(FavoritesRows, AnEmptyStoreShowsOneInertPlaceholder)
{
    const auto rows = favoriteslisting::rowsOf(store);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "(No favorites)");
    EXPECT_TRUE(rows[0].path.isEmpty());
    EXPECT_FALSE(rows[0].isFolder);
    EXPECT_FALSE(rows[0].isFactory);
    EXPECT_TRUE(rows[0].isInert);
    EXPECT_TRUE(favoriteslisting::isPlaceholder(rows[0]));

    // An item that happens to carry that name is a favourite like any other.
    store.toggleFavorite("(No favorites)");
    const auto real = favoriteslisting::rowsOf(store);
    ASSERT_EQ(real.size(), 1u);
    // The name is the same as the placeholder's but the row is not inert, so isPlaceholder does
    // not go by the name alone.
    EXPECT_FALSE(real[0].isInert);
    EXPECT_FALSE(favoriteslisting::isPlaceholder(real[0]));
}

TEST_F(FavoritesRows, RowsGoByNameIgnoringCaseWithTheKeyAsPath)
{
    // The keys mix case, folders and a factory folder. The order must come from the part after the
    // last slash, compared without case: "apple" from z/ comes before "Banana" from a/.
    for (const auto* key : {"a/Banana", "z/apple", "[Factory] Simple/Cherry", "B/Groove", "A/Groove", "Top"})
        store.toggleFavorite(key);

    const auto rows = favoriteslisting::rowsOf(store);
    EXPECT_EQ(namesOf(rows),
              (std::vector<juce::String>{"apple", "Banana", "Cherry", "Groove", "Groove", "Top"}));
    EXPECT_EQ(rows[0].path, "z/apple");
    EXPECT_EQ(rows[1].path, "a/Banana");
    // Equal names keep apart by their keys, in key order.
    EXPECT_EQ(rows[3].path, "A/Groove");
    EXPECT_EQ(rows[4].path, "B/Groove");

    for (const auto& row : rows)
    {
        EXPECT_FALSE(row.isFolder);
        // Only the key whose first folder is "[Factory] Simple" is flagged as factory, even though
        // its row shows just "Cherry".
        EXPECT_EQ(row.isFactory, row.path == "[Factory] Simple/Cherry") << row.path;
    }
}

TEST_F(FavoritesRows, NamesAndFoldersComeFromTheKey)
{
    struct Case
    {
        const char* key;
        const char* name;
        const char* folder;
        bool factory;
    };
    // The last two rows are edge cases. A "[Factory]" name under a user folder is not factory,
    // because the prefix has to start the key rather than the name. A key ending in a slash keeps
    // the whole key as its name, and its folder is the part before the slash.
    const Case cases[] = {
        {"Top", "Top", "", false},
        {"A/B/Deep", "Deep", "A/B", false},
        {"[Factory] Init", "[Factory] Init", "", true},
        {"[Factory] Complex/A Boom", "A Boom", "[Factory] Complex", true},
        {"Mine/[Factory] X", "[Factory] X", "Mine", false},
        {"Trailing/", "Trailing/", "Trailing", false},
    };
    for (const auto& c : cases)
    {
        const auto row = favoriteslisting::rowForKey(c.key);
        EXPECT_EQ(row.name, c.name) << c.key;
        // The path is the key unchanged, whatever name is shown.
        EXPECT_EQ(row.path, c.key);
        EXPECT_EQ(favoriteslisting::folderOf(row), c.folder) << c.key;
        EXPECT_EQ(row.isFactory, c.factory) << c.key;
    }
}
