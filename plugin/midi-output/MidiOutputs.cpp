// The processor's MIDI outputs: the virtual port, the selection of a device, the watcher
// that follows it, and the audio thread's side of the hand-over.
//
// Ownership: the message thread owns every device. The audio thread sends only to its own
// target, `audioThreadMidiOutput`, and changes it only by taking the latest selection's
// target from `pendingMidiOutput`, after it has sent its block. A device is deleted only
// when the audio thread cannot reach it: a device it never took, or one it let go of by
// taking a newer target.
#include "plugin/midi-output/OutputDeviceWatcher.h"
#include "plugin/processor/PluginProcessor.h"

namespace
{
const char* const pluginOutputText = "Plugin MIDI Output";
} // namespace

using core::bindings::midi::QueuedMidiOutput;

void KorvelZQRMivoProcessor::createVirtualMidiOutput()
{
    if (auto port = midiOutputBackend->createVirtualPort(virtualMidiOutputName))
        virtualMidiOutput = std::make_unique<QueuedMidiOutput>(std::move(port));

    if (virtualMidiOutput != nullptr)
    {
        midiOutputStatus.store(0);
        midiOutputName = juce::String(virtualMidiOutputName) + virtualPortShownSuffix;
    }
    else
    {
        midiOutputStatus.store(-1);
        midiOutputName = noVirtualPortText;
    }
    // No audio thread runs yet, so the port is its target from the first block on.
    audioThreadMidiOutput = virtualMidiOutput.get();

    outputDeviceWatcher = std::make_unique<OutputDeviceWatcher>(*this);
    outputDeviceWatcher->startTimer(OutputDeviceWatcher::intervalMs);
}

void KorvelZQRMivoProcessor::setMidiOutputDevice(const juce::MidiDeviceInfo& device)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // The next block ends every sounding note; it still goes to the present target.
    flushRequested.store(true);
    deleteRetiredMidiOutputOnceReleased();

    std::unique_ptr<QueuedMidiOutput> opened;
    QueuedMidiOutput* target = nullptr;

    if (device.name.isNotEmpty())
    {
        const auto found = findMidiOutputDevice(device);
        midiOutputAvailable = found.identifier.isNotEmpty();
        midiOutputName = midiOutputAvailable ? found.name : device.name;
        midiOutputIdentifier = midiOutputAvailable ? found.identifier : device.identifier;
        midiOutputMissing = true;
        if (midiOutputAvailable)
        {
            if (auto output = midiOutputBackend->openDevice(found.identifier))
            {
                opened = std::make_unique<QueuedMidiOutput>(std::move(output));
                midiOutputMissing = false;
            }
        }
        target = opened.get();
        midiOutputStatus.store(1);
    }
    else
    {
        if (isStandalone())
        {
            midiOutputStatus.store(virtualMidiOutput != nullptr ? 0 : -1);
            midiOutputName = virtualMidiOutput != nullptr
                                 ? juce::String(virtualMidiOutputName) + virtualPortShownSuffix
                                 : juce::String(noVirtualPortText);
        }
        else
        {
            midiOutputStatus.store(-1);
            midiOutputName = pluginOutputText;
        }
        midiOutputIdentifier = {};
        midiOutputAvailable = false;
        midiOutputMissing = false;
        target = virtualMidiOutput.get();
    }

    const auto replaced = pendingMidiOutput.offer(target);
    if (replaced.wasWaiting)
    {
        // The audio thread never took the previous selection, so it never sent to its
        // device, and can no longer take it.
        jassert(currentMidiOutput == nullptr || replaced.pointer == currentMidiOutput.get());
        currentMidiOutput.reset();
    }
    else
    {
        // The audio thread took the previous selection, so it has let go of the device
        // retired before it; the previous device may be its target until the next take.
        retiredMidiOutput = std::move(currentMidiOutput);
    }
    currentMidiOutput = std::move(opened);

    if (onMidiOutputChanged)
        onMidiOutputChanged();
}

juce::MidiDeviceInfo KorvelZQRMivoProcessor::findMidiOutputDevice(const juce::MidiDeviceInfo& wanted) const
{
    const auto devices = getAvailableMidiOutputDevices();

    if (wanted.identifier.isNotEmpty())
        for (const auto& device : devices)
            if (device.identifier == wanted.identifier)
                return device;

    for (const auto& device : devices)
        if (device.name == wanted.name)
            return device;

    return {};
}

juce::Array<juce::MidiDeviceInfo> KorvelZQRMivoProcessor::getAvailableMidiOutputDevices() const
{
    auto devices = midiOutputBackend->getAvailableDevices();
    devices.removeIf([](const juce::MidiDeviceInfo& device) { return device.name == virtualMidiOutputName; });
    return devices;
}

void KorvelZQRMivoProcessor::OutputDeviceWatcher::timerCallback()
{
    processor->checkMidiOutputDevice();
}

void KorvelZQRMivoProcessor::checkMidiOutputDevice()
{
    deleteRetiredMidiOutputOnceReleased();

    // Only a change of presence counts: a device that is present but refused to open is
    // not tried again until it is unplugged and plugged in or chosen anew.
    if (midiOutputStatus.load() > 0)
    {
        const juce::MidiDeviceInfo chosen(midiOutputName, midiOutputIdentifier);
        const bool present = findMidiOutputDevice(chosen).identifier.isNotEmpty();
        if (present != midiOutputAvailable)
            setMidiOutputDevice(chosen);
    }
}

void KorvelZQRMivoProcessor::deleteRetiredMidiOutputOnceReleased()
{
    // The device was retired by the latest selection or an earlier one; once the audio
    // thread has taken the latest target it can no longer reach it.
    if (retiredMidiOutput != nullptr && pendingMidiOutput.isEverythingTaken())
        retiredMidiOutput.reset();
}

void KorvelZQRMivoProcessor::closeMidiOutputs()
{
    // The audio thread has stopped calling the processor.
    outputDeviceWatcher.reset();
    audioThreadMidiOutput = nullptr;
    currentMidiOutput.reset();
    retiredMidiOutput.reset();
}

void KorvelZQRMivoProcessor::sendBlockToMidiOutput(const juce::MidiBuffer& midi) noexcept MIVO_NONBLOCKING
{
    if (audioThreadMidiOutput != nullptr && !midi.isEmpty())
        audioThreadMidiOutput->sendBlock(midi, juce::Time::getMillisecondCounterHiRes(), currentSampleRate);

    if (pendingMidiOutput.take(audioThreadMidiOutput))
        midiOutputSwapGeneration.fetch_add(1);
}
