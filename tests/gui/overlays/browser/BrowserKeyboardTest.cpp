/*
 * Drives UnifiedBrowserOverlay with key presses over a fake source holding a small tree: top-level
 * folders A and B with items T1 and T2, A holding Sub and a1 to a3, and one item each in A/Sub and
 * B. Each case reopens the overlay with a2 in A current, so column 0 lists the top level, column 1
 * lists A and a2 is selected; the test then checks the active column, the selection and each
 * column's chosen folder path. Other tests cover which keys the overlay claims, paging and
 * scrolling, keyboard focus, pruning stale favourites on show, and loading a favourite from its
 * own folder.
 */
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"
#include "tests/gui/overlays/browser/FakeBrowserSource.h"
#include "tests/gui/support/GuiTestBed.h"

#include <gtest/gtest.h>

using namespace mivo::gui_test;

namespace
{
class BrowserKeys : public GuiTestBed
{
protected:
    // The favourites file sits in the test bed's data folder, and closes counts each onClose call.
    BrowserKeys()
        : source(home.dataFolder().getChildFile("favourites.json"))
    {
        source.tree[""] = {fakeFolder("A"), fakeFolder("B"), fakeItem("T1"), fakeItem("T2")};
        source.tree["A"] = {fakeFolder("Sub", "A"), fakeItem("a1", "A"), fakeItem("a2", "A"),
                            fakeItem("a3", "A")};
        source.tree["A/Sub"] = {fakeItem("s1", "A/Sub")};
        source.tree["B"] = {fakeItem("b1", "B")};
        source.currentName = "a2";
        source.currentCategory = "A";
        overlay.setBounds(0, 0, 1030, 384);
        overlay.onClose = [this] { ++closes; };
    }

    // Returns whether the overlay handled the key; false leaves the key for other components.
    bool key(int code) { return overlay.keyPressed(juce::KeyPress(code)); }

    FakeBrowserSource source;
    UnifiedBrowserOverlay overlay;
    int closes = 0;
};
} // namespace

TEST_F(BrowserKeys, ArrowsHomeEndAndTheColumnKeysMoveAsPresses)
{
    const int down = juce::KeyPress::downKey, up = juce::KeyPress::upKey, left = juce::KeyPress::leftKey,
              right = juce::KeyPress::rightKey, home_ = juce::KeyPress::homeKey, end = juce::KeyPress::endKey;
    // Column 1 holds Sub, then the gap, then a1, a2 and a3, so Home lands on the folder Sub, End
    // on a3, and a second Down stays on a3.
    const struct
    {
        std::vector<int> keys;
        int activeColumn;
        const char* item;
        const char* folder;
        const char* path0;
        const char* path1;
    } cases[] = {
        {{}, 1, "a2", "A", "A", ""},
        {{down}, 1, "a3", "A", "A", ""},
        {{down, down}, 1, "a3", "A", "A", ""},
        {{up}, 1, "a1", "A", "A", ""},
        // Over the gap onto the folder, which lists itself in the next column.
        {{up, up}, 1, "", "", "A", "A/Sub"},
        {{home_}, 1, "", "", "A", "A/Sub"},
        {{end}, 1, "a3", "A", "A", ""},
        {{home_, right}, 2, "s1", "A/Sub", "A", "A/Sub"},
        // On an item Right goes nowhere.
        {{right}, 1, "a2", "A", "A", ""},
        // The previous column's folder is chosen afresh.
        {{left}, 0, "", "", "A", ""},
        {{left, down}, 0, "", "", "B", ""},
        {{left, end}, 0, "T2", "", "", ""},
        {{left, end, up, up}, 0, "", "", "B", ""},
        {{home_, right, left}, 1, "", "", "A", "A/Sub"},
    };
    for (const auto& c : cases)
    {
        // Showing again restores the start state, so every case's keys begin from a2.
        overlay.showWithDataSource(&source);
        for (const int code : c.keys)
            EXPECT_TRUE(key(code));
        const auto label = ::testing::PrintToString(c.keys);
        EXPECT_EQ(overlay.getActiveColumn(), c.activeColumn) << label;
        EXPECT_EQ(overlay.getSelectedItemName(), c.item) << label;
        EXPECT_EQ(overlay.getSelectedItemFolder(), c.folder) << label;
        EXPECT_EQ(overlay.getColumnPath(0), c.path0) << label;
        EXPECT_EQ(overlay.getColumnPath(1), c.path1) << label;
    }
    // Moving never loads an item or closes the browser.
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(source.loads.isEmpty());
}

TEST_F(BrowserKeys, ReturnOpensTheItemAndOtherKeysPassOn)
{
    overlay.showWithDataSource(&source);
    // Space, a letter and Command with Down are not claimed, and the overlay stays open.
    EXPECT_FALSE(key(juce::KeyPress::spaceKey));
    EXPECT_FALSE(overlay.keyPressed(juce::KeyPress('a')));
    EXPECT_FALSE(
        overlay.keyPressed(juce::KeyPress(juce::KeyPress::downKey, juce::ModifierKeys::commandModifier, 0)));
    EXPECT_TRUE(overlay.isVisible());

    // Down moves to a3; Return then loads it as folder|name, hides the overlay and calls onClose
    // once.
    EXPECT_TRUE(key(juce::KeyPress::downKey));
    EXPECT_TRUE(key(juce::KeyPress::returnKey));
    EXPECT_EQ(source.loads, juce::StringArray("A|a3"));
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(closes, 1);

    // With nothing selected Return is not the browser's.
    overlay.showWithDataSource(&source);
    // Left selects folder A in column 0 and leaves no item selected, so Return goes unhandled and
    // onClose is not called again.
    key(juce::KeyPress::leftKey);
    EXPECT_FALSE(key(juce::KeyPress::returnKey));
    EXPECT_EQ(closes, 1);
}

TEST_F(BrowserKeys, EscapeClosesOnce)
{
    overlay.showWithDataSource(&source);
    // Escape is handled, hides the overlay and calls onClose exactly once.
    EXPECT_TRUE(key(juce::KeyPress::escapeKey));
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(closes, 1);
}

TEST_F(BrowserKeys, RowsMovedToScrollIntoViewAndPagesMoveByAViewful)
{
    // Forty top-level items with zero-padded numbers, Item 00 being current.
    std::vector<FileMenuDataSource::Item> many;
    for (int i = 0; i < 40; ++i)
        many.push_back(fakeItem("Item " + juce::String(i).paddedLeft('0', 2)));
    source.tree[""] = many;
    source.currentName = "Item 00";
    source.currentCategory = {};
    overlay.showWithDataSource(&source);

    auto& column = overlay.getColumn(0);
    // Page Down moves by rowsPerPage, so from Item 00 it lands on the item numbered perPage.
    const int perPage = column.rowsPerPage();
    ASSERT_GT(perPage, 1);
    key(juce::KeyPress::pageDownKey);
    EXPECT_EQ(overlay.getSelectedItemName(), "Item " + juce::String(perPage).paddedLeft('0', 2));

    key(juce::KeyPress::endKey);
    EXPECT_EQ(overlay.getSelectedItemName(), "Item 39");
    auto& viewport = column.getViewport();
    // After End the view is scrolled just far enough that row 39's bottom edge meets the
    // viewport's bottom.
    EXPECT_EQ(viewport.getViewPositionY() + viewport.getViewHeight(), column.rowTop(39) + column.rowHeight());

    key(juce::KeyPress::homeKey);
    // Home scrolls back to the top, and Page Up from the first row stays on it.
    EXPECT_EQ(viewport.getViewPositionY(), 0);
    key(juce::KeyPress::pageUpKey);
    EXPECT_EQ(overlay.getSelectedItemName(), "Item 00");
}

TEST_F(BrowserKeys, TheBrowserTakesTheFocusItsButtonsNever)
{
    // Only the overlay wants focus, so key presses reach its keyPressed rather than a button,
    // toggle, column or list.
    EXPECT_TRUE(overlay.getWantsKeyboardFocus());
    for (auto* button : overlay.getActionButtons())
        EXPECT_FALSE(button->getWantsKeyboardFocus()) << button->getButtonText();
    for (juce::Component* other : std::initializer_list<juce::Component*>{
             &overlay.getKeepOpenToggle(), &overlay.getFavoritesToggle(), &overlay.getCloseButton(),
             &overlay.getInfoEditButton(), &overlay.getColumn(0), &overlay.getColumn(0).getListContent()})
        EXPECT_FALSE(other->getWantsKeyboardFocus());
}

TEST_F(BrowserKeys, AnEmptyTopLevelPrunesNoFavourites)
{
    // With an empty tree both favourites survive the show, the one naming a1 and the one naming a
    // missing item.
    source.favorites.toggleFavorite("A/a1");
    source.favorites.toggleFavorite("A/gone");
    source.tree.clear();
    overlay.showWithDataSource(&source);
    EXPECT_TRUE(source.favorites.isFavorite("A/a1"));
    EXPECT_TRUE(source.favorites.isFavorite("A/gone"));
}

TEST_F(BrowserKeys, ThePruneListsEachFolderOnce)
{
    // Four keys exist in the tree; A/gone names a missing item and Nowhere/x a missing folder.
    for (const auto* key : {"A/a1", "A/a2", "A/gone", "B/b1", "T1", "Nowhere/x"})
        source.favorites.toggleFavorite(key);
    // The counter is zeroed so that only listings made by this show are measured.
    source.listings = 0;
    source.currentName = "T1";
    source.currentCategory = {};
    overlay.showWithDataSource(&source);
    // The prune: the top level, A, B and Nowhere; then the showing lists the top level again.
    EXPECT_EQ(source.listings, 5);
    // Four remain: A/a1, A/a2, B/b1 and T1.
    EXPECT_EQ(source.favorites.getSortedFavorites().size(), 4u);
    EXPECT_FALSE(source.favorites.isFavorite("A/gone"));
    EXPECT_FALSE(source.favorites.isFavorite("Nowhere/x"));
}

TEST_F(BrowserKeys, FavouritesOfTheSameNameOpenFromTheirOwnFolder)
{
    overlay.showWithDataSource(&source);
    // The favourites view lists rows by path; the pressed row's own folder is used.
    auto& column = overlay.getColumn(0);
    // Setting the favourites toggle and calling its callback by hand switches to the favourites
    // view; the column then gets two rows named x from folders One and Two.
    overlay.getFavoritesToggle().isOn = true;
    overlay.getFavoritesToggle().onToggle(true);
    column.setItems({fakeItem("x", "One"), fakeItem("x", "Two")}, {}, {});
    // With no folders there is no gap, so y rowHeight + 5 falls inside the second row, and the
    // load names that row's folder, Two.
    column.getListContent().mouseDoubleClick(
        mouseEvent(column.getListContent(), {20.0f, static_cast<float>(column.rowHeight()) + 5.0f},
                   juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ(source.loads.joinIntoString(","), "Two|x");
}
