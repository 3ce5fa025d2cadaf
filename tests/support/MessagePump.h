#pragma once

#include <juce_events/juce_events.h>

namespace mivo::test
{

// Runs the message thread's queue (call it on the message thread) for about the given time,
// so that calls posted with MessageManager::callAsync run.
inline void pumpMessages(int milliseconds = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

} // namespace mivo::test
