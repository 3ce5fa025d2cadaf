#pragma once

#include "managers/storage/FactoryContentInstaller.h"
#include "managers/themes/ColorScheme.h"

#include <juce_core/juce_core.h>

#include <vector>

// Turns a theme name into a ColorScheme. Its list holds the two built-in themes, "Dark" and
// "Light", then every valid theme file of the factory and user theme folders sorted by name;
// a user theme replaces the factory theme of exactly its name. The list is built once, at
// construction, and keeps its order and indexes for the manager's lifetime.
class ThemeManager
{
public:
    struct ThemeInfo
    {
        juce::String name;
        juce::File file; // empty for the built-ins
        bool isBuiltIn = false;
        bool isFactory = false;
    };

    // Prepares the theme folders, installs the program's factory themes and scans.
    ThemeManager();
    // The same with another family of factory theme files.
    explicit ThemeManager(const FactoryContentInstaller::EmbeddedSet& factoryThemes);

    void scanThemes();

    const std::vector<ThemeInfo>& getThemes() const { return themes; }

    // Fills scheme for name, read afresh from its file; a name that is not listed, or whose
    // file no longer reads as a theme, gives the built-in Dark scheme. Never fails.
    void loadTheme(const juce::String& name, ColorScheme& scheme) const;

    static juce::File getThemesDirectory();
    static juce::File getFactoryThemesDirectory();
    static juce::File getUserThemesDirectory();

private:
    std::vector<ThemeInfo> themes;
};
