/*
 * Pattern knobs pass the fromStart arc mode to the shared painter, so the arc grows from the start
 * angle and shows nothing at position 0. The painter does all the drawing.
 */
#include "gui/look/PatternKnobLookAndFeel.h"

#include "gui/look/RotaryKnobPainter.h"

PatternKnobLookAndFeel::~PatternKnobLookAndFeel() = default;

void PatternKnobLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height,
                                              float sliderPosProportional, float rotaryStartAngle,
                                              float rotaryEndAngle, juce::Slider& slider)
{
    RotaryKnobPainter::draw(g, *this, x, y, width, height, sliderPosProportional, rotaryStartAngle,
                            rotaryEndAngle, slider, RotaryKnobPainter::Arc::fromStart);
}
