#include "gui/widgets/XYPadAnimation.h"

XYPadAnimation::XYPadAnimation(juce::AudioProcessorValueTreeState& parameterState)
    : state(parameterState)
{
    setOpaque(false);
    setInterceptsMouseClicks(false, false);
    setWantsKeyboardFocus(false);
    juce::ignoreUnused(state);
}

void XYPadAnimation::triggerUserRipple(float, float)
{
    if (!animationEnabled || getWidth() <= 0 || getHeight() <= 0)
        return;
    ++userRipples;
}
