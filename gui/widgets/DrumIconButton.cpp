/*
 * Draws a drum icon on the 24-unit grid of an IconSquare. The button acts on mouse press, not
 * release, by calling onClick. Only the owner changes the accent colour, through setActive.
 */
#include "gui/widgets/DrumIconButton.h"

#include "gui/look/SchemeColourId.h"
#include "gui/widgets/IconSquare.h"

DrumIconButton::DrumIconButton()
{
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

void DrumIconButton::setActive(bool shouldBeActive)
{
    active = shouldBeActive;
    repaint();
}

void DrumIconButton::mouseDown(const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

namespace
{
// A drum with two sticks, in grid units.
juce::Path drumIcon()
{
    juce::Path drum;
    const auto line = [&drum](float x1, float y1, float x2, float y2)
    {
        drum.startNewSubPath(x1, y1);
        drum.lineTo(x2, y2);
    };
    // The two sticks run from the top corners of the grid in towards the centre.
    line(2.0f, 2.0f, 10.0f, 10.0f);
    line(22.0f, 2.0f, 14.0f, 10.0f);
    // The drumhead spans x 2 to 22 and y 4 to 14, so its centre line at y 9 is where the shell
    // sides start.
    drum.addEllipse(2.0f, 4.0f, 20.0f, 10.0f);
    drum.startNewSubPath(2.0f, 9.0f);
    drum.lineTo(2.0f, 17.0f);
    // Two cubics close the shell's lower rim through (12, 22), mirroring the head's curve.
    drum.cubicTo(2.0f, 19.76f, 6.48f, 22.0f, 12.0f, 22.0f);
    drum.cubicTo(17.52f, 22.0f, 22.0f, 19.76f, 22.0f, 17.0f);
    drum.lineTo(22.0f, 9.0f);
    line(7.0f, 13.4f, 7.0f, 21.3f);
    line(12.0f, 14.0f, 12.0f, 22.0f);
    line(17.0f, 13.4f, 17.0f, 21.3f);
    return drum;
}
} // namespace

void DrumIconButton::paint(juce::Graphics& g)
{
    // The path is built once and shared by every button; each paint only scales it through
    // gridTransform.
    static const juce::Path drum = drumIcon();
    const IconSquare square(getWidth(), getHeight());
    g.setColour(findColour(active ? SchemeColourId::accent : SchemeColourId::textHeader));
    g.strokePath(drum, square.stroke(), square.gridTransform());
}
