// libFuzzer target: arbitrary bytes as a theme file in the user's theme folder, loaded by
// name as the settings and a state restore load a theme. The theme manager is built once
// per process (building one installs the factory themes); the theme is listed at start and
// its file read afresh for every input. Findings besides crashes: a colour that is not
// opaque, and fill shades that are not the fill's.
#include "managers/themes/ColorScheme.h"
#include "managers/themes/ThemeManager.h"
#include "support/FuzzRun.h"

#include <cstdint>
#include <memory>

namespace
{

using mivo::fuzz::require;

constexpr const char* themeName = "Fuzz Input";

std::unique_ptr<ThemeManager> themes;
juce::File inputFile;

void checkScheme(const ColorScheme& scheme)
{
    for (const auto colour :
         {scheme.background, scheme.fill, scheme.fillLight, scheme.fillLighter, scheme.border,
          scheme.textPrimary, scheme.textHeader, scheme.textInactive, scheme.accent, scheme.bd, scheme.sn,
          scheme.hh, scheme.bdAcc, scheme.snAcc, scheme.hhAcc})
        require(colour.isOpaque(), "a theme colour that is not opaque");

    // The built-in palettes fall back to compiled shades of their own.
    if (scheme == ColorScheme::dark())
        return;
    require(scheme.fillLight == scheme.fill.brighter(ColorScheme::fillLightAmount) &&
                scheme.fillLighter == scheme.fill.brighter(ColorScheme::fillLighterAmount),
            "fill shades that are not the fill's");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mivo::fuzz::startRun();
    inputFile = ThemeManager::getUserThemesDirectory().getChildFile(juce::String(themeName) + ".xml");
    inputFile.getParentDirectory().createDirectory();
    // Listed only when it reads as a theme at the scan.
    require(inputFile.replaceWithText("<KorvelZQRTheme><Background color=\"000000\"/></KorvelZQRTheme>"),
            "cannot write the theme file");
    themes = std::make_unique<ThemeManager>();
    mivo::fuzz::endRunAtExit([] { themes.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    mivo::fuzz::writeInput(inputFile, data, size);
    ColorScheme scheme;
    themes->loadTheme(themeName, scheme);
    checkScheme(scheme);
    return 0;
}
