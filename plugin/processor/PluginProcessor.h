#pragma once

#include "core/bindings/parameters/ParameterIds.h"
#include "plugin/parameters/ParameterHandle.h"
#include "plugin/processor/ActivityEvent.h"
#include "plugin/processor/ChannelProcessor.h"
#include "plugin/processor/MivoNoteSink.h"
#include "plugin/processor/Nonblocking.h"

#include "core/bindings/midi/MidiOutputBackend.h"
#include "core/bindings/midi/MidiShiftBuffer.h"
#include "core/bindings/midi/PointerHandOver.h"
#include "core/bindings/midi/QueuedMidiOutput.h"
#include "core/bindings/update/UpdateCheck.h"
#include "core/modules/SeedSource.h"
#include "core/modules/events/GateRandom.h"
#include "core/modules/events/LinearDrummingController.h"
#include "core/modules/midi/NoteScheduler.h"
#include "core/modules/sequencers/EuclideanState.h"
#include "core/modules/sequencers/GridsEngine.h"
#include "core/modules/sequencers/Minstd.h"
#include "core/modules/timing/ClockChain.h"
#include "core/modules/timing/InternalClockController.h"
#include "core/modules/velocity/VelocityBenderController.h"
#include "managers/ProcessorAccess.h"
#include "managers/kits/MidiMappingManager.h"
#include "managers/presets/PresetManager.h"
#include "managers/themes/ColorScheme.h"
#include "managers/themes/ThemeManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The instrument's processor: owns the 57 parameters, the rhythm engine, the content
// managers and the MIDI outputs, and turns every audio block's clock into MIDI notes.
class KorvelZQRMivoProcessor : public juce::AudioProcessor,
                               public juce::AudioProcessorValueTreeState::Listener,
                               public ProcessorAccess
{
public:
    using MivoNoteSink = ::MivoNoteSink;
    using ChannelProcessor = ::ChannelProcessor;
    using BlendNote = ::BlendNote;
    using LinearDrumming = core::modules::events::LinearDrummingController<NUM_VOICES>;
    using PendingNote = LinearDrumming::PendingNote;

    // A note auditioned from the editor, played at the start of the next block.
    struct ManualNote
    {
        int voice = 0;
        std::uint8_t velocity = 0;
        int note = -1; // negative: the voice's current note
    };

    static constexpr int noteSchedulerCapacity = 1024;
    static constexpr int maxBlendNotes = 128; // per source and block; also the hit arrays' size
    static constexpr std::size_t reservedManualNotes = 32;
    static constexpr int reservedScratchMidiBytes = 2048;

    KorvelZQRMivoProcessor();
    ~KorvelZQRMivoProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    // Ends every sounding note at offset 0 of the block and forgets every waiting one.
    void flushAllPendingNoteOffs(juce::MidiBuffer& midi) MIVO_NONBLOCKING;

    // Any thread: queues a note for the next block. A voice outside 0..2 or a note above 127
    // is refused; a negative note plays the voice's current note.
    void triggerNoteFromUI(int voice, std::uint8_t velocity, int note);

    // Audio thread: copies the parameter values into the engine (after a change, and once
    // when playback is prepared).
    void updateParametersFromUI() MIVO_NONBLOCKING;

    // One voice's work for a block: clock chain, both pattern sources, blend, route, pre gate.
    void processChannelBlock(ChannelProcessor& channel, int voice, juce::AudioBuffer<float>& buffer,
                             juce::MidiBuffer& midi, int midiChannel) MIVO_NONBLOCKING;
    int fillBlendNotes(std::array<BlendNote, maxBlendNotes>& notes, const juce::MidiBuffer& source,
                       int offsetAdd) MIVO_NONBLOCKING;
    void applyP1AndCollect(int voice, int sampleOffset, int note, std::uint8_t velocity) MIVO_NONBLOCKING;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;

    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    void parameterChanged(const juce::String& parameterID, float newValue) override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Message thread only; built on first use and owned until teardown.
    core::bindings::update::UpdateCheck& getUpdateCheck();
    // The update check when something has built it, else null; never builds it.
    core::bindings::update::UpdateCheck* getUpdateCheckIfBuilt() const { return updateCheck.get(); }

    bool isStandalone() const override { return wrapperType == wrapperType_Standalone; }

    const juce::Array<juce::AudioProcessorParameter*>& getParameterList() const override
    {
        return getParameters();
    }

    // Standalone only: records the preset manager's current preset in the program's own
    // settings file and saves it at once, so that the next start loads it again.
    void saveLastPresetToStandaloneProperties() override;

    // --- Settings that change together with what depends on them; every writer uses these ---

    // Any thread: 1 selects the classic "HARDWARE" chaos, anything else the own mode. The grid
    // engines take it at the next block.
    void setChaosMode(int mode) override;
    int getChaosMode() const override { return chaosMode.load(); }

    // Any thread: the internal clock's tempo, kept within 40..240 BPM; a value that is not
    // finite changes nothing. The clock takes it at the next block.
    void setInternalTempo(float bpm) override;
    float getInternalTempo() const override { return internalClockBpm.load(); }

    // Any thread: the next block first ends every sounding and waiting note.
    void requestFlush() override { flushRequested.exchange(true); }

    // Switches the activity LEDs: stores the choice (and, in the standalone, saves it in the
    // program's own settings file), then tells the editor through a posted call.
    void setBeatMonitorEnabled(bool enabled);

    // Message thread: switches the XY map's animation and, in the standalone, saves the
    // choice in the program's own settings file at once.
    void setXyMapAnimation(bool enabled);

    // Message thread: makes the named theme current (an empty name changes nothing). The
    // standalone saves the name in its own settings file at once; then the colour scheme is
    // loaded and the editor told.
    void selectTheme(const juce::String& name);

    // --- Members, in the order their teardown must reverse ---

    // The settings overlay refreshes its device list through this.
    std::function<void()> onMidiOutputChanged;

    // Activity feed: a single-producer, single-consumer ring from the audio thread to the
    // editor. Written only while an editor is open; one slot always stays free, so at most
    // 511 records wait, and a record that finds the ring full is lost and counted.
    static constexpr int activityCapacity = 512;
    juce::AbstractFifo activityFifo{activityCapacity};
    std::array<ActivityEvent, activityCapacity> activityEvents{};
    std::atomic<bool> editorOpen{false};
    std::atomic<int> droppedActivityEvents{0};

    // Audio thread: queues one record, never waits and never allocates.
    void writeActivityEvent(const ActivityEvent& event) noexcept;

    // Message thread: forgets every waiting record (an editor does this before it opens).
    void discardWaitingActivity() noexcept;

    // Message thread: hands every ready record to handle, in ring order, then marks them
    // all read at once.
    template <typename Handler>
    void readActivityEvents(Handler&& handle)
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        activityFifo.prepareToRead(activityFifo.getNumReady(), start1, size1, start2, size2);
        for (int i = 0; i < size1; ++i)
            handle(std::as_const(activityEvents[static_cast<std::size_t>(start1 + i)]));
        for (int i = 0; i < size2; ++i)
            handle(std::as_const(activityEvents[static_cast<std::size_t>(start2 + i)]));
        activityFifo.finishedRead(size1 + size2);
    }

    // The parameter state's type, and the root tag of the saved state.
    static constexpr const char* stateType = "KorvelZQRMivo";
    juce::AudioProcessorValueTreeState apvts;

    std::unique_ptr<PresetManager> presetManager;
    std::unique_ptr<MidiMappingManager> midiMappingManager;
    std::unique_ptr<ThemeManager> themeManager;

    // --- Engine state: written only on the audio thread (and while playback is prepared) ---

    // Each voice's velocity controller draws its seed here, before the shared gate generator.
    std::array<ChannelProcessor, NUM_VOICES> channels;
    std::array<core::modules::timing::ClockChain, NUM_VOICES> clockChains;
    std::array<std::unique_ptr<core::bindings::midi::MidiShiftBuffer>, NUM_VOICES> shiftBuffers;

    // Clock of the current block, carried over to the next.
    double clockBpm = 120.0;
    double clockPpq = 0.0; // the block's first sample, in quarter notes
    int clockNumSamples = 0;
    bool clockIsPlaying = false;
    double currentSampleRate = 44100.0;
    bool lastBlockPlaying = false;
    bool transportStopped = false; // for the current block only
    std::array<bool, NUM_VOICES> voiceResetPending{};
    std::atomic<bool> useInternalClock{false};

    std::unique_ptr<core::modules::timing::InternalClockController> internalClock;
    std::unique_ptr<core::modules::sequencers::EuclideanState> euclideanState;
    std::unique_ptr<LinearDrumming> linearDrumming;
    std::vector<PendingNote> pendingNotes;

    // Per-block scratch of the voices.
    std::array<BlendNote, maxBlendNotes> gridBlendNotes;
    std::array<BlendNote, maxBlendNotes> euclidBlendNotes;
    int gridBlendCount = 0;
    int euclidBlendCount = 0;
    std::array<core::modules::sequencers::GridsHit, maxBlendNotes> gridHits{};
    std::array<std::int32_t, maxBlendNotes> euclidHits{};
    juce::MidiBuffer gridMidi;
    juce::MidiBuffer euclidMidi;
    juce::MidiBuffer blendedMidi;
    juce::MidiBuffer shiftedMidi;

    std::unique_ptr<core::modules::velocity::VelocityBenderController> velocityBender;

    // Hand-over flags: raised by any thread, exchanged back to false by the audio thread.
    std::atomic<bool> linearDirty{true};
    std::atomic<bool> parametersDirty{false};

    // Parameter handles, looked up once by the constructor.
    struct VoiceParameters
    {
        ParameterHandle velRandomize;
        ParameterHandle euclideanSteps;
        ParameterHandle euclideanPulses;
        ParameterHandle euclideanStart;
        ParameterHandle clockRatio;
        ParameterHandle shift;
        ParameterHandle humanize;
        ParameterHandle swing;
    };
    std::array<VoiceParameters, NUM_VOICES> voiceParams;
    ParameterHandle linearGridValue;
    std::array<ParameterHandle, NUM_VOICES> linearPriorityValues;

    // Settings shared by the saved state, the editor and the overlays.
    std::function<void(bool)> onBeatMonitorChanged;
    std::atomic<bool> xyMapAnimation{true};
    std::atomic<int> chaosMode{0};
    static constexpr const char* defaultThemeName = "Dark";
    juce::String currentThemeName{defaultThemeName};
    std::function<void(const juce::String&)> onThemeChanged;
    std::function<void()> onStateRestored;
    ColorScheme colorScheme = ColorScheme::dark();
    std::atomic<int> editorWidth{0};
    std::atomic<int> editorHeight{0};

    std::array<ParameterHandle, NUM_VOICES> densityValues;
    std::array<ParameterHandle, NUM_VOICES> chaosValues;
    std::array<ParameterHandle, NUM_VOICES> engineProbabilityValues;
    std::array<ParameterHandle, NUM_VOICES> probabilityPreValues;
    std::array<ParameterHandle, NUM_VOICES> probabilityPostValues;
    std::array<ParameterHandle, NUM_VOICES> velValueValues;
    ParameterHandle noteDurationValue;
    ParameterHandle topographicXValue;
    ParameterHandle topographicYValue;
    std::array<ParameterHandle, NUM_VOICES> noteValues;
    std::array<ParameterHandle, VELOCITY_BENDER_SLIDER_IDS.size()> benderSliderValues;

    std::atomic<float> internalClockSync{1.0f};
    std::atomic<float> internalClockBpm{120.0f};
    std::atomic<float> beatMonitor{1.0f};

    // Audio thread only. The sink writes into currentBlockMidi, which points at the MIDI
    // buffer of the block being processed and is null outside a block.
    core::modules::midi::NoteScheduler noteScheduler{noteSchedulerCapacity};
    MivoNoteSink noteSink{*this};
    juce::MidiBuffer* currentBlockMidi = nullptr;
    // Samples since the last flush: the time base of linear drumming.
    std::int64_t blockStartSample = 0;

    std::atomic<bool> flushRequested{false};

    // --- MIDI output (message thread unless marked) ---

    // The virtual port's name, which the device lookup and the settings overlay's list skip.
    static constexpr const char* virtualMidiOutputName = "ZQR Mivo";
    // How the selection shows the program's own port, and the lack of one.
    static constexpr const char* virtualPortShownSuffix = " (Virtual)";
    static constexpr const char* noVirtualPortText = "(No built-in port - pick a device)";

    // Makes the device the selected output; an empty name asks for the program's own port
    // (standalone) or for none. The outcome is read from the members below.
    void setMidiOutputDevice(const juce::MidiDeviceInfo& device);

    // The available output matching the identifier, else the name, never the program's own
    // port; an empty info when none matches.
    juce::MidiDeviceInfo findMidiOutputDevice(const juce::MidiDeviceInfo& wanted) const;

    // Every available output except the program's own port, for the settings overlay's list.
    juce::Array<juce::MidiDeviceInfo> getAvailableMidiOutputDevices() const;

    // Audio thread, at the end of every block: queues the block's MIDI for the current
    // target, then takes the target of the latest selection, so a selection's note-offs
    // still reach the device that played the notes.
    void sendBlockToMidiOutput(const juce::MidiBuffer& midi) noexcept MIVO_NONBLOCKING;

    // Follows a chosen device that is unplugged and plugged in again; standalone only.
    // Defined in plugin/midi-output/OutputDeviceWatcher.h.
    class OutputDeviceWatcher;

    // Outlives every device it opened.
    std::shared_ptr<core::bindings::midi::MidiOutputBackend> midiOutputBackend =
        core::bindings::midi::getMidiOutputBackend();
    // Standalone only; null when the system could not make it.
    std::unique_ptr<core::bindings::midi::QueuedMidiOutput> virtualMidiOutput;
    // Audio thread only (and the teardown): where blocks go.
    core::bindings::midi::QueuedMidiOutput* audioThreadMidiOutput = nullptr;
    // The target of the latest selection, waiting for the audio thread to take it.
    core::bindings::midi::PointerHandOver<core::bindings::midi::QueuedMidiOutput> pendingMidiOutput;
    // Counts the audio thread's take-overs.
    std::atomic<int> midiOutputSwapGeneration{0};
    // The device opened by the latest selection, and the one it replaced while the audio
    // thread may still send to that one.
    std::unique_ptr<core::bindings::midi::QueuedMidiOutput> currentMidiOutput;
    std::unique_ptr<core::bindings::midi::QueuedMidiOutput> retiredMidiOutput;
    // -1 no output, 0 the program's own port, 1 a chosen device.
    std::atomic<int> midiOutputStatus{-1};
    juce::String midiOutputName;
    juce::String midiOutputIdentifier;
    // The chosen device was available at the latest selection / no device is open for it.
    bool midiOutputAvailable = false;
    bool midiOutputMissing = false;
    std::unique_ptr<OutputDeviceWatcher> outputDeviceWatcher;

    // The editor's thread appends under the lock; the audio thread swaps the two vectors
    // under it and plays the taken notes outside it.
    std::vector<ManualNote> manualNoteQueue;
    juce::SpinLock manualNoteLock;
    std::vector<ManualNote> manualNotesToPlay;

    // Shared by the blend draws and both probability gates, in a fixed order per block.
    core::modules::events::GateGenerator gateRandom{
        core::modules::sequencers::minstd::stateFromSeed(core::modules::drawSeed())};
    core::modules::events::GateDistribution gateDistribution{0.0f, 1.0f};

    juce::ApplicationProperties appProperties;

private:
    // Runs call(processor) on the message thread later, unless the processor is gone by
    // then. Callbacks are read when the call runs, not copied here: an editor may replace
    // or clear them meanwhile, and a copy could outlive the editor it calls into.
    template <typename Call>
    void callAsyncWhileAlive(Call&& call)
    {
        juce::MessageManager::callAsync(
            [weak = juce::WeakReference<KorvelZQRMivoProcessor>(this), call = std::forward<Call>(call)]
            {
                if (auto* self = weak.get())
                    call(*self);
            });
    }

    // Standalone start-up: the program's own settings file, and the preset it names.
    void readStandaloneSettings();
    void loadStartupPreset();

    // Loads the current theme's colour scheme and tells the editor, synchronously.
    void applyCurrentTheme();

    void registerParameterListeners();
    void removeParameterListeners();
    void findParameterHandles();

    // The per-block path up to the block's MIDI being complete.
    void renderBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) MIVO_NONBLOCKING;
    void playAuditionedNotes(const std::array<int, NUM_VOICES>& voiceChannels) MIVO_NONBLOCKING;
    void updateClock(int numSamples) MIVO_NONBLOCKING;
    void followTransport(bool playing) MIVO_NONBLOCKING;
    void runLinearDrumming() MIVO_NONBLOCKING;
    void reportLinearDrumming() MIVO_NONBLOCKING;
    void playPendingNotes(const std::array<int, NUM_VOICES>& voiceChannels) MIVO_NONBLOCKING;
    bool scheduleNote(int voice, int note, std::uint8_t velocity, int sampleOffset,
                      int midiChannel) MIVO_NONBLOCKING;
    void reportNote(int voice, int note, std::uint8_t velocity) MIVO_NONBLOCKING;
    std::int64_t noteLengthSamples() const MIVO_NONBLOCKING;
    int gridStepOf(int voice) const MIVO_NONBLOCKING;

    void createVirtualMidiOutput();
    void checkMidiOutputDevice();
    void deleteRetiredMidiOutputOnceReleased();
    void closeMidiOutputs();

    juce::StringArray listenedParameterIds;

    std::unique_ptr<core::bindings::update::UpdateCheck> updateCheck;

    JUCE_DECLARE_WEAK_REFERENCEABLE(KorvelZQRMivoProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KorvelZQRMivoProcessor)
};
