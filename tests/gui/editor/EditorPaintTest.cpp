/*
 * Renders the editor off screen and checks its background under the dark and light schemes. It
 * also checks that a scheme change reaches every look-and-feel in the component tree, that a
 * failed built-in theme is written to stderr at each opening, and that an idle tick neither
 * allocates nor repaints. The first three tests render an editor that is never shown. The last one
 * puts the editor on the desktop and pumps the message loop so that real paints happen.
 */
#include "gui/look/SchemeColourId.h"
#include "gui/widgets/PresetPanel.h"
#include "tests/gui/support/GuiTestBed.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

using namespace mivo::gui_test;

class EditorPaint : public GuiTestBed
{
};

TEST_F(EditorPaint, TheEditorFillsItselfWithTheSchemesBackground)
{
    auto editor = openEditor();
    // The editor opens at the default 1050 x 467 with the dark scheme, and the image is also saved
    // to the gallery.
    const auto dark = render(*editor);
    saveToGallery(dark, "editor-dark");
    EXPECT_EQ(dark.getWidth(), 1050);
    EXPECT_EQ(dark.getHeight(), 467);
    // Point (5, 460) lies in the left margin near the bottom, away from the controls.
    EXPECT_EQ(hex(pixel(dark, 5, 460)), "#101010");

    processor->themeManager->loadTheme("Light", processor->colorScheme);
    // loadTheme writes into the processor's colorScheme, and the render that follows
    // applyColorScheme shows the light background.
    editor->applyColorScheme();
    const auto light = render(*editor);
    EXPECT_EQ(hex(pixel(light, 5, 460)), "#f0f0f0");
    // Where no control lies: the left margin and the strip between the header and the first
    // headings (the framework's corner resizer sits bottom right).
    for (const auto strip : {juce::Rectangle<int>(0, 0, 10, 467), juce::Rectangle<int>(0, 55, 1030, 8)})
    {
        const auto image = light.getClippedImage(strip);
        // Every pixel of each strip must match, for example 10 x 467 = 4670 pixels for the margin
        // and 1030 x 8 = 8240 for the strip.
        EXPECT_EQ(countPixels(image, juce::Colour(0xfff0f0f0)), strip.getWidth() * strip.getHeight());
    }
}

TEST_F(EditorPaint, ASchemeChangeReachesEveryLookAndFeelOfTheTree)
{
    auto editor = openEditor();
    // A look-and-feel that the editor never created is set on a child of the root, which shows
    // that the scheme reaches looks found in the tree and not only the editor's three.
    MivoLookAndFeel ownLook;
    juce::Component card;
    card.setLookAndFeel(&ownLook);
    editor->getGuiRoot().addAndMakeVisible(card);

    processor->themeManager->loadTheme("Light", processor->colorScheme);
    editor->applyColorScheme();
    const auto& light = processor->colorScheme;
    // The two knob looks are cast so that all four looks fit into one initializer list of
    // MivoLookAndFeel pointers.
    for (const MivoLookAndFeel* look :
         {&editor->getMivoLookAndFeel(), static_cast<MivoLookAndFeel*>(&editor->getPatternKnobLookAndFeel()),
          static_cast<MivoLookAndFeel*>(&editor->getBipolarKnobLookAndFeel()), &ownLook})
    {
        EXPECT_EQ(look->getAppliedScheme(), light);
        EXPECT_EQ(look->findColour(SchemeColourId::background), juce::Colour(0xfff0f0f0));
    }
    // The editor was declared first, so it outlives the card and its look; both are detached here
    // before they go out of scope.
    editor->getGuiRoot().removeChildComponent(&card);
    card.setLookAndFeel(nullptr);
}

TEST_F(EditorPaint, AFailedBuiltInThemeIsReportedAtEveryOpening)
{
    makeProcessor();
    // The flag is global, so it is cleared straight after the capture to keep it out of later
    // tests.
    builtInSchemeFailedFlag.store(true);
    testing::internal::CaptureStderr();
    // Two openings must give two warnings, so the report is made at each opening and not once for
    // each process.
    openEditor().reset();
    openEditor().reset();
    const auto written = testing::internal::GetCapturedStderr();
    builtInSchemeFailedFlag.store(false);

    const std::string line = std::string(KorvelZQRMivoEditor::builtInThemeWarning) + "\n";
    EXPECT_EQ(written, line + line);
    EXPECT_EQ(line,
              "KorvelZQRMivo: built-in theme XML could not be read from the binary. DARK/LIGHT are painting "
              "the compiled emergency palette and may not match content/themes/. This is a build defect.\n");

    testing::internal::CaptureStderr();
    openEditor().reset();
    // With the flag cleared, an opening writes nothing.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(EditorPaint, AnIdleTickAllocatesAndRepaintsNothing)
{
    struct PaintCounter : juce::Component
    {
        int paints = 0;
        void paint(juce::Graphics&) override { ++paints; }
    } spy;

    // A plug-in editor: no delayed steps run while the display catches up.
    makeProcessor(Wrapper::plugin);
    auto editor = openEditor();
    // The spy ignores the mouse and is added last, so it lies over the whole root and counts every
    // repaint there.
    spy.setInterceptsMouseClicks(false, false);
    editor->getGuiRoot().addAndMakeVisible(spy);
    spy.setBounds(editor->getLocalBounds());
    editor->setVisible(true);
    editor->addToDesktop(0);
    mivo::test::pumpMessages(300);
    ASSERT_GT(spy.paints, 0) << "the first showing paints everything";
    // On a busy machine the first showing can take several frames to settle.
    for (int settled = 0, waited = 0; settled < 3 && waited < 30; ++waited)
    {
        const auto before = spy.paints;
        mivo::test::pumpMessages(100);
        // The loop stops after three quiet pumps in a row, or gives up after 30 pumps in all.
        settled = spy.paints == before ? settled + 1 : 0;
    }
    // The count restarts only once the display has settled.
    spy.paints = 0;

    {
        // Counts heap allocations made within this scope, and the tick must make none.
        mivo::test::AllocationCounter allocations;
        tick(*editor, 100);
        EXPECT_EQ(allocations.count(), 0u);
    }
    mivo::test::pumpMessages(300);
    // The pump lets any repaint that the tick requested take place, so a count of zero shows that
    // none was requested.
    EXPECT_EQ(spy.paints, 0);

    // A control step, which shows that the spy does count a real repaint.
    editor->repaint();
    mivo::test::pumpMessages(300);
    EXPECT_GT(spy.paints, 0) << "the spy sees a repaint when there is one";
    editor->removeFromDesktop();
}
