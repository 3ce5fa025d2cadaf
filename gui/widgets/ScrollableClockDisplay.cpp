/*
 * Scrolls an index into ClockRatioLadder, from 0 to size - 1 with unityIndex as the default, and
 * draws the label that displayLabel gives for the index shown.
 */
#include "gui/widgets/ScrollableClockDisplay.h"

#include "core/modules/timing/ClockRatioLadder.h"

using core::modules::timing::ClockRatioLadder;

ScrollableClockDisplay::ScrollableClockDisplay()
    : ScrollableValueDisplay(0.0, ClockRatioLadder::size - 1, ClockRatioLadder::unityIndex)
{
}

void ScrollableClockDisplay::paint(juce::Graphics& g)
{
    // During a drag the uncommitted value is shown; otherwise the held one is.
    const auto shown = dragging ? displayValue : getHeldValue();
    g.setColour(movingTextColour());
    g.setFont(font);
    g.drawText(core::modules::timing::displayLabel(int(shown)), getLocalBounds(),
               juce::Justification::centred, true);
}
