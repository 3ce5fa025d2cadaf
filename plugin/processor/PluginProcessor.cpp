/*
 * Builds the processor and answers the host's fixed questions about it. The constructor wires the
 * parts in a set order: it seeds the engines, creates the shared controllers, managers and
 * standalone-only MIDI and settings, hooks the voices' MIDI channels, then registers parameter
 * listeners and looks up parameter handles. The destructor unregisters the same listener list
 * before closing the outputs. The update check is created lazily on first request.
 */
#include "plugin/processor/PluginProcessor.h"

#include "gui/editor/KorvelZQRMivoEditor.h"
#include "managers/storage/StorageManager.h"
#include "plugin/midi-output/JackClientMessages.h"
#include "plugin/midi-output/MidiChannelHooks.h"
#include "plugin/midi-output/OutputDeviceWatcher.h"
#include "plugin/parameters/ListenedParameters.h"
#include "plugin/processor/ProgramVersion.h"

// The parameter state takes stateType as its tree type and has no undo manager.
KorvelZQRMivoProcessor::KorvelZQRMivoProcessor()
    : juce::AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true))
    , apvts(*this, nullptr, stateType, createParameterLayout())
{
    // Seeds are drawn in a fixed order (the velocity controllers and the gate generator
    // above, then the grid engines, then the shift buffers), so a fixed seed sequence
    // replays the same performance.
    for (auto& channel : channels)
        channel.grid =
            std::make_unique<core::modules::sequencers::KorvelGridsEngine>(core::modules::drawSeed());
    // The framework's rate is still 0 here; prepareToPlay hands over the device's rate.
    for (auto& shiftBuffer : shiftBuffers)
        shiftBuffer = std::make_unique<core::bindings::midi::MidiShiftBuffer>(getSampleRate());

    linearDrumming = std::make_unique<LinearDrumming>();
    velocityBender = std::make_unique<core::modules::velocity::VelocityBenderController>();
    internalClock = std::make_unique<core::modules::timing::InternalClockController>();

    // In the standalone, the internal clock is selected with its sync value at 0, and the
    // program's own virtual port is made here.
    if (isStandalone())
    {
        silenceJackClientMessages();
        internalClockSync.store(0.0f);
        useInternalClock.store(true);
        createVirtualMidiOutput();
    }

    euclideanState = std::make_unique<core::modules::sequencers::EuclideanState>();

    presetManager = std::make_unique<PresetManager>(apvts, *this);
    midiMappingManager = std::make_unique<MidiMappingManager>(apvts);
    // The hooks get the address of each voice's atomic channel index, so kit mappings can write
    // the channel the audio thread reads.
    installMidiChannelHooks(
        *midiMappingManager,
        {&channels[0].midiChannelIndex, &channels[1].midiChannelIndex, &channels[2].midiChannelIndex});

    // Each voice starts on its default note and on the drum channel, index 9.
    for (std::size_t v = 0; v < channels.size(); ++v)
    {
        channels[v].currentNote = DEFAULT_VOICE_NOTES[v];
        channels[v].midiChannelIndex.store(ChannelProcessor::defaultMidiChannelIndex);
    }

    // From here on, parameterChanged can be called for the listened ids.
    registerParameterListeners();

    // The user's display choices are read before the themes, so the first scheme loaded is
    // the one they picked.
    if (isStandalone())
        readStandaloneSettings();

    themeManager = std::make_unique<ThemeManager>();
    themeManager->loadTheme(currentThemeName, colorScheme);

    if (isStandalone())
        loadStartupPreset();

    // Reserving the pending notes lets up to LinearDrumming::reservedNotes of them be added on the
    // audio thread without growing the vector.
    findParameterHandles();
    pendingNotes.reserve(LinearDrumming::reservedNotes);

    // Every kind: a new start ends the sounding copy, nothing merges; default hold time.
    noteScheduler.setConfig(core::modules::midi::NoteScheduler::NoteSchedulerConfig{});
}

KorvelZQRMivoProcessor::~KorvelZQRMivoProcessor()
{
    // Listeners are removed first, so no parameter callback reaches the processor while its
    // outputs close.
    removeParameterListeners();
    closeMidiOutputs();
}

void KorvelZQRMivoProcessor::registerParameterListeners()
{
    // The ids are kept so the destructor removes exactly the listeners added here.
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

// A single fixed program: its name is empty and the calls to select or rename it do nothing.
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

bool KorvelZQRMivoProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    // Only a stereo main output is accepted. For example, a layout with no output bus or with a
    // mono output returns false.
    if (layouts.outputBuses.isEmpty())
        return false;
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

core::bindings::update::UpdateCheck& KorvelZQRMivoProcessor::getUpdateCheck()
{
    // Created on the first call with the Config folder of the storage manager's data directory.
    // Later calls return the same object.
    if (updateCheck == nullptr)
        updateCheck = std::make_unique<core::bindings::update::UpdateCheck>(
            core::bindings::update::defaultManifestAddress, programVersion, wrapperType, false,
            StorageManager::getInstance().getDataDirectory().getChildFile("Config"));
    return *updateCheck;
}

// The JUCE wrapper calls this to create each plugin instance and takes ownership of the returned
// processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KorvelZQRMivoProcessor();
}
