/*
 * Animates the XY pad overlay with note pulses and ripples held in two fixed ring buffers; each
 * new pulse or ripple overwrites the oldest slot. A timer started in the constructor ages pulses
 * and grows ripples on every tick, repainting only while any is active, and paint draws the active
 * ones clipped to the pad's rounded shape. A pulse's x comes from a lane slot worked out from ppq
 * and the voice's lane length: the voice's euclidean steps when its engine probability is above
 * zero, else the default. Its y comes from the voice index. Parameter values are read through raw
 * pointers looked up once at construction.
 */
#include "gui/widgets/XYPadAnimation.h"

#include "core/bindings/parameters/ParameterIds.h"
#include "gui/look/SchemeColourId.h"
#include "gui/look/SchemeColours.h"
#include "gui/widgets/LightTiming.h"

#include <cmath>

namespace
{
constexpr float padAnimationRingOffset = 2.5f;
constexpr float padAnimationRingWidth = 2.5f;
constexpr float padAnimationRingAlpha = 0.15f;
constexpr float padAnimationLineWidth = 1.75f;
constexpr float padAnimationGlowPerSize = 2.5f;
constexpr float padAnimationGlowAlpha = 0.35f;

juce::Colour padAnimationColour(juce::uint32 argb, float alpha)
{
    return juce::Colour(argb).withAlpha(LightTiming::alphaByte(alpha));
}
} // namespace

XYPadAnimation::XYPadAnimation(juce::AudioProcessorValueTreeState& state)
{
    setOpaque(false);
    setInterceptsMouseClicks(false, false);
    setWantsKeyboardFocus(false);
    for (int voice = 0; voice < NUM_VOICES; ++voice)
    {
        const juce::String prefix(CHANNEL_NAMES[std::size_t(voice)]);
        // getRawParameterValue gives null for an unknown id; laneLength checks both pointers
        // before reading them.
        blendValues[std::size_t(voice)] = state.getRawParameterValue(prefix + "_engine_probability");
        stepsValues[std::size_t(voice)] = state.getRawParameterValue(prefix + "_euclidean_steps");
    }
    // The timer runs for the component's whole life; when nothing is active its ticks do no
    // repaint.
    startTimer(tickMilliseconds);
}

XYPadAnimation::~XYPadAnimation()
{
    stopTimer();
}

int XYPadAnimation::laneSlot(double ppq, int length) noexcept
{
    // A length below one or a non-finite ppq falls back to slot 0.
    if (length < 1 || !std::isfinite(ppq))
        return 0;
    // round(4 ppq) mod n equals round(4 (ppq mod n)) mod n: ppq mod n is exact and keeps
    // ppq's sign, so the whole multiple of n splits off before rounding and nothing large
    // ever reaches an integer.
    const auto n = double(length);
    // For example, ppq 5.3 and length 4 give fmod 1.3, then round(5.2) = 5 and 5 mod 4 = 1; ppq
    // -0.3 gives round(-1.2) = -1, and mod 4 with the sign fix gives 3.
    const auto sixteenth = std::round(4.0 * std::fmod(ppq, n));
    auto slot = std::fmod(sixteenth, n);
    if (slot < 0.0)
        slot += n;
    return int(slot);
}

int XYPadAnimation::laneLength(int voice) const noexcept
{
    const auto* blend = blendValues[std::size_t(voice)];
    const auto* steps = stepsValues[std::size_t(voice)];
    // Written as !(x > 0) so a NaN probability also falls back to the default length.
    if (blend == nullptr || steps == nullptr || !(blend->load() > 0.0f))
        return defaultLaneLength;
    // The steps value is truncated to a whole count; laneSlot handles a count below one.
    return int(steps->load());
}

void XYPadAnimation::addRipple(float x, float y, float startRadius, float maxRadius, float growth,
                               float alpha, juce::Colour colour) noexcept
{
    auto& ripple = ripples[std::size_t(nextRipple)];
    // The decay is alpha divided by rippleLifeTicks, so alpha reaches zero after that many ticks
    // unless the radius reaches its maximum first.
    ripple = {x, y, startRadius, maxRadius, growth, alpha, alpha / rippleLifeTicks, colour.getARGB(), true};
    // When all slots are in use, the next ripple replaces the oldest.
    nextRipple = (nextRipple + 1) % rippleCount;
}

void XYPadAnimation::triggerUserRipple(float x, float y)
{
    if (!animationEnabled || !hasArea())
        return;
    const auto colour = findSchemeColour(*this, SchemeColourId::accent);
    // The reach scales with the pad's shorter side.
    const auto maxRadius = userRippleReach * float(juce::jmin(getWidth(), getHeight()));
    for (const auto& shape : rippleShapes)
        addRipple(x, y, rippleStartPerBaseSize * baseSize + shape.radiusOffset, maxRadius, userRippleGrowth,
                  shape.alpha, colour);
}

void XYPadAnimation::triggerNotePulse(int voice, double ppq, int velocity)
{
    if (!animationEnabled || !hasArea() || voice < 0 || voice >= NUM_VOICES)
        return;
    const auto w = float(getWidth());
    const auto h = float(getHeight());

    const auto length = laneLength(voice);
    const auto slot = laneSlot(ppq, length);
    // t runs from 0 at the first slot to 1 at the last: with length 16, slot 4 gives t = 4 / 15. A
    // one-slot lane stays at the left edge.
    const auto t = length > 1 ? float(slot) / float(length - 1) : 0.0f;
    // x spans the width minus a laneMargin share at each side.
    const auto x = laneMargin * w + t * (w - 2.0f * laneMargin * w);
    // Voice 0 sits at a quarter of the height, voice 1 at half, and each next voice a quarter
    // further down.
    const auto y = float(voice + 1) * h * 0.25f;

    const auto colour = findSchemeColour(*this, SchemeColourId::voice(voice));
    auto& pulse = pulses[std::size_t(nextPulse)];
    pulse = {x,
             y,
             1.0f,
             0.0f,
             pulseHoldTicks,
             pulseFadeTicks,
             0.5f * baseSize,
             colour.darker(pulseDarkening).getARGB(),
             true};
    nextPulse = (nextPulse + 1) % pulseCount;

    // For example, velocity 64 on a 200 by 200 pad gives vf of about 0.504, a reach of about 65.3,
    // strength about 0.80 and growth about 2.5 per tick; velocity 127 reaches half the shorter
    // side at full strength.
    const auto vf = float(velocity) / 127.0f;
    const auto maxRadius = juce::jmin(w, h) * 0.5f * (0.3f + 0.7f * vf);
    const auto strength = 0.6f + 0.4f * vf;
    for (const auto& shape : rippleShapes)
        addRipple(x, y, rippleStartPerBaseSize * baseSize + shape.radiusOffset, maxRadius, 2.0f + vf,
                  shape.alpha * strength, colour);
}

void XYPadAnimation::timerCallback()
{
    // Items that end on this tick still count, so one more repaint clears them from the screen.
    bool anyActive = false;
    for (auto& pulse : pulses)
    {
        if (!pulse.active)
            continue;
        anyActive = true;
        pulse.age += 1.0f;
        // A pulse stays at full alpha for hold ticks, then fades linearly over fade ticks; with
        // hold 3 and fade 10, age 4 gives 0.9 and age 13 ends it.
        if (pulse.age <= pulse.hold)
        {
            pulse.alpha = 1.0f;
            continue;
        }
        pulse.alpha = 1.0f - (pulse.age - pulse.hold) / pulse.fade;
        if (pulse.alpha <= 0.0f)
            pulse.active = false;
    }
    for (auto& ripple : ripples)
    {
        if (!ripple.active)
            continue;
        anyActive = true;
        ripple.radius += ripple.growth;
        ripple.alpha -= ripple.alphaDecay;
        // A ripple ends as soon as either its alpha runs out or its radius reaches its maximum.
        if (ripple.alpha <= 0.0f || ripple.radius >= ripple.maxRadius)
            ripple.active = false;
    }
    if (anyActive)
        repaint();
}

void XYPadAnimation::paint(juce::Graphics& g)
{
    // With nothing active, paint returns before building the clip shape.
    if (countActivePulses() == 0 && countActiveRipples() == 0)
        return;

    // The pad's rounded shape, rebuilt only when the size changed; a cleared path keeps
    // its storage.
    if (clipShapeBounds != getLocalBounds())
    {
        clipShapeBounds = getLocalBounds();
        clipShape.clear();
        clipShape.addRoundedRectangle(clipShapeBounds.toFloat(), cornerSize);
    }
    // The clip keeps rings and glows from spilling past the pad's rounded corners.
    g.reduceClipRegion(clipShape);

    // While a ripple is younger than its ring offset its inner ring's radius is negative; the
    // framework then traces the circle of the same size, which lies inside the main ring.
    const auto circle = [&g](float x, float y, float radius, float lineWidth)
    { g.drawEllipse(x - radius, y - radius, 2.0f * radius, 2.0f * radius, lineWidth); };

    for (const auto& ripple : ripples)
    {
        if (!ripple.active)
            continue;
        // Each ripple is three rings: a faint one 2.5 outside, the main line at full alpha, and a
        // faint one 2.5 inside.
        g.setColour(padAnimationColour(ripple.colour, ripple.alpha * padAnimationRingAlpha));
        circle(ripple.x, ripple.y, ripple.radius + padAnimationRingOffset, padAnimationRingWidth);
        g.setColour(padAnimationColour(ripple.colour, ripple.alpha));
        circle(ripple.x, ripple.y, ripple.radius, padAnimationLineWidth);
        g.setColour(padAnimationColour(ripple.colour, ripple.alpha * padAnimationRingAlpha));
        circle(ripple.x, ripple.y, ripple.radius - padAnimationRingOffset, padAnimationRingWidth);
    }

    for (const auto& pulse : pulses)
    {
        if (!pulse.active)
            continue;
        const juce::Point<float> centre(pulse.x, pulse.y);
        // The glow's radius is 2.5 times the pulse size. It is a radial gradient from 0.35 of the
        // pulse's alpha at the centre to transparent at its edge, with a solid core disc of the
        // pulse's own size drawn over it.
        const auto glow = padAnimationGlowPerSize * pulse.size;
        g.setGradientFill(juce::ColourGradient(
            padAnimationColour(pulse.colour, pulse.alpha * padAnimationGlowAlpha), centre,
            padAnimationColour(pulse.colour, 0.0f), centre + juce::Point<float>(glow, 0.0f), true));
        g.fillEllipse(juce::Rectangle<float>(2.0f * glow, 2.0f * glow).withCentre(centre));
        g.setColour(padAnimationColour(pulse.colour, pulse.alpha));
        g.fillEllipse(juce::Rectangle<float>(2.0f * pulse.size, 2.0f * pulse.size).withCentre(centre));
    }
}

int XYPadAnimation::countActivePulses() const noexcept
{
    // paint uses these counts to decide whether there is anything to draw.
    int active = 0;
    for (const auto& pulse : pulses)
        active += pulse.active ? 1 : 0;
    return active;
}

int XYPadAnimation::countActiveRipples() const noexcept
{
    int active = 0;
    for (const auto& ripple : ripples)
        active += ripple.active ? 1 : 0;
    return active;
}
