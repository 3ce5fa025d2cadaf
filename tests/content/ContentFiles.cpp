/*
 * Reads a content family from the source tree into ContentFile entries, splitting each file name
 * into folders and a name and parsing its XML. It also supplies the resource naming, the lookup
 * hash and the colour contrast arithmetic that the content tests check the files against.
 */
#include "tests/content/ContentFiles.h"

#include <algorithm>
#include <cmath>

namespace mivo::test::content
{

juce::File contentFolder()
{
    // MIVO_CONTENT_DIR is a macro supplied by the build, so the folder is fixed at compile time.
    return juce::File(MIVO_CONTENT_DIR);
}

std::vector<ContentFile> loadFamily(const char* family)
{
    auto files = contentFolder().getChildFile(family).findChildFiles(juce::File::findFiles, false, "*.xml");
    // Compares the UTF-8 std::string forms, which order by unsigned byte value, so the order
    // matches strcmp and does not depend on the order the file system lists files in.
    std::sort(files.begin(), files.end(),
              [](const juce::File& a, const juce::File& b)
              { return a.getFileName().toStdString() < b.getFileName().toStdString(); });

    std::vector<ContentFile> loaded;
    for (const auto& file : files)
    {
        ContentFile entry;
        entry.file = file;
        entry.sourceName = file.getFileName();
        juce::StringArray parts;
        // Drops ".xml" and cuts at each "__": "[Factory] Hardware__Roland__TR-909.xml" gives
        // folders "[Factory] Hardware" and "Roland" and name "TR-909". A doubled separator gives
        // an empty part, and a trailing "__" adds no part.
        for (auto rest = entry.sourceName.dropLastCharacters(4); rest.isNotEmpty();)
        {
            const int separator = rest.indexOf("__");
            parts.add(separator < 0 ? rest : rest.substring(0, separator));
            rest = separator < 0 ? juce::String() : rest.substring(separator + 2);
        }
        entry.name = parts[parts.size() - 1];
        parts.remove(parts.size() - 1);
        entry.folders = parts;
        entry.folderPath = parts.joinIntoString("/");
        entry.text = file.loadFileAsString();
        // Null when the text is not well-formed; the entry is still kept so that a test can report
        // it.
        entry.xml = juce::XmlDocument::parse(entry.text);
        loaded.push_back(std::move(entry));
    }
    return loaded;
}

juce::String resourceName(const juce::String& sourceName)
{
    juce::String name;
    for (auto c : sourceName.replaceCharacter(' ', '_').replaceCharacter('.', '_'))
        if ((c < 128 && juce::CharacterFunctions::isLetterOrDigit(c)) || c == '_')
            name += juce::String::charToString(c);
    // name[0] of an empty result is 0, which is not a digit. As an example, "60s (D).xml" becomes
    // "60s_(D)_xml", then "60s_D_xml", then "_60s_D_xml".
    return juce::CharacterFunctions::isDigit(name[0]) ? "_" + name : name;
}

std::int32_t resourceHash(const juce::String& resource)
{
    std::uint32_t hash = 0;
    for (const char* p = resource.toRawUTF8(); *p != 0; ++p)
        hash =
            hash * 31u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*p)));
    return static_cast<std::int32_t>(hash);
}

double relativeLuminance(std::uint32_t rgb)
{
    const auto channel = [](std::uint32_t value)
    {
        const double c = static_cast<double>(value & 0xffu) / 255.0;
        // Each 8-bit channel is scaled to 0..1 and linearised; the mask drops bits above the
        // channel, so a top alpha byte is ignored.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

double contrastRatio(std::uint32_t first, std::uint32_t second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    // Symmetric in its arguments and between 1 and 21: white against black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace mivo::test::content
