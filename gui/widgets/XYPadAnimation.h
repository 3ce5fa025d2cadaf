#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

// The pad's animation layer: a pulse on its voice's lane for every note, three ripples
// around it, and three accent ripples where the user touches the pad. Every entry lives in
// one of two fixed rings that a 16 ms timer advances, so spawning and ticking allocate
// nothing. Clicks pass through to the pad beneath.
class XYPadAnimation : public juce::Component, public juce::Timer
{
public:
    struct Pulse
    {
        float x = 0.0f, y = 0.0f;
        float alpha = 0.0f;
        float age = 0.0f;
        float hold = 0.0f;
        float fade = 0.0f;
        float size = 0.0f;
        juce::uint32 colour = 0;
        bool active = false;
    };

    struct Ripple
    {
        float x = 0.0f, y = 0.0f;
        float radius = 0.0f;
        float maxRadius = 0.0f;
        float growth = 0.0f;
        float alpha = 0.0f;
        float alphaDecay = 0.0f;
        juce::uint32 colour = 0;
        bool active = false;
    };

    static constexpr int pulseCount = 24;
    static constexpr int rippleCount = 48;
    static constexpr int tickMilliseconds = 16;
    static constexpr float initialBaseSize = 12.5f;
    static constexpr float cornerSize = 6.0f;
    static constexpr int defaultLaneLength = 16;
    static constexpr float laneMargin = 0.08f; // of the width, on each side
    static constexpr float pulseHoldTicks = 3.0f;
    static constexpr float pulseFadeTicks = 3.0f;
    static constexpr float pulseDarkening = 0.4f;
    static constexpr float rippleLifeTicks = 45.0f; // start alpha / decay per tick
    static constexpr float userRippleGrowth = 2.0f;
    static constexpr float userRippleReach = 0.35f; // max radius, of the shorter side

    // The three ripples of a touch or a note: start radius = 0.3 × base size + offset, and
    // the start alpha before a note's velocity scales it.
    struct RippleShape
    {
        float radiusOffset;
        float alpha;
    };
    static constexpr std::array<RippleShape, 3> rippleShapes{{{0.0f, 0.5f}, {8.0f, 0.38f}, {16.0f, 0.26f}}};
    static constexpr float rippleStartPerBaseSize = 0.3f;

    explicit XYPadAnimation(juce::AudioProcessorValueTreeState& state);
    ~XYPadAnimation() override;

    // Three accent ripples from (x, y), in the layer's coordinates; ignored while disabled
    // or while the layer has no area.
    void triggerUserRipple(float x, float y);

    // A pulse and three ripples on voice 0..2's lane at the sixteenth nearest to ppq (in
    // quarter notes); ignored while disabled, without area, or for another voice.
    void triggerNotePulse(int voice, double ppq, int velocity);

    // The size that ripples and pulses start from; the layout gives it the pad's inset.
    void setBaseSize(float size) { baseSize = size; }
    float getBaseSize() const noexcept { return baseSize; }

    // Off stops new ripples and pulses; those alive finish.
    void setAnimationEnabled(bool shouldAnimate) { animationEnabled = shouldAnimate; }
    bool isAnimationEnabled() const noexcept { return animationEnabled; }

    const std::array<Pulse, pulseCount>& getPulses() const noexcept { return pulses; }
    const std::array<Ripple, rippleCount>& getRipples() const noexcept { return ripples; }
    int getNextPulseSlot() const noexcept { return nextPulse; }
    int getNextRippleSlot() const noexcept { return nextRipple; }
    int countActivePulses() const noexcept;
    int countActiveRipples() const noexcept;

    // The lane slot 0..laneLength-1 of the sixteenth nearest to ppq (halves away from zero),
    // non-negative for negative positions. Exact for every finite ppq, however large; a
    // position that is not finite sits on slot 0.
    static int laneSlot(double ppq, int laneLength) noexcept;

    void resized() override {}
    void paint(juce::Graphics& g) override;
    void timerCallback() override;

private:
    void addRipple(float x, float y, float startRadius, float maxRadius, float growth, float alpha,
                   juce::Colour colour) noexcept;
    int laneLength(int voice) const noexcept;
    bool hasArea() const noexcept { return getWidth() > 0 && getHeight() > 0; }

    // Each voice's blend and euclidean steps, found once so a note costs no lookup.
    std::array<std::atomic<float>*, 3> blendValues{};
    std::array<std::atomic<float>*, 3> stepsValues{};

    std::array<Pulse, pulseCount> pulses{};
    std::array<Ripple, rippleCount> ripples{};
    juce::Path clipShape;
    juce::Rectangle<int> clipShapeBounds;
    int nextPulse = 0;
    int nextRipple = 0;
    float baseSize = initialBaseSize;
    bool animationEnabled = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(XYPadAnimation)
};
