/*
 * Keeps a copy of the applied scheme and registers its 15 colours under consecutive SchemeColourId
 * ids with setColour. Until the first applyScheme, the kept copy is all transparent.
 */
#include "gui/look/MivoLookAndFeel.h"

#include "gui/look/SchemeColourId.h"

namespace
{
ColorScheme transparentScheme()
{
    ColorScheme scheme;
    // juce::Colour() is transparent black. Every field is cleared so that no ColorScheme default
    // shows before a real scheme is applied.
    for (auto* colour :
         {&scheme.background, &scheme.fill, &scheme.fillLight, &scheme.fillLighter, &scheme.border,
          &scheme.textPrimary, &scheme.textHeader, &scheme.textInactive, &scheme.accent, &scheme.bd,
          &scheme.sn, &scheme.hh, &scheme.bdAcc, &scheme.snAcc, &scheme.hhAcc})
        *colour = juce::Colour();
    return scheme;
}
} // namespace

MivoLookAndFeel::MivoLookAndFeel()
    : appliedScheme(transparentScheme())
{
}

MivoLookAndFeel::~MivoLookAndFeel() = default;

void MivoLookAndFeel::applyScheme(const ColorScheme& scheme)
{
    appliedScheme = scheme;
    const auto schemeColours = SchemeColourId::coloursInIdOrder(scheme);
    // This relies on coloursInIdOrder placing element i at id first + i.
    for (int i = 0; i < SchemeColourId::count; ++i)
        setColour(SchemeColourId::first + i, schemeColours[static_cast<std::size_t>(i)]);
}
