#pragma once

#include "plugin/processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace mivo::offline
{

enum class ClockSource
{
    host,     // the processor runs as a plug-in, following a play head
    internal, // the processor runs as the standalone, on its own internal clock
};

// A host transport that plays from position 0 at a constant tempo and moves on by the
// length of every block it is asked about.
class ConstantTempoPlayHead : public juce::AudioPlayHead
{
public:
    ConstantTempoPlayHead(double sampleRate, double bpm);

    juce::Optional<PositionInfo> getPosition() const override;

    void advance(int numSamples);
    void setPlaying(bool shouldPlay) { playing = shouldPlay; }
    bool isPlaying() const { return playing; }
    std::int64_t getSamplePosition() const { return samplePosition; }

private:
    double sampleRate;
    double bpm;
    std::int64_t samplePosition = 0;
    bool playing = true;
};

struct RenderedMessage
{
    std::int64_t sample; // block index x block size + offset in the block
    juce::MidiMessage message;
};

// Builds the processor in the requested role (plug-in or standalone).
std::unique_ptr<KorvelZQRMivoProcessor> createProcessor(ClockSource source);

struct RenderSettings
{
    ClockSource clock = ClockSource::host;
    double sampleRate = 48000.0;
    int blockSize = 512;
    double bpm = 120.0;
};

// Drives prepareToPlay/processBlock without an audio device and collects the MIDI. On the
// internal clock the clock runs at the settings' tempo and is started before the first block.
class OfflineRenderer
{
public:
    OfflineRenderer(KorvelZQRMivoProcessor& processor, RenderSettings settings);
    ~OfflineRenderer();

    // Runs one block and appends its MIDI to the collected messages.
    void renderBlock();

    // Runs blocks; from block index stopAt on (when not negative) the transport is stopped.
    void render(int numBlocks, int stopAt = -1);

    // Stops the host's transport, or the internal clock.
    void stopTransport();

    // The tempo the notes are rendered at (the internal clock keeps its tempo within 40..240).
    double getTempo() const;

    const std::vector<RenderedMessage>& getMessages() const { return messages; }
    const juce::AudioBuffer<float>& getLastAudio() const { return audio; }
    int getBlocksRendered() const { return blockIndex; }

private:
    KorvelZQRMivoProcessor& processor;
    RenderSettings settings;
    ConstantTempoPlayHead playHead;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
    std::vector<RenderedMessage> messages;
    int blockIndex = 0;
};

} // namespace mivo::offline
