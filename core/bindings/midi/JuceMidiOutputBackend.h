#pragma once

#include "core/bindings/midi/MidiOutputBackend.h"

namespace core::bindings::midi
{

// MIDI outputs through JUCE, which on Linux means the ALSA sequencer. A machine without a
// sequencer (no sound hardware, a container) has no outputs and no virtual port; then the
// backend does not call into JUCE at all, because JUCE's ALSA code prints ALSA's error and
// trips an assertion on every attempt to open the missing sequencer.
class JuceMidiOutputBackend final : public MidiOutputBackend
{
public:
    static constexpr const char* defaultSequencerDevice = "/dev/snd/seq";

    explicit JuceMidiOutputBackend(juce::String sequencerDevice = defaultSequencerDevice);

    juce::Array<juce::MidiDeviceInfo> getAvailableDevices() override;
    std::unique_ptr<MidiOutputDevice> openDevice(const juce::String& identifier) override;
    std::unique_ptr<MidiOutputDevice> createVirtualPort(const juce::String& name) override;

private:
    bool sequencerPresent() const;

    juce::String sequencerDevice;
};

} // namespace core::bindings::midi
