#pragma once

#include "managers/themes/ColorScheme.h"

#include <array>

// The colour ids under which MivoLookAndFeel registers a ColorScheme. Custom drawing looks
// its colours up by these ids at paint time, so a theme change needs only the scheme to be
// applied again and a repaint. The ids sit above the framework's own ranges.
namespace SchemeColourId
{
enum Id : int
{
    background = 0x2000001,
    fill = 0x2000002,
    fillLight = 0x2000003,
    fillLighter = 0x2000004,
    border = 0x2000005,
    textPrimary = 0x2000006,
    textHeader = 0x2000007,
    textInactive = 0x2000008,
    accent = 0x2000009,
    bd = 0x200000A,
    sn = 0x200000B,
    hh = 0x200000C,
    bdAcc = 0x200000D,
    snAcc = 0x200000E,
    hhAcc = 0x200000F,
};

inline constexpr int first = background;
inline constexpr int count = 15;

// Voices 0 kick, 1 snare, 2 hi-hat.
constexpr int voice(int voiceIndex)
{
    return bd + voiceIndex;
}

constexpr int voiceAccent(int voiceIndex)
{
    return bdAcc + voiceIndex;
}

// The scheme's colours in id order: element i belongs to id first + i.
inline std::array<juce::Colour, count> coloursInIdOrder(const ColorScheme& s)
{
    return {s.background,  s.fill,       s.fillLight,    s.fillLighter, s.border,
            s.textPrimary, s.textHeader, s.textInactive, s.accent,      s.bd,
            s.sn,          s.hh,         s.bdAcc,        s.snAcc,       s.hhAcc};
}

} // namespace SchemeColourId
