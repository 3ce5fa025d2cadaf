#pragma once

#include <juce_graphics/juce_graphics.h>

// The window's palette: 15 opaque colours in a fixed order (the order of the editor's
// scheme colour ids).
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

    // Stand-in until theme files are read: the default palette.
    static ColorScheme dark() { return {}; }
};
