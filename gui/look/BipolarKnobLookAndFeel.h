#pragma once

#include "gui/look/MivoLookAndFeel.h"

// Draws the bipolar knobs: the value arc grows from the middle either way and is absent at the middle.
class BipolarKnobLookAndFeel : public MivoLookAndFeel
{
public:
    BipolarKnobLookAndFeel() = default;
    ~BipolarKnobLookAndFeel() override;

    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BipolarKnobLookAndFeel)
};
