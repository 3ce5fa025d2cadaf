/*
 * Moves MIDI blocks from one writer to one reader through a juce::AbstractFifo over a preallocated
 * slot vector. pushBlock stamps each message with its due time in milliseconds and marks the last
 * message it writes as the block's end. popBlock reads slots up to that mark, so each pop returns
 * one pushed block.
 */
#include "core/bindings/midi/TimedMidiQueue.h"

#include <algorithm>
#include <cmath>

namespace core::bindings::midi
{

namespace
{
// One to TimedMidiMessage::maxSize bytes; both passes of pushBlock use this, so they agree on
// which events get written.
bool fits(const juce::MidiMessageMetadata& event) noexcept
{
    return event.numBytes > 0 && event.numBytes <= TimedMidiMessage::maxSize;
}
} // namespace

// juce::AbstractFifo keeps one slot free to tell full from empty.
TimedMidiQueue::TimedMidiQueue(int capacityInMessages)
    : fifo(capacityInMessages + 1)
    , slots(static_cast<std::size_t>(capacityInMessages + 1))
{
}

void TimedMidiQueue::pushBlock(const juce::MidiBuffer& midi, double startMs, double sampleRate) noexcept
{
    // The negated comparison also sends NaN to the fallback rate.
    if (!(sampleRate > 0.0) || !std::isfinite(sampleRate))
        sampleRate = fallbackSampleRate;
    const double msPerSample = 1000.0 / sampleRate;

    int events = 0;
    int wanted = 0;
    for (const auto event : midi)
    {
        ++events;
        if (fits(event))
            ++wanted;
    }

    // Example: ten events, eight that fit, five free slots: the first five that fit are written,
    // and 10 − 5 = 5 are counted as dropped.
    const int count = std::min(wanted, fifo.getFreeSpace());
    if (count > 0)
    {
        // The scoped write hands all count slots to the reader only when it ends, so the reader
        // never sees part of a block.
        const auto scope = fifo.write(count);
        int written = 0;
        for (const auto event : midi)
        {
            if (written == count)
                break;
            if (!fits(event))
                continue;
            // The free region may wrap: with blockSize1 of 3, the fourth message (written 3) goes
            // to startIndex2.
            const int index = written < scope.blockSize1 ? scope.startIndex1 + written
                                                         : scope.startIndex2 + (written - scope.blockSize1);
            auto& slot = slots[static_cast<std::size_t>(index)];
            slot.message.timeMs = startMs + event.samplePosition * msPerSample;
            slot.message.size = static_cast<std::uint8_t>(event.numBytes);
            std::copy_n(event.data, event.numBytes, slot.message.bytes.begin());
            // Slots are reused, so the flag is written on every slot, and it is true only on the
            // last one.
            slot.endsBlock = ++written == count;
        }
    }

    if (events > count)
        dropped.fetch_add(events - count, std::memory_order_relaxed);
}

bool TimedMidiQueue::popBlock(std::vector<TimedMidiMessage>& block)
{
    block.clear();
    const int ready = fifo.getNumReady();
    if (ready == 0)
        return false;

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    fifo.prepareToRead(ready, start1, size1, start2, size2);
    int taken = 0;
    bool ended = false;
    // Stops after the marked slot; later blocks stay in the FIFO for the next call, because only
    // taken slots are released.
    for (int i = 0; i < size1 + size2 && !ended; ++i)
    {
        const auto& slot = slots[static_cast<std::size_t>(i < size1 ? start1 + i : start2 + (i - size1))];
        block.push_back(slot.message);
        ended = slot.endsBlock;
        ++taken;
    }
    fifo.finishedRead(taken);
    return true;
}

} // namespace core::bindings::midi
