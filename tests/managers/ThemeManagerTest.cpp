/*
 * Checks how the theme manager builds its list and loads colour schemes. Built-in Dark and Light
 * always come first. After them come factory and user XML files from the data folder's Themes
 * tree, sorted by name ignoring case, with factory before user on equal names. A user file
 * replaces a factory file only on an exact, case-sensitive name, and files with a wrong root tag,
 * broken or oversized XML, a wrong ending or a place in a subfolder are skipped. loadTheme looks
 * names up case-sensitively, reads the file on every call, sets every field and falls back to the
 * built-in Dark scheme. Files written after construction are seen only after scanThemes.
 */
#include "managers/ThemeManager.h"

#include "core/bindings/filesystem/AtomicFileWriter.h"
#include "managers/EmbeddedFamilies.h"
#include "tests/support/TemporaryHome.h"

#include <TestThemeData.h>

#include <gtest/gtest.h>

namespace
{
// Builds the factory set from the test resource table. A manager built with it installs only "Dark
// (built-in)" and "Light (built-in)" as factory files.
FactoryContentInstaller::EmbeddedSet testThemes()
{
    return {TestThemeData::namedResourceListSize, TestThemeData::namedResourceList,
            TestThemeData::originalFilenames, TestThemeData::getNamedResource};
}

// The rootTag parameter makes well-formed files with the wrong root element. Only Accent is set,
// so every other field should keep its default after loading.
juce::String themeXml(const juce::String& accent, const juce::String& rootTag = "KorvelZQRTheme")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rootTag + " version=\"1\"><Accent color=\"" +
           accent + "\"/></" + rootTag + ">\n";
}

juce::StringArray namesOf(const ThemeManager& manager)
{
    juce::StringArray names;
    for (const auto& theme : manager.getThemes())
        names.add(theme.name);
    return names;
}

// Returns the first theme whose name matches exactly; juce::String's == is case-sensitive. Returns
// nullptr when no theme matches.
const ThemeManager::ThemeInfo* find(const ThemeManager& manager, const juce::String& name)
{
    for (const auto& theme : manager.getThemes())
        if (theme.name == name)
            return &theme;
    return nullptr;
}

juce::uint32 accentOf(const ThemeManager& manager, const juce::String& name)
{
    // The accent is seeded with a value that no expectation uses, so a load that left the field
    // alone would show up.
    ColorScheme scheme;
    scheme.accent = juce::Colour(0xff123456);
    manager.loadTheme(name, scheme);
    return scheme.accent.getARGB();
}

class Themes : public testing::Test
{
protected:
    juce::File write(const juce::File& file, const juce::String& text) const
    {
        file.getParentDirectory().createDirectory();
        // EXPECT rather than ASSERT: a failed write is reported, but the file is still returned to
        // the caller.
        EXPECT_TRUE(core::bindings::filesystem::writeTextFileAtomically(file, text))
            << file.getFullPathName();
        return file;
    }

    juce::File factory(const juce::String& fileName) const
    {
        return data.getChildFile("Themes/Factory/" + fileName);
    }
    juce::File user(const juce::String& fileName) const
    {
        return data.getChildFile("Themes/User/" + fileName);
    }

    mivo::test::TemporaryHome home;
    juce::File data = home.dataFolder();
};
} // namespace

TEST_F(Themes, FreshInstallOfTheProgramsThemes)
{
    const auto family = factoryThemeFamily();
    ThemeManager manager;
    const auto& themes = manager.getThemes();

    // The built-ins have no file and are not factory themes.
    ASSERT_GE(themes.size(), 2u);
    EXPECT_EQ(themes[0].name, "Dark");
    EXPECT_TRUE(themes[0].isBuiltIn);
    EXPECT_FALSE(themes[0].isFactory);
    EXPECT_EQ(themes[0].file, juce::File());
    EXPECT_EQ(themes[1].name, "Light");
    EXPECT_TRUE(themes[1].isBuiltIn);
    // Every entry from index 2 onward is an installed factory file.
    for (std::size_t i = 2; i < themes.size(); ++i)
    {
        EXPECT_TRUE(themes[i].isFactory) << themes[i].name;
        EXPECT_FALSE(themes[i].isBuiltIn) << themes[i].name;
        EXPECT_TRUE(themes[i].file.existsAsFile()) << themes[i].name;
    }
    EXPECT_TRUE(data.getChildFile("Themes/User").isDirectory());
    // Installing writes a version marker of "1.0" and a manifest under Config.
    EXPECT_EQ(data.getChildFile("Config/.factory_themes_version").loadFileAsString(), "1.0");
    EXPECT_TRUE(data.getChildFile("Config/.factory_themes_manifest").existsAsFile());

    // The program carries 36 factory themes, the two built-in files among them.
    EXPECT_EQ(family.count, 36);
    // There are 36 factory files plus the two built-ins, giving 38 entries.
    ASSERT_EQ(themes.size(), 38u);
    const char* const first[] = {"Dark", "Light", "60s (D)", "70s (D)", "80s (D)", "Acid (D)"};
    for (std::size_t i = 0; i < std::size(first); ++i)
        EXPECT_EQ(themes[i].name, first[i]);
    // Starting at i = 3 compares entries 2 and 3 first, so the sorted run covers everything after
    // the built-ins.
    for (std::size_t i = 3; i < themes.size(); ++i)
        EXPECT_LE(themes[i - 1].name.compareIgnoreCase(themes[i].name), 0) << themes[i].name;
    EXPECT_NE(find(manager, "Dark (built-in)"), nullptr);
    EXPECT_NE(find(manager, "Light (built-in)"), nullptr);
}

TEST_F(Themes, BuiltInsComeFirstThenFactoryThemesByNameIgnoringCase)
{
    // Constructing the manager first installs the test factory files, so the later writes land
    // beside them.
    ThemeManager installed(testThemes());
    EXPECT_EQ(namesOf(installed),
              juce::StringArray({"Dark", "Light", "Dark (built-in)", "Light (built-in)"}));

    // "acid.xml" and "Acid (D).xml" test case-insensitive order. The files that follow cover
    // broken XML, a wrong root, a lower-case root, a wrong ending and a subfolder.
    for (const char* name : {"Zinc (D).xml", "60s (D).xml", "Acid (D).xml", "acid.xml", "Mint (D).xml"})
        write(factory(name), themeXml("010101"));
    write(factory("Broken.xml"), "<KorvelZQRTheme><Accent color=\"010101\"/>");
    write(factory("Mapping.xml"), themeXml("010101", "KitMapping"));
    write(factory("Lower Root.xml"), themeXml("010101", "korvelzqrtheme"));
    write(factory("notes.txt"), themeXml("010101"));
    write(factory("Sub/Inner.xml"), themeXml("010101"));

    ThemeManager manager(testThemes());
    // Here "acid" sorts before "Acid (D)" because, ignoring case, it is a prefix. "Lower Root" is
    // listed, so the root tag matches ignoring case. Mapping, Broken, notes and Sub/Inner are all
    // absent.
    EXPECT_EQ(namesOf(manager),
              juce::StringArray({"Dark", "Light", "60s (D)", "acid", "Acid (D)", "Dark (built-in)",
                                 "Light (built-in)", "Lower Root", "Mint (D)", "Zinc (D)"}));
    EXPECT_EQ(find(manager, "Acid (D)")->file, factory("Acid (D).xml"));
}

TEST_F(Themes, AUserThemeReplacesTheFactoryThemeOfExactlyItsName)
{
    ThemeManager manager(testThemes());
    write(factory("Slate (D).xml"), themeXml("010101"));
    write(factory("Coral (L).xml"), themeXml("020202"));
    write(factory("Zinc (D).xml"), themeXml("030303"));
    // The user "coral (l)" differs from the factory file only in case, so both are listed. The
    // user Zinc has a wrong root and is skipped, and Sub/Slate sits in a subfolder.
    write(user("Slate (D).xml"), themeXml("0a0a0a"));
    write(user("coral (l).xml"), themeXml("0b0b0b"));
    write(user("Zinc (D).xml"), themeXml("0c0c0c", "KitMapping"));
    write(user("Sub/Slate (D).xml"), themeXml("0d0d0d"));
    manager.scanThemes();

    // "Slate (D)" appears once, because the user file replaced the factory file of that exact
    // name.
    EXPECT_EQ(namesOf(manager).joinIntoString("|"),
              "Dark|Light|Coral (L)|coral (l)|Dark (built-in)|Light (built-in)|Slate (D)|Zinc (D)");

    const auto* slate = find(manager, "Slate (D)");
    ASSERT_NE(slate, nullptr);
    EXPECT_FALSE(slate->isFactory);
    EXPECT_EQ(slate->file, user("Slate (D).xml"));
    EXPECT_EQ(accentOf(manager, "Slate (D)"), 0xff0a0a0au);

    EXPECT_TRUE(find(manager, "Coral (L)")->isFactory);
    EXPECT_FALSE(find(manager, "coral (l)")->isFactory);
    EXPECT_EQ(accentOf(manager, "coral (l)"), 0xff0b0b0bu);

    const auto* zinc = find(manager, "Zinc (D)");
    ASSERT_NE(zinc, nullptr);
    EXPECT_TRUE(zinc->isFactory);
    // The skipped user Zinc leaves the factory accent of 030303.
    EXPECT_EQ(accentOf(manager, "Zinc (D)"), 0xff030303u);
}

TEST_F(Themes, NamesEqualIgnoringCaseKeepFactoryBeforeUser)
{
    // Enough entries that an unstable sort would reorder some of the pairs.
    ThemeManager manager(testThemes());
    for (int i = 0; i < 30; ++i)
    {
        // Zero padding ("Theme 00" to "Theme 29") keeps the case-insensitive order numeric.
        const auto name = "Theme " + juce::String(i).paddedLeft('0', 2);
        write(factory(name + ".xml"), themeXml("010101"));
        write(user(name.toLowerCase() + ".xml"), themeXml("020202"));
    }
    manager.scanThemes();

    const auto& themes = manager.getThemes();
    // Two built-ins, two installed files and 30 factory-user pairs give 64 entries.
    ASSERT_EQ(themes.size(), 64u);
    // Any two neighbours whose names are equal ignoring case must be in factory-then-user order.
    for (std::size_t i = 2; i + 1 < themes.size(); ++i)
        if (themes[i].name.equalsIgnoreCase(themes[i + 1].name))
        {
            EXPECT_TRUE(themes[i].isFactory) << themes[i].name;
            EXPECT_FALSE(themes[i + 1].isFactory) << themes[i + 1].name;
        }
}

TEST_F(Themes, BuiltInNamesAreNeverFileThemes)
{
    ThemeManager installed(testThemes());
    write(factory("Dark.xml"), themeXml("010101"));
    write(user("Light.xml"), themeXml("020202"));
    // "Dark.xml" and "Light.xml" match the built-in names exactly and are left out. "dark.xml"
    // differs in case and is listed as its own theme.
    write(user("dark.xml"), themeXml("030303"));
    installed.scanThemes();

    EXPECT_EQ(namesOf(installed),
              juce::StringArray({"Dark", "Light", "dark", "Dark (built-in)", "Light (built-in)"}));

    // A user "Light" file still takes no place among the names, nor changes the built-in.
    ColorScheme scheme;
    installed.loadTheme("Light", scheme);
    EXPECT_EQ(scheme, ColorScheme::light());
    installed.loadTheme("Dark", scheme);
    EXPECT_EQ(scheme, ColorScheme::dark());

    EXPECT_EQ(accentOf(installed, "dark"), 0xff030303u);
    // No file theme is named DARK: the built-in Dark scheme.
    EXPECT_EQ(accentOf(installed, "DARK"), ColorScheme::dark().accent.getARGB());
}

TEST_F(Themes, LoadingReadsTheFileAfreshAndFallsBackToDark)
{
    ThemeManager installed(testThemes());
    const auto ocean = write(user("Ocean (L).xml"), themeXml("0a0a0a"));
    installed.scanThemes();

    EXPECT_EQ(accentOf(installed, "Ocean (L)"), 0xff0a0a0au);
    write(ocean, themeXml("0b0b0b"));
    // The file is rewritten without scanThemes and the new accent is seen, so every load reads the
    // file afresh.
    EXPECT_EQ(accentOf(installed, "Ocean (L)"), 0xff0b0b0bu);

    // Every field is set, not only the ones the file names.
    ColorScheme scheme = ColorScheme::emergencyLight();
    installed.loadTheme("Ocean (L)", scheme);
    auto expected = ColorScheme{};
    expected.accent = juce::Colour(0xff0b0b0b);
    EXPECT_EQ(scheme, expected);

    const auto darkAccent = ColorScheme::dark().accent.getARGB();
    // Lookup is case-sensitive, so "ocean (l)" finds nothing and falls back to Dark.
    EXPECT_EQ(accentOf(installed, "ocean (l)"), darkAccent);
    EXPECT_EQ(accentOf(installed, "Nowhere"), darkAccent);
    EXPECT_EQ(accentOf(installed, ""), darkAccent);

    // A truncated file, a deleted file and a directory at the path each fall back to Dark.
    write(ocean, "<KorvelZQRTheme>");
    EXPECT_EQ(accentOf(installed, "Ocean (L)"), darkAccent);
    ocean.deleteFile();
    EXPECT_EQ(accentOf(installed, "Ocean (L)"), darkAccent);
    ocean.createDirectory();
    EXPECT_EQ(accentOf(installed, "Ocean (L)"), darkAccent);
}

TEST_F(Themes, LoadingTheBuiltInsReadsNoFile)
{
    ThemeManager manager(testThemes());
    ColorScheme scheme = ColorScheme::emergencyLight();
    manager.loadTheme("Dark", scheme);
    EXPECT_EQ(scheme, ColorScheme::dark());

    // With the factory file of the built-in changed, the built-in scheme stays.
    write(factory("Dark (built-in).xml"), themeXml("010101"));
    // "Dark" always gives the built-in scheme. "Dark (built-in)" is a file theme and reads the
    // changed file.
    manager.loadTheme("Dark", scheme);
    EXPECT_EQ(scheme, ColorScheme::dark());
    EXPECT_EQ(accentOf(manager, "Dark (built-in)"), 0xff010101u);
}

TEST_F(Themes, WithoutAFactoryFolderOnlyBuiltInsAndUserThemesAreListed)
{
    // With a plain file where the factory folder belongs, no factory files are installed and the
    // file is not replaced.
    write(data.getChildFile("Themes/Factory"), "a file where the folder belongs");
    write(user("Mine.xml"), themeXml("010101"));

    ThemeManager manager(testThemes());
    EXPECT_EQ(namesOf(manager), juce::StringArray({"Dark", "Light", "Mine"}));
}

TEST_F(Themes, HugeOrDeeplyNestedUserThemesAreSkipped)
{
    ThemeManager installed(testThemes());

    juce::String huge = "<KorvelZQRTheme><Description>";
    // The file is well-formed and has the right root, so only its 5 MiB size keeps it out of the
    // list.
    huge << juce::String::repeatedString("x", 5 * 1024 * 1024) << "</Description></KorvelZQRTheme>";
    write(user("Huge.xml"), huge);

    constexpr int depth = 200000;
    juce::String deep = "<KorvelZQRTheme>";
    deep << juce::String::repeatedString("<a>", depth) << juce::String::repeatedString("</a>", depth)
         << "</KorvelZQRTheme>";
    write(user("Deep.xml"), deep);
    // The deep user copy of "Dark (built-in)" is skipped, so the factory file of that name keeps
    // its place.
    write(user("Dark (built-in).xml"), deep);

    installed.scanThemes();
    EXPECT_EQ(namesOf(installed),
              juce::StringArray({"Dark", "Light", "Dark (built-in)", "Light (built-in)"}));
    EXPECT_TRUE(find(installed, "Dark (built-in)")->isFactory);
}

// Regression: themes were listed only with an ending of ".xml" exactly.
TEST_F(Themes, AnEndingInAnyCaseIsListedAndLoads)
{
    ThemeManager manager(testThemes());
    write(factory("Upper (D).XML"), themeXml("040404"));
    write(user("Mixed (L).Xml"), themeXml("050505"));
    // ".XML" and ".Xml" are listed with the ending removed, while ".xml.bak" is not.
    write(user("Other (L).xml.bak"), themeXml("060606"));
    manager.scanThemes();

    EXPECT_EQ(namesOf(manager).joinIntoString("|"),
              "Dark|Light|Dark (built-in)|Light (built-in)|Mixed (L)|Upper (D)");
    EXPECT_EQ(accentOf(manager, "Upper (D)"), 0xff040404u);
    EXPECT_EQ(accentOf(manager, "Mixed (L)"), 0xff050505u);
}
