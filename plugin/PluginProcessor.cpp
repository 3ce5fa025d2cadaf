/*
 * The processor's lifecycle and host interface. The constructor builds the managers in order,
 * hooks the MIDI channels, registers the parameter listeners and loads the current theme.
 * parameterChanged turns parameter changes from any thread into dirty flags for the audio thread.
 * processBlock silences the audio and passes the block's MIDI to sendBlockToMidiOutput. The update
 * checker is built lazily on first request.
 */
#include "plugin/PluginProcessor.h"

#include "managers/StorageManager.h"
#include "plugin/JackClientMessages.h"
#include "plugin/ListenedParameters.h"
#include "plugin/MidiChannelHooks.h"
#include "plugin/OutputDeviceWatcher.h"
#include "plugin/PluginEditor.h"

namespace
{
const char* const kUpdateManifestAddress = "";
const char* const kRunningVersion = "1.0";
} // namespace

KorvelZQRMivoProcessor::KorvelZQRMivoProcessor()
    : juce::AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true))
    , apvts(*this, nullptr, "KorvelZQRMivo", createParameterLayout())
{
    if (isStandalone())
    {
        // Standalone only: the internal clock sync starts at 0 instead of its default of 1, and
        // the program's own virtual MIDI port is created.
        silenceJackClientMessages();
        internalClockSync.store(0.0f);
        createVirtualMidiOutput();
    }

    presetManager = std::make_unique<PresetManager>(apvts, *this);
    midiMappingManager = std::make_unique<MidiMappingManager>(apvts);
    // Needs midiMappingManager to exist already; it is given each voice's channel atomic.
    installMidiChannelHooks(*midiMappingManager,
                            {&midiChannelIndex[0], &midiChannelIndex[1], &midiChannelIndex[2]});
    // Registered after the managers exist, so a change can reach midiMappingManager;
    // parameterChanged also tolerates a null manager.
    registerParameterListeners();
    themeManager = std::make_unique<ThemeManager>();
    // currentThemeName is "Dark" here; an unlisted name also yields the built-in Dark scheme.
    themeManager->loadTheme(currentThemeName, colorScheme);

    // Every kind: a new start ends the sounding copy, nothing merges; default hold time.
    noteScheduler.setConfig(core::modules::midi::NoteScheduler::NoteSchedulerConfig{});
}

KorvelZQRMivoProcessor::~KorvelZQRMivoProcessor()
{
    // Listeners go first, so no parameter callback arrives while the outputs close.
    removeParameterListeners();
    closeMidiOutputs();
}

void KorvelZQRMivoProcessor::registerParameterListeners()
{
    // The list is kept so that removal uses exactly the ids that were registered.
    listenedParameterIds = makeListenedParameterIds();
    for (const auto& id : listenedParameterIds)
        apvts.addParameterListener(id, this);
}

void KorvelZQRMivoProcessor::removeParameterListeners()
{
    for (const auto& id : listenedParameterIds)
        apvts.removeParameterListener(id, this);
}

const juce::String KorvelZQRMivoProcessor::getName() const
{
    return "Korvel ZQR Mivo";
}

void KorvelZQRMivoProcessor::prepareToPlay(double sampleRate, int)
{
    // currentSampleRate starts at 44100. A first prepare at 48000 therefore requests a flush as
    // well, while a repeat at the same rate does not.
    if (currentSampleRate > 0.0 && currentSampleRate != sampleRate)
        flushRequested.store(true);
    currentSampleRate = sampleRate;
}

void KorvelZQRMivoProcessor::releaseResources() {}

void KorvelZQRMivoProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    // The audio output is always silent.
    buffer.clear();
    midi.clear();
    sendBlockToMidiOutput(midi);
}

double KorvelZQRMivoProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool KorvelZQRMivoProcessor::acceptsMidi() const
{
    return true;
}

bool KorvelZQRMivoProcessor::producesMidi() const
{
    return true;
}

bool KorvelZQRMivoProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorEditor* KorvelZQRMivoProcessor::createEditor()
{
    return new KorvelZQRMivoEditor(*this);
}

bool KorvelZQRMivoProcessor::hasEditor() const
{
    return true;
}

int KorvelZQRMivoProcessor::getNumPrograms()
{
    return 1;
}

int KorvelZQRMivoProcessor::getCurrentProgram()
{
    return 0;
}

void KorvelZQRMivoProcessor::setCurrentProgram(int) {}

const juce::String KorvelZQRMivoProcessor::getProgramName(int)
{
    return {};
}

void KorvelZQRMivoProcessor::changeProgramName(int, const juce::String&) {}

void KorvelZQRMivoProcessor::getStateInformation(juce::MemoryBlock&) {}

void KorvelZQRMivoProcessor::setStateInformation(const void*, int) {}

bool KorvelZQRMivoProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    // Accepts only layouts with an output bus whose main set is stereo.
    if (layouts.outputBuses.isEmpty())
        return false;
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void KorvelZQRMivoProcessor::parameterChanged(const juce::String& parameterID, float)
{
    parametersDirty.exchange(true);
    // Only note parameters mark the kit mapping as modified.
    if (midiMappingManager != nullptr && MidiMappingManager::MIDI_NOTE_PARAMS.contains(parameterID))
        midiMappingManager->markMappingModifiedFromAnyThread();
    // Any id beginning with "linear_priority" matches, whatever its suffix.
    if (parameterID == "linear_grid" || parameterID.startsWith("linear_priority"))
        linearDirty.exchange(true);
}

core::bindings::update::UpdateCheck& KorvelZQRMivoProcessor::getUpdateCheck()
{
    // Built on the first call. It shares the data folder's "Config" folder with the content
    // markers.
    if (updateCheck == nullptr)
        updateCheck = std::make_unique<core::bindings::update::UpdateCheck>(
            kUpdateManifestAddress, kRunningVersion, wrapperType, false,
            StorageManager::getInstance().getDataDirectory().getChildFile("Config"));
    return *updateCheck;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The host's entry point creates each instance; the caller owns it.
    return new KorvelZQRMivoProcessor();
}
