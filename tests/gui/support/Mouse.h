#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mivo::gui_test
{

// Mouse and wheel events, delivered straight to a component's handlers.
juce::MouseEvent mouseEvent(juce::Component& component, juce::Point<float> position,
                            juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier,
                            int clicks = 1, juce::Point<float> downPosition = {-1.0f, -1.0f});
void press(juce::Component& component, juce::Point<float> position,
           juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier);
void release(juce::Component& component, juce::Point<float> position,
             juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier);
void click(juce::Component& component, juce::Point<float> position,
           juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier);
// Press at from, drag through steps equal moves to to, release there.
void drag(juce::Component& component, juce::Point<float> from, juce::Point<float> to, int steps = 4);
void wheel(juce::Component& component, juce::Point<float> position, float deltaY, float deltaX = 0.0f);

// The whole way a real click goes on a component that is on the desktop: through its
// window's peer, hit testing, focus and all.
void clickThroughPeer(juce::Component& component, juce::Point<int> localPosition);

} // namespace mivo::gui_test
