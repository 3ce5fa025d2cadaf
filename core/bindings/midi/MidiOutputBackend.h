#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace core::bindings::midi
{

// One MIDI message of at most three bytes (every channel message) and the moment it is
// due, on the scale of juce::Time::getMillisecondCounterHiRes.
struct TimedMidiMessage
{
    static constexpr int maxSize = 3;

    double timeMs = 0.0;
    std::array<std::uint8_t, maxSize> bytes{};
    std::uint8_t size = 0;
};

// One open MIDI output: an external device or the program's own virtual port.
class MidiOutputDevice
{
public:
    virtual ~MidiOutputDevice() = default;

    // Called from one sending thread only, one audio block at a time, in time order. The
    // device delivers each message at its time (late ones at once) and may block until the
    // last is due; it stops waiting, and delivers the rest at once, when the calling
    // juce::Thread is asked to exit.
    virtual void sendBlock(std::span<const TimedMidiMessage> messages) = 0;
};

// The system's MIDI outputs. The program uses JUCE's (ALSA on Linux); tests put in a fake.
// Every operation runs on the message thread.
class MidiOutputBackend
{
public:
    virtual ~MidiOutputBackend() = default;

    // The outputs other programs offer, in the system's order. Empty when the system has
    // no MIDI at all.
    virtual juce::Array<juce::MidiDeviceInfo> getAvailableDevices() = 0;

    // Null when the device is gone or refuses.
    virtual std::unique_ptr<MidiOutputDevice> openDevice(const juce::String& identifier) = 0;

    // A port of this program that other programs can read from; null when the system
    // cannot make one.
    virtual std::unique_ptr<MidiOutputDevice> createVirtualPort(const juce::String& name) = 0;
};

// The backend that processors take when they are built: JUCE's, unless another is set.
std::shared_ptr<MidiOutputBackend> getMidiOutputBackend();

// Puts a backend in place for processors built from now on; null restores JUCE's. Message
// thread; meant for tests.
void setMidiOutputBackend(std::shared_ptr<MidiOutputBackend> backend);

} // namespace core::bindings::midi
