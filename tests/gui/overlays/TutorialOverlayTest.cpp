// The tutorial card on its own: its measures, hit areas, chevrons, description layout and
// keys.
#include "gui/overlays/TutorialOverlay.h"
#include "gui/look/Fonts.h"
#include "gui/look/MivoLookAndFeel.h"
#include "tests/gui/support/GuiTestBed.h"

#include <gtest/gtest.h>

using namespace mivo::gui_test;

namespace
{
juce::String linesOfText(int count)
{
    juce::StringArray lines;
    for (int i = 0; i < count; ++i)
        lines.add("Line " + juce::String(i + 1));
    return lines.joinIntoString("\n");
}
} // namespace

// A card in a root that carries the Dark scheme, as in the editor.
class TutorialCard : public GuiTestBed
{
protected:
    TutorialCard()
    {
        // The Dark scheme goes into the look-and-feel, and the root gets the editor's 1050 × 467
        // size. The card is added hidden until showAt makes it visible.
        look.applyScheme(scheme);
        root.setLookAndFeel(&look);
        root.setSize(1050, 467);
        root.addChildComponent(card);
    }

    ~TutorialCard() override
    {
        // Detaches the card and the look-and-feel from the root before the members are destroyed.
        root.removeChildComponent(&card);
        root.setLookAndFeel(nullptr);
    }

    void showAt(juce::Rectangle<int> bounds, const juce::String& title = "Title",
                const juce::String& description = "Text", bool previous = true)
    {
        card.setBounds(bounds);
        // Only the previous flag varies across these tests; it decides whether the back chevron is
        // active.
        card.setStep(title, description, previous, true);
        card.setVisible(true);
    }

    ColorScheme scheme;
    MivoLookAndFeel look;
    juce::Component root;
    TutorialOverlay card;
};

TEST_F(TutorialCard, ScalesWithItsWidthDownToHalf)
{
    struct Case
    {
        int width;
        float scale;
        int margin;
        int control;
    };
    // The scale is the width over 400, floored at 0.5, and the margin and control size come from
    // 12 and 28 scaled. A width of 315 gives 0.7875, so the margin is 9.45 → 9 and the control is
    // 22.05 → 22. Widths of 200 and 150 both sit at the floor, with 6 and 14.
    const Case cases[] = {
        {315, 0.7875f, 9, 22}, {400, 1.0f, 12, 28}, {600, 1.5f, 18, 42},
        {200, 0.5f, 6, 14},    {150, 0.5f, 6, 14},
    };
    for (const auto& c : cases)
    {
        showAt({0, 0, c.width, 233});
        EXPECT_FLOAT_EQ(card.scale(), c.scale) << c.width;
        EXPECT_EQ(card.margin(), c.margin) << c.width;
        EXPECT_EQ(card.controlSize(), c.control) << c.width;
        const int p = c.margin;
        const int k = c.control;
        // The close area sits in the top-right corner and the previous and next areas in the
        // bottom corners, each inset by the margin.
        EXPECT_EQ(card.getCloseArea().getBounds(), juce::Rectangle<int>(c.width - p - k, p, k, k)) << c.width;
        EXPECT_EQ(card.getPreviousArea().getBounds(), juce::Rectangle<int>(p, 233 - p - k, k, k)) << c.width;
        EXPECT_EQ(card.getNextArea().getBounds(), juce::Rectangle<int>(c.width - p - k, 233 - p - k, k, k))
            << c.width;
        // The viewport starts half a margin below the top controls and ends half a margin above
        // the bottom chevrons, and is at least 20 tall. For width 400: y = 12 + 28 + 6 = 46, and
        // the height is (233 − 40) − 6 − 46 = 141.
        const int y = p + k + p / 2;
        EXPECT_EQ(card.getViewport().getBounds(),
                  juce::Rectangle<int>(p, y, c.width - 2 * p, std::max(20, (233 - p - k) - p / 2 - y)))
            << c.width;
    }
}

TEST_F(TutorialCard, ASmallCardHasCornersOfRadiusFive)
{
    showAt({0, 0, 150, 120});
    const auto image = render(card);
    // Pixel (0, 0) lies outside a radius-5 corner, while (5, 1) is already past the curve and on
    // the outline.
    EXPECT_EQ(pixel(image, 0, 0).getAlpha(), 0) << "outside the rounded corner";
    EXPECT_EQ(hex(pixel(image, 5, 1)), hex(scheme.accent)) << "the outline along the top, past the corner";
    EXPECT_EQ(hex(pixel(image, 75, 1)), hex(scheme.accent));
}

TEST_F(TutorialCard, HitAreasRunTheirActionsAndTheCrossHides)
{
    int previous = 0;
    int next = 0;
    card.onPrevious = [&] { ++previous; };
    card.onNext = [&] { ++next; };
    showAt({0, 0, 315, 233});
    // Clicks at (5, 5) inside each area fire its callback once. The card stays visible until the
    // close area is clicked.
    click(card.getPreviousArea(), {5.0f, 5.0f});
    click(card.getNextArea(), {5.0f, 5.0f});
    EXPECT_EQ(previous, 1);
    EXPECT_EQ(next, 1);
    EXPECT_TRUE(card.isVisible());
    click(card.getCloseArea(), {5.0f, 5.0f});
    EXPECT_FALSE(card.isVisible());
}

TEST_F(TutorialCard, ADisabledPreviousChevronIsLightFillAndLetsClicksReachTheCard)
{
    // Wide enough for strokes that cover whole pixels.
    const juce::Rectangle<int> wide(0, 0, 800, 400);
    showAt(wide, "Title", "Text", false);
    EXPECT_FALSE(card.isPreviousEnabled());
    const auto centre = card.getPreviousArea().getBounds().getCentre();
    // A disabled previous area lets getComponentAt fall through to the card itself, while the
    // enabled next area still answers for its own centre.
    EXPECT_EQ(card.getComponentAt(centre), &card);
    EXPECT_EQ(card.getComponentAt(card.getNextArea().getBounds().getCentre()), &card.getNextArea());

    const auto image = render(card);
    const auto previousImage = image.getClippedImage(card.getPreviousArea().getBounds());
    const auto nextImage = image.getClippedImage(card.getNextArea().getBounds());
    // The disabled chevron is drawn in the light fill with no primary-text pixels, even within a
    // tolerance of 8, while the next chevron uses the primary text colour.
    EXPECT_GT(countPixels(previousImage, scheme.fillLight, 2), 0);
    EXPECT_EQ(countPixels(previousImage, scheme.textPrimary, 8), 0);
    EXPECT_GT(countPixels(nextImage, scheme.textPrimary, 2), 0);

    showAt(wide, "Title", "Text", true);
    // Once enabled, the same point belongs to the previous area, and its chevron switches from the
    // light fill to primary text.
    EXPECT_EQ(card.getComponentAt(centre), &card.getPreviousArea());
    const auto enabled = render(card).getClippedImage(card.getPreviousArea().getBounds());
    EXPECT_GT(countPixels(enabled, scheme.textPrimary, 2), 0);
    EXPECT_EQ(countPixels(enabled, scheme.fillLight, 2), 0);
}

TEST_F(TutorialCard, ADescriptionIsAsTallAsItsSpacedLinesAndAtLeastTheViewport)
{
    showAt({0, 0, 315, 233}, "Title", linesOfText(3));
    auto& content = card.getDescriptionContent();
    const auto* holder = content.getParentComponent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(content.getWidth(), holder->getWidth() - 10);
    const auto layout = content.layoutAt(static_cast<float>(content.getWidth()));
    ASSERT_EQ(layout.getNumLines(), 3);
    // Three lines have two 4-pixel gaps, so the spaced height is the layout height plus 8, rounded
    // up, plus 4 more. The content takes the larger of that and the holder's height.
    const int spaced = static_cast<int>(std::ceil(layout.getHeight() + 8.0f)) + 4;
    EXPECT_EQ(content.getHeight(), std::max(spaced, holder->getHeight()));
    EXPECT_EQ(content.getHeight(), holder->getHeight()) << "three lines fit";
    EXPECT_FALSE(card.getViewport().getVerticalScrollBar().isVisible());

    showAt({0, 0, 315, 233}, "Title", linesOfText(30));
    const auto tall = content.layoutAt(static_cast<float>(content.getWidth()));
    // Thirty lines add 29 gaps of 4, and the result overflows the holder, so the vertical
    // scrollbar appears.
    EXPECT_EQ(content.getHeight(), static_cast<int>(std::ceil(tall.getHeight() + 4.0f * 29.0f)) + 4);
    EXPECT_TRUE(card.getViewport().getVerticalScrollBar().isVisible());
}

TEST_F(TutorialCard, ADescriptionWithoutAParentOrInANarrowOneStillGetsAWidth)
{
    TutorialOverlay::DescriptionContent loose;
    loose.setBounds(0, 0, 7, 7);
    // With no parent, recalcHeight leaves the bounds as they were.
    loose.recalcHeight();
    EXPECT_EQ(loose.getBounds(), juce::Rectangle<int>(0, 0, 7, 7)) << "nothing without a parent";

    juce::Component narrow;
    narrow.setSize(20, 50);
    narrow.addAndMakeVisible(loose);
    loose.text = "Some words";
    // Inside a 20-pixel-wide parent the content still takes 200 pixels of width, and at least the
    // parent's 50 pixels of height.
    loose.recalcHeight();
    EXPECT_EQ(loose.getWidth(), 200);
    EXPECT_GE(loose.getHeight(), 50);
}

TEST_F(TutorialCard, TheDescriptionTakesTheParameterNameFontAndPaintsItsLinesFourPixelsApart)
{
    showAt({0, 0, 315, 233}, "Title", linesOfText(2));
    auto& content = card.getDescriptionContent();
    // The description font must equal the font that Fonts picks for parameter names on this card.
    EXPECT_EQ(content.font, Fonts::fontParameterName(card));
    const auto image = render(content);
    const auto layout = content.layoutAt(static_cast<float>(content.getWidth()));
    // The second line's ink starts 4 pixels below where the plain layout would put it.
    const auto rowHasInk = [&](int y)
    {
        // A row counts as inked when any pixel's alpha exceeds 100, which passes over faint
        // anti-aliased edges.
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 100)
                return true;
        return false;
    };
    const int secondLineTop = static_cast<int>(layout.getLine(1).lineOrigin.y - layout.getLine(1).ascent);
    int firstInk = -1;
    for (int y = secondLineTop; y < image.getHeight() && firstInk < 0; ++y)
        if (rowHasInk(y))
            firstInk = y;
    int plainInk = -1;
    // The same layout is drawn with no added spacing into a clear image of the same size, for
    // comparison.
    juce::Image plain(juce::Image::ARGB, content.getWidth(), content.getHeight(), true);
    {
        juce::Graphics g(plain);
        layout.draw(g, content.getLocalBounds().toFloat());
    }
    for (int y = secondLineTop; y < plain.getHeight() && plainInk < 0; ++y)
        for (int x = 0; x < plain.getWidth(); ++x)
            if (plain.getPixelAt(x, y).getAlpha() > 100)
            {
                plainInk = y;
                break;
            }
    ASSERT_GE(plainInk, 0);
    // The painted second line must start exactly 4 rows below the plain one.
    EXPECT_EQ(firstInk, plainInk + 4);
}

TEST_F(TutorialCard, ALongTitleEndsBeforeTheCross)
{
    showAt({0, 0, 315, 233}, juce::String::repeatedString("WIDE TITLE ", 12));
    const auto image = render(card);
    const int p = card.margin();
    // The title's box ends half a margin left of the close area. Every pixel in that strip, one
    // control tall, must be exact background, with a tolerance of 0.
    const int titleRight = card.getCloseArea().getX() - p / 2;
    const auto gap =
        image.getClippedImage({titleRight, p, card.getCloseArea().getX() - titleRight, card.controlSize()});
    EXPECT_EQ(countPixels(gap, scheme.background, 0), gap.getWidth() * gap.getHeight())
        << "nothing past the title's box";
}

TEST_F(TutorialCard, EscapeClosesWhileOtherKeysGoOn)
{
    int closed = 0;
    card.onClosed = [&] { ++closed; };
    showAt({0, 0, 315, 233});
    EXPECT_TRUE(card.getWantsKeyboardFocus());
    // Space is not consumed, so the key travels on and the card stays up.
    EXPECT_FALSE(card.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    EXPECT_TRUE(card.isVisible());
    // Escape is consumed, hides the card, and calls onClosed exactly once.
    EXPECT_TRUE(card.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(card.isVisible());
    EXPECT_EQ(closed, 1);
}

TEST_F(TutorialCard, ShowingTakesTheThumbColourFromTheBorder)
{
    showAt({0, 0, 315, 233});
    // The thumb takes the border colour brightened by 0.01.
    EXPECT_EQ(card.getViewport().getVerticalScrollBar().findColour(juce::ScrollBar::thumbColourId),
              scheme.border.brighter(0.01f));
    // Only the vertical bar is offered, and the viewport does not take keyboard focus.
    EXPECT_TRUE(card.getViewport().isVerticalScrollBarShown());
    EXPECT_FALSE(card.getViewport().isHorizontalScrollBarShown());
    EXPECT_FALSE(card.getViewport().getWantsKeyboardFocus());
}
