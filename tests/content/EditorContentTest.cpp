/*
 * Checks the editor's content that belongs to no family: the font scheme's exact size and its five
 * role entries in order, and that each bundled typeface file loads as a font of the expected
 * family and weight with its licence beside it. It also checks that the icon parses as a drawable
 * SVG and that the acknowledgements file holds each required credit and notice. Each test reads
 * files straight from the content folder, so none needs a processor or a data folder.
 */
#include "tests/content/ContentFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

using namespace mivo::test::content;

TEST(EditorContent, FontSchemeSetsTheFiveRoles)
{
    const auto file = contentFolder().getChildFile("fontsizes.xml");
    // The exact byte size pins the file, so any edit to it, even to whitespace, fails here until
    // this number is updated to match.
    EXPECT_EQ(file.getSize(), 2600);
    const auto scheme = juce::XmlDocument::parse(file);
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(scheme->getTagName(), "FontScheme");

    const std::tuple<const char*, const char*, const char*> roles[] = {
        {"fontTitle", "24.0", "Regular"},         {"fontBody", "16.0", "Regular"},
        {"fontParameterName", "14.0", "Regular"}, {"fontParameterValue", "24.0", "Regular"},
        {"fontButton", "16.0", "Regular"},
    };
    // An ASSERT, so that a scheme with more children stops before roles[i] is read past its end.
    ASSERT_EQ(scheme->getNumChildElements(), static_cast<int>(std::size(roles)));
    for (int i = 0; i < scheme->getNumChildElements(); ++i)
    {
        // Roles are matched by position, so reordering the Font elements fails even when the set
        // of roles is unchanged.
        const auto& [name, size, weight] = roles[i];
        auto* font = scheme->getChildElement(i);
        EXPECT_EQ(font->getTagName(), "Font");
        EXPECT_EQ(font->getStringAttribute("name"), name);
        // Sizes are compared as attribute text, so "24" in place of "24.0" fails.
        EXPECT_EQ(font->getStringAttribute("size"), size);
        EXPECT_EQ(font->getStringAttribute("weight"), weight);
    }
}

TEST(EditorContent, TypefacesAreLatoInThreeWeights)
{
    const std::pair<const char*, const char*> faces[] = {
        {"LatoThin.ttf", "Thin"}, {"LatoRegular.ttf", "Regular"}, {"LatoBlack.ttf", "Black"}};
    for (const auto& [fileName, weight] : faces)
    {
        SCOPED_TRACE(fileName);
        juce::MemoryBlock data;
        ASSERT_TRUE(contentFolder().getChildFile("fonts").getChildFile(fileName).loadFileAsData(data));
        // Null when the bytes are not a font the platform can load.
        const auto typeface = juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
        ASSERT_NE(typeface, nullptr);
        EXPECT_TRUE(typeface->getName().startsWith("Lato")) << typeface->getName();
        // The weight may appear in either the family name or the style, so the test looks for it
        // in both joined together.
        EXPECT_TRUE((typeface->getName() + " " + typeface->getStyle()).contains(weight))
            << typeface->getName() << " / " << typeface->getStyle();
    }
    const auto licence = contentFolder().getChildFile("fonts").getChildFile("OFL.txt").loadFileAsString();
    // The licence file must carry both the licence title and the reserved font name, so a
    // different or cut licence text fails.
    EXPECT_TRUE(licence.contains("SIL OPEN FONT LICENSE Version 1.1"));
    EXPECT_TRUE(licence.contains("Reserved Font Name \"Lato\""));
}

TEST(EditorContent, IconIsAnSvgDrawing)
{
    const auto svg = juce::XmlDocument::parse(contentFolder().getChildFile("korvelzqrmivoicon.svg"));
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->getTagName(), "svg");
    // Non-empty bounds show that the parsed drawing holds something to paint, not just an empty
    // root.
    const auto icon = juce::Drawable::createFromSVG(*svg);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->getDrawableBounds().isEmpty());
}

TEST(EditorContent, AcknowledgementsCreditTheFrameworkTheTypefaceAndTheDrumMap)
{
    const auto file = contentFolder().getChildFile("ACKNOWLEDGEMENTS.txt");
    juce::MemoryBlock bytes;
    ASSERT_TRUE(file.loadFileAsData(bytes));
    ASSERT_GT(bytes.getSize(), 0u);
    // A file whose first byte is zero fails here, before the text checks run on whatever
    // loadFileAsString makes of it.
    EXPECT_NE(static_cast<const char*>(bytes.getData())[0], 0);
    const auto text = file.loadFileAsString();
    // contains is exact and case-sensitive, so rewording or recasing any credit in the file breaks
    // the test.
    for (const auto* credit :
         {"JUCE", "Raw Material Software Limited", "GNU GENERAL PUBLIC LICENSE", "Version 3, 29 June 2007",
          "ISC license", "Lato", "Lukasz Dziedzic", "SIL OPEN FONT LICENSE Version 1.1",
          "Mutable Instruments Grids", "https://github.com/pichenettes/eurorack"})
        EXPECT_TRUE(text.contains(credit)) << credit;
}

TEST(EditorContent, AcknowledgementsCreditWhatTheLinuxBuildLinksWithTheNoticesTheirLicencesAskFor)
{
    const auto text = contentFolder().getChildFile("ACKNOWLEDGEMENTS.txt").loadFileAsString();
    // Each required notice is matched as exact text; a trailing comment names the licence that
    // asks for the line it follows.
    for (const auto* credit : {
             "Portions of this software are copyright (c) 2022 The FreeType Project", // FreeType License
             "ALSA library",
             "Jaroslav Kysela", // LGPL 2.1+
             "JACK",
             "loads at run time", // LGPL 2.1+
             "Daniel Stenberg",
             "Permission to use, copy, modify, and distribute this software", // curl
             "OpenSSL",
             "The OpenSSL Project Authors",
             "Apache License 2.0", // libcurl's TLS
             "PNG Reference Library License version 2",
             "This software is based in part on the work of the Independent JPEG Group",
             "libFLAC",
             "libogg",
             "libvorbis",
             "Xiph.Org Foundation",
             "Jean-loup Gailly and Mark Adler",
             "GNU LESSER GENERAL PUBLIC LICENSE",
             "Version 2.1, February 1999",
             "Apache License",
             "Version 2.0, January 2004",
         })
        EXPECT_TRUE(text.contains(credit)) << credit;
}
