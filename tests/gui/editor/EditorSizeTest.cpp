/*
 * Tests the editor's window size: when a stored size is kept or replaced by the 1050 x 467
 * default, the constrainer's limits and fixed ratio, the size written back to the processor, and
 * the corner resizer that only the standalone wrapper gets. It also checks the LayoutGrid
 * quantities at the three sizes against the shared table in LayoutFigures.h.
 */
#include "gui/editor/LayoutGrid.h"
#include "tests/gui/editor/LayoutFigures.h"
#include "tests/gui/support/GuiTestBed.h"

#include <gtest/gtest.h>

using namespace mivo::gui_test;

class EditorSize : public GuiTestBed
{
};

TEST(EditorInitialSize, StoredSizeIsUsedOnlyWithinTheLimits)
{
    // The limits are 667..2000 wide and 296..889 high. A size with either side outside them,
    // including zero and negative sizes, falls back to the whole default: 666 x 400 fails on width
    // and 800 x 890 fails on height. The ratio is not checked, so 2000 x 500 is kept.
    const struct
    {
        int width, height, expectedWidth, expectedHeight;
    } cases[] = {
        {0, 0, 1050, 467},     {667, 296, 667, 296},   {2000, 889, 2000, 889},
        {666, 400, 1050, 467}, {800, 890, 1050, 467},  {2001, 889, 1050, 467},
        {667, 295, 1050, 467}, {2000, 500, 2000, 500}, {-5, 400, 1050, 467},
    };
    for (const auto& c : cases)
    {
        const auto size = KorvelZQRMivoEditor::initialSize(c.width, c.height);
        EXPECT_EQ(size.x, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(size.y, c.expectedHeight) << c.width << "x" << c.height;
    }
}

TEST_F(EditorSize, AnEditorOpensAtTheStoredSizeOrTheDefaultAndReportsIt)
{
    const struct
    {
        int storedWidth, storedHeight, width, height;
    } cases[] = {
        {2000, 889, 2000, 889}, {667, 296, 667, 296}, {2001, 889, 1050, 467},
        {667, 295, 1050, 467},  {0, 0, 1050, 467},    {2000, 500, 2000, 500}, // kept off the ratio
    };
    // One processor serves every case; each case stores a size, opens an editor and expects the
    // opened size to be written back, so a stored size that is out of range is replaced by the
    // default in the processor as well.
    auto& p = makeProcessor();
    for (const auto& c : cases)
    {
        p.editorWidth.store(c.storedWidth);
        p.editorHeight.store(c.storedHeight);
        auto editor = openEditor();
        EXPECT_EQ(editor->getWidth(), c.width) << c.storedWidth << "x" << c.storedHeight;
        EXPECT_EQ(editor->getHeight(), c.height) << c.storedWidth << "x" << c.storedHeight;
        EXPECT_EQ(p.editorWidth.load(), c.width);
        EXPECT_EQ(p.editorHeight.load(), c.height);
        // In each case the GUI root exactly fills the editor.
        EXPECT_EQ(editor->getGuiRoot().getBounds(), editor->getLocalBounds());
    }
}

TEST_F(EditorSize, ResizingKeepsTheLimitsAndTheRatioAndFollowsWithTheRoot)
{
    auto editor = openEditor();
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE(constrainer, nullptr);
    EXPECT_EQ(constrainer->getMinimumWidth(), 667);
    EXPECT_EQ(constrainer->getMinimumHeight(), 296);
    EXPECT_EQ(constrainer->getMaximumWidth(), 2000);
    EXPECT_EQ(constrainer->getMaximumHeight(), 889);
    // The fixed ratio is the design size's, 1050 / 467 ≈ 2.248.
    EXPECT_DOUBLE_EQ(constrainer->getFixedAspectRatio(), 1050.0 / 467.0);

    // A request for 3000 x 3000 is cut to the maximum while the ratio holds to within 0.01.
    editor->setBoundsConstrained({0, 0, 3000, 3000});
    EXPECT_LE(editor->getWidth(), 2000);
    EXPECT_LE(editor->getHeight(), 889);
    EXPECT_NEAR(editor->getWidth() / static_cast<double>(editor->getHeight()), 1050.0 / 467.0, 0.01);

    // 1400 x 623 keeps the ratio, since 1400 / 623 ≈ 2.247; a direct setSize is stored in the
    // processor and the root follows it.
    editor->setSize(1400, 623);
    EXPECT_EQ(processor->editorWidth.load(), 1400);
    EXPECT_EQ(processor->editorHeight.load(), 623);
    EXPECT_EQ(editor->getGuiRoot().getBounds(), juce::Rectangle<int>(0, 0, 1400, 623));
}

TEST_F(EditorSize, TheCornerResizerExistsOnlyInTheStandalone)
{
    // Only the editor's direct children are counted.
    const auto resizers = [](juce::Component& editor)
    {
        int count = 0;
        for (auto* child : editor.getChildren())
            count += dynamic_cast<juce::ResizableCornerComponent*>(child) != nullptr ? 1 : 0;
        return count;
    };

    makeProcessor(Wrapper::standalone);
    auto standalone = openEditor();
    EXPECT_EQ(resizers(*standalone), 1);
    // The root at child index 0 means the resizer was added after it and so sits in front of it.
    EXPECT_EQ(standalone->getChildComponent(0), &standalone->getGuiRoot()) << "the root comes first";
    EXPECT_TRUE(standalone->isResizable());
    standalone.reset();

    makeProcessor(Wrapper::plugin);
    auto plugin = openEditor();
    EXPECT_EQ(resizers(*plugin), 0);
    EXPECT_TRUE(plugin->isResizable()) << "the host may still resize it";
}

TEST(LayoutGrid, QuantitiesAtTheDesignMinimumAndMaximumSizes)
{
    // Each row of the shared table holds one window size and the grid expected at that size.
    for (const auto& figures : layoutFiguresAtTheThreeSizes)
    {
        SCOPED_TRACE(testing::Message() << figures.size.width << " x " << figures.size.height);
        const auto grid = LayoutGrid::forSize(figures.size.width, figures.size.height);
        EXPECT_EQ(grid.column, figures.grid.column);
        EXPECT_EQ(grid.header, figures.grid.header);
        EXPECT_EQ(grid.heading, figures.grid.heading);
        EXPECT_EQ(grid.gap, figures.grid.gap);
        EXPECT_EQ(grid.row, figures.grid.row);
        EXPECT_EQ(grid.knob, figures.grid.knob);
        EXPECT_EQ(grid.dot, figures.grid.dot);
    }

    // What the rows and columns follow from, at the design size.
    const auto design = LayoutGrid::forSize(1050, 467);
    // Each derived value is listed by name so that a failure says which one. For example,
    // columnX(13) - columnX(3) = 720 is ten columns of 72, and halfRow 29 is half of row 58.
    const struct
    {
        const char* name;
        int actual, expected;
    } derived[] = {
        {"columnX(3)", design.columnX(3), 236},
        {"columnX(13)", design.columnX(13), 956},
        {"rest", design.rest, 353},
        {"firstHeadingY", design.firstHeadingY, 63},
        {"upperRowsY", design.upperRowsY, 84},
        {"secondHeadingY", design.secondHeadingY, 267},
        {"lowerRowsY", design.lowerRowsY, 288},
        {"knobInsetX", design.knobInsetX, 12},
        {"knobInsetY", design.knobInsetY, 5},
        {"dotHalf", design.dotHalf, 4},
        {"dotInsetY", design.dotInsetY, 25},
        {"halfRow", design.halfRow, 29},
    };
    for (const auto& c : derived)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}
