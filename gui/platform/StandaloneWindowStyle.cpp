/*
 * Finds the document window holding the editor and gives it the fixed dark background, returning
 * false when there is none.
 */
#include "gui/platform/StandaloneWindowStyle.h"

namespace StandaloneWindowStyle
{

bool apply(juce::Component& editor)
{
    auto* window = editor.findParentComponentOfClass<juce::DocumentWindow>();
    if (window == nullptr)
        return false;
    window->setBackgroundColour(juce::Colour(windowBackground));
    return true;
}

} // namespace StandaloneWindowStyle
