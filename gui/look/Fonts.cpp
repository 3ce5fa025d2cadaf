/*
 * Builds the role font scheme once from the embedded font-size XML, overlaying it on FontScheme's
 * defaults. It also makes the three embedded Lato typefaces once, in a singleton that the
 * framework deletes at shutdown. A role call goes through getScheme, then fontFor, which finds the
 * editor-relative width with referenceWidth, picks the typeface for the entry's weight and sets
 * the height to size times the width ratio. The result never goes below minimumHeight.
 */
#include "gui/look/Fonts.h"

#include "core/bindings/filesystem/SafeReaders.h"

#include <KorvelZQRMivo_FontSizes.h>
#include <KorvelZQRMivo_Fonts.h>

#include <juce_audio_processors/juce_audio_processors.h>

namespace Fonts
{
namespace
{
juce::Typeface::Ptr makeTypeface(const char* data, int size)
{
    // Makes a typeface from font data held in memory rather than from an installed font.
    return juce::Typeface::createSystemTypefaceFor(data, static_cast<size_t>(size));
}

int weightFromWord(const juce::String& word)
{
    // The word is trimmed and lower-cased, so " Black " reads as black. Any other word, or a
    // missing attribute, gives regular.
    const auto lowered = word.trim().toLowerCase();
    if (lowered == "thin")
        return FontEntry::thin;
    if (lowered == "black")
        return FontEntry::black;
    return FontEntry::regular;
}

// The three faces, made once from the program's own font data. They go when the framework
// shuts down, with the glyphs they cached, before its leak checks run.
class EmbeddedFaces : public juce::DeletedAtShutdown
{
public:
    // Clearing the singleton pointer lets a later getInstance build new faces instead of returning
    // this deleted object.
    ~EmbeddedFaces() override { clearSingletonInstance(); }

    const juce::Typeface::Ptr regular =
        makeTypeface(KorvelZQRMivo_Fonts::LatoRegular_ttf, KorvelZQRMivo_Fonts::LatoRegular_ttfSize);
    const juce::Typeface::Ptr thin =
        makeTypeface(KorvelZQRMivo_Fonts::LatoThin_ttf, KorvelZQRMivo_Fonts::LatoThin_ttfSize);
    const juce::Typeface::Ptr black =
        makeTypeface(KorvelZQRMivo_Fonts::LatoBlack_ttf, KorvelZQRMivo_Fonts::LatoBlack_ttfSize);

    // The false argument means the singleton may be recreated after it has been deleted.
    JUCE_DECLARE_SINGLETON(EmbeddedFaces, false)
};

FontEntry* entryNamed(FontScheme& scheme, const juce::String& role)
{
    // Role names must match exactly, including case. An unknown name returns nullptr, and
    // parseScheme skips that element.
    if (role == "fontTitle")
        return &scheme.fontTitle;
    if (role == "fontBody")
        return &scheme.fontBody;
    if (role == "fontParameterName")
        return &scheme.fontParameterName;
    if (role == "fontParameterValue")
        return &scheme.fontParameterValue;
    if (role == "fontButton")
        return &scheme.fontButton;
    return nullptr;
}
} // namespace

JUCE_IMPLEMENT_SINGLETON(EmbeddedFaces)

const FontScheme& getScheme()
{
    // A function-local static, so the scheme is parsed on first use only, and C++ makes that first
    // initialisation thread-safe.
    static const FontScheme scheme = detail::loadScheme();
    return scheme;
}

juce::Typeface::Ptr getRegularTypeface()
{
    return EmbeddedFaces::getInstance()->regular;
}

juce::Typeface::Ptr getThinTypeface()
{
    return EmbeddedFaces::getInstance()->thin;
}

juce::Typeface::Ptr getBlackTypeface()
{
    return EmbeddedFaces::getInstance()->black;
}

juce::Font fontTitle(juce::Component& component)
{
    return detail::fontFor(getScheme().fontTitle, component);
}

juce::Font fontBody(juce::Component& component)
{
    return detail::fontFor(getScheme().fontBody, component);
}

juce::Font fontParameterName(juce::Component& component)
{
    return detail::fontFor(getScheme().fontParameterName, component);
}

juce::Font fontParameterValue(juce::Component& component)
{
    return detail::fontFor(getScheme().fontParameterValue, component);
}

juce::Font fontButton(juce::Component& component)
{
    return detail::fontFor(getScheme().fontButton, component);
}

namespace detail
{

FontScheme loadScheme()
{
    return parseScheme(juce::String::fromUTF8(KorvelZQRMivo_FontSizes::fontsizes_xml,
                                              KorvelZQRMivo_FontSizes::fontsizes_xmlSize));
}

FontScheme parseScheme(const juce::String& documentText)
{
    FontScheme scheme;
    // If the text does not parse, the defaults come back unchanged.
    const auto parsed = core::bindings::filesystem::parseXmlText(documentText);
    if (parsed.xml == nullptr)
        return scheme;

    for (auto* element : parsed.xml->getChildIterator())
    {
        // The tag is matched ignoring case, so "font" and "FONT" count as well.
        if (!element->getTagName().equalsIgnoreCase("Font"))
            continue;
        auto* entry = entryNamed(scheme, element->getStringAttribute("name"));
        if (entry == nullptr)
            continue;
        // A size that is missing or not a number reads as 0 and keeps the role's size; a
        // non-finite one is no size either.
        const float size = static_cast<float>(element->getDoubleAttribute("size", 0.0));
        if (std::isfinite(size) && size > 0.0f)
            entry->size = size;
        // The weight is always overwritten, so an element without a weight attribute resets its
        // role to regular. A later element for the same role overrides an earlier one.
        entry->weight = weightFromWord(element->getStringAttribute("weight"));
    }
    return scheme;
}

int referenceWidth(juce::Component& component)
{
    juce::Component* reference = &component;
    juce::Component* editor = nullptr;
    // Walks up to the first AudioProcessorEditor ancestor. If there is none, reference ends at the
    // topmost ancestor.
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
    {
        reference = c;
        if (dynamic_cast<juce::AudioProcessorEditor*>(c) != nullptr)
        {
            editor = c;
            break;
        }
    }
    // The standalone puts its corner resizer beside the root content component, so only a
    // first child that has been laid out stands for the editor's width.
    if (editor != nullptr && editor->getNumChildComponents() > 0 &&
        editor->getChildComponent(0)->getWidth() >= 1)
        reference = editor->getChildComponent(0);
    return reference->getWidth();
}

juce::Font fontFor(const FontEntry& entry, juce::Component& component)
{
    const int width = referenceWidth(component);
    // An unlaid-out reference (width 0) keeps the design size. At width 525 the scale is 0.5, so
    // body 16 becomes 8 and is then raised to the 11 minimum.
    const float scale = width < 1 ? 1.0f : static_cast<float>(width) / designWidth;
    juce::Typeface::Ptr typeface;
    // Any weight value other than black or thin, including an out-of-range one, uses the regular
    // face.
    switch (entry.weight)
    {
        case FontEntry::black:
            typeface = getBlackTypeface();
            break;
        case FontEntry::thin:
            typeface = getThinTypeface();
            break;
        default:
            typeface = getRegularTypeface();
            break;
    }
    return juce::Font(typeface).withHeight(std::max(entry.size * scale, minimumHeight));
}

} // namespace detail
} // namespace Fonts
