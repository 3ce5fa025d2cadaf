#pragma once

#include <juce_events/juce_events.h>

// JUCE's own loop that handles the messages waiting on the system queue. The shared library
// is built without JUCE_MODAL_LOOPS_PERMITTED, so MessageManager::runDispatchLoopUntil does
// not exist in it whatever the test target defines; this is the call that loop makes.
namespace juce
{
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}

namespace mivo::test
{

// Runs the message thread's queue (call it on the message thread) for about the given time,
// so that calls posted with MessageManager::callAsync run.
inline void pumpMessages(int milliseconds = 50)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}

} // namespace mivo::test
