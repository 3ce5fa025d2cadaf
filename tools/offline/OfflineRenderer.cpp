/*
 * Runs the processor offline, block by block, and records its MIDI at absolute sample positions.
 * On the host clock, a ConstantTempoPlayHead stands in for the host transport. On the internal
 * clock, the tempo goes to the processor instead, and its clock is started after prepareToPlay.
 * render loops over renderBlock and can stop the transport from a chosen block on; the destructor
 * releases the processor and detaches the play head.
 */
#include "tools/offline/OfflineRenderer.h"

namespace mivo::offline
{

ConstantTempoPlayHead::ConstantTempoPlayHead(double rate, double tempo)
    : sampleRate(rate)
    , bpm(tempo)
{
}

juce::Optional<juce::AudioPlayHead::PositionInfo> ConstantTempoPlayHead::getPosition() const
{
    PositionInfo info;
    info.setBpm(bpm);
    info.setIsPlaying(playing);
    info.setTimeInSamples(samplePosition);
    info.setTimeInSeconds(static_cast<double>(samplePosition) / sampleRate);
    // Counts the quarter notes elapsed: 48000 samples at 48000 Hz and 120 bpm is 1 second, which
    // gives 2.0.
    info.setPpqPosition(static_cast<double>(samplePosition) / sampleRate * bpm / 60.0);
    info.setTimeSignature(TimeSignature{4, 4});
    return info;
}

void ConstantTempoPlayHead::advance(int numSamples)
{
    // A stopped transport holds its position, so later blocks report the same time.
    if (playing)
        samplePosition += numSamples;
}

std::unique_ptr<KorvelZQRMivoProcessor> createProcessor(ClockSource source)
{
    const auto type = source == ClockSource::internal ? juce::AudioProcessor::wrapperType_Standalone
                                                      : juce::AudioProcessor::wrapperType_Undefined;
    // Set just before construction and reset right after, since the type applies to the next
    // processor built.
    juce::AudioProcessor::setTypeOfNextNewPlugin(type);
    auto processor = std::make_unique<KorvelZQRMivoProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

OfflineRenderer::OfflineRenderer(KorvelZQRMivoProcessor& p, RenderSettings s)
    : processor(p)
    , settings(s)
    , playHead(s.sampleRate, s.bpm)
    , audio(2, s.blockSize)
{
    // A host's buffer keeps its storage from block to block; this one is sized up front.
    midi.ensureSize(4096);
    if (settings.clock == ClockSource::host)
    {
        processor.setPlayHead(&playHead);
    }
    else
    {
        // As the settings overlay sets the tempo; the parameter sync hands it to the clock.
        processor.setInternalTempo(static_cast<float>(settings.bpm));
    }

    // Zero inputs and two outputs, matching the stereo buffer; this is configured before
    // prepareToPlay.
    processor.setPlayConfigDetails(0, 2, settings.sampleRate, settings.blockSize);
    processor.prepareToPlay(settings.sampleRate, settings.blockSize);

    // Started only after prepareToPlay, and skipped when the processor has no internal clock.
    if (settings.clock == ClockSource::internal && processor.internalClock != nullptr)
        processor.internalClock->setPlaying(true);
}

OfflineRenderer::~OfflineRenderer()
{
    processor.releaseResources();
    processor.setPlayHead(nullptr);
}

void OfflineRenderer::renderBlock()
{
    // Cleared each block, so the messages collected below are only this block's.
    midi.clear();
    processor.processBlock(audio, midi);

    // Offsets become absolute positions: block 3 with 512-sample blocks and an offset of 10 gives
    // 1546.
    const auto blockStart = static_cast<std::int64_t>(blockIndex) * settings.blockSize;
    for (const auto metadata : midi)
        messages.push_back({blockStart + metadata.samplePosition, metadata.getMessage()});

    playHead.advance(settings.blockSize);
    ++blockIndex;
}

void OfflineRenderer::render(int numBlocks, int stopAt)
{
    for (int i = 0; i < numBlocks; ++i)
    {
        // Checked before rendering, so block stopAt itself already runs stopped, and stopAt 0
        // stops the transport before the first block.
        if (stopAt >= 0 && blockIndex == stopAt)
            stopTransport();
        renderBlock();
    }
}

void OfflineRenderer::stopTransport()
{
    playHead.setPlaying(false);
    if (settings.clock == ClockSource::internal && processor.internalClock != nullptr)
        processor.internalClock->setPlaying(false);
}

double OfflineRenderer::getTempo() const
{
    // The clock is read back, since it may hold a tempo other than the one in the settings.
    if (settings.clock == ClockSource::internal && processor.internalClock != nullptr)
        return processor.internalClock->getBPM();
    return settings.bpm;
}

} // namespace mivo::offline
