/*
 * Paints the preset browser inside the editor under the Dark scheme and checks pixel and
 * scroll-bar colours. SetUp loads the factory Init preset, opens the browser, renders the whole
 * editor once into image and files it in the gallery. Most tests sample that image, first mapping
 * browser, list or scroll-bar coordinates into editor coordinates. The others change state first
 * and render again.
 */
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"
#include "managers/presets/PresetManager.h"
#include "tests/gui/overlays/browser/FakeBrowserSource.h"
#include "tests/gui/support/GuiTestBed.h"

#include <gtest/gtest.h>

using namespace mivo::gui_test;

// The Dark scheme's browser, painted in the editor as the user sees it.
class BrowserPaint : public GuiTestBed
{
protected:
    void SetUp() override
    {
        // Loading Init first gives the browser a current preset, whose row the fill test looks up.
        auto& p = makeProcessor();
        ASSERT_TRUE(p.presetManager->loadPreset("[Factory] Init", {}));
        editor = openEditor();
        browser = editor->getBrowserOverlay();
        editor->togglePresetBrowser();
        ASSERT_TRUE(browser->isVisible());
        image = render(*editor);
        saveToGallery(image, "browser-presets-dark");
    }

    // The editor is dropped before the test bed's own teardown runs.
    void TearDown() override { editor.reset(); }

    // Where a point of the browser lies in the editor's image.
    juce::Colour at(int x, int y) const { return pixel(image, browser->getX() + x, browser->getY() + y); }

    std::unique_ptr<KorvelZQRMivoEditor> editor;
    UnifiedBrowserOverlay* browser = nullptr;
    juce::Image image;
};

TEST_F(BrowserPaint, DividersOutlineAndBackgroundInTheSchemesColours)
{
    // Sampled 20 pixels above the editor's bottom edge at 467.
    const int bottom = 467 - 20;
    // Browser x 10 plus the editor layout's dividers 133 + 224 i gives 143, 367, 591 and 815; one
    // pixel left of each, and at 144, the background shows, so a divider is one pixel wide.
    for (const int x : {143, 367, 591, 815})
    {
        EXPECT_EQ(hex(pixel(image, x, bottom)), "#313135") << x;
        EXPECT_EQ(hex(pixel(image, x - 1, bottom)), "#101010") << x;
    }
    EXPECT_EQ(hex(pixel(image, 144, bottom)), "#101010");
    // x 10 is where the browser's bounds begin in the editor, sampled for the outline colour.
    EXPECT_EQ(hex(pixel(image, 10, 300)), "#595e5f");
    // The header rule spans the browser's width.
    EXPECT_EQ(hex(at(500, browser->getLayout().headerHeight - 1)), "#313135");
}

TEST_F(BrowserPaint, TheCurrentPresetsRowIsFilledAndTheGapCarriesTheSeparator)
{
    // The current preset's row is found by name instead of assuming its index.
    auto& column = browser->getColumn(0);
    int initRow = -1;
    const auto& rows = column.getItems();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == "[Factory] Init")
            initRow = static_cast<int>(i);
    ASSERT_GE(initRow, 0);
    // A point 4 in and 3 down inside the row, mapped from the list content into the editor,
    // samples the row's fill.
    const auto inEditor =
        editor->getLocalPoint(&column.getListContent(), juce::Point<int>(4, column.rowTop(initRow) + 3));
    EXPECT_EQ(hex(pixel(image, inEditor.x, inEditor.y)), "#38383c");

    ASSERT_TRUE(column.boundaryIndex().has_value());
    // With b = boundaryIndex and h = rowHeight, (b + 1)·h − h/2 is the middle of row b; with h =
    // 35 that is 17 above its bottom.
    const int separatorY =
        editor
            ->getLocalPoint(&column.getListContent(),
                            juce::Point<int>(0, (*column.boundaryIndex() + 1) * column.rowHeight() -
                                                    column.rowHeight() / 2))
            .y;
    EXPECT_EQ(separatorY, 293);
    EXPECT_EQ(hex(pixel(image, 200, 293)), "#313135");
    // Row 292 shows the background, so the separator is one pixel tall.
    EXPECT_EQ(hex(pixel(image, 200, 292)), "#101010");
}

TEST_F(BrowserPaint, ScrollBarThumbsAreTheBorderALittleLighter)
{
    // A factory folder long enough to scroll, listed in the second column.
    auto& first = browser->getColumn(0);
    const auto& rows = first.getItems();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == "[Factory] Complex")
            first.pressRow(static_cast<int>(i));
    auto& column = browser->getColumn(1);
    // The folder's rows outgrow the column, which is what makes its vertical scroll bar appear.
    ASSERT_GT(column.contentHeight(), column.getHeight());
    // Rendered again because image was taken before the row was pressed.
    const auto scrolled = render(*editor);
    saveToGallery(scrolled, "browser-presets-folder-dark");

    auto& bar = column.getViewport().getVerticalScrollBar();
    ASSERT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.findColour(juce::ScrollBar::thumbColourId), juce::Colour(0xff5a5f60));
    // Mid-width and 8 down from the bar's top, mapped into the editor image, to sample the thumb.
    const auto thumbTop = editor->getLocalPoint(&bar, juce::Point<int>(bar.getWidth() / 2, 8));
    EXPECT_EQ(hex(pixel(scrolled, thumbTop.x, thumbTop.y)), "#5a5f60");
}

TEST_F(BrowserPaint, ANewThemeReachesTheThumbs)
{
    // The Light theme is loaded into the processor's scheme and then pushed through the editor.
    processor->themeManager->loadTheme("Light", processor->colorScheme);
    editor->applyColorScheme();
    // The thumb is the border brightened by 0.01; the assertion below ensures this differs from
    // the Dark value, or the loop could pass with no change at all.
    const auto expected = processor->colorScheme.border.brighter(0.01f);
    ASSERT_NE(expected, juce::Colour(0xff5a5f60));
    // Every column's scroll bar must take the new colour, not only a visible one.
    for (int k = 0; k < UnifiedBrowserOverlay::columnCount; ++k)
        EXPECT_EQ(browser->getColumn(k).getViewport().getVerticalScrollBar().findColour(
                      juce::ScrollBar::thumbColourId),
                  expected)
            << k;
}

TEST_F(BrowserPaint, ButtonsIconsAndLabelsFollowTheirState)
{
    // Enabled buttons paint their label in the primary text colour: some ink of it in OPEN.
    const auto open = browser->getActionButtons()[0]->getBounds();
    const auto primary = processor->colorScheme.textPrimary;
    // Button bounds are browser-local, so they are shifted by the browser's position to clip the
    // editor image.
    const auto label = image.getClippedImage(open.translated(browser->getX(), browser->getY()));
    EXPECT_GT(countPixels(label, primary, 0), 10);

    auto& remove = *browser->getActionButtons()[5];
    remove.setEnabled(false);
    // Only the browser is rendered now, so the button's bounds need no shift.
    const auto disabled = render(*browser);
    const auto removeImage = disabled.getClippedImage(remove.getBounds());
    EXPECT_EQ(countPixels(removeImage, primary, 0), 0);
    // Disabled, the label is painted in the border brightened by 0.12 instead of the primary text
    // colour; tolerance 0 counts exact matches only.
    EXPECT_GT(countPixels(removeImage, processor->colorScheme.border.brighter(0.12f), 0), 10);
}
