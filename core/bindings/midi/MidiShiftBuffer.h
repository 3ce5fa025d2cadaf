#pragma once

#include "core/modules/timing/ClockChain.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace core::bindings::midi
{

// Delays one voice's notes: by a fixed later-shift when the shift setting lies above its
// centre 63, and by a normally distributed amount when humanize is above 0. Notes come out
// in the block in which they fall due, at their sample offset, possibly many blocks later.
// Earlier-shifts are made by the voice's clock chain, not here. Audio thread only.
//
// Within a block the voice sets shift, humanize and tempo, hands over its notes (each
// followed by a prune) and drains once.
class MidiShiftBuffer
{
public:
    struct ShiftedMidiEvent
    {
        juce::MidiMessage message;
        std::int64_t dueSample = 0;
        std::int32_t channel = 0; // carried along; the message holds its own channel
    };

    // Delays in 1920ths of a quarter note for shift settings 64 to 126.
    static constexpr int delayTableSize = 63;
    static const std::array<std::int32_t, delayTableSize> delayPpqTable;

    // The chain reads a voice ahead below this value; the buffer delays it above.
    static constexpr float centreShift = core::modules::timing::ClockChain::centreShift;
    static constexpr float maxShift = 126.0f;
    static constexpr float maxHumanize = 127.0f;
    static constexpr double defaultBpm = 120.0;
    static constexpr std::int64_t maxAgeSamples = 441000;
    static constexpr std::size_t maxEvents = 10000;

    explicit MidiShiftBuffer(double sampleRate);

    void setSampleRate(double newSampleRate) noexcept { sampleRate = newSampleRate; }
    void setBpm(double newBpm) noexcept { bpm = newBpm; }
    void setShift(float newShift) noexcept;       // clamped to 0..126
    void setHumanize(float newHumanize) noexcept; // clamped to 0..127

    double getSampleRate() const noexcept { return sampleRate; }
    double getBpm() const noexcept { return bpm; }
    float getShift() const noexcept { return shift; }
    float getHumanize() const noexcept { return humanize; }
    std::int64_t getSampleCounter() const noexcept { return sampleCounter; }
    const std::vector<ShiftedMidiEvent>& getEvents() const noexcept { return events; }

    // The later-shift delay in samples for the current settings; 0 at or below the centre.
    std::int64_t delaySamples() const noexcept;

    // Queues a note-on (or any three-byte message) handed over at sampleOffset within the
    // current block. Draws from the humanize distribution only while humanize is on.
    void handOver(int status, int note, int velocity, int sampleOffset, int channel);

    // Drops entries that are long overdue and, beyond 10000 entries, the oldest ones.
    // Note-offs among them still go out at offset 0 of midi, so no note hangs.
    void prune(juce::MidiBuffer& midi);

    // Moves every entry due within the next numSamples samples into shifted at its
    // offset, drops entries already overdue and advances the sample counter.
    void drain(juce::MidiBuffer& shifted, int numSamples);

    // Sends the waiting note-offs at offset 0 of midi and forgets everything else.
    void flush(juce::MidiBuffer& midi);

private:
    // Polar method, in the order that keeps the second value of each pair for the next call.
    float nextNormal();
    float nextUniformSigned();
    double samplesPerQuarter() const noexcept;
    std::int64_t humanizeSamples();
    void removeFront(std::size_t count, juce::MidiBuffer& midi);

    std::vector<ShiftedMidiEvent> events;
    double sampleRate;
    double bpm = defaultBpm;
    float shift = centreShift;
    float humanize = 0.0f;
    std::int64_t sampleCounter = 0;
    // Never later than the earliest waiting entry, so a prune can tell without a pass over
    // the list that nothing is overdue (the usual case after every drain).
    std::int64_t earliestDue = std::numeric_limits<std::int64_t>::max();
    std::mt19937 rng;
    float savedNormal = 0.0f;
    bool hasSavedNormal = false;
};

} // namespace core::bindings::midi
