#pragma once

#include "managers/ColorScheme.h"

// Stand-in: knows only the built-in Dark palette. Theme files and the theme list replace it.
class ThemeManager
{
public:
    bool loadTheme(const juce::String& name, ColorScheme& scheme) const
    {
        scheme = ColorScheme::dark();
        return name == "Dark";
    }
};
