/*
 * Tests a SettingsDropdown placed in a host component whose child carries the root ID, by opening
 * its popup list with a press and checking the list's geometry, how the mouse and keys choose, how
 * it is dismissed and cleaned up later, how it paints and how it stays modal. The fixture gives
 * every test the same six options and records each id reported through onChange in changes.
 * Dismissing a list only hides it; the dropdown still returns it from getPopup until
 * runCallsPostedSoFar runs the posted clean-up, which is why most tests flush posted calls before
 * expecting a null popup.
 */
#include "gui/overlays/settings/SettingsDropdown.h"
#include "gui/look/SchemeColourId.h"
#include "tests/gui/widgets/WidgetFixture.h"
#include "tests/support/MessagePump.h"

#include <vector>

namespace mivo::gui_test
{
namespace
{
using Option = SettingsDropdown::Option;
using DropdownList = SettingsDropdown::DropdownList;

std::vector<Option> sixOptions()
{
    // Id 5 comes first, so row index and id differ: row 1 holds id 0 and row 4 holds id 3. The
    // tests that name rows depend on this order.
    return {{5, "MIN"}, {0, "64n"}, {1, "32n"}, {2, "16n"}, {3, "8n"}, {4, "4n"}};
}

// A top-level host holding the editor's root content, with one dropdown in it at (100, y).
class SettingsDropdownTest : public WidgetFixture
{
protected:
    // The root gets guiRootId so that the dropdown finds it and uses its bottom edge to limit the
    // list's height. The look-and-feel is set on the host before any child is added.
    SettingsDropdownTest()
    {
        host.setLookAndFeel(&look);
        host.setBounds(0, 0, 1050, 467);
        root.setComponentID(SettingsDropdown::guiRootId);
        root.setBounds(0, 0, 1050, 467);
        host.addAndMakeVisible(root);
        root.addAndMakeVisible(dropdown);
        placeDropdownAt(100);
        dropdown.setOptions(sixOptions());
        // Every reported id is appended, so tests can check both how many changes came and in what
        // order.
        dropdown.onChange = [this](int id) { changes.push_back(id); };
    }

    // The look-and-feel is detached and posted calls, such as a pending list clean-up, are run
    // while the dropdown and host still exist.
    ~SettingsDropdownTest() override
    {
        host.setLookAndFeel(nullptr);
        mivo::test::runCallsPostedSoFar();
    }

    // X stays at 100 and the box is 160 by 24, so an opened list is expected at y + 24 in host
    // coordinates, 158 wide.
    void placeDropdownAt(int y) { dropdown.setBounds(100, y, 160, 24); }

    DropdownList& open()
    {
        press(dropdown, {10.0f, 10.0f});
        EXPECT_NE(dropdown.getPopup(), nullptr);
        return *dropdown.getPopup();
    }

    // Rows are 25 pixels tall at the default font (rowHeightFor(14) is 25), so row 3's centre in
    // content coordinates is 3 * 25 + 12 = 87.
    float rowCentre(int row) const { return static_cast<float>(row * 25 + 12); }

    juce::Component host;
    juce::Component root;
    SettingsDropdown dropdown;
    std::vector<int> changes;
};
} // namespace

TEST_F(SettingsDropdownTest, ListHeightFollowsTheRowsAndStopsFivePixelsAboveTheRoot)
{
    // Row height follows the font: sizes 14, 16 and 11 give 25, 28 and 22.
    EXPECT_EQ(SettingsDropdown::rowHeightFor(juce::Font(14.0f)), 25);
    EXPECT_EQ(SettingsDropdown::rowHeightFor(juce::Font(16.0f)), 28);
    EXPECT_EQ(SettingsDropdown::rowHeightFor(juce::Font(11.0f)), 22);

    // Each case gives the list height expected for a given box position and option count. Six rows
    // take 6 * 25 + 4 = 154, and the list must end at least 5 pixels above the root's bottom at
    // 467.
    const struct
    {
        int dropdownY;
        int options;
        int height;
        bool scrollBar;
    } cases[] = {
        {100, 6, 154, false}, // room enough
        {284, 6, 154, false}, // the root ends exactly 159 below the dropdown
        {285, 6, 153, true},  // one pixel short
        {100, 0, 4, false},   // no options: the frame alone
        {438, 6, 0, true},    // no room at all
        {450, 6, 0, true},    // below the limit: never negative
    };
    for (const auto& c : cases)
    {
        placeDropdownAt(c.dropdownY);
        auto options = sixOptions();
        // Only the first c.options entries are kept; 0 leaves an empty list.
        options.resize(static_cast<std::size_t>(c.options));
        dropdown.setOptions(options);
        auto& list = open();
        // For y 285 the list starts at 309, and 467 - 309 - 5 = 153 is one pixel short of 154. For
        // y 450, 467 - 474 - 5 would be -12, which is clamped to 0.
        EXPECT_EQ(list.getBounds(), juce::Rectangle<int>(100, c.dropdownY + 24, 158, c.height))
            << c.dropdownY;
        // The list is added to the top-level host, not to the root or to the dropdown.
        EXPECT_EQ(list.getParentComponent(), &host) << "the list lives on the top-level component";
        EXPECT_TRUE(list.isCurrentlyModal(false));
        // A scroll bar is expected exactly when the content is taller than the viewport that holds
        // it.
        const bool contentTaller = list.getContent().getHeight() > list.getViewport().getHeight();
        EXPECT_EQ(contentTaller, c.scrollBar) << c.dropdownY;
        if (c.scrollBar)
        {
            // With a scroll bar, the content is narrowed by the bar's thickness.
            EXPECT_EQ(list.getContent().getWidth(),
                      list.getViewport().getWidth() - list.getViewport().getScrollBarThickness());
        }
        // Each round closes its list and runs the clean-up before the next one opens.
        list.dismiss();
        mivo::test::runCallsPostedSoFar();
        EXPECT_EQ(dropdown.getPopup(), nullptr);
    }
}

// Once the root's ID no longer matches, the host's height becomes the limit: 467 - (300 + 24) - 5
// = 138.
TEST_F(SettingsDropdownTest, WithoutTheRootTheTopLevelHeightLimitsTheList)
{
    root.setComponentID("somethingElse");
    placeDropdownAt(300);
    auto& list = open();
    EXPECT_EQ(list.getHeight(), 467 - 324 - 5);
}

// Id 1 (row 2) is selected first, so the choice of row 1 shows that the press position decides the
// row, not the selection or the release position.
TEST_F(SettingsDropdownTest, ThePressedRowWinsAndEvenTheSelectedRowReportsAChange)
{
    dropdown.setSelectedId(1);
    auto& list = open();
    auto& content = list.getContent();
    // Pressed on row 1 ("64n", id 0), released on row 4.
    content.mouseDown(mouseEvent(content, {20.0f, rowCentre(1)}));
    content.mouseUp(mouseEvent(content, {20.0f, rowCentre(4)}, juce::ModifierKeys::leftButtonModifier, 1,
                               {20.0f, rowCentre(1)}));
    EXPECT_EQ(changes, std::vector<int>{0});
    EXPECT_EQ(dropdown.getSelectedId(), 0);
    // Right after the choice, the list is hidden and taken off its parent, but it is still
    // returned by getPopup until posted calls run.
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(list.getParentComponent(), nullptr);
    mivo::test::runCallsPostedSoFar();
    EXPECT_EQ(dropdown.getPopup(), nullptr);

    auto& again = open();
    // Row 1 now holds the selected id 0, and the dropdown still reports it.
    click(again.getContent(), {20.0f, rowCentre(1)});
    EXPECT_EQ(changes, (std::vector<int>{0, 0})) << "choosing the selected option still reports it";
}

TEST_F(SettingsDropdownTest, ADragOfMoreThanSixPixelsKeepsTheListOpenWithNothingChosen)
{
    // The drag starts at row 2's centre, y 62, and moves 6 or 7 pixels. Six still picks row 2 (id
    // 1); seven counts as a drag.
    for (const int distance : {6, 7})
    {
        changes.clear();
        auto& list = open();
        drag(list.getContent(), {20.0f, rowCentre(2)}, {20.0f, rowCentre(2) + static_cast<float>(distance)},
             1);
        if (distance == 6)
        {
            EXPECT_EQ(changes, std::vector<int>{1}) << "six pixels still count as a click";
            mivo::test::runCallsPostedSoFar();
        }
        else
        {
            EXPECT_TRUE(changes.empty());
            EXPECT_TRUE(list.isVisible());
            EXPECT_TRUE(list.getContent().wasDragged());
            list.dismiss();
            mivo::test::runCallsPostedSoFar();
        }
        EXPECT_EQ(dropdown.getPopup(), nullptr);
    }
}

// setSelectedId changes the closed box's label without calling onChange. An open list keeps the
// selection it had when it opened.
TEST_F(SettingsDropdownTest, SelectionFromOutsideNeverReportsAndLeavesAnOpenListAlone)
{
    dropdown.setSelectedId(3);
    EXPECT_EQ(dropdown.getSelectedLabel(), "8n");
    auto& list = open();
    dropdown.setSelectedId(4);
    EXPECT_EQ(dropdown.getSelectedLabel(), "4n");
    EXPECT_EQ(list.getSelectedId(), 3) << "the open list keeps its copy";
    // An id that is not among the options gives an empty label.
    dropdown.setSelectedId(99);
    EXPECT_EQ(dropdown.getSelectedLabel(), "");
    EXPECT_TRUE(changes.empty());
}

// With no options the list is 4 pixels tall. A press at y 1 hits no row, so it closes the list
// without reporting.
TEST_F(SettingsDropdownTest, AnEmptyListOrAPressBelowTheRowsOnlyDismisses)
{
    dropdown.setOptions({});
    auto& empty = open();
    EXPECT_EQ(empty.getHeight(), 4);
    click(empty.getContent(), {5.0f, 1.0f});
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(empty.isVisible());
}

// Between dismiss and the posted clean-up, a press on the box dismisses again instead of opening a
// second list.
TEST_F(SettingsDropdownTest, APressOnTheDropdownBeforeTheCleanUpDismissesAgainAndOpensNothing)
{
    auto& list = open();
    list.dismiss();
    auto* dismissed = dropdown.getPopup();
    press(dropdown, {10.0f, 10.0f});
    EXPECT_EQ(dropdown.getPopup(), dismissed) << "no second list";
    mivo::test::runCallsPostedSoFar();
    EXPECT_EQ(dropdown.getPopup(), nullptr);
}

// The first dropdown is destroyed after its list is dismissed but before the clean-up runs; the
// posted call must then leave only the root on the host.
TEST_F(SettingsDropdownTest, CleanUpAfterTheDropdownIsGoneDoesNothing)
{
    auto doomed = std::make_unique<SettingsDropdown>();
    root.addAndMakeVisible(*doomed);
    doomed->setBounds(10, 10, 100, 24);
    doomed->setOptions(sixOptions());
    press(*doomed, {5.0f, 5.0f});
    doomed->getPopup()->dismiss();
    doomed.reset();
    EXPECT_TRUE(mivo::test::runCallsPostedSoFar());
    EXPECT_EQ(host.getNumChildComponents(), 1) << "only the root is left";

    // The second dropdown has no options and is destroyed while its list is open; no modal
    // component and no stray list may remain.
    auto open = std::make_unique<SettingsDropdown>();
    root.addAndMakeVisible(*open);
    open->setBounds(10, 10, 100, 24);
    press(*open, {5.0f, 5.0f});
    open.reset(); // with its list still open and modal
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ(host.getNumChildComponents(), 1);
}

// Sixteen options with ids 1 to 16; the selected id 16 sits on row 15.
TEST_F(SettingsDropdownTest, KeysOpenTheListOnTheSelectedRowMoveAndChoose)
{
    std::vector<Option> many;
    for (int i = 0; i < 16; ++i)
        many.push_back({i + 1, juce::String(i + 1)});
    dropdown.setOptions(many);
    dropdown.setSelectedId(16);
    // The list starts at 274, and 467 - 274 - 5 = 188 pixels fit 7 rows of 25 plus the 4-pixel
    // frame.
    placeDropdownAt(250); // room for 7 rows of 25

    // Return, Space and Down each open the list. The hovered row starts on the selection, and the
    // view scrolls so that pixels 375 to 400 are visible.
    for (const auto key : {juce::KeyPress::returnKey, juce::KeyPress::spaceKey, juce::KeyPress::downKey})
    {
        EXPECT_TRUE(dropdown.keyPressed(juce::KeyPress(key)));
        ASSERT_NE(dropdown.getPopup(), nullptr);
        auto& list = *dropdown.getPopup();
        EXPECT_EQ(list.getHoverIndex(), 15) << "opens on the selected row";
        const int viewTop = list.getViewport().getViewPositionY();
        EXPECT_LE(viewTop, 15 * 25);
        EXPECT_GE(viewTop + list.getViewport().getViewHeight(), 16 * 25) << "and shows it";
        EXPECT_TRUE(list.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
        EXPECT_FALSE(list.isVisible());
        mivo::test::runCallsPostedSoFar();
    }
    EXPECT_TRUE(changes.empty()) << "Escape chooses nothing";
    // An unhandled key on the closed box returns false, so it can go to other handlers.
    EXPECT_FALSE(dropdown.keyPressed(juce::KeyPress('a')));

    dropdown.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    auto& list = *dropdown.getPopup();
    // Home, Up, Down and End move the hovered row and clamp at 0 and 15. After End and Up the
    // hover is on row 14. The open list consumes every key, and Space then chooses row 14, which
    // is id 15.
    list.keyPressed(juce::KeyPress(juce::KeyPress::homeKey));
    EXPECT_EQ(list.getHoverIndex(), 0);
    EXPECT_EQ(list.getViewport().getViewPositionY(), 0);
    list.keyPressed(juce::KeyPress(juce::KeyPress::upKey));
    EXPECT_EQ(list.getHoverIndex(), 0) << "stops at the top";
    list.keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    list.keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    EXPECT_EQ(list.getHoverIndex(), 2);
    list.keyPressed(juce::KeyPress(juce::KeyPress::endKey));
    list.keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    EXPECT_EQ(list.getHoverIndex(), 15) << "stops at the bottom";
    list.keyPressed(juce::KeyPress(juce::KeyPress::upKey));
    EXPECT_TRUE(list.keyPressed(juce::KeyPress('x'))) << "no key leaves an open list";
    list.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey));
    EXPECT_EQ(changes, std::vector<int>{15});
}

TEST_F(SettingsDropdownTest, RowsPaintSelectedOverHoveredOverBackground)
{
    // Id 0 is row 1; the hovered row is row 3.
    dropdown.setSelectedId(0); // row 1
    auto& list = open();
    auto& content = list.getContent();
    content.mouseMove(mouseEvent(content, {20.0f, rowCentre(3)}));
    EXPECT_EQ(list.getHoverIndex(), 3);

    const auto image = render(list);
    saveToGallery(image, "settings-dropdown-list");
    // Rows start 2 pixels into the list, so row n is sampled at y 2 + n * 25 + 3, a few pixels
    // inside the row.
    const auto at = [&](int row) { return pixel(image, 4, 2 + row * 25 + 3); };
    // The expected colours are the fillLighter colour for the selected row, the fillLight colour
    // darkened by 0.06 for the hovered row, and the background colour for other rows.
    EXPECT_EQ(hex(at(1)), hex(scheme(SchemeColourId::fillLighter)));
    EXPECT_EQ(hex(at(3)), hex(scheme(SchemeColourId::fillLight).darker(0.06f)));
    EXPECT_EQ(hex(at(0)), hex(scheme(SchemeColourId::background)));

    content.mouseMove(mouseEvent(content, {20.0f, rowCentre(1)}));
    EXPECT_EQ(hex(pixel(render(list), 4, 2 + 25 + 3)), hex(scheme(SchemeColourId::fillLighter)))
        << "the selected colour wins over the hover colour";
    // Leaving the content resets the hover index to -1.
    content.mouseExit(mouseEvent(content, {20.0f, 400.0f}));
    EXPECT_EQ(list.getHoverIndex(), -1);

    const auto border = scheme(SchemeColourId::border);
    // The scroll bar thumb uses the border colour brightened by 0.01.
    EXPECT_EQ(list.getViewport().getVerticalScrollBar().findColour(juce::ScrollBar::thumbColourId),
              border.brighter(0.01f));
}

TEST_F(SettingsDropdownTest, ClosedBoxShowsTheSelectedLabelInItsColourAndNothingElse)
{
    dropdown.setTextColour(juce::Colours::red);
    dropdown.setSelectedId(99);
    // With an unknown id, no pixel close to the text colour is drawn; id 5 shows "MIN".
    EXPECT_EQ(countPixels(render(dropdown), juce::Colours::red, 60), 0) << "an unknown id shows an empty box";
    dropdown.setSelectedId(5);
    EXPECT_GT(countPixels(render(dropdown), juce::Colours::red, 60), 0);
}

// The modal list takes every press outside it; the press reaches nothing else.
TEST_F(SettingsDropdownTest, APressOutsideTheOpenListClosesItAndDoesNothingElse)
{
    // Counts the presses that reach a control behind the open list.
    struct PressCounter : juce::Component
    {
        void mouseDown(const juce::MouseEvent&) override { ++presses; }
        int presses = 0;
    } other;
    root.addAndMakeVisible(other);
    other.setBounds(600, 300, 100, 40);
    // The host is put on the desktop so that clickThroughPeer sends presses through a real peer,
    // as the modal check needs.
    host.addToDesktop(0);
    host.setVisible(true);

    auto& list = open();
    EXPECT_TRUE(list.hasKeyboardFocus(false));
    clickThroughPeer(other, {10, 10});
    EXPECT_EQ(other.presses, 0);
    mivo::test::runCallsPostedSoFar();
    mivo::test::runCallsPostedSoFar();
    EXPECT_EQ(dropdown.getPopup(), nullptr) << "closed and cleaned up";
    EXPECT_TRUE(changes.empty());

    // With the list gone, the same press reaches the control.
    clickThroughPeer(other, {10, 10});
    EXPECT_EQ(other.presses, 1) << "closed again, presses reach the controls";

    // From the keyboard: Escape closes the list and the focus is back on the dropdown.
    dropdown.grabKeyboardFocus();
    dropdown.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_NE(dropdown.getPopup(), nullptr);
    // Opening from the keyboard gives the list the focus, and Escape gives it back to the
    // dropdown.
    EXPECT_TRUE(dropdown.getPopup()->hasKeyboardFocus(false));
    dropdown.getPopup()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_TRUE(dropdown.hasKeyboardFocus(false));
    mivo::test::runCallsPostedSoFar();
    host.removeFromDesktop();
}

} // namespace mivo::gui_test
