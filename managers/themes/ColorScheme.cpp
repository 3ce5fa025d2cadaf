/*
 * Reads the window palette from theme XML documents. fromXml takes each colour from the first
 * child element of its name, falling back colour by colour to the default palette, and derives the
 * two lighter fill shades from fill. builtInScheme looks up a built-in theme file by its original
 * name in an embedded family, parses it, checks the root tag and builds a scheme from it;
 * otherwise it reports on standard error, raises builtInSchemeFailedFlag and returns the fallback.
 * dark() and light() keep their result in function-local statics, so each embedded lookup runs at
 * most once per run.
 */
#include "managers/themes/ColorScheme.h"

#include "core/bindings/filesystem/SafeReaders.h"
#include "managers/storage/EmbeddedFamilies.h"
#include "managers/storage/XmlLookup.h"

#include <cstring>
#include <iostream>

namespace
{
constexpr const char* colourAttribute = "color";
// RRGGBB, without "#" and without alpha.
constexpr int colourDigits = 6;
// ORed into every parsed value, so each colour read from a file is fully opaque.
constexpr juce::uint32 opaque = 0xff000000;

const char* builtInFileName(ColorScheme::BuiltIn which)
{
    // Any value other than Dark selects the Light file.
    return which == ColorScheme::Dark ? "Dark (built-in).xml" : "Light (built-in).xml";
}

juce::Colour readColour(const juce::XmlElement& root, const char* element, juce::Colour fallback)
{
    const auto* child = findChildIgnoringCase(root, element);
    if (child == nullptr)
        return fallback;

    // Only the first element of a name counts, even when it lacks the attribute.
    const auto text = child->getStringAttribute(colourAttribute);
    // Only the length is checked here. For example, "3c3c40" parses to 0x3c3c40 and becomes
    // 0xff3c3c40, while "#3c3c40" (7 characters) or "fff" (3) gives the fallback.
    if (text.length() != colourDigits)
        return fallback;
    return juce::Colour(opaque | static_cast<juce::uint32>(text.getHexValue32()));
}

std::unique_ptr<juce::XmlElement> readBuiltInFile(const char* fileName,
                                                  const FactoryContentInstaller::EmbeddedSet& family)
{
    // Linear search on the original names; the first match wins. Both built-in names contain no
    // "__", so they only match files at the top of the family's folder.
    for (int i = 0; i < family.count; ++i)
    {
        if (std::strcmp(family.originalFilenames[i], fileName) != 0)
            continue;

        int size = 0;
        // The resource is looked up by its resource name, not its file name; the call sets size.
        const char* data = family.getNamedResource(family.namedResourceList[i], size);
        // An absent or empty resource counts as unreadable, just like a name that is not found.
        if (data == nullptr || size <= 0)
            return nullptr;

        // Passing size bounds the decode to the resource's own bytes.
        auto document = core::bindings::filesystem::parseXmlText(juce::String::fromUTF8(data, size));
        // The status is tested before xml is dereferenced. A document that parses but has another
        // root tag is rejected too, so it can't produce a scheme made only of defaults.
        if (document.status != core::bindings::filesystem::ReadStatus::ok ||
            !hasTagIgnoringCase(*document.xml, ColorScheme::themeRootTag))
            return nullptr;
        return std::move(document.xml);
    }
    return nullptr;
}
} // namespace

void ColorScheme::fromXml(const juce::XmlElement& root)
{
    // Defaults always come from the default (Dark) palette. A Light file that lacks an element
    // therefore gets Dark's colour for it.
    const ColorScheme defaults;
    background = readColour(root, "Background", defaults.background);
    fill = readColour(root, "Fill", defaults.fill);
    // The fill variants are never read from the file. They must follow the fill line, because they
    // brighten the fill just read by 0.06 and 0.12.
    fillLight = fill.brighter(fillLightAmount);
    fillLighter = fill.brighter(fillLighterAmount);
    border = readColour(root, "Border", defaults.border);
    textPrimary = readColour(root, "TextPrimary", defaults.textPrimary);
    textHeader = readColour(root, "TextHeader", defaults.textHeader);
    textInactive = readColour(root, "TextInactive", defaults.textInactive);
    accent = readColour(root, "Accent", defaults.accent);
    bd = readColour(root, "BD", defaults.bd);
    sn = readColour(root, "SN", defaults.sn);
    hh = readColour(root, "HH", defaults.hh);
    bdAcc = readColour(root, "BD_Acc", defaults.bdAcc);
    snAcc = readColour(root, "SN_Acc", defaults.snAcc);
    hhAcc = readColour(root, "HH_Acc", defaults.hhAcc);
}

ColorScheme ColorScheme::builtInScheme(BuiltIn which, const ColorScheme& fallback)
{
    return builtInScheme(which, fallback, factoryThemeFamily());
}

ColorScheme ColorScheme::builtInScheme(BuiltIn which, const ColorScheme& fallback,
                                       const FactoryContentInstaller::EmbeddedSet& themeFamily)
{
    const auto* fileName = builtInFileName(which);
    if (const auto root = readBuiltInFile(fileName, themeFamily))
    {
        ColorScheme scheme;
        scheme.fromXml(*root);
        return scheme;
    }

    std::cerr << "ColorScheme: built-in theme resource '" << fileName
              << "' is missing or unparseable. Falling back to the emergency palette.\n"
              << std::flush;
    // Nothing here lowers the flag again.
    builtInSchemeFailedFlag.store(true);
    return fallback;
}

const ColorScheme& ColorScheme::dark()
{
    // The static is initialized once, on the first call and thread-safely; later calls reuse it,
    // even when it holds the fallback.
    static const ColorScheme cached = builtInScheme(Dark, emergencyDark());
    return cached;
}

const ColorScheme& ColorScheme::light()
{
    static const ColorScheme cached = builtInScheme(Light, emergencyLight());
    return cached;
}

ColorScheme ColorScheme::emergencyDark()
{
    ColorScheme scheme;
    // The default palette, with only the two fill variants replaced.
    scheme.fillLight = juce::Colour(0xff444444);
    scheme.fillLighter = juce::Colour(0xff505050);
    return scheme;
}

ColorScheme ColorScheme::emergencyLight()
{
    // Sets all 15 fields, so nothing of the default (Dark) palette remains.
    ColorScheme scheme;
    scheme.background = juce::Colour(0xfff0f0f0);
    scheme.fill = juce::Colour(0xffcacaca);
    scheme.fillLight = juce::Colour(0xffbbbbbb);
    scheme.fillLighter = juce::Colour(0xffb0b0b0);
    scheme.border = juce::Colour(0xffa0a5a6);
    scheme.textPrimary = juce::Colour(0xff1a1a1a);
    scheme.textHeader = juce::Colour(0xff888888);
    scheme.textInactive = juce::Colour(0xff999999);
    scheme.accent = juce::Colour(0xff7b52d9);
    scheme.bd = juce::Colour(0xffe03040);
    scheme.sn = juce::Colour(0xff3d7fd4);
    scheme.hh = juce::Colour(0xffc39a1d);
    scheme.bdAcc = juce::Colour(0xffe04878);
    scheme.snAcc = juce::Colour(0xff15a67e);
    scheme.hhAcc = juce::Colour(0xffe07d20);
    return scheme;
}
