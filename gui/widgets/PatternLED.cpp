/*
 * Lights an LED on a note from the engine or on a press, then fades it on a 16 ms timer through
 * LightTiming.fadedBrightness. The timer stops once the brightness reaches zero. A lit LED paints
 * as a filled disc; a dark one paints as a ring in the scheme's fill colour. A press lights the
 * LED and calls onClick and then onPress, and a release calls onRelease.
 */
#include "gui/widgets/PatternLED.h"

#include "gui/look/SchemeColourId.h"
#include "gui/platform/MillisecondClock.h"
#include "gui/widgets/LightTiming.h"

PatternLED::PatternLED()
{
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

PatternLED::~PatternLED()
{
    stopTimer();
}

void PatternLED::light(double holdMilliseconds)
{
    hold = holdMilliseconds;
    brightness = 1.0f;
    triggerTime = double(MillisecondClock::now());
    // A new trigger while fading keeps the timer and restarts the hold from the new triggerTime.
    if (!isTimerRunning())
        startTimer(LightTiming::tickMilliseconds);
    repaint();
}

void PatternLED::trigger(double bpm)
{
    light(LightTiming::holdMilliseconds(bpm));
}

void PatternLED::setLedColour(juce::Colour colour)
{
    ledColour = colour;
    repaint();
}

void PatternLED::mouseDown(const juce::MouseEvent&)
{
    // Tempo 0 falls back to the 100 ms step, so a press holds full brightness for 60 ms.
    light(LightTiming::holdMilliseconds(0.0));
    if (onClick)
        onClick();
    if (onPress)
        onPress();
}

void PatternLED::mouseUp(const juce::MouseEvent&)
{
    if (onRelease)
        onRelease();
}

void PatternLED::timerCallback()
{
    const auto before = brightness;
    // After the hold, each 16 ms multiplies the level by 0.78, which drops below 0.01 after about
    // 19 ticks, roughly 300 ms.
    brightness = LightTiming::fadedBrightness(double(MillisecondClock::now()) - triggerTime, hold);
    if (brightness <= 0.0f)
        stopTimer();
    if (brightness != before)
        repaint();
}

void PatternLED::paint(juce::Graphics& g)
{
    const auto w = float(getWidth());
    const auto h = float(getHeight());
    // The size comes from the height alone: 40 px gives (16 − 4) / 2 = 6, a 12 px disc, and
    // anything under 30 px gives a radius of 4.
    const auto r = (juce::jmax(0.4f * h, 12.0f) - 4.0f) / 2.0f;
    const juce::Rectangle<float> lit(w / 2.0f - r, h / 2.0f - r, 2.0f * r, 2.0f * r);
    if (brightness > 0.0f)
    {
        g.setColour(ledColour.withAlpha(LightTiming::alphaByte(brightness)));
        g.fillEllipse(lit);
        return;
    }
    g.setColour(findColour(SchemeColourId::fill));
    // Shrinking by 1 keeps the 2 px ring inside the area the lit disc fills.
    g.drawEllipse(lit.reduced(1.0f), 2.0f);
}
