// The About card: its measures at the design size, its links, its ways of closing, its
// text layout and its colours.
#include "gui/overlays/AboutOverlay.h"
#include "gui/look/Fonts.h"
#include "gui/look/SchemeColourId.h"
#include "gui/platform/WebAddresses.h"
#include "plugin/processor/ProgramVersion.h"
#include "tests/gui/support/GuiTestBed.h"

#include <gtest/gtest.h>

using namespace mivo::gui_test;

namespace
{
// Clicks in these tests land on the middle of a hit rectangle, given as a float point.
juce::Point<float> centreOf(juce::Rectangle<int> area)
{
    return area.getCentre().toFloat();
}
} // namespace

class AboutCard : public GuiTestBed
{
protected:
    // The editor at the design size with the card open and painted once, so that its hit
    // rectangles exist.
    AboutOverlay& openCard()
    {
        editor = openEditor();
        editor->showAboutOverlay();
        auto* about = editor->getAboutOverlay();
        EXPECT_NE(about, nullptr);
        // Rendering once creates the card's hit rectangles. Without it every press closes the
        // card, as BeforeItsFirstPaintEveryPressCloses shows.
        lastImage = render(*editor);
        return *about;
    }

    // Kept in the fixture so the editor, and the card reached through it, stay alive after
    // openCard returns. Each openCard call replaces the editor and destroys the previous one.
    std::unique_ptr<KorvelZQRMivoEditor> editor;
    juce::Image lastImage;
};

TEST_F(AboutCard, IsBuiltHiddenOverTheWholeEditorAndStaysOnTop)
{
    editor = openEditor();
    auto* about = editor->getAboutOverlay();
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(about->isVisible());
    EXPECT_TRUE(about->isAlwaysOnTop());
    EXPECT_TRUE(about->getWantsKeyboardFocus());
    EXPECT_EQ(about->getParentComponent(), &editor->getGuiRoot());
    // The overlay covers the whole editor, not only the card, so presses beside the card still
    // reach it.
    EXPECT_EQ(about->getBounds(), juce::Rectangle<int>(0, 0, 1050, 467));
    EXPECT_TRUE(about->hasIcon());
    EXPECT_FALSE(about->getViewport().getWantsKeyboardFocus());
    EXPECT_FALSE(about->getViewport().isHorizontalScrollBarShown());

    editor->setSize(1200, 534);
    EXPECT_EQ(about->getBounds(), juce::Rectangle<int>(0, 0, 1200, 534)) << "follows every resize";
}

TEST_F(AboutCard, HasTheMeasuresOfTheDesignSize)
{
    auto& about = openCard();
    saveToGallery(lastImage, "about-card-dark");
    // The card ends at x 724 and y 457, 10 above the editor's bottom. The close area's right edge
    // at 712 is 12 inside the card. The viewport runs from 357 + 16 = 373 to 720 and ends 16 above
    // the card's bottom, at 441.
    EXPECT_EQ(about.cardBounds(), juce::Rectangle<int>(357, 56, 367, 401));
    EXPECT_EQ(about.getPaintedCard(), juce::Rectangle<int>(357, 56, 367, 401));
    EXPECT_FLOAT_EQ(about.cornerRadius(), 6.0f);
    EXPECT_FLOAT_EQ(about.iconSide(), 90.0f);
    EXPECT_EQ(about.headTop(about.cardBounds()), 72) << "icon (495, 72, 90, 90)";
    EXPECT_EQ(about.getViewport().getScrollBarThickness(), 8);
    EXPECT_EQ(about.getCloseArea(), juce::Rectangle<int>(674, 60, 38, 38));
    EXPECT_EQ(about.getViewport().getBounds(), juce::Rectangle<int>(373, 298, 347, 143));
    // The text is as wide as the viewport less the 8-pixel scroll bar: 347 − 8 = 339.
    EXPECT_EQ(about.getAcknowledgements().getWidth(), 339);

    const auto body = Fonts::fontBody(about);
    // The version link is exactly as wide as its text in the body font, rounded up, and is centred
    // on x 540, the card's middle.
    const auto versionWidth = static_cast<int>(std::ceil(body.getStringWidthFloat("Version 1.0")));
    const int versionX = static_cast<int>(540.0f - static_cast<float>(versionWidth) / 2.0f);
    EXPECT_EQ(about.getVersionLinkArea(), juce::Rectangle<int>(versionX, 234, versionWidth, 16));
    EXPECT_EQ(about.getWebLinkArea().getY(), 266);
    EXPECT_EQ(about.getWebLinkArea().getHeight(), 16);

    const auto& layout = about.getAcknowledgements().layout;
    EXPECT_GT(layout.getNumLines(), 100);
    // The text component is the layout height rounded up plus 4.
    EXPECT_EQ(about.getAcknowledgements().getHeight(), static_cast<int>(std::ceil(layout.getHeight())) + 4);
}

TEST_F(AboutCard, OverTheSettingsMaskInDarkDimsAndOutlinesTheCard)
{
    editor = openEditor();
    editor->getSettingsMask()->setVisible(true);
    editor->showAboutOverlay();
    const auto image = render(*editor);
    // x 350 lies just left of the card's edge at 357, so it shows the dimmed editor, while x 357
    // is on the border itself.
    EXPECT_EQ(hex(pixel(image, 350, 300)), "#080808") << "Background behind black at alpha 0x80";
    EXPECT_EQ(hex(pixel(image, 357, 250)), "#595e5f") << "the card's Border";
    EXPECT_EQ(hex(pixel(image, 540, 60)), "#101010") << "inside the card: its Background";
}

TEST_F(AboutCard, TheVersionAndTheAddressOpenTheProductPageAndKeepTheCard)
{
    auto& about = openCard();
    EXPECT_EQ(AboutOverlay::versionText(), "Version 1.0");
    EXPECT_STREQ(programVersion, JucePlugin_VersionString) << "one version for the build and the program";

    // webPages records each launch, so both links open the same page, the second click adds a
    // second entry, and the card stays open.
    click(about, centreOf(about.getVersionLinkArea()));
    EXPECT_EQ(webPages.pages(), juce::StringArray{WebAddresses::productPage});
    EXPECT_TRUE(about.isVisible());

    click(about, centreOf(about.getWebLinkArea()));
    EXPECT_EQ(webPages.pages(), (juce::StringArray{WebAddresses::productPage, WebAddresses::productPage}));
    EXPECT_TRUE(about.isVisible());
}

TEST_F(AboutCard, PressesOnTheIconTitleOrTextDoNothing)
{
    auto& about = openCard();
    // These points are on the card but outside every hit rectangle, so each press is taken without
    // a launch and without closing.
    click(about, {540.0f, 100.0f}); // icon
    click(about, {400.0f, 190.0f}); // title
    click(about, {540.0f, 210.0f}); // tagline
    click(about, {365.0f, 400.0f}); // card margin beside the text
    click(about.getAcknowledgements(), {20.0f, 20.0f});
    EXPECT_TRUE(about.isVisible());
    EXPECT_TRUE(webPages.launches.empty());
}

TEST_F(AboutCard, ClosesOnTheCrossBesideTheCardOrEscape)
{
    struct Case
    {
        const char* how;
        // std::function lets lambdas of different types share one array.
        std::function<void(AboutOverlay&)> close;
    };
    const Case cases[] = {
        {"cross", [](AboutOverlay& a) { click(a, centreOf(a.getCloseArea())); }},
        {"beside the card",
         [](AboutOverlay& a) {
             // (100, 300) is left of the card's x 357 and (540, 460) is below its bottom at 457,
             // yet both are still on the full-editor overlay.
             click(a, {100.0f, 300.0f});
         }},
        {"below the card",
         [](AboutOverlay& a) {
             click(a, {540.0f, 460.0f});
         }},
        {"escape",
         [](AboutOverlay& a) { EXPECT_TRUE(a.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey))); }},
    };
    // Every route starts from a freshly opened and painted card, because openCard destroys the
    // previous editor.
    for (const auto& c : cases)
    {
        auto& about = openCard();
        c.close(about);
        EXPECT_FALSE(about.isVisible()) << c.how;
        EXPECT_TRUE(webPages.launches.empty()) << c.how;
    }
}

TEST_F(AboutCard, OtherKeysGoOn)
{
    auto& about = openCard();
    // keyPressed returns false for any key other than Escape, which leaves the key to other
    // handlers, and the card stays open.
    EXPECT_FALSE(about.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    EXPECT_FALSE(about.keyPressed(juce::KeyPress('a')));
    EXPECT_TRUE(about.isVisible());
}

TEST_F(AboutCard, BeforeItsFirstPaintEveryPressCloses)
{
    editor = openEditor();
    auto& about = *editor->getAboutOverlay();
    editor->showAboutOverlay();
    // No render has run, so the card has no hit rectangles yet, and even a press in its middle
    // closes it.
    click(about, {540.0f, 250.0f});
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(webPages.launches.empty());
}

TEST_F(AboutCard, HoverMovesTheUnderlineBetweenTheLinks)
{
    auto& about = openCard();
    // The underline is 1 thick at a link's bottom less 1, so it shades the two rows around
    // that line.
    const auto inkUnder = [&](juce::Rectangle<int> link)
    {
        const auto image = render(*editor);
        const auto background = about.getOwnLookAndFeel().getAppliedScheme().background;
        const auto rows = image.getClippedImage(link.withY(link.getBottom() - 2).withHeight(2));
        return rows.getWidth() * rows.getHeight() - countPixels(rows, background, 12);
    };
    const auto version = about.getVersionLinkArea();
    const auto web = about.getWebLinkArea();
    const int versionPlain = inkUnder(version);
    const int webPlain = inkUnder(web);

    about.mouseMove(mouseEvent(about, centreOf(version)));
    EXPECT_EQ(about.getHoveredLink(), AboutOverlay::versionLink);
    EXPECT_EQ(about.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::PointingHandCursor));
    // Hovering must add at least one full link width of ink, an underline across the whole version
    // text.
    EXPECT_GE(inkUnder(version), versionPlain + version.getWidth());

    about.mouseMove(mouseEvent(about, centreOf(web)));
    EXPECT_EQ(about.getHoveredLink(), AboutOverlay::webLink);
    EXPECT_EQ(inkUnder(version), versionPlain);
    EXPECT_GE(inkUnder(web), webPlain + web.getWidth() / 2);

    about.mouseMove(mouseEvent(about, centreOf(about.getCloseArea())));
    EXPECT_EQ(about.getHoveredLink(), AboutOverlay::noLink);
    EXPECT_EQ(inkUnder(web), webPlain);
    // The close area is not a link, yet it still shows the pointing hand.
    EXPECT_EQ(about.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::PointingHandCursor));

    about.mouseMove(mouseEvent(about, {540.0f, 100.0f}));
    EXPECT_EQ(about.getHoveredLink(), AboutOverlay::noLink);
    // The icon is neither a link nor the cross, so the cursor returns to normal.
    EXPECT_EQ(about.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
}

TEST_F(AboutCard, ATextAreaNarrowerThanTwentyPixelsLaysTheTextOutAtTwenty)
{
    auto& about = openCard();
    about.setBounds(0, 0, 60, 467);
    EXPECT_LT(about.getViewport().getWidth() - about.getViewport().getScrollBarThickness(), 20);
    // The layout width is clamped up to 20, so the text still breaks into lines in a 60-wide card.
    EXPECT_EQ(about.getAcknowledgements().getWidth(), 20);
    EXPECT_GT(about.getAcknowledgements().layout.getNumLines(), 0);
}

TEST_F(AboutCard, TheTextIsLaidOutOnlyWhileTheCardShows)
{
    editor = openEditor();
    auto& about = *editor->getAboutOverlay();
    // Before the card is shown, the text is loaded but not laid out, with zero lines.
    EXPECT_EQ(about.getAcknowledgements().layout.getNumLines(), 0);
    EXPECT_TRUE(about.getAcknowledgements().text.contains("ACKNOWLEDGEMENTS"));
    editor->showAboutOverlay();
    EXPECT_GT(about.getAcknowledgements().layout.getNumLines(), 0);
}

TEST_F(AboutCard, ShowingAgainScrollsTheTextBackToTheTop)
{
    auto& about = openCard();
    about.getViewport().setViewPosition(0, 500);
    ASSERT_EQ(about.getViewport().getViewPositionY(), 500);
    // Escape hides the card; showing it again resets the view position to the top.
    about.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    editor->showAboutOverlay();
    EXPECT_EQ(about.getViewport().getViewPositionY(), 0);
}

TEST_F(AboutCard, AThemeChangeRecoloursWithoutANewLayout)
{
    auto& about = openCard();
    const auto& layout = about.getAcknowledgements().layout;
    // The first run's address is kept to show that recolouring updates the runs in place instead
    // of building a new layout.
    const auto* firstRun = layout.getLine(0).runs[0];
    const int lines = layout.getNumLines();
    EXPECT_EQ(about.getViewport().getVerticalScrollBar().findColour(juce::ScrollBar::thumbColourId),
              processor->colorScheme.fill);

    // The theme is loaded into the processor's colorScheme first, and applyColorScheme then pushes
    // it to the editor and the card.
    processor->themeManager->loadTheme("Light", processor->colorScheme);
    editor->applyColorScheme();
    const auto& light = processor->colorScheme;

    EXPECT_EQ(layout.getLine(0).runs[0], firstRun) << "the same layout";
    EXPECT_EQ(layout.getNumLines(), lines);
    for (const auto& line : layout)
        for (const auto* run : line.runs)
            ASSERT_EQ(run->colour, light.textPrimary);
    EXPECT_EQ(about.getOwnLookAndFeel().getAppliedScheme(), light);
    EXPECT_EQ(about.getViewport().getVerticalScrollBar().findColour(juce::ScrollBar::thumbColourId),
              light.fill);
    const auto image = render(*editor);
    saveToGallery(image, "about-card-light");
    // The border pixel at x 357 must now show the light border, within a tolerance of 1.
    EXPECT_TRUE(near(pixel(image, 357, 250), light.border, 1)) << hex(pixel(image, 357, 250));
}

TEST(AboutCardResources, UnreadableResourcesGiveNoIconAndNoText)
{
    const char notAnImage[] = "this is not an image";
    // Bytes that are not an image, and a null pointer with size 0, both give no icon instead of
    // failing.
    EXPECT_EQ(AboutOverlay::iconFrom(notAnImage, sizeof(notAnImage)), nullptr);
    EXPECT_EQ(AboutOverlay::iconFrom(nullptr, 0), nullptr);
    const char svg[] =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)";
    // Subtracting 1 drops the terminating zero, so the parser sees only the SVG text.
    EXPECT_NE(AboutOverlay::iconFrom(svg, sizeof(svg) - 1), nullptr);

    const char startsWithZero[] = {0, 'a', 'b'};
    // Text whose first byte is zero reads as empty, as does a null pointer.
    EXPECT_EQ(AboutOverlay::acknowledgementsFrom(startsWithZero, 3), "");
    EXPECT_EQ(AboutOverlay::acknowledgementsFrom(nullptr, 0), "");
    // The five bytes are read as UTF-8 and must match the same bytes converted through
    // CharPointer_UTF8.
    EXPECT_EQ(AboutOverlay::acknowledgementsFrom("caf\xc3\xa9", 5),
              juce::String(juce::CharPointer_UTF8("caf\xc3\xa9")));
}
