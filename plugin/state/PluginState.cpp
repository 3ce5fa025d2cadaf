// The plug-in state: every parameter value and the settings beside them (clock, MIDI output,
// display choices, theme, chaos mode, editor size, current preset and kit mapping, voice
// names) as JUCE's binary XML block. A host keeps it with its project; the standalone
// wrapper keeps it in its own settings file and hands it back once at start.
//
// The block comes from outside (a host, a file, the wrapper's settings), so every value is
// read as text and checked (plugin/StateReader.h) and clamped to its range before anything
// uses it.
#include "plugin/processor/PluginProcessor.h"

#include "managers/kits/KitMappingFile.h"
#include "plugin/state/StateReader.h"

#include <algorithm>

namespace
{

using pluginstate::parameterIdKey;
using pluginstate::parameterValueKey;
using pluginstate::readFlag;
using pluginstate::readInteger;
using pluginstate::readNumber;
using pluginstate::readText;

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

juce::String instrumentNameStateKey(int voice)
{
    return "kit1_" + juce::String(CHANNEL_NAMES[static_cast<std::size_t>(voice)]) + "_name";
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
    auto state = pluginstate::readStateTree(data, sizeInBytes, stateType);
    if (!state.isValid())
        return;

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

    pluginstate::prepareParameterChildren(state, apvts, getParameters());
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
