/*
 * Checks the factory theme files: their names and order, and their layout of a description
 * followed by thirteen lowercase hex colours. It also checks that the two built-in themes match
 * the palettes here and that the program's ThemeManager reads every colour as written. Finally, it
 * checks that dark and light themes have the luminance and contrast their names promise. colourOf
 * and themeNamed are helpers the tests share, and contrastRatio and relativeLuminance, used
 * unqualified, are checked against known values in the last test.
 */
#include "tests/content/ContentFiles.h"

#include "managers/themes/ThemeManager.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace mivo::test::content;

namespace
{

// Expected in loadFamily's order, which the first test checks one by one. The "(D)" and "(L)"
// suffixes decide which luminance rule a theme must meet.
const char* const kThemeNames[] = {
    "60s (D)",        "70s (D)",       "80s (D)",    "Acid (D)",    "Agile (D)",        "Alert (D)",
    "Blush (D)",      "Calc (D)",      "Coral (L)",  "Cubic (D)",   "Cyan (D)",         "Dark (built-in)",
    "Fairground (L)", "Golden (D)",    "Heat (D)",   "Hytrast (D)", "Light (built-in)", "Lime (D)",
    "Linen (L)",      "Manifesto (D)", "Matrix (D)", "Mint (D)",    "Nebula (D)",       "Ocean (L)",
    "Slate (D)",      "Slate (L)",     "Steel (D)",  "Studio (D)",  "Techno B (D)",     "Topaz (L)",
    "Tristick (D)",   "Turquoise (L)", "VS (D)",     "Voltage (D)", "Wood (D)",         "Zinc (D)",
};

// The colour elements of a theme, in file order.
const char* const kElements[] = {"Background",   "Fill",   "Border", "TextPrimary", "TextHeader",
                                 "TextInactive", "Accent", "BD",     "SN",          "HH",
                                 "BD_Acc",       "SN_Acc", "HH_Acc"};

// The program's two built-in palettes, in element order.
const char* const kDark[] = {"101010", "313135", "595e5f", "ffffff", "b0b0b0", "888888", "9b74f6",
                             "ff4757", "5f9fec", "feca57", "ff6b9d", "1dd1a1", "ff9f43"};
// Same element order as kDark, so index i holds the colour for kElements[i].
const char* const kLight[] = {"f0f0f0", "cacaca", "a0a5a6", "1a1a1a", "888888", "999999", "7b52d9",
                              "e03040", "3d7fd4", "c39a1d", "e04878", "15a67e", "e07d20"};

// Reads the hex text as a 24-bit value with no alpha. getChildByName gives null when the element
// is absent, so the element must exist; the structure test checks this.
std::uint32_t colourOf(const juce::XmlElement& theme, const char* element)
{
    return static_cast<std::uint32_t>(
        theme.getChildByName(element)->getStringAttribute("color").getHexValue32());
}

// Throws instead of returning null, so a missing theme fails the calling test with its name.
const ContentFile& themeNamed(const std::vector<ContentFile>& themes, const juce::String& name)
{
    for (const auto& theme : themes)
        if (theme.name == name)
            return theme;
    throw std::runtime_error("no theme " + name.toStdString());
}

} // namespace

TEST(ThemeContent, TheFactoryThemesLieAtTheTop)
{
    const auto themes = loadFamily(kThemes);
    ASSERT_EQ(themes.size(), std::size(kThemeNames));
    for (std::size_t i = 0; i < themes.size(); ++i)
    {
        EXPECT_EQ(themes[i].name, kThemeNames[i]);
        // An empty folder list means the theme sits at the top level.
        EXPECT_TRUE(themes[i].folders.isEmpty());
    }
}

TEST(ThemeContent, EveryThemeHasItsDescriptionAndThirteenColours)
{
    int named = 0;
    int custom = 0;
    for (const auto& theme : loadFamily(kThemes))
    {
        SCOPED_TRACE(theme.sourceName.toStdString());
        const auto& root = *theme.xml;
        EXPECT_EQ(root.getTagName(), "KorvelZQRTheme");
        EXPECT_EQ(root.getStringAttribute("version"), "1");
        EXPECT_TRUE(root.getStringAttribute("author").isNotEmpty());
        // Exactly five files carry a name attribute and exactly one has the author "Custom", as
        // the counts after the loop require.
        named += root.hasAttribute("name") ? 1 : 0;
        custom += root.getStringAttribute("author") == "Custom" ? 1 : 0;

        // Asserted so that the indexed child lookups below stay within the element count.
        ASSERT_EQ(root.getNumChildElements(), 1 + static_cast<int>(std::size(kElements)));
        EXPECT_TRUE(root.getChildElement(0)->hasTagName("Description"));
        EXPECT_TRUE(root.getChildElement(0)->getAllSubText().isNotEmpty());
        for (int i = 0; i < static_cast<int>(std::size(kElements)); ++i)
        {
            auto* element = root.getChildElement(i + 1);
            EXPECT_EQ(element->getTagName(), kElements[i]);
            EXPECT_EQ(element->getNumAttributes(), 1);
            const auto colour = element->getStringAttribute("color");
            // Uppercase digits such as "FFFFFF" fail, because only lowercase hex is allowed.
            EXPECT_TRUE(colour.length() == 6 && colour.containsOnly("0123456789abcdef"))
                << kElements[i] << " " << colour;
        }
    }
    EXPECT_EQ(named, 5);
    EXPECT_EQ(custom, 1);
}

TEST(ThemeContent, BuiltInThemesHoldTheDefaultPalettes)
{
    const auto themes = loadFamily(kThemes);
    const std::pair<const char*, const char* const*> builtIns[] = {{"Dark (built-in)", kDark},
                                                                   {"Light (built-in)", kLight}};
    for (const auto& [name, palette] : builtIns)
    {
        SCOPED_TRACE(name);
        const auto& theme = themeNamed(themes, name);
        for (std::size_t i = 0; i < std::size(kElements); ++i)
            EXPECT_EQ(theme.xml->getChildByName(kElements[i])->getStringAttribute("color"), palette[i])
                << kElements[i];
    }
    // Pins the exact byte size of the built-in Dark file.
    EXPECT_EQ(themeNamed(themes, "Dark (built-in)").file.getSize(), 691);
}

// The program's own reader takes every installed theme as its file states it: a colour it
// could not read would silently become the built-in Dark theme's.
TEST(ThemeContent, EveryInstalledThemeReadsAsWritten)
{
    // Declared before manager, so it is constructed first and lives for the whole test.
    mivo::test::TemporaryHome home;
    const ThemeManager manager;
    for (const auto& theme : loadFamily(kThemes))
    {
        SCOPED_TRACE(theme.sourceName.toStdString());
        ColorScheme scheme;
        // Loads by display name through the program's own reader, so any fallback to the built-in
        // Dark colours shows up as a mismatch.
        manager.loadTheme(theme.name, scheme);

        const juce::Colour read[] = {
            scheme.background,   scheme.fill,   scheme.border, scheme.textPrimary, scheme.textHeader,
            scheme.textInactive, scheme.accent, scheme.bd,     scheme.sn,          scheme.hh,
            scheme.bdAcc,        scheme.snAcc,  scheme.hhAcc};
        // Keeps read in step with kElements, so the loop pairs each scheme field with its element.
        static_assert(std::size(read) == std::size(kElements));
        for (std::size_t i = 0; i < std::size(kElements); ++i)
            EXPECT_EQ(read[i].getARGB(), 0xff000000u | colourOf(*theme.xml, kElements[i])) << kElements[i];
    }
}

// "(D)" themes are dark and "(L)" themes light, and their text is readable on their
// background (WCAG contrast of at least 4.5 to 1).
TEST(ThemeContent, DarkAndLightThemesAreWhatTheirNamesSayAndReadable)
{
    for (const auto& theme : loadFamily(kThemes))
    {
        SCOPED_TRACE(theme.sourceName.toStdString());
        const auto background = colourOf(*theme.xml, "Background");
        const auto text = colourOf(*theme.xml, "TextPrimary");
        EXPECT_GE(contrastRatio(background, text), 4.5);
        // The built-in themes carry no suffix, so they are named here. Any other theme falls to
        // the light branch and must end in "(L)".
        if (theme.name.endsWith("(D)") || theme.name == "Dark (built-in)")
        {
            EXPECT_LT(relativeLuminance(background), 0.1);
            EXPECT_GT(relativeLuminance(text), relativeLuminance(background));
        }
        else
        {
            EXPECT_TRUE(theme.name.endsWith("(L)") || theme.name == "Light (built-in)");
            EXPECT_GT(relativeLuminance(background), 0.5);
            EXPECT_LT(relativeLuminance(text), relativeLuminance(background));
        }
    }
}

TEST(ThemeContent, ContrastFollowsTheWcagFormula)
{
    // Black against white gives the highest ratio, 21. Mid grey 777777 on white comes just under
    // 4.5, the threshold the readability test requires.
    EXPECT_NEAR(contrastRatio(0x000000, 0xffffff), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(0x777777, 0xffffff), 4.48, 0.01);
    EXPECT_NEAR(relativeLuminance(0xff0000), 0.2126, 1e-9);
}
