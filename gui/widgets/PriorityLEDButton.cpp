/*
 * Draws one matrix LED: a 2 px ring, in the LED's colour when lit and in the scheme fill colour
 * otherwise, and, while brightness is above zero, a filled disc in the flash colour at that
 * brightness. flashPass and flashBlock set the timing and kind of flash, then startFlash sets
 * brightness to full, stamps the start time and starts the tick timer. Each tick works brightness
 * out again from the time since that stamp, so the curve follows the clock and not the number of
 * ticks. The timer stops once brightness reaches zero.
 */
#include "gui/widgets/PriorityLEDButton.h"

#include "gui/look/SchemeColourId.h"
#include "gui/platform/MillisecondClock.h"
#include "gui/widgets/LightTiming.h"

PriorityLEDButton::PriorityLEDButton()
{
    setInterceptsMouseClicks(false, false);
    setWantsKeyboardFocus(false);
}

PriorityLEDButton::~PriorityLEDButton()
{
    stopTimer();
}

void PriorityLEDButton::setLit(bool shouldBeLit)
{
    // No repaint when the state does not change.
    if (lit == shouldBeLit)
        return;
    lit = shouldBeLit;
    repaint();
}

void PriorityLEDButton::setColour(juce::Colour newColour)
{
    colour = newColour;
    repaint();
}

void PriorityLEDButton::startFlash()
{
    brightness = 1.0f;
    // Stamping again makes a new flash restart its curve at zero elapsed time, even while an
    // earlier flash is still fading.
    flashStart = double(MillisecondClock::now());
    // A running timer keeps its phase.
    if (!isTimerRunning())
        startTimer(LightTiming::tickMilliseconds);
    repaint();
}

void PriorityLEDButton::flashPass(double holdMilliseconds, double flashMilliseconds,
                                  juce::Colour newFlashColour)
{
    hold = holdMilliseconds;
    flashTime = flashMilliseconds;
    flashColour = newFlashColour;
    // Clearing blocked makes a pass that follows a block fade instead of cutting off.
    blocked = false;
    startFlash();
}

void PriorityLEDButton::flashBlock(double flashMilliseconds, juce::Colour newFlashColour)
{
    // hold is left as it was, because the blocked branch of the timer only reads flashTime.
    flashTime = flashMilliseconds;
    flashColour = newFlashColour;
    blocked = true;
    startFlash();
}

void PriorityLEDButton::timerCallback()
{
    const auto before = brightness;
    const auto elapsed = double(MillisecondClock::now()) - flashStart;
    // A block flash uses flashTime with heldBrightness; a pass uses hold with fadedBrightness.
    brightness = blocked ? LightTiming::heldBrightness(elapsed, flashTime)
                         : LightTiming::fadedBrightness(elapsed, hold);
    if (brightness <= 0.0f)
        stopTimer();
    // Ticks that leave the brightness unchanged cause no repaint.
    if (brightness != before)
        repaint();
}

void PriorityLEDButton::paint(juce::Graphics& g)
{
    const auto inner = getLocalBounds().toFloat().reduced(2.0f);
    const auto r = juce::jmin(inner.getWidth(), inner.getHeight()) / 2.0f;
    const auto centre = inner.getCentre();
    g.setColour(lit ? colour : findColour(SchemeColourId::fill));
    // For example, a 24 by 24 LED gives a 20 by 20 inner area and r = 10, so the ring is 18 across
    // and the flash disc is 16 across, inside the ring's stroke.
    g.drawEllipse(juce::Rectangle<float>(2.0f * (r - 1.0f), 2.0f * (r - 1.0f)).withCentre(centre), 2.0f);
    if (brightness > 0.0f)
    {
        g.setColour(flashColour.withAlpha(LightTiming::alphaByte(brightness)));
        g.fillEllipse(juce::Rectangle<float>(2.0f * (r - 2.0f), 2.0f * (r - 2.0f)).withCentre(centre));
    }
}
