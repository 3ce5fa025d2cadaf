#pragma once

#include "plugin/processor/PluginProcessor.h"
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

namespace mivo::test
{

// A host play head whose answer the test sets before each block.
class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!answers)
            return {};
        return info;
    }

    void set(double ppq, double bpm, bool playing)
    {
        info.setPpqPosition(ppq);
        info.setBpm(bpm);
        info.setIsPlaying(playing);
    }

    PositionInfo info;
    bool answers = true;
};

// A processor in its plug-in role, prepared at 48 kHz, following a scripted play head and
// run block by block; the messages of every block are kept at their absolute samples.
class ProcessorRig
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    ProcessorRig()
    {
        playHead.set(0.0, 120.0, false);
        processor->setPlayHead(&playHead);
        processor->setPlayConfigDetails(0, 2, sampleRate, blockSize);
        processor->prepareToPlay(sampleRate, blockSize);
        midi.ensureSize(4096);
    }

    ~ProcessorRig() { processor->setPlayHead(nullptr); }

    // Runs one block and returns its messages at their offsets in the block.
    std::vector<Midi> block()
    {
        processor->processBlock(audio, midi);
        auto messages = toMidi(midi);
        for (const auto& m : messages)
            all.push_back({samplesDone + m.sample, m.status, m.data1, m.data2});
        samplesDone += blockSize;
        return messages;
    }

    // Runs blocks with the transport playing on from position 0 at 120 BPM; returns the
    // messages of the last one.
    std::vector<Midi> play(int blocks)
    {
        std::vector<Midi> last;
        for (int i = 0; i < blocks; ++i)
        {
            playHead.set(static_cast<double>(playedSamples) / 24000.0, 120.0, true);
            last = block();
            playedSamples += blockSize;
        }
        return last;
    }

    void set(const juce::String& id, float value) { setParameter(*processor, id, value); }

    std::unique_ptr<KorvelZQRMivoProcessor> processor = offline::createProcessor(offline::ClockSource::host);
    ScriptedPlayHead playHead;
    juce::AudioBuffer<float> audio{2, blockSize};
    juce::MidiBuffer midi;
    std::vector<Midi> all; // every message so far, at absolute samples
    std::int64_t samplesDone = 0;
    std::int64_t playedSamples = 0;
};

} // namespace mivo::test
