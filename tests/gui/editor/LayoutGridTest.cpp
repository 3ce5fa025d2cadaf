#include "gui/editor/LayoutGrid.h"
#include "gui/look/Fonts.h"
#include "gui/widgets/PresetPanel.h"
#include "tests/gui/support/GuiTestBed.h"

#include <gtest/gtest.h>

namespace
{
using Bounds = LayoutGrid::Bounds;

// The grid's quantities and the bounds that show each rule of the layout, at the design size
// and at both limits of the window, as literal figures.
TEST(LayoutGridTable, EveryRuleAtTheThreeSizes)
{
    const struct
    {
        int width, height;
        int column, header, heading, gap, row, knob, dot;
        Bounds presetPanel, pad;
        float padInset;
        Bounds densityKnob, euclidHitDot, matrix, benderButton;
        float nameFont;
    } cases[] = {
        {1050,
         467,
         72,
         44,
         21,
         9,
         58,
         48,
         9,
         {20, 10, 288, 39},
         {20, 84, 174, 174},
         9.6f,
         {320, 89, 48, 48},
         {654, 109, 9, 9},
         {189, 288, 166, 174},
         {754, 411, 43, 43},
         23.2f},
        {667,
         296,
         45,
         27,
         13,
         5,
         37,
         27,
         6,
         {20, 10, 180, 22},
         {20, 55, 93, 93},
         5.4f,
         {209, 60, 27, 27},
         {412, 71, 6, 6},
         {135, 184, 85, 111},
         {480, 264, 24, 24},
         14.8f},
        {2000,
         889,
         140,
         83,
         39,
         17,
         114,
         104,
         19,
         {20, 10, 560, 78},
         {20, 149, 342, 342},
         20.8f,
         {598, 154, 104, 104},
         {1261, 197, 19, 19},
         {325, 547, 370, 342},
         {1443, 785, 93, 93},
         45.6f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const auto grid = LayoutGrid::forSize(c.width, c.height);
        EXPECT_EQ(grid.column, c.column);
        EXPECT_EQ(grid.header, c.header);
        EXPECT_EQ(grid.heading, c.heading);
        EXPECT_EQ(grid.gap, c.gap);
        EXPECT_EQ(grid.row, c.row);
        EXPECT_EQ(grid.knob, c.knob);
        EXPECT_EQ(grid.dot, c.dot);
        EXPECT_EQ(grid.presetPanel(), c.presetPanel);
        EXPECT_EQ(grid.xyPad(), c.pad);
        EXPECT_FLOAT_EQ(grid.xyPadInset(), c.padInset);
        EXPECT_EQ(grid.densityKnob(0), c.densityKnob);
        EXPECT_EQ(grid.euclidHitDot(0), c.euclidHitDot);
        EXPECT_EQ(grid.linearMatrix(), c.matrix);
        EXPECT_EQ(grid.benderResetButton(), c.benderButton);
        EXPECT_FLOAT_EQ(grid.nameFontHeight(), c.nameFont);
    }
}

// Every control's bounds at the design size, so a slip in any single row of the layout shows.
TEST(LayoutGridTable, EveryControlAtTheDesignSize)
{
    const auto grid = LayoutGrid::forSize(1050, 467);
    const struct
    {
        const char* name;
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
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

// The pad is square and bounded by the narrower of three rows and three columns less the
// margin; a window squeezed off the design ratio takes the other branch.
TEST(LayoutGridTable, PadSideFollowsTheNarrowerSide)
{
    EXPECT_EQ(LayoutGrid::forSize(2000, 500).xyPad(), Bounds(20, 88, 189, 189));
    EXPECT_EQ(LayoutGrid::forSize(700, 889).xyPad(), Bounds(20, 149, 99, 99));
}
} // namespace

class EditorLayout : public mivo::gui_test::GuiTestBed
{
};

// The editor places what exists by the grid, and its heading and name fonts follow the size.
TEST_F(EditorLayout, PanelAndFontsAtTheThreeSizes)
{
    const struct
    {
        int width, height;
        Bounds panel, masks;
        float heading, name;
    } cases[] = {
        {1050, 467, {20, 10, 288, 39}, {0, 63, 1050, 404}, 14.0f, 23.2f},
        {667, 296, {20, 10, 180, 22}, {0, 42, 667, 254}, 11.0f, 14.8f},
        {2000, 889, {20, 10, 560, 78}, {0, 110, 2000, 779}, 26.666666f, 45.6f},
    };
    auto& p = makeProcessor();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        p.editorWidth.store(c.width);
        p.editorHeight.store(c.height);
        auto editor = openEditor();
        ASSERT_NE(editor->getPresetPanel(), nullptr);
        EXPECT_EQ(editor->getPresetPanel()->getBounds(), c.panel);
        EXPECT_EQ(editor->getSettingsMask()->getBounds(), c.masks);
        EXPECT_FLOAT_EQ(Fonts::fontParameterName(editor->getGuiRoot()).getHeight(), c.heading);
        EXPECT_FLOAT_EQ(LayoutGrid::forSize(c.width, c.height).nameFontHeight(), c.name);
    }
}
