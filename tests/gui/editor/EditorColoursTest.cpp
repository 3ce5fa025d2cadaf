/*
 * Checks that the active theme's figures are carried by every coloured part of the editor surface.
 * These parts are the voice labels, ten knob rows per voice, the step, clock and note displays,
 * the dot rows, the matrix LEDs, the bender knobs, the title, a sample of heading labels, and one
 * rendered background pixel. Each theme's expected colours sit in one table, and a single helper
 * checks the whole surface against that table. A theme change at run time and an editor opened on
 * a theme are therefore judged the same way.
 */
#include "tests/gui/support/GuiTestBed.h"

#include <gtest/gtest.h>

using namespace mivo::gui_test;

namespace
{
// One theme's expected colours as packed ARGB values: one per voice, then the accent, the heading
// and the background.
struct SurfaceColours
{
    const char* scheme;
    juce::uint32 voices[3];
    juce::uint32 accent;
    juce::uint32 heading;
    juce::uint32 background;
};

// The figures of the two built-in themes.
constexpr SurfaceColours darkFigures{
    "dark", {0xffff4757, 0xff5f9fec, 0xfffeca57}, 0xff9b74f6, 0xffb0b0b0, 0xff101010};
constexpr SurfaceColours lightFigures{
    "light", {0xffe03040, 0xff3d7fd4, 0xffc39a1d}, 0xff7b52d9, 0xff888888, 0xfff0f0f0};

juce::Colour arcColourOf(juce::Slider& knob)
{
    return knob.findColour(juce::Slider::rotarySliderFillColourId);
}

juce::Colour labelTextColourOf(juce::Label& label)
{
    return label.findColour(juce::Label::textColourId);
}

// Every per-voice control is indexed by v, so voice v's figure must show on each of its labels,
// knobs, displays, dots and LED levels.
void expectSurfaceIn(KorvelZQRMivoEditor& editor, const SurfaceColours& figures)
{
    SCOPED_TRACE(figures.scheme);
    const juce::Colour accent(figures.accent), heading(figures.heading);
    for (std::size_t v = 0; v < 3; ++v)
    {
        const juce::Colour voice(figures.voices[v]);
        EXPECT_EQ(labelTextColourOf(*editor.voiceNameLabels[v]), voice);
        EXPECT_EQ(labelTextColourOf(*editor.lowerVoiceNameLabels[v]), voice);
        for (auto* knobs : {&editor.densityKnobs, &editor.chaosKnobs, &editor.blendKnobs, &editor.swingKnobs,
                            &editor.shiftKnobs, &editor.humanizeKnobs, &editor.probPreKnobs,
                            &editor.probPostKnobs, &editor.levelKnobs, &editor.velRandomKnobs})
            EXPECT_EQ(arcColourOf(*(*knobs)[v]), voice) << v;
        EXPECT_EQ(editor.stepsDisplays[v]->getTextColour(), voice);
        EXPECT_EQ(editor.clockDisplays[v]->getTextColour(), voice);
        EXPECT_EQ(editor.noteDisplays[v]->getTextColour(), voice);
        for (auto* dots : {&editor.mapHitDots, &editor.velocityDots})
            EXPECT_EQ((*dots)[v]->getCurrentColour(), voice);
        for (int level = 0; level < 3; ++level)
            EXPECT_EQ(editor.linearMatrix->getLed(int(v), level).getColour(), voice);
    }
    for (auto& knob : editor.benderKnobs)
        EXPECT_EQ(arcColourOf(*knob), accent);
    EXPECT_EQ(labelTextColourOf(*editor.titleLabel), accent);
    // A sample of heading labels taken from different rows, all expected in the heading colour.
    for (auto* label :
         {editor.xyMapHeader.get(), editor.columnHeaderLabels[2].get(), editor.lowerHeaderLabels[6].get(),
          editor.ledHeaderLabel.get(), editor.benderRateLabels[4].get(), editor.benderRandomizeLabel.get()})
        EXPECT_EQ(labelTextColourOf(*label), heading);
    // The pixel at (5, 460) is read from a fresh render, so this checks the painted background and
    // not only a colour setting.
    EXPECT_EQ(pixel(render(editor), 5, 460), juce::Colour(figures.background));
}
} // namespace

class EditorColours : public GuiTestBed
{
};

TEST_F(EditorColours, AThemeChangeRecolorsTheWholeSurfaceWithoutReopening)
{
    auto editor = openEditor();
    expectSurfaceIn(*editor, darkFigures);

    // Changes the scheme and then calls the handler the editor installed, as a theme change would,
    // without building a new editor.
    processor->colorScheme = ColorScheme::light();
    ASSERT_TRUE(processor->onThemeChanged);
    processor->onThemeChanged("LIGHT");
    expectSurfaceIn(*editor, lightFigures);
    // The knob look-and-feels report the scheme they applied, and that scheme must follow the
    // change as well.
    EXPECT_EQ(editor->getPatternKnobLookAndFeel().getAppliedScheme().bd,
              juce::Colour(lightFigures.voices[0]));
    EXPECT_EQ(editor->getBipolarKnobLookAndFeel().getAppliedScheme().hh,
              juce::Colour(lightFigures.voices[2]));
    saveToGallery(render(*editor), "editor-surface-light");
}

TEST_F(EditorColours, AnEditorOpenedOnTheLightThemeStartsInIt)
{
    auto& p = makeProcessor();
    // The scheme is set before the editor is built, so construction alone must pick up the light
    // theme.
    p.colorScheme = ColorScheme::light();
    auto editor = openEditor();
    expectSurfaceIn(*editor, lightFigures);
}
