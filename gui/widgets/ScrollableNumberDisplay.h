#pragma once

#include "gui/widgets/ScrollableValueDisplay.h"

// A whole number (euclidean steps, pulses or start), centred.
class ScrollableNumberDisplay : public ScrollableValueDisplay
{
public:
    ScrollableNumberDisplay();

    void setParameter(juce::RangedAudioParameter* parameter) { setGestureParameter(parameter); }
    void paint(juce::Graphics& g) override;
};
