#pragma once

#include "core/modules/SeedSource.h"
#include "core/modules/sequencers/KorvelGridsEngine.h"
#include "core/modules/velocity/VelocityController.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <memory>

// One voice of the processor: its grid engine, velocity controller, output channel and
// note. Known to the processor as KorvelZQRMivoProcessor::ChannelProcessor.
struct ChannelProcessor
{
    static constexpr std::int32_t defaultMidiChannelIndex = 9; // MIDI channel 10, the drum channel

    // Created by the processor's constructor, after the shared gate generator is seeded.
    std::unique_ptr<core::modules::sequencers::KorvelGridsEngine> grid;
    core::modules::velocity::VelocityController velocity{core::modules::drawSeed()};
    bool enabled = true;
    // 0-based; written by kit mappings on the message thread.
    std::atomic<std::int32_t> midiChannelIndex{defaultMidiChannelIndex};
    std::int32_t currentNote = 36;
    // Raised by the parameter sync when currentNote changes; the next block ends previousNote.
    std::atomic<bool> pendingRelease{false};
    std::atomic<std::int32_t> previousNote{36};
};

// One note of a pattern source taking part in a voice's blend. Known to the processor as
// KorvelZQRMivoProcessor::BlendNote.
struct BlendNote
{
    std::int32_t offset = 0; // from the block's first sample
    juce::MidiMessage message;
};
