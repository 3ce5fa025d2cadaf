#pragma once

#include "core/bindings/midi/MidiOutputBackend.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

namespace core::bindings::midi
{

// Carries the audio thread's MIDI blocks, with each message's due time, to the thread that
// sends them: one writer, one reader, no lock, no allocation after construction.
//
// The writer never waits. A message that does not fit is dropped and counted: when the
// queue is short of room, a block keeps its first messages (a flush puts its note-offs
// first) and loses the rest. Messages longer than three bytes are dropped and counted too;
// the processor writes only channel messages.
class TimedMidiQueue
{
public:
    static constexpr double fallbackSampleRate = 44100.0;

    explicit TimedMidiQueue(int capacityInMessages);

    // Writer only. A message at sample offset s is due at startMs + s * 1000 / sampleRate;
    // a rate that is not above 0 (or not finite) counts as fallbackSampleRate.
    void pushBlock(const juce::MidiBuffer& midi, double startMs, double sampleRate) noexcept;

    // Reader only: replaces `block` with the oldest waiting block and returns true, or
    // returns false when nothing waits.
    bool popBlock(std::vector<TimedMidiMessage>& block);

    int getCapacity() const noexcept { return fifo.getTotalSize() - 1; }
    int getDroppedMessageCount() const noexcept { return dropped.load(std::memory_order_relaxed); }

private:
    struct Slot
    {
        TimedMidiMessage message;
        bool endsBlock = false;
    };

    juce::AbstractFifo fifo;
    std::vector<Slot> slots;
    std::atomic<int> dropped{0};
};

} // namespace core::bindings::midi
