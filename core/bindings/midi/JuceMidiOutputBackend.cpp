#include "core/bindings/midi/JuceMidiOutputBackend.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>

namespace core::bindings::midi
{

namespace
{

// Waits on the sending thread until a message is due. Sleeps while the time is more than
// two milliseconds away and yields for the last stretch, so a note leaves within a fraction
// of a millisecond of its time without spinning through a whole block.
void waitUntil(double dueMs)
{
    constexpr double sleepMarginMs = 2.0;
    constexpr double longestSleepMs = 10.0;
    while (!juce::Thread::currentThreadShouldExit())
    {
        const double remaining = dueMs - juce::Time::getMillisecondCounterHiRes();
        if (remaining <= 0.0)
            return;
        if (remaining > sleepMarginMs)
            juce::Thread::sleep(static_cast<int>(std::min(remaining - sleepMarginMs, longestSleepMs)) + 1);
        else
            juce::Thread::yield();
    }
}

// JUCE delivers the messages itself: no background thread of JUCE's is started, so nothing
// that was handed over is thrown away when the device closes.
class JuceMidiOutputDevice final : public MidiOutputDevice
{
public:
    explicit JuceMidiOutputDevice(std::unique_ptr<juce::MidiOutput> openedOutput)
        : output(std::move(openedOutput))
    {
    }

    void sendBlock(std::span<const TimedMidiMessage> messages) override
    {
        for (const auto& message : messages)
        {
            waitUntil(message.timeMs);
            output->sendMessageNow(juce::MidiMessage(message.bytes.data(), message.size));
        }
    }

private:
    std::unique_ptr<juce::MidiOutput> output;
};

std::unique_ptr<MidiOutputDevice> wrap(std::unique_ptr<juce::MidiOutput> output)
{
    if (output == nullptr)
        return nullptr;
    return std::make_unique<JuceMidiOutputDevice>(std::move(output));
}

std::mutex& chosenBackendMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<MidiOutputBackend>& chosenBackend()
{
    static std::shared_ptr<MidiOutputBackend> backend;
    return backend;
}

} // namespace

JuceMidiOutputBackend::JuceMidiOutputBackend(juce::String device)
    : sequencerDevice(std::move(device))
{
}

bool JuceMidiOutputBackend::sequencerPresent() const
{
    return ::access(sequencerDevice.toRawUTF8(), R_OK | W_OK) == 0;
}

juce::Array<juce::MidiDeviceInfo> JuceMidiOutputBackend::getAvailableDevices()
{
    if (!sequencerPresent())
        return {};
    return juce::MidiOutput::getAvailableDevices();
}

std::unique_ptr<MidiOutputDevice> JuceMidiOutputBackend::openDevice(const juce::String& identifier)
{
    if (identifier.isEmpty() || !sequencerPresent())
        return nullptr;
    return wrap(juce::MidiOutput::openDevice(identifier));
}

std::unique_ptr<MidiOutputDevice> JuceMidiOutputBackend::createVirtualPort(const juce::String& name)
{
    if (!sequencerPresent())
        return nullptr;
    return wrap(juce::MidiOutput::createNewDevice(name));
}

std::shared_ptr<MidiOutputBackend> getMidiOutputBackend()
{
    std::lock_guard lock(chosenBackendMutex());
    if (chosenBackend() == nullptr)
        return std::make_shared<JuceMidiOutputBackend>();
    return chosenBackend();
}

void setMidiOutputBackend(std::shared_ptr<MidiOutputBackend> backend)
{
    std::lock_guard lock(chosenBackendMutex());
    chosenBackend() = std::move(backend);
}

} // namespace core::bindings::midi
