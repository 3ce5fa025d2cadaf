/*
 * Exercises BrowserColumn through a fixture that logs every selection, deselection, double-click
 * and empty-space callback as a string, drives the list content with synthetic mouse events and
 * reads the log back. The geometry tests pin rows of 36 at scale 1 and the one-row gap inserted
 * before the first item that follows folders, which decides where a press in that gap lands. Later
 * tests cover highlight toggling, the drag threshold, scroll-bar room, favourite keys and stars,
 * display text and what clear() resets. The last tests read pixel colours once the column sits
 * under the editor's look-and-feel.
 */
#include "gui/overlays/browser/BrowserColumn.h"
#include "gui/look/MivoLookAndFeel.h"
#include "tests/gui/support/Mouse.h"
#include "tests/gui/support/Pixels.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace mivo::gui_test;
using Item = BrowserColumn::Item;

namespace
{
// Builds a folder row whose path is its own name; the third field set to true is what the column
// counts as a folder when it looks for the folder-to-item change.
Item columnFolder(const juce::String& name)
{
    return {name, name, true, false};
}

// Builds a non-folder row; an empty path makes favoriteKeyFor fall back to folder path and name,
// and factory sets the flag that earns the "[F] " prefix.
Item columnItem(const juce::String& name, const juce::String& path = {}, bool factory = false)
{
    return {name, path, false, factory};
}

// A column that writes down every callback it makes, in order.
class RecordingColumn : public ::testing::Test
{
protected:
    // Fixing the size at 200 by 300 makes the viewport geometry predictable: the empty-column
    // fill, full-width rows and the scroll-bar room all depend on it.
    RecordingColumn()
    {
        column.setBounds(0, 0, 200, 300);
        // Each callback records its kind and, where it gets one, the row name.
        column.onFolderSelected = [this](const juce::String& n, const Item&) { calls.add("folder " + n); };
        column.onFolderDeselected = [this] { calls.add("folder off"); };
        column.onItemSelected = [this](const juce::String& n, const Item&) { calls.add("item " + n); };
        column.onItemDeselected = [this] { calls.add("item off"); };
        column.onItemDoubleClicked = [this](const juce::String& n, const Item&) { calls.add("double " + n); };
        column.onEmptyClick = [this] { calls.add("empty"); };
    }

    // Hits are tested on the list content, so y is in content coordinates; with 36-pixel rows a y
    // of 10 is row 0.
    void clickAt(float y) { click(column.getListContent(), {50.0f, y}); }

    // The callbacks since the last look, in order.
    std::string takeCalls()
    {
        // Clearing after joining means each check sees only the calls since the previous
        // takeCalls; no calls give an empty string.
        const auto taken = calls.joinIntoString(", ").toStdString();
        calls.clear();
        return taken;
    }

    BrowserColumn column;
    juce::StringArray calls;
};
} // namespace

// A scale of 1 gives 36 and other scales multiply it, with 26 as the lowest height: 0.72 would
// give 25.92 and is raised to 26, 0.75 gives 27, and 1.9 gives 68.4, reported as 68.
TEST(BrowserColumnGeometry, RowHeightFollowsTheScaleWithAFloor)
{
    const struct
    {
        float scale;
        int rowHeight;
    } cases[] = {{0.5f, 26}, {0.72f, 26}, {0.75f, 27}, {1.0f, 36}, {1.9f, 68}};
    for (const auto& c : cases)
        EXPECT_EQ(BrowserColumn::rowHeightFor(c.scale), c.rowHeight) << c.scale;
}

TEST_F(RecordingColumn, TheGapRowSplitsBetweenTheLastFolderAndTheFirstItem)
{
    // Folders A and B take 0 to 72, the gap row 72 to 108 and X starts at 108, so the content is
    // four rows, 144 high; boundaryIndex is the index of the first item after the folders.
    column.setItems({columnFolder("A"), columnFolder("B"), columnItem("X")}, {}, {});
    ASSERT_EQ(column.boundaryIndex(), 2);
    EXPECT_EQ(column.rowTop(1), 36);
    EXPECT_EQ(column.rowTop(2), 108);
    EXPECT_EQ(column.contentHeight(), 144);

    // The gap is split at its middle, y 90: 80 goes to folder B above, 100 to X below, 120 is
    // inside X and 150 is past the content.
    const struct
    {
        float y;
        const char* call;
    } presses[] = {{80, "folder B"}, {100, "item X"}, {120, "item X"}, {150, "empty"}};
    for (const auto& p : presses)
    {
        // Re-setting the same rows clears the highlight, so a second press on X reports it again
        // rather than toggling it off.
        column.setItems(column.getItems(), {}, {});
        clickAt(p.y);
        EXPECT_EQ(takeCalls(), p.call) << p.y;
    }
}

TEST_F(RecordingColumn, TheSeparatorRunsThroughTheMiddleOfTheGap)
{
    column.setItems({columnFolder("A"), columnFolder("B"), columnItem("X")}, {}, {});
    auto& list = column.getListContent();
    // The separator is a horizontal line at y 90, the gap's middle: the pixel just above differs,
    // and the same colour reaches x 5 at the left.
    const auto image = render(list);
    const auto separator = pixel(image, 100, 90);
    EXPECT_NE(separator, pixel(image, 100, 89));
    EXPECT_EQ(separator, pixel(image, 5, 90));

    // With only folders or only items there is no folder-to-item change, so no gap is added and
    // two rows are 72 high.
    for (const auto& rows : {std::vector<Item>{columnFolder("A"), columnFolder("B")},
                             std::vector<Item>{columnItem("X"), columnItem("Y")}})
    {
        column.setItems(rows, {}, {});
        EXPECT_FALSE(column.boundaryIndex().has_value());
        EXPECT_EQ(column.contentHeight(), 72);
    }
}

TEST_F(RecordingColumn, OnlyTheFirstFolderToItemChangeGetsAGap)
{
    // Only the A-to-X change gets a gap; the later B-to-Y change does not, so four rows plus one
    // gap make 180.
    column.setItems({columnFolder("A"), columnItem("X"), columnFolder("B"), columnItem("Y")}, {}, {});
    EXPECT_EQ(column.boundaryIndex(), 1);
    EXPECT_EQ(column.contentHeight(), 5 * 36);
}

TEST_F(RecordingColumn, AnEmptyColumnFillsItsViewportAndEveryPressIsEmpty)
{
    // With no rows the list content is stretched to the whole 200 by 300 viewport, so even a press
    // at y 290 reaches it and reports empty space.
    column.setItems({}, {}, {});
    EXPECT_EQ(column.getListContent().getHeight(), 300);
    EXPECT_EQ(column.getListContent().getWidth(), 200);
    clickAt(5);
    clickAt(290);
    EXPECT_EQ(takeCalls(), "empty, empty");
}

TEST_F(RecordingColumn, SmallMovesStillPressLargerOnesOnlyScroll)
{
    column.setItems({columnItem("X"), columnItem("Y")}, {}, {});
    auto& list = column.getListContent();
    // Moves up to 6.5 pixels still count as a press on X; at 7 the gesture only scrolls and no
    // callback fires.
    const struct
    {
        float distance;
        bool selects;
    } moves[] = {{6.0f, true}, {6.5f, true}, {7.0f, false}};
    for (const auto& m : moves)
    {
        column.setItems(column.getItems(), {}, {});
        drag(list, {50.0f, 10.0f}, {50.0f + m.distance, 10.0f}, 1);
        EXPECT_EQ(takeCalls(), m.selects ? "item X" : "") << m.distance;
    }

    // Out and back: the press has become a drag for good.
    press(list, {50.0f, 10.0f});
    // The first drag goes 10 pixels, past the threshold, so returning to the start and releasing
    // there still reports nothing.
    list.mouseDrag(
        mouseEvent(list, {60.0f, 10.0f}, juce::ModifierKeys::leftButtonModifier, 1, {50.0f, 10.0f}));
    list.mouseDrag(
        mouseEvent(list, {50.0f, 10.0f}, juce::ModifierKeys::leftButtonModifier, 1, {50.0f, 10.0f}));
    list.mouseUp(mouseEvent(list, {50.0f, 10.0f}, juce::ModifierKeys::leftButtonModifier, 1, {50.0f, 10.0f}));
    EXPECT_EQ(takeCalls(), "");
}

TEST_F(RecordingColumn, TheRowIsTheOneWhereTheButtonWentDown)
{
    column.setItems({columnItem("X"), columnItem("Y")}, {}, {});
    auto& list = column.getListContent();
    // No drag event comes between down and up, so a release 30 pixels lower on row Y still counts
    // as a press, and the row reported is the one under the down position.
    list.mouseDown(mouseEvent(list, {50.0f, 10.0f}));
    list.mouseUp(mouseEvent(list, {50.0f, 40.0f}, juce::ModifierKeys::leftButtonModifier, 1, {50.0f, 10.0f}));
    EXPECT_EQ(takeCalls(), "item X");
}

TEST_F(RecordingColumn, PressesToggleOneHighlightAtATime)
{
    // Folder A is 0 to 36, the gap 36 to 72 and X 72 to 108, so y 76 lands on X.
    column.setItems({columnFolder("A"), columnItem("X")}, {}, {});
    clickAt(40 + 36); // X, below the gap
    clickAt(40 + 36);
    EXPECT_EQ(takeCalls(), "item X, item off");

    clickAt(40 + 36);
    // Pressing the folder while X is highlighted moves the single highlight to A and empties
    // selectedItemName without an item off callback.
    clickAt(10);
    EXPECT_EQ(takeCalls(), "item X, folder A");
    EXPECT_EQ(column.selectedFolderName, "A");
    EXPECT_EQ(column.selectedItemName, "");

    // A second press on the highlighted folder clears it and empties selectedFolderName.
    clickAt(10);
    EXPECT_EQ(takeCalls(), "folder off");
    EXPECT_EQ(column.selectedFolderName, "");
}

TEST_F(RecordingColumn, ADoubleClickReportsAfterBothPresses)
{
    column.setItems({columnFolder("A"), columnItem("X")}, {}, {});
    auto& list = column.getListContent();
    const juce::Point<float> onX{50.0f, 80.0f};
    // The two single clicks toggle X on and off first; the double-click callback follows for an
    // item.
    click(list, onX);
    click(list, onX);
    list.mouseDoubleClick(mouseEvent(list, onX, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ(takeCalls(), "item X, item off, double X");

    const juce::Point<float> onA{50.0f, 10.0f};
    // On a folder only the two toggles appear; no double callback is made.
    click(list, onA);
    click(list, onA);
    list.mouseDoubleClick(mouseEvent(list, onA, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ(takeCalls(), "folder A, folder off");
}

TEST_F(RecordingColumn, AnInertRowIsNeverHighlightedAndPressesAsEmptySpace)
{
    // An inert row keeps the name passed to setItems as selectedItemName, yet highlightedRow stays
    // -1 and both a press on it and selectRow(0) report empty space.
    Item placeholder = columnItem("(No favorites)");
    placeholder.isInert = true;
    column.setItems({placeholder}, "(No favorites)", {});
    EXPECT_EQ(column.highlightedRow(), -1);
    clickAt(10);
    column.selectRow(0);
    EXPECT_EQ(takeCalls(), "empty, empty");
    EXPECT_EQ(column.selectedItemName, "(No favorites)");
}

TEST_F(RecordingColumn, TheCallbacksCarryThePressedRow)
{
    // The Item handed to the callback is the pressed row itself, so its path is the one given here
    // rather than one built from the name.
    column.setItems({columnItem("X", "Deep/Folder/X")}, {}, {});
    juce::String path;
    column.onItemSelected = [&path](const juce::String&, const Item& row) { path = row.path; };
    clickAt(10);
    EXPECT_EQ(path, "Deep/Folder/X");
}

TEST_F(RecordingColumn, ATallListMakesRoomForTheScrollBar)
{
    // Twenty rows need 720 pixels against a 300-high viewport, so the list content narrows by 10
    // to leave the scroll bar room; a single row fits and gets the full 200 back.
    std::vector<Item> rows;
    for (int i = 0; i < 20; ++i)
        rows.push_back(columnItem("Item " + juce::String(i)));
    column.setItems(rows, {}, {});
    EXPECT_EQ(column.getListContent().getWidth(), 190);
    EXPECT_EQ(column.getListContent().getHeight(), 20 * 36);

    column.setItems({columnItem("X")}, {}, {});
    EXPECT_EQ(column.getListContent().getWidth(), 200);
}

TEST_F(RecordingColumn, StarsFollowTheStoreByPathOrByFolderAndName)
{
    // A temporary JSON file backs the store and is deleted at the end.
    const auto file = juce::File::createTempFile("favourites.json");
    FavoritesStore store(file);
    store.toggleFavorite("Kits/X");
    store.toggleFavorite("Top");
    column.favoritesStore = &store;

    // A row with a path keys by that path whatever folderPath is; without one the key is the bare
    // name, or folderPath, a slash and the name once folderPath is set, so Top becomes Else/Top.
    EXPECT_EQ(column.favoriteKeyFor(columnItem("X", "Kits/X")), "Kits/X");
    EXPECT_EQ(column.favoriteKeyFor(columnItem("Top")), "Top");
    column.folderPath = "Else";
    EXPECT_EQ(column.favoriteKeyFor(columnItem("X", "Kits/X")), "Kits/X");
    EXPECT_EQ(column.favoriteKeyFor(columnItem("Top")), "Else/Top");

    // A starred row has ink near its right end; an unstarred one does not.
    column.folderPath = {};
    column.setItems({columnItem("X", "Kits/X"), columnItem("Y", "Kits/Y")}, {}, {});
    const auto image = render(column.getListContent());
    // The background is sampled at the top-right corner, where no star is drawn.
    const auto background = pixel(image, 199, 1);
    // Counts pixels that differ from the background in the strip x 176 to 191 across one 36-pixel
    // row; starred X must show more than 20, unstarred Y none.
    const auto inkNearRight = [&](int top)
    {
        int ink = 0;
        for (int x = 200 - 24; x < 200 - 8; ++x)
            for (int y = top; y < top + 36; ++y)
                ink += pixel(image, x, y) != background;
        return ink;
    };
    EXPECT_GT(inkNearRight(0), 20);
    EXPECT_EQ(inkNearRight(36), 0);
    file.deleteFile();
}

TEST_F(RecordingColumn, TheModifiedMarkAndFactoryPrefixBelongToItemRowsOnly)
{
    // The mark needs showModified, an item row, a name equal to modifiedName and folderPath equal
    // to modifiedCategory; switching folderPath to Other drops it.
    column.folderPath = "Kits";
    column.modifiedName = "X";
    column.modifiedCategory = "Kits";
    column.showModified = true;
    EXPECT_EQ(column.displayTextFor(columnItem("X")), "X *");
    EXPECT_EQ(column.displayTextFor(columnItem("Y")), "Y");
    EXPECT_EQ(column.displayTextFor(columnFolder("X")), "X");
    column.folderPath = "Other";
    EXPECT_EQ(column.displayTextFor(columnItem("X")), "X");

    column.showModified = false;
    // The prefix goes only on factory item rows; a folder with the factory flag shows its bare
    // name.
    column.showFactoryPrefix = true;
    EXPECT_EQ(column.displayTextFor(columnItem("X", {}, true)), "[F] X");
    EXPECT_EQ(column.displayTextFor(columnItem("X", {}, false)), "X");
    EXPECT_EQ(column.displayTextFor({"F", "F", true, true}), "F");
}

TEST_F(RecordingColumn, ClearKeepsTheDisplayFields)
{
    // clear() empties the rows, both selections, editName and editTarget, but leaves editIsFolder,
    // folderPath and showFactoryPrefix as they were.
    column.setItems({columnItem("X")}, "X", "A");
    column.editName = "X";
    column.editTarget = true;
    column.editIsFolder = true;
    column.folderPath = "Kits";
    column.showFactoryPrefix = true;
    column.clear();
    EXPECT_TRUE(column.getItems().empty());
    EXPECT_EQ(column.selectedItemName, "");
    EXPECT_EQ(column.selectedFolderName, "");
    EXPECT_EQ(column.editName, "");
    EXPECT_FALSE(column.editTarget);
    EXPECT_TRUE(column.editIsFolder);
    EXPECT_EQ(column.folderPath, "Kits");
    EXPECT_TRUE(column.showFactoryPrefix);
}

// A column under the editor's look-and-feel with the default palette.
class SchemedColumn : public RecordingColumn
{
protected:
    // The column is added to a parent that carries the look with the default scheme applied, so
    // the column takes its colours through that parent.
    SchemedColumn()
    {
        look.applyScheme(scheme);
        parent.setLookAndFeel(&look);
        parent.setBounds(0, 0, 200, 300);
        parent.addAndMakeVisible(column);
    }

    // The column lives in the base fixture and is destroyed after parent and look, so it is taken
    // out of parent and the look-and-feel is unset first.
    ~SchemedColumn() override
    {
        parent.removeChildComponent(&column);
        parent.setLookAndFeel(nullptr);
    }

    ColorScheme scheme;
    MivoLookAndFeel look;
    juce::Component parent;
};

TEST_F(SchemedColumn, TheScrollBarTakesTheBorderALittleLighterWhenTheColumnIsAdded)
{
    // The thumb colour is compared as a whole ARGB value set once the column is added under the
    // look.
    EXPECT_EQ(column.getViewport().getVerticalScrollBar().findColour(juce::ScrollBar::thumbColourId),
              juce::Colour(0xff5a5f60));
}

TEST_F(SchemedColumn, SelectionEditTargetAndTheColumnsBar)
{
    // X, the selected row, spans 0 to 36; Y, the rename target because editName matches and it is
    // not a folder, spans 36 to 72; Z spans 72 to 108. Each is sampled at x 4, halfway down.
    column.setItems({columnItem("X"), columnItem("Y"), columnItem("Z")}, "X", {});
    column.editName = "Y";
    column.editIsFolder = false;
    auto image = render(column);
    // Left of the text: selection fill, the rename row in Accent, an unmarked row in Background.
    EXPECT_EQ(hex(pixel(image, 4, 18)), "#38383c");
    EXPECT_EQ(hex(pixel(image, 4, 36 + 18)), hex(scheme.accent));
    EXPECT_EQ(pixel(image, 4, 72 + 18).getAlpha(), 0);
    EXPECT_EQ(pixel(image, 4, 36).getAlpha(), 0) << "a row's fill leaves a pixel between rows";

    // A folder of the same name is not the rename target.
    column.editIsFolder = true;
    image = render(column);
    EXPECT_EQ(pixel(image, 4, 36 + 18).getAlpha(), 0);

    // With editTarget set, the pixel at y 2 is Accent and the one at y 3 has the same colour as
    // the selection fill.
    column.editTarget = true;
    image = render(column);
    EXPECT_EQ(hex(pixel(image, 100, 2)), hex(scheme.accent));
    EXPECT_EQ(hex(pixel(image, 100, 3)), "#38383c");
}
