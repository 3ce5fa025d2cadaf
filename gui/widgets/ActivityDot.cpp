/*
 * Lights a dot when triggered and lets a 16 ms timer dim it through LightTiming. The plain trigger
 * uses the base colour and fades after a hold of three fifths of a step. The coloured trigger
 * stays at full brightness for exactly one step and then goes dark. The timer runs only while the
 * dot is lit.
 */
#include "gui/widgets/ActivityDot.h"

#include "gui/platform/MillisecondClock.h"
#include "gui/widgets/LightTiming.h"

ActivityDot::ActivityDot()
{
    // Neither the dot nor any children take clicks, so presses reach the component underneath.
    setInterceptsMouseClicks(false, false);
    setWantsKeyboardFocus(false);
}

ActivityDot::~ActivityDot()
{
    stopTimer();
}

void ActivityDot::light(double bpm)
{
    // At 120 bpm the step is 15000 / 120 = 125 ms and the hold is 75 ms; at 200 bpm 75 ms is
    // raised to 100 ms, so the hold is 60 ms.
    step = LightTiming::stepMilliseconds(bpm);
    hold = step * 3.0 / 5.0;
    brightness = 1.0f;
    triggerTime = double(MillisecondClock::now());
    // Triggering again while lit keeps the running timer and only resets triggerTime, which
    // restarts the hold.
    if (!isTimerRunning())
        startTimer(LightTiming::tickMilliseconds);
    repaint();
}

void ActivityDot::trigger(double bpm)
{
    currentColour = baseColour;
    steady = false;
    light(bpm);
}

void ActivityDot::trigger(juce::Colour colour, double bpm)
{
    currentColour = colour;
    steady = true;
    light(bpm);
}

void ActivityDot::setBaseColour(juce::Colour colour)
{
    // The current colour is replaced at once, even while a coloured flash is showing.
    baseColour = colour;
    currentColour = colour;
}

void ActivityDot::timerCallback()
{
    const auto before = brightness;
    const auto elapsed = double(MillisecondClock::now()) - triggerTime;
    brightness =
        steady ? LightTiming::heldBrightness(elapsed, step) : LightTiming::fadedBrightness(elapsed, hold);
    if (brightness <= 0.0f)
        stopTimer();
    // No repaint happens while brightness stays at 1 during the hold.
    if (brightness != before)
        repaint();
}

void ActivityDot::paint(juce::Graphics& g)
{
    if (brightness <= 0.0f)
        return;
    const auto d = float(juce::jmin(getWidth(), getHeight()));
    g.setColour(currentColour.withAlpha(LightTiming::alphaByte(brightness)));
    g.fillEllipse(juce::Rectangle<float>(d, d).withCentre(getLocalBounds().toFloat().getCentre()));
}
