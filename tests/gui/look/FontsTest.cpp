/*
 * Tests the font scheme in four parts. The embedded document must yield exactly a
 * default-constructed FontScheme. parseScheme follows fixed rules when it overrides one entry's
 * size and weight. fontFor turns an entry into a juce::Font whose weight is a typeface choice. The
 * three embedded typefaces are distinct and are made once. The parse cases build their own
 * document text, so they do not depend on the embedded one.
 */
#include "gui/look/Fonts.h"

#include <gtest/gtest.h>

namespace
{
// Wraps Font elements in an XML declaration and a FontScheme root, though one case below shows any
// root tag is read.
juce::String document(const juce::String& fonts)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FontScheme>" + fonts + "</FontScheme>";
}
} // namespace

TEST(Fonts, TheEmbeddedDocumentSetsExactlyTheDefaults)
{
    // A default-constructed FontScheme is the reference: both the freshly parsed embedded document
    // and getScheme's result must equal it.
    const FontScheme defaults;
    EXPECT_EQ(Fonts::detail::loadScheme(), defaults);
    EXPECT_EQ(Fonts::getScheme(), defaults);
    EXPECT_EQ(defaults.fontTitle, (FontEntry{24.0f, FontEntry::regular}));
    EXPECT_EQ(defaults.fontBody, (FontEntry{16.0f, FontEntry::regular}));
    EXPECT_EQ(defaults.fontParameterName, (FontEntry{14.0f, FontEntry::regular}));
    EXPECT_EQ(defaults.fontParameterValue, (FontEntry{24.0f, FontEntry::regular}));
    EXPECT_EQ(defaults.fontButton, (FontEntry{16.0f, FontEntry::regular}));
}

TEST(Fonts, DocumentEntriesOverrideSizeAndWeightByTheRules)
{
    // The cases set out these rules. A size applies only if it is a finite number above zero;
    // otherwise 16 is kept. Weight is trimmed and matched in any case: Thin gives 0, Black gives
    // 2, and Bold or a missing weight gives regular, 1. A later entry replaces an earlier one. The
    // tag name matches in any case, but attribute names and the name value must match exactly.
    // Only children of the root count, and an unparsable or empty text leaves the defaults.
    const struct
    {
        const char* what;
        juce::String text;
        FontEntry body;
    } cases[] = {
        {"size and weight", document("<Font name=\"fontBody\" size=\"20.5\" weight=\"Thin\"/>"), {20.5f, 0}},
        {"zero size keeps the size, weight applies",
         document("<Font name=\"fontBody\" size=\"0\" weight=\"Black\"/>"),
         {16.0f, 2}},
        {"negative size", document("<Font name=\"fontBody\" size=\"-3\" weight=\" BLACK \"/>"), {16.0f, 2}},
        {"unreadable size", document("<Font name=\"fontBody\" size=\"big\" weight=\"thin\"/>"), {16.0f, 0}},
        {"non-finite size", document("<Font name=\"fontBody\" size=\"inf\" weight=\"thin\"/>"), {16.0f, 0}},
        {"bold has no face", document("<Font name=\"fontBody\" size=\"18\" weight=\"Bold\"/>"), {18.0f, 1}},
        {"no weight is regular",
         document("<Font name=\"fontBody\" weight=\"Black\"/><Font name=\"fontBody\" size=\"12\"/>"),
         {12.0f, 1}},
        {"tag in any case", document("<FONT name=\"fontBody\" size=\"13\" weight=\"thin\"/>"), {13.0f, 0}},
        {"name compared exactly",
         document("<Font name=\"FontBody\" size=\"13\" weight=\"thin\"/>"),
         {16.0f, 1}},
        {"attribute names exact", document("<Font Name=\"fontBody\" size=\"13\"/>"), {16.0f, 1}},
        {"no name", document("<Font size=\"13\" weight=\"thin\"/>"), {16.0f, 1}},
        {"nested too deep", document("<Group><Font name=\"fontBody\" size=\"13\"/></Group>"), {16.0f, 1}},
        {"any root tag", "<Other><Font name=\"fontBody\" size=\"13\"/></Other>", {13.0f, 1}},
        {"unparsable", "<FontScheme><Font name=\"fontBody\" size=\"13\">", {16.0f, 1}},
        {"empty", "", {16.0f, 1}},
    };
    for (const auto& c : cases)
    {
        const auto scheme = Fonts::detail::parseScheme(c.text);
        EXPECT_EQ(scheme.fontBody.size, c.body.size) << c.what;
        EXPECT_EQ(scheme.fontBody.weight, c.body.weight) << c.what;
        // fontTitle is checked as well, so a fontBody entry never changes another field.
        EXPECT_EQ(scheme.fontTitle, FontScheme{}.fontTitle) << c.what;
    }
}

TEST(Fonts, ABodyOfSizeZeroAndWeightBlackIsSixteenHighInLatoBlack)
{
    const auto scheme =
        Fonts::detail::parseScheme(document("<Font name=\"fontBody\" size=\"0\" weight=\"Black\"/>"));
    juce::Component component;
    component.setSize(1050, 100);
    // A size of 0 keeps the default 16, while Black still applies, so the font should be 16 high
    // in the black face.
    const auto font = Fonts::detail::fontFor(scheme.fontBody, component);
    EXPECT_FLOAT_EQ(font.getHeight(), 16.0f);
    // Weight is carried by the choice of typeface and not by the bold or italic flags, which stay
    // off.
    EXPECT_EQ(font.getTypefacePtr(), Fonts::getBlackTypeface());
    EXPECT_TRUE(font.getTypefacePtr()->getName().containsIgnoreCase("Lato"));
    EXPECT_FALSE(font.isBold());
    EXPECT_FALSE(font.isItalic());
}

TEST(Fonts, TheThreeFacesAreTheEmbeddedLatoWeights)
{
    const auto regular = Fonts::getRegularTypeface();
    const auto thin = Fonts::getThinTypeface();
    const auto black = Fonts::getBlackTypeface();
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(thin, nullptr);
    ASSERT_NE(black, nullptr);
    for (const auto& face : {regular, thin, black})
        EXPECT_TRUE(face->getName().startsWith("Lato")) << face->getName();
    // A second call returns the same pointer, so the face is built once and shared.
    EXPECT_EQ(Fonts::getRegularTypeface(), regular) << "made once";
    // Different faces draw different widths.
    const juce::String text("Korvel 1050");
    // Equal heights with unequal string widths show that thin and black are distinct faces.
    EXPECT_LT(juce::Font(thin).withHeight(20.0f).getStringWidthFloat(text),
              juce::Font(black).withHeight(20.0f).getStringWidthFloat(text));
}
