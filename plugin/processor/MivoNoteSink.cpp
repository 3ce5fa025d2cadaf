#include "plugin/processor/MivoNoteSink.h"

#include "plugin/processor/PluginProcessor.h"

#include <algorithm>

namespace
{
// Channels are 1-based; anything below the first channel plays on it and anything above
// the sixteenth plays on the sixteenth.
std::uint8_t channelNibble(std::int64_t channel)
{
    if (channel <= 0)
        return 0;
    if (channel > 16)
        return 15;
    return static_cast<std::uint8_t>(channel - 1);
}
} // namespace

void MivoNoteSink::noteOn(core::modules::NoteEvent& event)
{
    write(event);
}

int MivoNoteSink::noteOff(const core::modules::NoteEvent& event)
{
    write(event);
    return 0;
}

void MivoNoteSink::write(const core::modules::NoteEvent& event) const
{
    auto* midi = processor->currentBlockMidi;
    if (midi == nullptr)
        return;

    const bool isOn = event.type == core::modules::NoteEvent::NoteOn;
    const std::uint8_t bytes[3] = {
        static_cast<std::uint8_t>((isOn ? 0x90 : 0x80) | channelNibble(event.channel)),
        static_cast<std::uint8_t>(event.note & 0x7F),
        static_cast<std::uint8_t>(isOn ? std::min<int>(event.velocity, 127) : 0),
    };
    // An event is never placed before the block it belongs to.
    midi->addEvent(bytes, 3, std::max(event.sampleOffset, 0));
}
