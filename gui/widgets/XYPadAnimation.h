#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The pad's animation layer. For now it only takes the pad's touches (it draws nothing and
// runs no timer); the pulses and ripples that it will draw come with their own change. It
// lets every mouse event through to the pad beneath.
class XYPadAnimation : public juce::Component
{
public:
    explicit XYPadAnimation(juce::AudioProcessorValueTreeState& state);

    // Three ripples in the accent colour from (x, y), in the layer's coordinates; ignored
    // while disabled or while the layer has no area.
    void triggerUserRipple(float x, float y);

    // The size that ripples and pulses start from; the layout gives it the pad's inset.
    void setBaseSize(float size) { baseSize = size; }
    float getBaseSize() const noexcept { return baseSize; }

    // Off stops new ripples and pulses.
    void setAnimationEnabled(bool shouldAnimate) { animationEnabled = shouldAnimate; }
    bool isAnimationEnabled() const noexcept { return animationEnabled; }

    // How many user ripple requests the layer has taken.
    int getUserRippleCount() const noexcept { return userRipples; }

    void resized() override {}

    static constexpr float initialBaseSize = 12.5f;

private:
    juce::AudioProcessorValueTreeState& state;
    float baseSize = initialBaseSize;
    bool animationEnabled = true;
    int userRipples = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(XYPadAnimation)
};
