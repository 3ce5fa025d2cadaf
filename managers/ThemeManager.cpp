/*
 * Keeps the list of selectable themes and turns a theme name into a ColorScheme. The constructor
 * makes the Themes, Factory and User folders, installs the embedded factory themes when needed,
 * and then scans. scanThemes rebuilds the list each time: Dark and Light first, then readable
 * factory files, then readable user files, where a user file replaces a factory theme of the same
 * name. Everything after the two built-ins is sorted by name ignoring case. loadTheme reads the
 * chosen file again on every call and falls back to Dark.
 */
#include "managers/ThemeManager.h"

#include "core/bindings/filesystem/SafeReaders.h"
#include "core/bindings/filesystem/XmlFileNames.h"
#include "managers/EmbeddedFamilies.h"
#include "managers/StorageManager.h"
#include "managers/XmlLookup.h"

#include <algorithm>

namespace
{
constexpr const char* darkName = "Dark";
constexpr const char* lightName = "Light";
// Must equal the number of entries scanThemes pushes before any file, because the sort starts
// after them and so keeps Dark and Light at the top.
constexpr std::size_t builtInCount = 2;

// Exact and case-sensitive: a file named "dark.xml" is not built in and is listed as a theme of
// its own.
bool isBuiltInName(const juce::String& name)
{
    return name == darkName || name == lightName;
}

// The theme document of file; nothing for a file that is missing, too large, too deeply
// nested, malformed or of another kind, so that no user file can stop the program starting.
std::unique_ptr<juce::XmlElement> readThemeFile(const juce::File& file)
{
    // Only an ok read whose root tag matches themeRootTag in any case is accepted; every other
    // status gives null.
    auto document = core::bindings::filesystem::readXmlFile(file);
    if (document.status != core::bindings::filesystem::ReadStatus::ok ||
        !hasTagIgnoringCase(*document.xml, ColorScheme::themeRootTag))
        return nullptr;
    return std::move(document.xml);
}

// Only files directly in folder, with no subfolders, are returned. A missing folder gives an empty
// list instead of an error.
std::vector<juce::File> themeFilesIn(const juce::File& folder)
{
    if (!folder.isDirectory())
        return {};
    std::vector<juce::File> found;
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*"))
        if (core::bindings::filesystem::hasXmlExtension(file.getFileName()))
            found.push_back(file);
    return found;
}
} // namespace

ThemeManager::ThemeManager()
    : ThemeManager(factoryThemeFamily())
{
}

ThemeManager::ThemeManager(const FactoryContentInstaller::EmbeddedSet& factoryThemes)
{
    // Themes comes first in the list, so it exists before its two subfolders are made.
    for (const auto& folder : {getThemesDirectory(), getFactoryThemesDirectory(), getUserThemesDirectory()})
        if (!folder.exists())
            folder.createDirectory();

    const auto config = StorageManager::getInstance().getDataDirectory().getChildFile("Config");
    // This runs before scanThemes so that freshly installed factory files are listed on the first
    // scan. The version and manifest files live in the Config folder.
    FactoryContentInstaller::installIfNeeded(
        factoryThemes, getFactoryThemesDirectory(),
        config.getChildFile(FactoryContentInstaller::themesVersionFileName),
        config.getChildFile(FactoryContentInstaller::themesManifestFileName));

    scanThemes();
}

juce::File ThemeManager::getThemesDirectory()
{
    return StorageManager::getInstance().getDataDirectory().getChildFile("Themes");
}

juce::File ThemeManager::getFactoryThemesDirectory()
{
    return getThemesDirectory().getChildFile("Factory");
}

juce::File ThemeManager::getUserThemesDirectory()
{
    return getThemesDirectory().getChildFile("User");
}

void ThemeManager::scanThemes()
{
    // The built-ins carry an empty file and are marked built-in, not factory.
    themes.clear();
    themes.push_back({darkName, {}, true, false});
    themes.push_back({lightName, {}, true, false});

    for (const auto& file : themeFilesIn(getFactoryThemesDirectory()))
    {
        const auto name = file.getFileNameWithoutExtension();
        if (!isBuiltInName(name) && readThemeFile(file) != nullptr)
            themes.push_back({name, file, false, true});
    }

    for (const auto& file : themeFilesIn(getUserThemesDirectory()))
    {
        const auto name = file.getFileNameWithoutExtension();
        // An unreadable user file is skipped before the replace step, so it neither appears nor
        // hides a readable factory theme of its name.
        if (readThemeFile(file) == nullptr)
            continue;

        // The match is case-sensitive. For example, User/Ocean.xml removes the factory "Ocean"
        // entry and adds its own.
        const auto replaced =
            std::find_if(themes.begin(), themes.end(),
                         [&](const ThemeInfo& theme) { return theme.isFactory && theme.name == name; });
        if (replaced != themes.end())
            themes.erase(replaced);
        // A user file named Dark or Light is dropped, since no factory entry of that name was ever
        // added; the built-in entry stays.
        if (!isBuiltInName(name))
            themes.push_back({name, file, false, false});
    }

    // Stable, so that of two names equal ignoring case the factory theme stays first and
    // the order does not change from one start to the next.
    std::stable_sort(themes.begin() + builtInCount, themes.end(),
                     [](const ThemeInfo& a, const ThemeInfo& b)
                     { return a.name.compareIgnoreCase(b.name) < 0; });
}

void ThemeManager::loadTheme(const juce::String& name, ColorScheme& scheme) const
{
    if (name == darkName)
    {
        scheme = ColorScheme::dark();
        return;
    }
    if (name == lightName)
    {
        scheme = ColorScheme::light();
        return;
    }

    // The file is read afresh, so edits made since the scan apply. If it can no longer be read,
    // the search goes on, and with no readable match the scheme becomes Dark.
    for (const auto& theme : themes)
    {
        if (theme.isBuiltIn || theme.name != name)
            continue;
        if (const auto root = readThemeFile(theme.file))
        {
            scheme.fromXml(*root);
            return;
        }
    }
    scheme = ColorScheme::dark();
}
