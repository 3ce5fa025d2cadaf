/*
 * Checks the sizes BrowserLayout derives from a width and where UnifiedBrowserOverlay places its
 * parts from them. The table test calls BrowserLayout::forSize directly. The fixture tests give
 * the overlay bounds and a fake data source holding one root item, then read back component
 * bounds. The last test opens the editor to see the bounds it gives its browser.
 */
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"
#include "tests/gui/overlays/browser/FakeBrowserSource.h"
#include "tests/gui/support/GuiTestBed.h"

#include <gtest/gtest.h>

using namespace mivo::gui_test;

TEST(BrowserLayoutQuantities, ScaleWithTheWidthAndStopAtTheirFloors)
{
    // Expected quantities for one width, all read at height 400; in every row infoLeft is
    // leftWidth plus three column widths, e.g. 136 + 3 × 228 = 820 and 80 + 3 × 105 = 395.
    const struct
    {
        int width;
        int rowHeight, headerHeight, toggleWidth, leftWidth, columnWidth, infoLeft;
    } cases[] = {
        {1050, 36, 64, 140, 136, 228, 820},
        {500, 26, 48, 100, 80, 105, 395},
        {2000, 68, 121, 266, 260, 435, 1565},
        // The browser inside the editor at its design size.
        {1030, 35, 62, 137, 133, 224, 805},
    };
    // At 2000 the row height 68 is about 36 × 2000/1050, while at 500 the values sit above that
    // proportion, where the test name says they stop.
    for (const auto& c : cases)
    {
        const auto layout = BrowserLayout::forSize(c.width, 400);
        EXPECT_EQ(layout.rowHeight, c.rowHeight) << c.width;
        EXPECT_EQ(layout.headerHeight, c.headerHeight) << c.width;
        EXPECT_EQ(layout.toggleWidth, c.toggleWidth) << c.width;
        EXPECT_EQ(layout.leftWidth, c.leftWidth) << c.width;
        EXPECT_EQ(layout.columnWidth, c.columnWidth) << c.width;
        EXPECT_EQ(layout.infoLeft, c.infoLeft) << c.width;
    }
    // The scale is read at a different height from the table's 400: 500 by 222 gives 0.5.
    EXPECT_FLOAT_EQ(BrowserLayout::forSize(500, 222).scale, 0.5f);
}

class BrowserLayoutPlaces : public GuiTestBed
{
protected:
    BrowserLayoutPlaces()
        : source(home.dataFolder().getChildFile("favourites.json"))
    {
        // The root path "" holds one plain item, enough for showWithDataSource to fill the first
        // column.
        source.tree[""] = {fakeItem("T1")};
    }

    FakeBrowserSource source;
    // Declared after source, so it is destroyed first and never outlives the source it was shown
    // with.
    UnifiedBrowserOverlay overlay;
};

TEST_F(BrowserLayoutPlaces, EveryComponentAtTheDesignSize)
{
    overlay.setBounds(0, 0, 1050, 467);
    overlay.showWithDataSource(&source);
    // The toggle is toggleWidth by rowHeight (140 × 36); the close button's right edge 1003 + 39 =
    // 1042 leaves an 8-pixel margin to 1050.
    EXPECT_EQ(overlay.getKeepOpenToggle().getBounds(), juce::Rectangle<int>(865, 14, 140, 36));
    EXPECT_EQ(overlay.getCloseButton().getBounds(), juce::Rectangle<int>(1003, 12, 39, 39));
    const auto buttons = overlay.getActionButtons();
    // Buttons 0 to 6 stack one rowHeight apart under the header, y = 64 + 36 i, so button 6 ends
    // at 316, where the favourites toggle begins and button 7 follows at 352.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(buttons[(size_t)i]->getBounds(), juce::Rectangle<int>(8, 64 + 36 * i, 120, 36)) << i;
    EXPECT_EQ(overlay.getFavoritesToggle().getBounds(), juce::Rectangle<int>(8, 316, 120, 36));
    EXPECT_EQ(buttons[7]->getBounds(), juce::Rectangle<int>(8, 352, 120, 36));
    for (int k = 0; k < 3; ++k)
    {
        // Column k starts one pixel past its divider at 136 + 228 k, is one pixel narrower than
        // columnWidth and fills the height under the header, 467 − 64 = 403.
        EXPECT_EQ(overlay.getColumn(k).getBounds(), juce::Rectangle<int>(137 + 228 * k, 64, 227, 403)) << k;
        EXPECT_FLOAT_EQ(overlay.getColumn(k).scale, 1.0f);
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(overlay.getLayout().dividerX(i), 136 + 228 * i);
    // The title's box ends where the toggle begins.
    EXPECT_EQ(overlay.getKeepOpenToggle().getX() - 12, 853);
    // The info edit button starts 8 past infoLeft (820), one row below the header, and runs to
    // 1042, the same right margin as the close button.
    EXPECT_EQ(overlay.getInfoEditButton().getBounds(), juce::Rectangle<int>(828, 64 + 36, 214, 36));
}

TEST_F(BrowserLayoutPlaces, AHiddenRandomizeTakesNoSlot)
{
    source.randomizable = false;
    overlay.setBounds(0, 0, 1050, 467);
    overlay.showWithDataSource(&source);
    const auto buttons = overlay.getActionButtons();
    // Button 7 hides when the source cannot randomize, and the favourites toggle keeps its place
    // directly under button 6.
    EXPECT_FALSE(buttons[7]->isVisible());
    EXPECT_EQ(overlay.getFavoritesToggle().getY(), buttons[6]->getBottom());
    source.randomizable = true;
    // Showing again re-reads supportsRandomize, so the same button returns below the toggle.
    overlay.showWithDataSource(&source);
    EXPECT_TRUE(buttons[7]->isVisible());
    EXPECT_EQ(buttons[7]->getY(), overlay.getFavoritesToggle().getBottom());
}

TEST_F(BrowserLayoutPlaces, AWideBrowserScalesItsColumnsRows)
{
    // Only setBounds, with no source shown: the layout follows the bounds alone.
    overlay.setBounds(0, 0, 2000, 889);
    EXPECT_EQ(overlay.getColumn(0).rowHeight(), 68);
    // Column 2 at x = 260 + 1 + 2 × 435 = 1131, width 434, top at headerHeight 121 and reaching
    // the bottom at 889.
    EXPECT_EQ(overlay.getColumn(2).getBounds(), juce::Rectangle<int>(260 + 1 + 2 * 435, 121, 434, 889 - 121));
    // The close button stays 39 square and 8 from the right edge: 2000 − 8 − 39 = 1953.
    EXPECT_EQ(overlay.getCloseButton().getBounds(), juce::Rectangle<int>(1953, 41, 39, 39));
}

TEST_F(BrowserLayoutPlaces, TheEditorPlacesTheBrowserBelowItsHeader)
{
    auto editor = openEditor();
    auto* browser = editor->getBrowserOverlay();
    ASSERT_NE(browser, nullptr);
    // 1030 wide is the table's editor case, hence 35, 62 and 805 below; the browser starts hidden.
    EXPECT_EQ(browser->getBounds(), juce::Rectangle<int>(10, 73, 1030, 384));
    EXPECT_FALSE(browser->isVisible());
    const auto layout = browser->getLayout();
    EXPECT_EQ(layout.rowHeight, 35);
    EXPECT_EQ(layout.headerHeight, 62);
    EXPECT_EQ(layout.infoLeft, 805);
}
