#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one knob drawing shared by the pattern and bipolar knobs: a ring in Background, a
// body in Fill, a value arc, a pointer and a centre dot in the slider's rotary-fill colour.
namespace RotaryKnobPainter
{
enum class Arc
{
    // From the start angle to the value; none at position 0.
    fromStart,
    // From the middle angle to the value; none within bipolarDeadZone of the middle.
    fromMiddle,
};

inline constexpr float inset = 4.0f;
inline constexpr float arcThickness = 2.0f;
inline constexpr float pointerThickness = 1.5f;
inline constexpr float centreDotDiameter = 1.5f;
inline constexpr double bipolarDeadZone = 0.001;

void draw(juce::Graphics& g, const juce::LookAndFeel& lookAndFeel, int x, int y, int width, int height,
          float position, float startAngle, float endAngle, juce::Slider& slider, Arc arc);
} // namespace RotaryKnobPainter
