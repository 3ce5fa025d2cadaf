#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The colour a component draws for id: its own colour when it has one set, else its
// look-and-feel's, else opaque black. The framework's findColour asserts on an id that
// nothing registered; drawing code asks here so that a look-and-feel without a scheme yet
// just paints black.
juce::Colour findSchemeColour(const juce::Component& component, int id);

// The same for a look-and-feel alone.
juce::Colour findSchemeColour(const juce::LookAndFeel& lookAndFeel, int id);
