#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One text role's font: its size at the design width of 1050 and its weight.
struct FontEntry
{
    enum Weight : int
    {
        thin = 0,
        regular = 1,
        black = 2,
    };

    float size = 16.0f;
    int weight = regular;

    bool operator==(const FontEntry&) const = default;
};

// The five text roles, in this order, with the sizes and weights used where the embedded
// font-size document sets none.
struct FontScheme
{
    FontEntry fontTitle{24.0f, FontEntry::regular};
    FontEntry fontBody{16.0f, FontEntry::regular};
    FontEntry fontParameterName{14.0f, FontEntry::regular};
    FontEntry fontParameterValue{24.0f, FontEntry::regular};
    FontEntry fontButton{16.0f, FontEntry::regular};

    bool operator==(const FontScheme&) const = default;
};

// All text is Lato, carried in the program in three weights, and sized by role: a role's
// height is its size times the editor's width / 1050, never below 11.
namespace Fonts
{
inline constexpr float designWidth = 1050.0f;
inline constexpr float minimumHeight = 11.0f;

// Built once from the embedded document, on first use.
const FontScheme& getScheme();

juce::Typeface::Ptr getRegularTypeface();
juce::Typeface::Ptr getThinTypeface();
juce::Typeface::Ptr getBlackTypeface();

// Role fonts for text drawn in component; ask anew in each layout or paint pass so that
// text follows the window's width.
juce::Font fontTitle(juce::Component& component);
juce::Font fontBody(juce::Component& component);
juce::Font fontParameterName(juce::Component& component);
juce::Font fontParameterValue(juce::Component& component);
juce::Font fontButton(juce::Component& component);

namespace detail
{
// The defaults overlaid with the embedded font-size document.
FontScheme loadScheme();
// The defaults overlaid with a font-size document's text; an unreadable text leaves them.
FontScheme parseScheme(const juce::String& documentText);
// The width whose ratio to 1050 scales text drawn in component: the editor's root content
// component (its first child, once at least 1 wide), else the editor, else the topmost
// ancestor.
int referenceWidth(juce::Component& component);
juce::Font fontFor(const FontEntry& entry, juce::Component& component);
} // namespace detail
} // namespace Fonts
