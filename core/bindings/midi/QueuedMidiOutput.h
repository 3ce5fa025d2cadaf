#pragma once

#include "core/bindings/midi/MidiOutputBackend.h"
#include "core/bindings/midi/TimedMidiQueue.h"

#include <memory>

namespace core::bindings::midi
{

// An open MIDI output that the audio thread can feed without waiting: the audio thread
// queues each block with its messages' due times, and a sending thread of this object's
// own hands the blocks to the device. Built and destroyed on the message thread; the
// thread runs from construction until destruction, which first hands over every block
// still queued.
class QueuedMidiOutput
{
public:
    // Enough for many blocks of a busy pattern; the note scheduler holds at most 1024 notes.
    static constexpr int defaultCapacity = 4096;
    // How often the sending thread looks for new blocks: the audio thread never signals it,
    // because waking a thread takes a lock.
    static constexpr int pollIntervalMs = 1;

    explicit QueuedMidiOutput(std::unique_ptr<MidiOutputDevice> device, int capacity = defaultCapacity);
    ~QueuedMidiOutput();

    // Audio thread (one writer). See TimedMidiQueue::pushBlock.
    void sendBlock(const juce::MidiBuffer& midi, double startMs, double sampleRate) noexcept
    {
        queue.pushBlock(midi, startMs, sampleRate);
    }

    int getDroppedMessageCount() const noexcept { return queue.getDroppedMessageCount(); }

    QueuedMidiOutput(const QueuedMidiOutput&) = delete;
    QueuedMidiOutput& operator=(const QueuedMidiOutput&) = delete;

private:
    class Sender;

    std::unique_ptr<MidiOutputDevice> device;
    TimedMidiQueue queue;
    std::unique_ptr<Sender> sender;
};

} // namespace core::bindings::midi
