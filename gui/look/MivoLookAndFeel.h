#pragma once

#include "managers/themes/ColorScheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's look-and-feel: the framework's dark look, plus the current colour scheme
// registered under the SchemeColourId ids. Draws nothing of its own.
class MivoLookAndFeel : public juce::LookAndFeel_V4
{
public:
    MivoLookAndFeel();
    ~MivoLookAndFeel() override;

    // Registers the scheme's 15 colours under their ids (replacing any earlier scheme) and
    // keeps a copy. Neither repaints nor notifies: the caller repaints.
    void applyScheme(const ColorScheme& scheme);

    // The scheme last applied; every colour transparent black before the first.
    const ColorScheme& getAppliedScheme() const { return appliedScheme; }

private:
    ColorScheme appliedScheme;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MivoLookAndFeel)
};
