#include "plugin/state/StateReader.h"

#include "core/bindings/filesystem/NumberParsing.h"
#include "core/bindings/filesystem/SafeReaders.h"
#include "core/bindings/filesystem/TextDecoding.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace pluginstate
{
namespace
{

namespace files = core::bindings::filesystem;

// "VC2!": the first four bytes of JUCE's binary XML form (AudioProcessor::copyXmlToBinary).
constexpr juce::uint32 binaryXmlMagic = 0x21324356;
constexpr int binaryXmlHeaderBytes = 8;

// The XML of a block in JUCE's binary XML form, or null when the block is too short, has
// another magic number or length, is not UTF-8 or is not XML the safe reader accepts.
// The length field follows AudioProcessor::getXmlFromBinary: read as a signed 32-bit
// number, so only 1 .. 2^31 - 1 count, and never more than the bytes that follow.
std::unique_ptr<juce::XmlElement> readBinaryXml(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= binaryXmlHeaderBytes)
        return nullptr;

    const auto* bytes = static_cast<const char*>(data);
    if (juce::ByteOrder::littleEndianInt(bytes) != binaryXmlMagic)
        return nullptr;

    const auto storedLength = static_cast<juce::int32>(juce::ByteOrder::littleEndianInt(bytes + 4));
    if (storedLength <= 0)
        return nullptr;

    const int textBytes = std::min(storedLength, sizeInBytes - binaryXmlHeaderBytes);
    const auto* text = bytes + binaryXmlHeaderBytes;
    // JUCE's UTF-8 decoding reads past the end of a cut-off sequence.
    const auto decoded = files::decodeText(text, static_cast<std::size_t>(textBytes));
    if (!decoded)
        return nullptr;

    return files::parseXmlText(*decoded).xml;
}

// A value tree has nothing to hold text between elements, and JUCE's conversion asserts on
// it; the state never has any, so it is dropped. The safe reader has bounded the depth.
void removeTextElements(juce::XmlElement& element)
{
    element.deleteAllTextElements();
    for (auto* child : element.getChildIterator())
        removeTextElements(*child);
}

} // namespace

juce::ValueTree readStateTree(const void* data, int sizeInBytes, const juce::Identifier& rootType)
{
    const auto xml = readBinaryXml(data, sizeInBytes);
    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase(rootType.toString()))
        return {};

    removeTextElements(*xml);
    juce::ValueTree state(rootType);
    state.copyPropertiesAndChildrenFrom(juce::ValueTree::fromXml(*xml), nullptr);
    return state;
}

std::optional<juce::String> readText(const juce::ValueTree& state, const char* key)
{
    if (!state.hasProperty(key))
        return std::nullopt;
    return state.getProperty(key).toString();
}

std::optional<double> readNumber(const juce::ValueTree& state, const char* key)
{
    if (const auto text = readText(state, key))
        return files::parseFiniteDouble(*text);
    return std::nullopt;
}

std::optional<int> readInteger(const juce::ValueTree& state, const char* key)
{
    if (const auto number = readNumber(state, key))
        return static_cast<int>(
            std::clamp(*number, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    return std::nullopt;
}

std::optional<bool> readFlag(const juce::ValueTree& state, const char* key)
{
    const auto text = readText(state, key);
    if (!text)
        return std::nullopt;
    const auto trimmed = text->trim();
    return files::parseIntSaturating(trimmed) != 0 || trimmed.equalsIgnoreCase("true") ||
           trimmed.equalsIgnoreCase("yes");
}

void prepareParameterChildren(juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters,
                              const juce::Array<juce::AudioProcessorParameter*>& all)
{
    std::vector<bool> named(static_cast<std::size_t>(all.size()), false);
    for (auto child : state)
    {
        if (!child.hasProperty(parameterIdKey))
            continue;
        const auto id = child.getProperty(parameterIdKey).toString();
        auto* parameter = parameters.getParameter(id);
        if (parameter == nullptr)
            continue;
        named[static_cast<std::size_t>(parameter->getParameterIndex())] = true;
        if (!child.hasProperty(parameterValueKey))
            continue;

        const auto& range = parameter->getNormalisableRange();
        const auto stored = files::parseFiniteDouble(child.getProperty(parameterValueKey).toString());
        const double value =
            stored ? std::clamp(*stored, static_cast<double>(range.start), static_cast<double>(range.end))
                   : static_cast<double>(parameter->convertFrom0to1(parameter->getDefaultValue()));
        child.setProperty(parameterValueKey, value, nullptr);
    }

    for (auto* each : all)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(each);
        if (parameter == nullptr || named[static_cast<std::size_t>(parameter->getParameterIndex())])
            continue;
        juce::ValueTree child(parameterChildType);
        child.setProperty(parameterIdKey, parameter->getParameterID(), nullptr);
        child.setProperty(parameterValueKey, parameter->convertFrom0to1(parameter->getValue()), nullptr);
        state.appendChild(child, nullptr);
    }
}

} // namespace pluginstate
