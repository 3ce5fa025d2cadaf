/*
 * Shows a tempo from 40 to 240, with 120 as the default, drawn with adjustable justification and a
 * left inset. It reports only its own commits through onValueChanged.
 */
#include "gui/widgets/ScrollableBPMDisplay.h"

ScrollableBPMDisplay::ScrollableBPMDisplay()
    : ScrollableValueDisplay(40.0, 240.0, 120.0)
{
}

void ScrollableBPMDisplay::setJustification(int justificationFlags)
{
    justification = juce::Justification(justificationFlags);
    repaint();
}

void ScrollableBPMDisplay::setTextInset(float inset)
{
    textInset = inset;
    repaint();
}

void ScrollableBPMDisplay::heldValueChanged()
{
    // Values set on the slider from outside also reach here, but committing is true only inside
    // the display's own commit, so those values do not call back to the owner.
    if (isCommitting() && onValueChanged)
        onValueChanged(int(getHeldValue()));
}

void ScrollableBPMDisplay::paint(juce::Graphics& g)
{
    const auto shown = dragging ? displayValue : getHeldValue();
    g.setColour(movingTextColour());
    g.setFont(font);
    // The width is clamped at zero, so an inset wider than the component leaves an empty area
    // instead of a negative one.
    const juce::Rectangle<float> area(textInset, 0.0f, juce::jmax(float(getWidth()) - textInset, 0.0f),
                                      float(getHeight()));
    g.drawText(juce::String(int(shown)), area, justification, true);
}
