/*
 * Checks LayoutGrid's rectangles and lengths against fixed figures in three stages: the
 * rule-showing entries of layoutFiguresAtTheThreeSizes at each of three window sizes, every
 * control at the 1050 x 467 design size, and the pad's square side in two windows far off the
 * design ratio. These checks build the grid straight from a width and height, with no editor. The
 * last test opens a real editor through GuiTestBed. It stores each size on the processor before
 * opening, then checks that the preset panel, the settings mask and the heading font follow the
 * grid.
 */
#include "gui/editor/LayoutGrid.h"
#include "gui/look/Fonts.h"
#include "gui/widgets/PresetPanel.h"
#include "tests/gui/editor/LayoutFigures.h"
#include "tests/gui/support/GuiTestBed.h"

#include <gtest/gtest.h>

using mivo::gui_test::layoutFiguresAtTheThreeSizes;

namespace
{
using Bounds = LayoutGrid::Bounds;

// The bounds that show each rule of the layout, at the design size and at both limits of
// the window.
TEST(LayoutGridTable, EveryRuleAtTheThreeSizes)
{
    // Each entry pairs a window size with the panels, controls and lengths expected there, and
    // SCOPED_TRACE tags any failure with that size so the three passes can be told apart.
    for (const auto& figures : layoutFiguresAtTheThreeSizes)
    {
        const auto [width, height] = figures.size;
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        // The grid comes from the two ints alone, so any mismatch here lies in the layout
        // arithmetic and not in component placement.
        const auto grid = LayoutGrid::forSize(width, height);
        EXPECT_EQ(grid.presetPanel(), figures.panels.presetPanel);
        EXPECT_EQ(grid.belowHeader(), figures.panels.belowHeader);
        EXPECT_EQ(grid.xyPad(), figures.panels.pad);
        // Lengths are floats and are compared within a few ulps by EXPECT_FLOAT_EQ, while the
        // rectangles must match exactly.
        EXPECT_FLOAT_EQ(grid.xyPadInset(), figures.lengths.padInset);
        // Only voice 0 is sampled for the per-voice controls here; the design-size table below
        // samples voices 1 and 2 as well.
        EXPECT_EQ(grid.densityKnob(0), figures.controls.densityKnob);
        EXPECT_EQ(grid.euclidHitDot(0), figures.controls.euclidHitDot);
        EXPECT_EQ(grid.linearMatrix(), figures.panels.matrix);
        EXPECT_EQ(grid.benderResetButton(), figures.controls.benderButton);
        EXPECT_FLOAT_EQ(grid.nameFontHeight(), figures.lengths.nameFontHeight);
    }
}

// Every control's bounds at the design size, so a slip in any single row of the layout shows.
TEST(LayoutGridTable, EveryControlAtTheDesignSize)
{
    // 1050 x 467 is the size the plug-in editor opens at when no stored size is usable, as
    // PluginEditorTest also expects.
    const auto grid = LayoutGrid::forSize(1050, 467);
    // Each row keeps the grid's answer beside the expected rectangle and a name, so a failing row
    // reports which control slipped.
    const struct
    {
        const char* name;
        // Bounds are x, y, width and height. Voice rows step 58 down from 84, so HH (voice 2) is
        // at 84 + 2 × 58 = 200. Column n starts at 236 + 72n, so the CLOCK heading in column 10 is
        // at 236 + 720 = 956.
        Bounds actual, expected;
    } cases[] = {
        {"title", grid.titleLabel(), {308, 10, 504, 44}},
        {"standalone drum icon", grid.drumIconButton(true), {812, 10, 72, 44}},
        {"standalone settings", grid.settingsButton(true), {884, 10, 72, 44}},
        {"transport", grid.transportButton(), {956, 10, 72, 44}},
        {"plug-in drum icon", grid.drumIconButton(false), {884, 10, 72, 44}},
        {"plug-in settings", grid.settingsButton(false), {956, 10, 72, 44}},
        {"xy map header", grid.xyMapHeader(), {20, 63, 174, 21}},
        {"CHANNEL heading", grid.columnHeaderLabel(0), {236, 63, 72, 21}},
        {"CLOCK heading", grid.columnHeaderLabel(10), {956, 63, 72, 21}},
        {"BD name", grid.voiceNameLabel(0), {236, 84, 72, 58}},
        {"HH name", grid.voiceNameLabel(2), {236, 200, 72, 58}},
        {"SN density", grid.densityKnob(1), {320, 147, 48, 48}},
        {"BD chaos", grid.chaosKnob(0), {392, 89, 48, 48}},
        {"BD blend", grid.blendKnob(0), {464, 89, 48, 48}},
        {"BD steps", grid.stepsDisplay(0), {524, 84, 72, 58}},
        {"BD pulses", grid.pulsesDisplay(0), {596, 84, 72, 58}},
        {"BD start", grid.startDisplay(0), {668, 84, 72, 58}},
        {"BD swing", grid.swingKnob(0), {752, 89, 48, 48}},
        {"BD shift", grid.shiftKnob(0), {824, 89, 48, 48}},
        {"HH humanize", grid.humanizeKnob(2), {896, 205, 48, 48}},
        {"BD clock", grid.clockDisplay(0), {956, 84, 72, 58}},
        {"BD map-hit dot", grid.mapHitDot(0), {374, 109, 9, 9}},
        {"BD chaos-hit dot", grid.chaosHitDot(0), {446, 109, 9, 9}},
        {"BD blend-out dot", grid.blendOutDot(0), {518, 109, 9, 9}},
        {"HH euclid-hit dot", grid.euclidHitDot(2), {654, 225, 9, 9}},
        {"BD euclid-start dot", grid.euclidStartDot(0), {734, 109, 9, 9}},
        {"lower CHANNEL", grid.lowerHeaderLabel(0), {20, 267, 72, 21}},
        {"lower PROB", grid.lowerHeaderLabel(1), {92, 267, 72, 21}},
        {"LINEAR DRUMMING", grid.lowerHeaderLabel(2), {164, 267, 216, 21}},
        {"second PROB", grid.lowerHeaderLabel(3), {380, 267, 72, 21}},
        {"LEVEL", grid.lowerHeaderLabel(4), {452, 267, 72, 21}},
        {"RANDOM", grid.lowerHeaderLabel(5), {524, 267, 72, 21}},
        {"DRUM NOTE", grid.lowerHeaderLabel(6), {812, 267, 144, 21}},
        {"LED heading", grid.ledHeaderLabel(), {956, 267, 72, 21}},
        {"1N", grid.benderRateLabel(0), {596, 267, 72, 21}},
        {"2N", grid.benderRateLabel(1), {668, 267, 72, 21}},
        {"4N", grid.benderRateLabel(2), {740, 267, 72, 21}},
        {"4NT", grid.benderRateLabel(3), {596, 375, 72, 29}},
        {"8N", grid.benderRateLabel(4), {668, 375, 72, 29}},
        {"randomize label", grid.benderRandomizeLabel(), {740, 375, 72, 29}},
        {"lower BD name", grid.lowerVoiceNameLabel(0), {20, 288, 72, 58}},
        {"BD prob pre", grid.probPreKnob(0), {104, 293, 48, 48}},
        {"BD prob post", grid.probPostKnob(0), {392, 293, 48, 48}},
        {"SN level", grid.levelKnob(1), {464, 351, 48, 48}},
        {"HH vel random", grid.velRandomKnob(2), {536, 409, 48, 48}},
        {"BD note", grid.noteDisplay(0), {812, 288, 144, 58}},
        {"HH pattern LED", grid.patternLed(2), {956, 404, 72, 58}},
        {"BD pre-gate dot", grid.preGateDot(0), {158, 313, 9, 9}},
        {"BD post-gate dot", grid.postGateDot(0), {446, 313, 9, 9}},
        {"BD velocity dot", grid.velocityDot(0), {518, 313, 9, 9}},
        {"bender 1n", grid.benderKnob(0), {608, 293, 48, 48}},
        {"bender 2n", grid.benderKnob(1), {680, 293, 48, 48}},
        {"bender 4n", grid.benderKnob(2), {752, 293, 48, 48}},
        {"bender 4nt", grid.benderKnob(3), {608, 409, 48, 48}},
        {"bender 8n", grid.benderKnob(4), {680, 409, 48, 48}},
        {"masks", grid.belowHeader(), {0, 63, 1050, 404}},
        {"overlays", grid.overlay(), {10, 73, 1030, 384}},
    };
    // Each 48-pixel knob sits 12 in and 5 down from its 72 x 58 cell. For example, SN density in
    // column 1, row 1 lands at (236 + 72 + 12, 84 + 58 + 5) = (320, 147).
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

// The pad is square and bounded by the narrower of three rows and three columns less the
// margin; a window squeezed off the design ratio takes the other branch.
TEST(LayoutGridTable, PadSideFollowsTheNarrowerSide)
{
    // At 2000 x 500 the window is far wider than the design ratio, so the height limits the pad to
    // 189. At 700 x 889 it is far taller, so the width limits it to 99, and the pad also moves
    // down to y 149.
    EXPECT_EQ(LayoutGrid::forSize(2000, 500).xyPad(), Bounds(20, 88, 189, 189));
    EXPECT_EQ(LayoutGrid::forSize(700, 889).xyPad(), Bounds(20, 149, 99, 99));
}
} // namespace

// GuiTestBed supplies makeProcessor, openEditor and the rest; the fixture adds nothing of its own.
class EditorLayout : public mivo::gui_test::GuiTestBed
{
};

// The editor places what exists by the grid, and its heading and name fonts follow the size.
TEST_F(EditorLayout, PanelAndFontsAtTheThreeSizes)
{
    // One processor serves all three sizes; only its stored editor width and height change between
    // passes.
    auto& p = makeProcessor();
    for (const auto& figures : layoutFiguresAtTheThreeSizes)
    {
        const auto [width, height] = figures.size;
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        // The size is stored before openEditor, so the new editor starts at that size instead of
        // being resized after it opens.
        p.editorWidth.store(width);
        p.editorHeight.store(height);
        // editor is local to the loop body, so each pass destroys its editor before the next size
        // opens another.
        auto editor = openEditor();
        // ASSERT ends the test here if there is no panel, because the next line dereferences it.
        ASSERT_NE(editor->getPresetPanel(), nullptr);
        EXPECT_EQ(editor->getPresetPanel()->getBounds(), figures.panels.presetPanel);
        EXPECT_EQ(editor->getSettingsMask()->getBounds(), figures.panels.belowHeader);
        // The heading font is measured from the editor's GUI root, so its height depends on the
        // size that root was given.
        EXPECT_FLOAT_EQ(Fonts::fontParameterName(editor->getGuiRoot()).getHeight(),
                        figures.lengths.headingFontHeight);
        // The name font height comes from the grid alone, so it is checked against the same figure
        // as in the table test.
        EXPECT_FLOAT_EQ(LayoutGrid::forSize(width, height).nameFontHeight(), figures.lengths.nameFontHeight);
    }
}
