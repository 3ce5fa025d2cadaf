#pragma once

#include "plugin/ActivityEvent.h"
#include "plugin/MivoNoteSink.h"
#include "plugin/ParameterIds.h"
#include "plugin/RealtimeAnnotations.h"

#include "core/bindings/midi/MidiOutputBackend.h"
#include "core/bindings/midi/PointerHandOver.h"
#include "core/bindings/midi/QueuedMidiOutput.h"
#include "core/bindings/update/UpdateCheck.h"
#include "core/modules/midi/NoteScheduler.h"
#include "managers/ColorScheme.h"
#include "managers/MidiMappingManager.h"
#include "managers/PresetManager.h"
#include "managers/ThemeManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>

// The instrument's processor: owns the 57 parameters, the rhythm engine, the content
// managers and the MIDI outputs, and turns every audio block's clock into MIDI notes.
class KorvelZQRMivoProcessor : public juce::AudioProcessor,
                               public juce::AudioProcessorValueTreeState::Listener
{
public:
    using MivoNoteSink = ::MivoNoteSink;

    static constexpr int noteSchedulerCapacity = 1024;

    KorvelZQRMivoProcessor();
    ~KorvelZQRMivoProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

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

    bool isStandalone() const { return wrapperType == wrapperType_Standalone; }

    // Standalone only: records the preset manager's current preset in the program's own
    // settings file and saves it at once, so that the next start loads it again.
    void saveLastPresetToStandaloneProperties();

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

    juce::AudioProcessorValueTreeState apvts;

    std::unique_ptr<PresetManager> presetManager;
    std::unique_ptr<MidiMappingManager> midiMappingManager;
    std::unique_ptr<ThemeManager> themeManager;

    // The voices' 0-based MIDI output channels, set by kit mappings; channel 10 at start.
    std::array<std::atomic<int>, NUM_VOICES> midiChannelIndex{9, 9, 9};

    // Hand-over flags: raised by any thread, exchanged back to false by the audio thread.
    std::atomic<bool> linearDirty{true};
    std::atomic<bool> parametersDirty{false};

    // Settings shared by the saved state, the editor and the overlays.
    std::function<void(bool)> onBeatMonitorChanged;
    std::atomic<bool> xyMapAnimation{true};
    std::atomic<int> chaosMode{0};
    juce::String currentThemeName{"Dark"};
    std::function<void(const juce::String&)> onThemeChanged;
    std::function<void()> onStateRestored;
    ColorScheme colorScheme = ColorScheme::dark();
    std::atomic<int> editorWidth{0};
    std::atomic<int> editorHeight{0};
    std::atomic<float> internalClockSync{1.0f};
    std::atomic<float> internalClockBpm{120.0f};
    std::atomic<float> beatMonitor{1.0f};

    // Audio thread only. The sink writes into currentBlockMidi, which points at the MIDI
    // buffer of the block being processed and is null outside a block.
    core::modules::midi::NoteScheduler noteScheduler{noteSchedulerCapacity};
    MivoNoteSink noteSink{*this};
    juce::MidiBuffer* currentBlockMidi = nullptr;

    std::atomic<bool> flushRequested{false};

    // --- MIDI output (message thread unless marked) ---

    // The virtual port's name, which the device lookup and the settings overlay's list skip.
    static constexpr const char* virtualMidiOutputName = "ZQR Mivo";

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
    // Defined in plugin/OutputDeviceWatcher.h.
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

    juce::ApplicationProperties appProperties;

private:
    void registerParameterListeners();
    void removeParameterListeners();

    void createVirtualMidiOutput();
    void checkMidiOutputDevice();
    void deleteRetiredMidiOutputOnceReleased();
    void closeMidiOutputs();

    juce::StringArray listenedParameterIds;
    double currentSampleRate = 44100.0;

    std::unique_ptr<core::bindings::update::UpdateCheck> updateCheck;

    JUCE_DECLARE_WEAK_REFERENCEABLE(KorvelZQRMivoProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KorvelZQRMivoProcessor)
};
