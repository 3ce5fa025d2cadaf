/*
 * Each lookup asks isColourSpecified before findColour, so an id that nothing has registered falls
 * through from component to look-and-feel to opaque black without the framework's assertion.
 */
#include "gui/look/SchemeColours.h"

juce::Colour findSchemeColour(const juce::Component& component, int id)
{
    if (component.isColourSpecified(id))
        return component.findColour(id);
    return findSchemeColour(component.getLookAndFeel(), id);
}

juce::Colour findSchemeColour(const juce::LookAndFeel& lookAndFeel, int id)
{
    if (lookAndFeel.isColourSpecified(id))
        return lookAndFeel.findColour(id);
    return juce::Colours::black;
}
