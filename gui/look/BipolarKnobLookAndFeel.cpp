/*
 * Bipolar knobs differ from pattern knobs only in the arc mode they pass to the shared painter.
 * Here the arc grows from the middle angle toward the value, and the painter does all the drawing.
 */
#include "gui/look/BipolarKnobLookAndFeel.h"

#include "gui/look/RotaryKnobPainter.h"

BipolarKnobLookAndFeel::~BipolarKnobLookAndFeel() = default;

void BipolarKnobLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height,
                                              float sliderPosProportional, float rotaryStartAngle,
                                              float rotaryEndAngle, juce::Slider& slider)
{
    RotaryKnobPainter::draw(g, *this, x, y, width, height, sliderPosProportional, rotaryStartAngle,
                            rotaryEndAngle, slider, RotaryKnobPainter::Arc::fromMiddle);
}
