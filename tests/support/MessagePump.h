#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace mivo::test
{

// Runs the message thread's queue (call it on the message thread) for about the given time,
// so that calls posted with MessageManager::callAsync run.
inline void pumpMessages(int milliseconds = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

// Runs every call posted to the message thread so far, in the order they were posted, and
// returns once the last of them has run; false when that takes longer than timeoutMs.
inline bool runCallsPostedSoFar(int timeoutMs = 5000)
{
    auto reached = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([reached] { *reached = true; });
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (!*reached && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    return *reached;
}

} // namespace mivo::test
