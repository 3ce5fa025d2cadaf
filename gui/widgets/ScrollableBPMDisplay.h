#pragma once

#include "gui/widgets/ScrollableValueDisplay.h"

#include <functional>

// The internal clock's tempo. It has no parameter: its commits carry no gesture and reach
// the owner through onValueChanged.
class ScrollableBPMDisplay : public ScrollableValueDisplay
{
public:
    ScrollableBPMDisplay();

    // After every real change of the held tempo made by the display itself.
    std::function<void(int)> onValueChanged;

    void setJustification(int justificationFlags);
    void setTextInset(float inset);
    void paint(juce::Graphics& g) override;

private:
    void heldValueChanged() override;

    juce::Justification justification{juce::Justification::centred};
    float textInset = 0.0f;
};
