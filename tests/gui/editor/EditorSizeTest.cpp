#include "gui/editor/LayoutGrid.h"
#include "tests/gui/support/GuiTestBed.h"

#include <gtest/gtest.h>

using namespace mivo::gui_test;

class EditorSize : public GuiTestBed
{
};

TEST(EditorInitialSize, StoredSizeIsUsedOnlyWithinTheLimits)
{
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
    EXPECT_DOUBLE_EQ(constrainer->getFixedAspectRatio(), 1050.0 / 467.0);

    editor->setBoundsConstrained({0, 0, 3000, 3000});
    EXPECT_LE(editor->getWidth(), 2000);
    EXPECT_LE(editor->getHeight(), 889);
    EXPECT_NEAR(editor->getWidth() / static_cast<double>(editor->getHeight()), 1050.0 / 467.0, 0.01);

    editor->setSize(1400, 623);
    EXPECT_EQ(processor->editorWidth.load(), 1400);
    EXPECT_EQ(processor->editorHeight.load(), 623);
    EXPECT_EQ(editor->getGuiRoot().getBounds(), juce::Rectangle<int>(0, 0, 1400, 623));
}

TEST_F(EditorSize, TheCornerResizerExistsOnlyInTheStandalone)
{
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
    const auto design = LayoutGrid::forSize(1050, 467);
    EXPECT_EQ(design.column, 72);
    EXPECT_EQ(design.columnX(3), 236);
    EXPECT_EQ(design.columnX(13), 956);
    EXPECT_EQ(design.header, 44);
    EXPECT_EQ(design.heading, 21);
    EXPECT_EQ(design.gap, 9);
    EXPECT_EQ(design.rest, 353);
    EXPECT_EQ(design.row, 58);
    EXPECT_EQ(design.firstHeadingY, 63);
    EXPECT_EQ(design.upperRowsY, 84);
    EXPECT_EQ(design.secondHeadingY, 267);
    EXPECT_EQ(design.lowerRowsY, 288);
    EXPECT_EQ(design.knob, 48);
    EXPECT_EQ(design.knobInsetX, 12);
    EXPECT_EQ(design.knobInsetY, 5);
    EXPECT_EQ(design.dot, 9);
    EXPECT_EQ(design.dotHalf, 4);
    EXPECT_EQ(design.dotInsetY, 25);
    EXPECT_EQ(design.halfRow, 29);

    const auto smallest = LayoutGrid::forSize(667, 296);
    EXPECT_EQ(smallest.column, 45);
    EXPECT_EQ(smallest.header, 27);
    EXPECT_EQ(smallest.heading, 13);
    EXPECT_EQ(smallest.gap, 5);
    EXPECT_EQ(smallest.row, 37);
    EXPECT_EQ(smallest.knob, 27);
    EXPECT_EQ(smallest.dot, 6);

    const auto largest = LayoutGrid::forSize(2000, 889);
    EXPECT_EQ(largest.column, 140);
    EXPECT_EQ(largest.header, 83);
    EXPECT_EQ(largest.heading, 39);
    EXPECT_EQ(largest.gap, 17);
    EXPECT_EQ(largest.row, 114);
    EXPECT_EQ(largest.knob, 104);
    EXPECT_EQ(largest.dot, 19);
}
