/*
 * Checks how the font helpers size text from a component's reference width. Heights are base sizes
 * scaled by width over 1050, and no height may drop below 11. The reference width is the laid-out
 * root's, else the editor's, else the topmost ancestor's, with a scale of 1 when that has no
 * width. The last test checks that opening an editor makes the regular face the default for plain
 * fonts.
 */
#include "gui/look/Fonts.h"
#include "tests/gui/support/GuiTestBed.h"

#include <gtest/gtest.h>

class FontsInTheEditor : public mivo::gui_test::GuiTestBed
{
};

TEST_F(FontsInTheEditor, RoleHeightsFollowTheRootWidthAndNeverFallBelowEleven)
{
    // A worked case at width 667: body 16 × 667 / 1050 ≈ 10.16 and parameter names 14 × 667 / 1050
    // ≈ 8.89 both rise to 11, while the title 24 × 667 / 1050 ≈ 15.25 stays scaled.
    const struct
    {
        int width, height;
        float title, body, parameterName;
    } cases[] = {
        {667, 296, 24.0f * 667.0f / 1050.0f, 11.0f, 11.0f},
        {1050, 467, 24.0f, 16.0f, 14.0f},
        {2000, 889, 24.0f * 2000.0f / 1050.0f, 16.0f * 2000.0f / 1050.0f, 14.0f * 2000.0f / 1050.0f},
    };
    auto editor = openEditor();
    // A bare component in the root is the one whose fonts are measured.
    juce::Component label;
    editor->getGuiRoot().addAndMakeVisible(label);
    for (const auto& c : cases)
    {
        editor->setSize(c.width, c.height);
        EXPECT_FLOAT_EQ(Fonts::fontTitle(label).getHeight(), c.title) << c.width;
        EXPECT_FLOAT_EQ(Fonts::fontBody(label).getHeight(), c.body) << c.width;
        EXPECT_FLOAT_EQ(Fonts::fontParameterName(label).getHeight(), c.parameterName) << c.width;
        EXPECT_EQ(Fonts::fontBody(label).getTypefacePtr(), Fonts::getRegularTypeface());
    }
    // Pins the computed expectations to plain numbers, so a slip in the formulas above cannot pass
    // unnoticed.
    EXPECT_NEAR(cases[0].title, 15.246f, 0.001f);
    EXPECT_NEAR(cases[2].title, 45.714f, 0.001f);
    EXPECT_NEAR(cases[2].body, 30.476f, 0.001f);
    EXPECT_NEAR(cases[2].parameterName, 26.667f, 0.001f);
    editor->getGuiRoot().removeChildComponent(&label);
}

TEST_F(FontsInTheEditor, TheReferenceIsTheRootOnceLaidOutElseTheEditorElseTheTopmostAncestor)
{
    auto editor = openEditor();
    editor->setSize(2000, 889);
    juce::Component child;
    editor->getGuiRoot().addAndMakeVisible(child);
    EXPECT_EQ(Fonts::detail::referenceWidth(child), 2000);

    // A root not laid out yet: the standalone's corner resizer, the editor's second child,
    // is wide but stands for nothing; the editor's own width counts.
    editor->getGuiRoot().setSize(0, 0);
    ASSERT_GE(editor->getNumChildComponents(), 2);
    EXPECT_GE(editor->getChildComponent(1)->getWidth(), 1);
    EXPECT_EQ(Fonts::detail::referenceWidth(child), 2000);
    EXPECT_FLOAT_EQ(Fonts::fontBody(child).getHeight(), 16.0f * 2000.0f / 1050.0f);
    editor->getGuiRoot().removeChildComponent(&child);

    juce::Component outside, inner;
    // Outside any editor the topmost ancestor's width counts. 525 / 1050 gives a scale of 0.5, so
    // the title is 24 × 0.5 = 12.
    outside.setSize(525, 10);
    outside.addAndMakeVisible(inner);
    EXPECT_EQ(Fonts::detail::referenceWidth(inner), 525);
    EXPECT_FLOAT_EQ(Fonts::fontTitle(inner).getHeight(), 12.0f);

    outside.setSize(0, 0);
    EXPECT_FLOAT_EQ(Fonts::fontTitle(inner).getHeight(), 24.0f) << "scale 1 without a width";
    // At scale 1 the parameter name keeps its base height of 14.
    EXPECT_FLOAT_EQ(Fonts::fontParameterName(inner).getHeight(), 14.0f);
}

TEST_F(FontsInTheEditor, TheEditorMakesLatoRegularTheDefaultSansSerifFace)
{
    auto editor = openEditor();
    // Once an editor is open, a font built without naming a face gets the regular typeface. The
    // default font is compared by face name.
    EXPECT_EQ(juce::Font(15.0f).getTypefacePtr(), Fonts::getRegularTypeface());
    EXPECT_EQ(juce::Font().getTypefacePtr()->getName(), Fonts::getRegularTypeface()->getName());
}
