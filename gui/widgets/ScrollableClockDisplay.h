#pragma once

#include "gui/widgets/ScrollableValueDisplay.h"

// A clock-ratio index, shown as its label ("-" for the unchanged speed).
class ScrollableClockDisplay : public ScrollableValueDisplay
{
public:
    ScrollableClockDisplay();

    void setParameter(juce::RangedAudioParameter* parameter) { setGestureParameter(parameter); }
    void paint(juce::Graphics& g) override;
};
