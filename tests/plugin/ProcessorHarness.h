#pragma once

#include "plugin/PluginProcessor.h"
#include "tools/offline/OfflineRenderer.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace mivo::test
{

// One rendered MIDI message as the tests compare it: absolute sample and three bytes.
struct Midi
{
    std::int64_t sample = 0;
    int status = 0;
    int data1 = 0;
    int data2 = 0;

    bool operator==(const Midi&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Midi& m)
{
    return out << '{' << m.sample << ", 0x" << std::hex << m.status << std::dec << ", " << m.data1 << ", "
               << m.data2 << '}';
}

inline std::vector<Midi> toMidi(const std::vector<offline::RenderedMessage>& messages)
{
    std::vector<Midi> result;
    for (const auto& rendered : messages)
    {
        const auto* raw = rendered.message.getRawData();
        const int size = rendered.message.getRawDataSize();
        result.push_back(
            {rendered.sample, size > 0 ? raw[0] : 0, size > 1 ? raw[1] : 0, size > 2 ? raw[2] : 0});
    }
    return result;
}

// The messages of one block, at their offsets within it.
inline std::vector<Midi> toMidi(const juce::MidiBuffer& buffer)
{
    std::vector<Midi> result;
    for (const auto event : buffer)
        result.push_back({event.samplePosition, event.data[0], event.numBytes > 1 ? event.data[1] : 0,
                          event.numBytes > 2 ? event.data[2] : 0});
    return result;
}

// Sets a parameter to a real value, as a host or the editor would.
inline void setParameter(KorvelZQRMivoProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter(id);
    jassert(parameter != nullptr);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

} // namespace mivo::test
