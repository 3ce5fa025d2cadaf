/*
 * Checks how colour schemes are built: the default and emergency palettes, builtInScheme reading
 * the built-in theme files from an embedded resource family, and the fallback with a stderr
 * message when a file is missing or unreadable. It also covers the cached dark() and light()
 * schemes and the parsing rules of fromXml. argbOf flattens a scheme to 15 ARGB values in a fixed
 * field order, and opaque turns an RRGGBB palette into the same form, so whole schemes compare in
 * one expectation. The EmbeddedSet helpers wrap generated resource tables: one for the fixture
 * themes, one for broken themes and one for an empty family.
 */
#include "managers/themes/ColorScheme.h"

#include "managers/storage/EmbeddedFamilies.h"

#include <BrokenThemeData.h>
#include <EmptyFamilyData.h>
#include <TestThemeData.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace
{
using Palette = std::array<juce::uint32, 15>;

// The built-in palettes, field by field in scheme order, RRGGBB.
constexpr Palette darkPalette{0x101010, 0x313135, 0x3c3c40, 0x47474a, 0x595e5f, 0xffffff, 0xb0b0b0, 0x888888,
                              0x9b74f6, 0xff4757, 0x5f9fec, 0xfeca57, 0xff6b9d, 0x1dd1a1, 0xff9f43};
constexpr Palette lightPalette{0xf0f0f0, 0xcacaca, 0xcdcdcd, 0xcfcfcf, 0xa0a5a6, 0x1a1a1a, 0x888888, 0x999999,
                               0x7b52d9, 0xe03040, 0x3d7fd4, 0xc39a1d, 0xe04878, 0x15a67e, 0xe07d20};

// Copies a palette with only its fillLight and fillLighter slots (indices 2 and 3 in scheme order)
// replaced; the emergency palettes and the derived-fill test build their expectations this way.
Palette withFills(Palette palette, juce::uint32 fillLight, juce::uint32 fillLighter)
{
    palette[2] = fillLight;
    palette[3] = fillLighter;
    return palette;
}

// The emergency palettes are the built-in ones with other fill variants, e.g. dark's 3c3c40 and
// 47474a become 444444 and 505050.
const Palette emergencyDarkPalette = withFills(darkPalette, 0x444444, 0x505050);
const Palette emergencyLightPalette = withFills(lightPalette, 0xbbbbbb, 0xb0b0b0);

// The fields in scheme order (the order of the editor's colour ids), each with its alpha.
std::array<juce::uint32, 15> argbOf(const ColorScheme& s)
{
    // This order must match the palette arrays index for index; swapping two entries would pair
    // each field with its neighbour's expected colour.
    const juce::Colour fields[] = {s.background,  s.fill,       s.fillLight,    s.fillLighter, s.border,
                                   s.textPrimary, s.textHeader, s.textInactive, s.accent,      s.bd,
                                   s.sn,          s.hh,         s.bdAcc,        s.snAcc,       s.hhAcc};
    std::array<juce::uint32, 15> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = fields[i].getARGB();
    return values;
}

std::array<juce::uint32, 15> opaque(const Palette& palette)
{
    std::array<juce::uint32, 15> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = 0xff000000 | palette[i];
    return values;
}

FactoryContentInstaller::EmbeddedSet fixtureThemeFamily()
{
    // The four members come from a generated resource table: entry count, resource names, original
    // file names, and the lookup that returns bytes and size by name.
    return {TestThemeData::namedResourceListSize, TestThemeData::namedResourceList,
            TestThemeData::originalFilenames, TestThemeData::getNamedResource};
}

FactoryContentInstaller::EmbeddedSet brokenThemes()
{
    return {BrokenThemeData::namedResourceListSize, BrokenThemeData::namedResourceList,
            BrokenThemeData::originalFilenames, BrokenThemeData::getNamedResource};
}

FactoryContentInstaller::EmbeddedSet noThemes()
{
    return {EmptyFamilyData::namedResourceListSize, EmptyFamilyData::namedResourceList,
            EmptyFamilyData::originalFilenames, EmptyFamilyData::getNamedResource};
}

bool carriesBuiltInThemes(const FactoryContentInstaller::EmbeddedSet& family)
{
    int found = 0;
    // Matches on original file names, not resource names; the family passes only when exactly two
    // entries carry one of the built-in names.
    for (int i = 0; i < family.count; ++i)
        if (std::strcmp(family.originalFilenames[i], "Dark (built-in).xml") == 0 ||
            std::strcmp(family.originalFilenames[i], "Light (built-in).xml") == 0)
            ++found;
    return found == 2;
}

std::string fallbackMessage(const char* fileName)
{
    // builtInScheme must print exactly this line, trailing newline included, since the tests
    // compare the captured stderr by equality.
    return std::string("ColorScheme: built-in theme resource '") + fileName +
           "' is missing or unparseable. Falling back to the emergency palette.\n";
}

ColorScheme schemeFrom(const char* xml)
{
    const auto root = juce::parseXML(juce::String(xml));
    // EXPECT_NE does not stop the test, so an unparseable document still yields the sentinel
    // scheme, and the failure is reported together with the XML.
    EXPECT_NE(root, nullptr) << xml;
    ColorScheme scheme;
    // Start from colours no theme uses, so that every field must be set.
    scheme.background = scheme.fill = scheme.fillLight = scheme.fillLighter = scheme.hhAcc =
        juce::Colour(0x12345678);
    // fromXml runs only on a parsed root; the last test shows it resets unlisted fields to the
    // dark defaults rather than keeping the sentinel.
    if (root != nullptr)
        scheme.fromXml(*root);
    return scheme;
}
} // namespace

TEST(ColorScheme, DefaultsAreTheDarkPalette)
{
    // A default-constructed scheme already holds the dark palette, with no file read.
    EXPECT_EQ(argbOf(ColorScheme{}), opaque(darkPalette));
}

TEST(ColorScheme, EmergencyPalettesDifferOnlyInTheFillVariants)
{
    EXPECT_EQ(argbOf(ColorScheme::emergencyDark()), opaque(emergencyDarkPalette));
    EXPECT_EQ(argbOf(ColorScheme::emergencyLight()), opaque(emergencyLightPalette));
}

TEST(ColorScheme, BuiltInThemeFilesGiveTheBuiltInPalettesSilently)
{
    // Capture starts before both calls, so a fallback message from either one lands in the single
    // captured string.
    testing::internal::CaptureStderr();
    // Reading the fixture family, which carries both built-in files, must reproduce the hard-coded
    // palettes exactly.
    const auto dark =
        ColorScheme::builtInScheme(ColorScheme::Dark, ColorScheme::emergencyDark(), fixtureThemeFamily());
    const auto light =
        ColorScheme::builtInScheme(ColorScheme::Light, ColorScheme::emergencyLight(), fixtureThemeFamily());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    EXPECT_EQ(argbOf(dark), opaque(darkPalette));
    EXPECT_EQ(argbOf(light), opaque(lightPalette));
    // The process-wide failure flag stays clear when both files load.
    EXPECT_FALSE(builtInSchemeFailedFlag.load());
}

TEST(ColorScheme, TheBuiltInDarkFileHasItsKnownSize)
{
    for (int i = 0; i < TestThemeData::namedResourceListSize; ++i)
        if (std::strcmp(TestThemeData::originalFilenames[i], "Dark (built-in).xml") == 0)
        {
            EXPECT_STREQ(TestThemeData::namedResourceList[i], "Dark_builtin_xml");
            int size = 0;
            EXPECT_NE(TestThemeData::getNamedResource("Dark_builtin_xml", size), nullptr);
            // The fixture's dark file is pinned at 691 bytes; a later test requires the program's
            // own copy to have the same size.
            EXPECT_EQ(size, 691);
            return;
        }
    FAIL() << "no Dark (built-in).xml among the test themes";
}

TEST(ColorScheme, MissingBuiltInFilesFallBackWithAMessage)
{
    testing::internal::CaptureStderr();
    // An empty family has no entries, so no file is found and the fallback passed in, here the
    // emergency dark palette, comes back.
    const auto dark = ColorScheme::builtInScheme(ColorScheme::Dark, ColorScheme::emergencyDark(), noThemes());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), fallbackMessage("Dark (built-in).xml"));
    EXPECT_EQ(argbOf(dark), opaque(emergencyDarkPalette));
    // The failure flag is set by the first fallback; the light case below does not check it again.
    EXPECT_TRUE(builtInSchemeFailedFlag.load());

    testing::internal::CaptureStderr();
    const auto light =
        ColorScheme::builtInScheme(ColorScheme::Light, ColorScheme::emergencyLight(), noThemes());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), fallbackMessage("Light (built-in).xml"));
    EXPECT_EQ(argbOf(light), opaque(emergencyLightPalette));
}

TEST(ColorScheme, UnreadableBuiltInFilesFallBackWithAMessage)
{
    // Dark is not XML at all; Light is XML with another root.
    for (const auto which : {ColorScheme::Dark, ColorScheme::Light})
    {
        ColorScheme fallback;
        // One field is changed from the defaults: equality at the end proves the fallback is
        // returned as passed, not swapped for an emergency palette.
        fallback.accent = juce::Colour(0xff010203);

        testing::internal::CaptureStderr();
        const auto scheme = ColorScheme::builtInScheme(which, fallback, brokenThemes());
        EXPECT_EQ(
            testing::internal::GetCapturedStderr(),
            fallbackMessage(which == ColorScheme::Dark ? "Dark (built-in).xml" : "Light (built-in).xml"));
        EXPECT_EQ(scheme, fallback);
    }
    EXPECT_TRUE(builtInSchemeFailedFlag.load());
}

// The program's own theme family carries both built-in files: dark() and light() give the
// built-in palettes, silently, and keep them.
TEST(ColorScheme, CachedBuiltInsReadTheProgramsThemesOnce)
{
    // Guards the cache test: without both files in the program's family, the silent-load
    // expectations below would mean nothing.
    ASSERT_TRUE(carriesBuiltInThemes(factoryThemeFamily()));

    testing::internal::CaptureStderr();
    const auto& dark = ColorScheme::dark();
    const auto& light = ColorScheme::light();
    // The same address on the second call shows dark() and light() build their scheme once and
    // hand out a reference to it.
    EXPECT_EQ(&ColorScheme::dark(), &dark);
    EXPECT_EQ(&ColorScheme::light(), &light);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    EXPECT_EQ(argbOf(dark), opaque(darkPalette));
    EXPECT_EQ(argbOf(light), opaque(lightPalette));
    EXPECT_FALSE(builtInSchemeFailedFlag.load());
}

TEST(ColorScheme, ProgramsBuiltInFilesMatchTheTestFixtures)
{
    ASSERT_TRUE(carriesBuiltInThemes(factoryThemeFamily()));

    for (const auto which : {ColorScheme::Dark, ColorScheme::Light})
        EXPECT_EQ(ColorScheme::builtInScheme(which, {}),
                  ColorScheme::builtInScheme(which, {}, fixtureThemeFamily()));

    int size = 0;
    EXPECT_NE(factoryThemeFamily().getNamedResource("Dark_builtin_xml", size), nullptr);
    EXPECT_EQ(size, 691);
}

TEST(ColorScheme, ColourValuesReadAsSixHexDigits)
{
    const struct
    {
        const char* value;
        juce::uint32 accent;
    } cases[] = {
        {"9b74f6", 0xff9b74f6},
        {"9B74F6", 0xff9b74f6},
        {"000000", 0xff000000},
        // Anything but six characters keeps the default.
        {"fff", 0xff9b74f6},
        {"ff9b74f6", 0xff9b74f6},
        {"", 0xff9b74f6},
        {" 9b74f6", 0xff9b74f6},
        // Six characters are read from their hex digits alone.
        {"#12345", 0xff012345},
        {"zz1234", 0xff001234},
        {"zzzzzz", 0xff000000},
    };
    // Each value is wrapped in an Accent element. The default accent 9b74f6 comes from the dark
    // palette, so a value of the wrong length reads as 0xff9b74f6. In a six-character value each
    // non-hex character counts as a zero digit, e.g. "#12345" gives 012345.
    for (const auto& c : cases)
    {
        const auto xml = juce::String("<KorvelZQRTheme><Accent color=\"") + c.value + "\"/></KorvelZQRTheme>";
        EXPECT_EQ(schemeFrom(xml.toRawUTF8()).accent.getARGB(), c.accent) << '"' << c.value << '"';
    }
}

TEST(ColorScheme, ElementsMatchIgnoringCaseTheAttributeExactly)
{
    // Element names match in any case (background, hh_acc), but the attribute must be spelled
    // color exactly: BD with Color and SN with COLOR are skipped and keep their defaults.
    const auto scheme = schemeFrom("<KorvelZQRTheme>"
                                   "<background color=\"010101\"/>"
                                   "<hh_acc color=\"020202\"/>"
                                   "<BD Color=\"030303\"/>"
                                   "<SN COLOR=\"040404\"/>"
                                   "<Fill/><Fill color=\"050505\"/>"
                                   "</KorvelZQRTheme>");
    EXPECT_EQ(scheme.background.getARGB(), 0xff010101u);
    EXPECT_EQ(scheme.hhAcc.getARGB(), 0xff020202u);
    EXPECT_EQ(scheme.bd.getARGB(), 0xffff4757u);
    EXPECT_EQ(scheme.sn.getARGB(), 0xff5f9fecu);
    // Only the first Fill counts, even without its attribute.
    EXPECT_EQ(scheme.fill.getARGB(), 0xff313135u);
}

TEST(ColorScheme, FillVariantsAreDerivedAndEverythingElseDefaults)
{
    const auto black = schemeFrom("<KorvelZQRTheme><Fill color=\"000000\"/></KorvelZQRTheme>");
    // A black fill sets index 1 to 000000 and derives the variants 0e0e0e and 1b1b1b; every other
    // field stays at its dark default.
    EXPECT_EQ(argbOf(black), opaque(withFills(
                                 []
                                 {
                                     auto p = darkPalette;
                                     p[1] = 0x000000;
                                     return p;
                                 }(),
                                 0x0e0e0e, 0x1b1b1b)));

    const auto white = schemeFrom("<KorvelZQRTheme><Fill color=\"ffffff\"/></KorvelZQRTheme>");
    // Starting from white, the derived variants cannot go any higher and stay ffffff.
    EXPECT_EQ(white.fillLight.getARGB(), 0xffffffffu);
    EXPECT_EQ(white.fillLighter.getARGB(), 0xffffffffu);

    // A root of any tag is read: callers check it.
    const auto empty = schemeFrom("<Anything/>");
    // With no recognised elements, every field comes out as its dark default, including the fields
    // schemeFrom set to the sentinel.
    EXPECT_EQ(argbOf(empty), opaque(darkPalette));
}
