/*
 * Draws a filled stop square while showing playing and a play triangle otherwise, inside the
 * IconSquare area. A press only sends the opposite state through onToggle. The shown state follows
 * setPlayingState, which the timer calls with isPlayingProvider's answer on each poll.
 */
#include "gui/widgets/TransportButton.h"

#include "gui/look/SchemeColourId.h"
#include "gui/widgets/IconSquare.h"

TransportButton::TransportButton()
{
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

TransportButton::~TransportButton()
{
    stopTimer();
}

void TransportButton::setPlayingState(bool shouldShowPlaying)
{
    // Unchanged state causes no repaint, so the steady poll repaints only on real changes.
    if (playing == shouldShowPlaying)
        return;
    playing = shouldShowPlaying;
    repaint();
}

void TransportButton::timerCallback()
{
    // Without a provider the poll does nothing.
    if (isPlayingProvider)
        setPlayingState(isPlayingProvider());
}

void TransportButton::mouseDown(const juce::MouseEvent&)
{
    if (onToggle)
        onToggle(!playing);
}

void TransportButton::paint(juce::Graphics& g)
{
    const IconSquare square(getWidth(), getHeight());
    const auto c = square.centre();
    const auto t = 0.49f * square.side;
    g.setColour(findColour(playing ? SchemeColourId::accent : SchemeColourId::textHeader));
    if (playing)
    {
        // For example, a side of 50 gives t = 24.5 and a stop square 19.6 wide.
        g.fillRect(juce::Rectangle<float>(0.8f * t, 0.8f * t).withCentre(c));
        return;
    }
    // The triangle is shifted right by 0.1 t from its centred position.
    const auto left = c.x - 0.433f * t + 0.1f * t;
    juce::Path play;
    play.addTriangle(left, c.y - 0.5f * t, left, c.y + 0.5f * t, c.x + 0.433f * t + 0.1f * t, c.y);
    g.fillPath(play);
}
