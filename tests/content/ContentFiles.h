#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

// Reading the factory content of the source tree (content/) for the content tests.
namespace mivo::test::content
{

inline constexpr const char* kPresets = "presets";
inline constexpr const char* kKitMappings = "kit-mappings";
inline constexpr const char* kThemes = "themes";

juce::File contentFolder();

// One file of a family folder. Its file name is its source name: the path inside the
// family's factory folder with "__" standing for every folder separator.
struct ContentFile
{
    juce::File file;
    juce::String sourceName;
    juce::StringArray folders; // the folder names before the file name, outermost first
    juce::String name;         // the file name without ".xml"
    juce::String folderPath;   // the folders joined with "/", empty at the top
    juce::String text;         // the whole file as UTF-8
    std::unique_ptr<juce::XmlElement> xml;
};

// Every ".xml" file of a family, in ascending byte order of the source names.
std::vector<ContentFile> loadFamily(const char* family);

// The name the program embeds a file under, and the hash its lookup compares.
juce::String resourceName(const juce::String& sourceName);
std::int32_t resourceHash(const juce::String& resource);

// WCAG relative luminance of an RRGGBB colour, and the contrast ratio of two colours.
double relativeLuminance(std::uint32_t rgb);
double contrastRatio(std::uint32_t first, std::uint32_t second);

} // namespace mivo::test::content
