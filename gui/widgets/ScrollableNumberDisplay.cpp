/*
 * Scrolls a whole number from 0 to 32, with 16 as the default, drawn centred; it keeps the base
 * drag and release behaviour.
 */
#include "gui/widgets/ScrollableNumberDisplay.h"

ScrollableNumberDisplay::ScrollableNumberDisplay()
    : ScrollableValueDisplay(0.0, 32.0, 16.0)
{
}

void ScrollableNumberDisplay::paint(juce::Graphics& g)
{
    const auto shown = dragging ? displayValue : getHeldValue();
    g.setColour(movingTextColour());
    g.setFont(font);
    g.drawText(juce::String(int(shown)), getLocalBounds(), juce::Justification::centred, true);
}
