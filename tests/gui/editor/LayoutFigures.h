#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace mivo::gui_test
{

// The layout at the design size and at both limits of the window, as literal figures: the
// grid's quantities, the bounds that show each rule of the layout, the pad's inset and the
// name and heading font heights. The grid's own tests and the editor's tests check against
// these same rows, so each figure is written once.
struct LayoutFigures
{
    using Bounds = juce::Rectangle<int>;

    struct Size
    {
        int width, height;
    } size;
    struct GridQuantities
    {
        int column, header, heading, gap, row, knob, dot;
    } grid;
    struct Panels
    {
        Bounds presetPanel, belowHeader, pad, matrix;
    } panels;
    struct Controls
    {
        Bounds densityKnob, euclidHitDot, benderButton;
    } controls;
    struct Lengths
    {
        float padInset, nameFontHeight, headingFontHeight;
    } lengths;
};

inline const std::array<LayoutFigures, 3> layoutFiguresAtTheThreeSizes{{
    {{1050, 467},
     {72, 44, 21, 9, 58, 48, 9},
     {{20, 10, 288, 39}, {0, 63, 1050, 404}, {20, 84, 174, 174}, {189, 288, 166, 174}},
     {{320, 89, 48, 48}, {654, 109, 9, 9}, {754, 411, 43, 43}},
     {9.6f, 23.2f, 14.0f}},
    {{667, 296},
     {45, 27, 13, 5, 37, 27, 6},
     {{20, 10, 180, 22}, {0, 42, 667, 254}, {20, 55, 93, 93}, {135, 184, 85, 111}},
     {{209, 60, 27, 27}, {412, 71, 6, 6}, {480, 264, 24, 24}},
     {5.4f, 14.8f, 11.0f}},
    {{2000, 889},
     {140, 83, 39, 17, 114, 104, 19},
     {{20, 10, 560, 78}, {0, 110, 2000, 779}, {20, 149, 342, 342}, {325, 547, 370, 342}},
     {{598, 154, 104, 104}, {1261, 197, 19, 19}, {1443, 785, 93, 93}},
     {20.8f, 45.6f, 26.666666f}},
}};

} // namespace mivo::gui_test
