#pragma once

#include "managers/storage/FactoryContentInstaller.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>

// The window's palette: 15 opaque colours in a fixed order (the order of the editor's
// scheme colour ids). A default-constructed scheme holds the default palette, which is
// also the built-in Dark theme's.
struct ColorScheme
{
    juce::Colour background{0xff101010};
    juce::Colour fill{0xff313135};
    juce::Colour fillLight{0xff3c3c40};
    juce::Colour fillLighter{0xff47474a};
    juce::Colour border{0xff595e5f};
    juce::Colour textPrimary{0xffffffff};
    juce::Colour textHeader{0xffb0b0b0};
    juce::Colour textInactive{0xff888888};
    juce::Colour accent{0xff9b74f6};
    juce::Colour bd{0xffff4757};
    juce::Colour sn{0xff5f9fec};
    juce::Colour hh{0xfffeca57};
    juce::Colour bdAcc{0xffff6b9d};
    juce::Colour snAcc{0xff1dd1a1};
    juce::Colour hhAcc{0xffff9f43};

    enum BuiltIn
    {
        Dark = 0,
        Light = 1
    };

    static constexpr const char* themeRootTag = "KorvelZQRTheme";
    static constexpr float fillLightAmount = 0.06f;
    static constexpr float fillLighterAmount = 0.12f;

    // Sets every field from a theme document's root (whose tag the caller has checked): each
    // colour from the first child of its name, the two fill variants derived from fill, and
    // the default palette's colour wherever a value is missing or unreadable.
    void fromXml(const juce::XmlElement& root);

    // The built-in theme read from the program's embedded theme family, or a copy of
    // fallback, with a message on standard error and builtInSchemeFailedFlag raised, when
    // that file is missing or unreadable.
    static ColorScheme builtInScheme(BuiltIn which, const ColorScheme& fallback);
    // The same, from another family of theme files.
    static ColorScheme builtInScheme(BuiltIn which, const ColorScheme& fallback,
                                     const FactoryContentInstaller::EmbeddedSet& themeFamily);

    // The built-in schemes, read once per run and kept.
    static const ColorScheme& dark();
    static const ColorScheme& light();

    // Compiled stand-ins for the built-in themes when their files cannot be read.
    static ColorScheme emergencyDark();
    static ColorScheme emergencyLight();

    bool operator==(const ColorScheme&) const = default;
};

// Raised, for the rest of the run, once a built-in scheme had to fall back to its emergency
// palette; the editor warns about it when it opens.
inline std::atomic<bool> builtInSchemeFailedFlag{false};
