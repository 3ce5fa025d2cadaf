/*
 * Runs a JUCE thread that polls the TimedMidiQueue every pollIntervalMs and passes each popped
 * block to the device, from construction until the destructor stops it and delivers what is left.
 */
#include "core/bindings/midi/QueuedMidiOutput.h"

#include <vector>

namespace core::bindings::midi
{

class QueuedMidiOutput::Sender final : public juce::Thread
{
public:
    Sender(MidiOutputDevice& deviceToFeed, TimedMidiQueue& queueToDrain, int capacity)
        : juce::Thread("MIDI Output Sender")
        , device(deviceToFeed)
        , queue(queueToDrain)
    {
        // popBlock never returns more than capacity messages, so push_back into this vector does
        // not reallocate on the sending thread.
        block.reserve(static_cast<std::size_t>(capacity));
    }

    void run() override
    {
        while (!threadShouldExit())
        {
            deliverWaitingBlocks();
            wait(pollIntervalMs);
        }
        // One more pass after exit is asked for, so blocks queued before the stop still reach the
        // device.
        deliverWaitingBlocks();
    }

private:
    void deliverWaitingBlocks()
    {
        while (queue.popBlock(block))
            device.sendBlock(block);
    }

    MidiOutputDevice& device;
    TimedMidiQueue& queue;
    std::vector<TimedMidiMessage> block;
};

// Member order matters here: device and queue are built before sender, which holds references to
// both.
QueuedMidiOutput::QueuedMidiOutput(std::unique_ptr<MidiOutputDevice> openedDevice, int capacity)
    : device(std::move(openedDevice))
    , queue(capacity)
    , sender(std::make_unique<Sender>(*device, queue, capacity))
{
    sender->startThread(juce::Thread::Priority::high);
}

QueuedMidiOutput::~QueuedMidiOutput()
{
    // The device returns soon once the thread is asked to exit, whatever times it waits for.
    sender->stopThread(-1);
}

} // namespace core::bindings::midi
