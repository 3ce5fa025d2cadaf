#pragma once

#include "gui/look/MivoLookAndFeel.h"

// Draws the unipolar knobs: the value arc grows from the start angle and is absent at 0.
class PatternKnobLookAndFeel : public MivoLookAndFeel
{
public:
    PatternKnobLookAndFeel() = default;
    ~PatternKnobLookAndFeel() override;

    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PatternKnobLookAndFeel)
};
