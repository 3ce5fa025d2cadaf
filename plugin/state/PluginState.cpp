// The plug-in state: every parameter value and the settings beside them (clock, MIDI output,
// display choices, theme, chaos mode, editor size, current preset and kit mapping, voice
// names) as JUCE's binary XML block. A host keeps it with its project; the standalone
// wrapper keeps it in its own settings file and hands it back once at start.
//
// The block comes from outside (a host, a file, the wrapper's settings), so every value is
// read as text and checked: numbers that are not finite count as missing, integers
// saturate, and values are clamped to their ranges before anything uses them.
#include "plugin/processor/PluginProcessor.h"

#include "core/bindings/filesystem/NumberParsing.h"
#include "core/bindings/filesystem/SafeReaders.h"
#include "core/bindings/filesystem/TextDecoding.h"
#include "managers/kits/KitMappingFile.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

namespace
{

namespace files = core::bindings::filesystem;

// "VC2!": the first four bytes of JUCE's binary XML form (AudioProcessor::copyXmlToBinary).
constexpr juce::uint32 binaryXmlMagic = 0x21324356;
constexpr int binaryXmlHeaderBytes = 8;

const char* const stateVersion = "1.0";
const char* const minCompatibleStateVersion = "0.3.0";

// Root attributes, in the order they are written.
const char* const versionKey = "version";
const char* const minCompatibleVersionKey = "minCompatibleVersion";
const char* const internalClockSyncKey = "internal_clock_sync";
const char* const internalClockBpmKey = "internal_clock_bpm";
const char* const midiOutputChannelKey = "midi_output_channel";
const char* const midiOutputDeviceNameKey = "midi_output_device_name";
const char* const midiOutputDeviceIdKey = "midi_output_device_id";
const char* const xyMapAnimationKey = "xy_map_animation";
const char* const beatMonitorStateKey = "beat_monitor_state";
const char* const themeNameKey = "theme_name";
const char* const chaosTypeKey = "chaos_type";
const char* const editorWidthKey = "editor_width";
const char* const editorHeightKey = "editor_height";
const char* const presetNameKey = "preset_name";
const char* const presetCategoryKey = "preset_category";
const char* const presetModifiedKey = "preset_modified";
const char* const midiMappingNameKey = "midi_mapping_name";
const char* const midiMappingModifiedKey = "midi_mapping_modified";

const char* const hardwareChaosType = "HARDWARE";
const char* const ownChaosType = "ZQR";
constexpr int hardwareChaosMode = 1;

// States of older versions kept the beat monitor as a parameter of this ID.
const char* const legacyBeatMonitorId = "beat_monitor";

const char* const parameterIdKey = "id";
const char* const parameterValueKey = "value";
const char* const parameterChildType = "PARAM";

juce::String instrumentNameStateKey(int voice)
{
    return "kit1_" + juce::String(CHANNEL_NAMES[static_cast<std::size_t>(voice)]) + "_name";
}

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

std::optional<juce::String> readText(const juce::ValueTree& state, const char* key)
{
    if (!state.hasProperty(key))
        return std::nullopt;
    return state.getProperty(key).toString();
}

// A finite number; "nan", "inf" and text that is not a number count as missing.
std::optional<double> readNumber(const juce::ValueTree& state, const char* key)
{
    if (const auto text = readText(state, key))
        return files::parseFiniteDouble(*text);
    return std::nullopt;
}

// A number's whole part (toward 0), saturated to the range of an int.
std::optional<int> readInteger(const juce::ValueTree& state, const char* key)
{
    if (const auto number = readNumber(state, key))
        return static_cast<int>(
            std::clamp(*number, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    return std::nullopt;
}

// The framework's reading of a text as a bool ("1", "true", "yes"), with the whole-number
// value saturated so that a long digit string cannot wrap round to 0.
std::optional<bool> readFlag(const juce::ValueTree& state, const char* key)
{
    const auto text = readText(state, key);
    if (!text)
        return std::nullopt;
    const auto trimmed = text->trim();
    return files::parseIntSaturating(trimmed) != 0 || trimmed.equalsIgnoreCase("true") ||
           trimmed.equalsIgnoreCase("yes");
}

// Readies the tree's parameter children for the parameter state, which takes each
// parameter's value from the child naming it. A stored value becomes a finite number within
// the parameter's range, so that the replacement hands the audio thread nothing else; a
// value that is not a finite number gives the parameter's default, as does a child without
// a value. A parameter that no child names keeps its value: it gets a child holding it
// (the parameter state would otherwise reset it to its default).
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

} // namespace

void KorvelZQRMivoProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    // A restored tree brings its own attributes along; the block holds exactly ours, in order.
    state.removeAllProperties(nullptr);

    const bool deviceChosen = midiOutputStatus.load() == 1;
    state.setProperty(versionKey, stateVersion, nullptr);
    state.setProperty(minCompatibleVersionKey, minCompatibleStateVersion, nullptr);
    state.setProperty(internalClockSyncKey, static_cast<double>(internalClockSync.load()), nullptr);
    state.setProperty(internalClockBpmKey, static_cast<double>(internalClockBpm.load()), nullptr);
    state.setProperty(midiOutputChannelKey,
                      channels[0].midiChannelIndex.load() + KitMappingFile::lowestChannel, nullptr);
    state.setProperty(midiOutputDeviceNameKey, deviceChosen ? midiOutputName : juce::String(), nullptr);
    state.setProperty(midiOutputDeviceIdKey, deviceChosen ? midiOutputIdentifier : juce::String(), nullptr);
    state.setProperty(xyMapAnimationKey, xyMapAnimation.load(), nullptr);
    state.setProperty(beatMonitorStateKey, beatMonitor.load() >= 0.5f, nullptr);
    state.setProperty(themeNameKey, currentThemeName, nullptr);
    state.setProperty(chaosTypeKey, chaosMode.load() == hardwareChaosMode ? hardwareChaosType : ownChaosType,
                      nullptr);
    state.setProperty(editorWidthKey, editorWidth.load(), nullptr);
    state.setProperty(editorHeightKey, editorHeight.load(), nullptr);

    if (presetManager != nullptr)
    {
        state.setProperty(presetNameKey, presetManager->currentPresetName, nullptr);
        state.setProperty(presetCategoryKey, presetManager->currentPresetCategory, nullptr);
        state.setProperty(presetModifiedKey, presetManager->modified.load(), nullptr);
    }

    if (midiMappingManager != nullptr)
    {
        state.setProperty(midiMappingNameKey, midiMappingManager->currentMappingName, nullptr);
        state.setProperty(midiMappingModifiedKey, midiMappingManager->modified.load(), nullptr);
        for (int v = 0; v < NUM_VOICES; ++v)
            state.setProperty(juce::Identifier(instrumentNameStateKey(v)),
                              midiMappingManager->getInstrumentName(v), nullptr);
    }

    if (const auto xml = state.createXml())
        copyXmlToBinary(*xml, destData);
}

void KorvelZQRMivoProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    const auto xml = readBinaryXml(data, sizeInBytes);
    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase(stateType))
        return;

    // Under the parameter state's own type, whatever the case of the block's root tag.
    removeTextElements(*xml);
    juce::ValueTree state(stateType);
    state.copyPropertiesAndChildrenFrom(juce::ValueTree::fromXml(*xml), nullptr);

    if (const auto sync = readNumber(state, internalClockSyncKey))
        internalClockSync.store(static_cast<float>(std::clamp(*sync, 0.0, 1.0)));
    if (const auto bpm = readNumber(state, internalClockBpmKey))
        setInternalTempo(
            static_cast<float>(std::clamp(*bpm, core::modules::timing::InternalClockController::minBpm,
                                          core::modules::timing::InternalClockController::maxBpm)));

    // The standalone has no host to follow.
    if (isStandalone())
    {
        internalClockSync.store(0.0f);
        useInternalClock.store(true);
    }
    else
    {
        useInternalClock.store(!(internalClockSync.load() > 0.5f));
    }

    if (internalClock != nullptr)
        internalClock->setBPM(internalClockBpm.load());

    if (const auto channel = readInteger(state, midiOutputChannelKey))
    {
        const int index =
            std::clamp(*channel, KitMappingFile::lowestChannel, KitMappingFile::highestChannel) -
            KitMappingFile::lowestChannel;
        for (auto& voice : channels)
            voice.midiChannelIndex.store(index);
    }

    if (isStandalone())
        if (const auto deviceName = readText(state, midiOutputDeviceNameKey))
            setMidiOutputDevice(juce::MidiDeviceInfo(
                *deviceName, readText(state, midiOutputDeviceIdKey).value_or(juce::String())));

    if (const auto animation = readFlag(state, xyMapAnimationKey))
        xyMapAnimation.store(*animation);

    if (const auto monitor = readFlag(state, beatMonitorStateKey))
    {
        beatMonitor.store(*monitor ? 1.0f : 0.0f);
    }
    else
    {
        const auto legacy = state.getChildWithProperty(parameterIdKey, legacyBeatMonitorId);
        if (const auto value = readNumber(legacy, parameterValueKey))
            beatMonitor.store(*value >= 0.5 ? 1.0f : 0.0f);
    }

    if (const auto theme = readText(state, themeNameKey))
        currentThemeName = *theme;

    // A state without a chaos type runs the program's own mode.
    setChaosMode(
        readText(state, chaosTypeKey).value_or(juce::String()) == hardwareChaosType ? hardwareChaosMode : 0);

    applyCurrentTheme();

    if (const auto width = readInteger(state, editorWidthKey))
        editorWidth.store(*width);
    if (const auto height = readInteger(state, editorHeightKey))
        editorHeight.store(*height);

    prepareParameterChildren(state, apvts, getParameters());
    apvts.replaceState(state);

    flushRequested.store(true);

    // The managers raise their restore flags here; the parameter changes above have posted
    // their "edited" marks already, and those run before the call below lowers the flags.
    if (presetManager != nullptr)
        if (const auto name = readText(state, presetNameKey))
            presetManager->restoreSessionState(*name,
                                               readText(state, presetCategoryKey).value_or(juce::String()),
                                               readFlag(state, presetModifiedKey).value_or(false));

    if (midiMappingManager != nullptr)
    {
        if (const auto name = readText(state, midiMappingNameKey))
            midiMappingManager->restoreSessionState(*name,
                                                    readFlag(state, midiMappingModifiedKey).value_or(false));

        for (int v = 0; v < NUM_VOICES; ++v)
            if (const auto voiceName = readText(state, instrumentNameStateKey(v).toRawUTF8()))
                midiMappingManager->setInstrumentName(v, *voiceName);
    }

    if (onStateRestored)
        callAsyncWhileAlive(
            [](KorvelZQRMivoProcessor& self)
            {
                if (self.onStateRestored)
                    self.onStateRestored();
            });

    callAsyncWhileAlive(
        [](KorvelZQRMivoProcessor& self)
        {
            if (self.presetManager != nullptr)
                self.presetManager->restoringState.store(false);
            if (self.midiMappingManager != nullptr)
                self.midiMappingManager->loading.store(false);
        });
}
