/*
 * Builds synthetic mouse events and hands them straight to a component's mouse handlers, skipping
 * the peer, hit testing and focus; clickThroughPeer is the exception and feeds the window's peer
 * like a real click. The component is both the event's target and its originator, so positions are
 * in its own coordinates.
 */
#include "tests/gui/support/Mouse.h"

#include <gtest/gtest.h>

namespace mivo::gui_test
{

juce::MouseEvent mouseEvent(juce::Component& component, juce::Point<float> position,
                            juce::ModifierKeys modifiers, int clicks, juce::Point<float> downPosition)
{
    const auto now = juce::Time::getCurrentTime();
    // The default down position {-1, -1} means the press happened where this event is.
    const auto down = downPosition.x < 0.0f ? position : downPosition;
    return juce::MouseEvent(
        juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY, &component, &component, now, down, now, clicks, false);
}

void press(juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    // The handler is called directly, and nothing checks that the position lies inside the
    // component.
    component.mouseDown(mouseEvent(component, position, modifiers));
}

void release(juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    component.mouseUp(mouseEvent(component, position, modifiers));
}

void click(juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    press(component, position, modifiers);
    release(component, position, modifiers);
}

void drag(juce::Component& component, juce::Point<float> from, juce::Point<float> to, int steps)
{
    // The press carries the left button, as the drag events and the release do.
    press(component, from);
    // Move i lands at from + (to - from) * i / steps, so from 0 to 40 in 2 steps gives 20 then 40.
    // With steps of 0 or less, only the press and the release are sent.
    for (int i = 1; i <= steps; ++i)
    {
        const auto at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        // Passing from as the down position makes getDistanceFromDragStartX measure from the
        // press.
        component.mouseDrag(mouseEvent(component, at, juce::ModifierKeys::leftButtonModifier, 1, from));
    }
    component.mouseUp(mouseEvent(component, to, juce::ModifierKeys::leftButtonModifier, 1, from));
}

void wheel(juce::Component& component, juce::Point<float> position, float deltaY, float deltaX)
{
    juce::MouseWheelDetails details;
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;
    component.mouseWheelMove(mouseEvent(component, position, juce::ModifierKeys()), details);
}

void clickThroughPeer(juce::Component& component, juce::Point<int> localPosition)
{
    auto* peer = component.getPeer();
    if (peer == nullptr)
    {
        ADD_FAILURE() << "the component is not on the desktop";
        return;
    }
    // Peer events are in the coordinates of the peer's top-level component.
    const auto inPeer = peer->getComponent().getLocalPoint(&component, localPosition.toFloat());
    const auto source = juce::MouseInputSource::InputSourceType::mouse;
    auto time = juce::Time::currentTimeMillis();
    peer->handleMouseEvent(source, inPeer, juce::ModifierKeys::leftButtonModifier,
                           juce::MouseInputSource::defaultPressure,
                           juce::MouseInputSource::defaultOrientation, time);
    // The release, with no buttons held, follows 50 ms after the press at the same point.
    peer->handleMouseEvent(source, inPeer, juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                           juce::MouseInputSource::defaultOrientation, time + 50);
}

} // namespace mivo::gui_test
