#pragma once

#include <juce_events/juce_events.h>

#include <map>
#include <set>

namespace core::bindings::update
{

// Several processors in one plug-in host share one data folder, so what their update checks
// must agree on lives once per process (held through juce::SharedResourcePointer) and is
// keyed by the full path of the configuration folder. Both are used on the message thread
// only.

// The critical offers the user acknowledged in this process: configuration folder -> the
// offer's major.minor. Kept in memory only, so a critical offer shows again after a restart.
// A change is broadcast so that every open editor refreshes its badge.
class CriticalAcknowledgements : public juce::ChangeBroadcaster
{
public:
    std::map<juce::String, juce::String> acknowledged;
};

// The configuration folders for which an update check currently holds the claim to send
// the install flag, so that two instances never both report the same installation.
class InstallFlagGuard
{
public:
    std::set<juce::String> claimed;
};

} // namespace core::bindings::update
