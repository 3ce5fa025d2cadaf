#include "core/bindings/update/UpdateCheck.h"

namespace core::bindings::update
{

UpdateCheck::UpdateCheck(juce::String address, juce::String version, juce::AudioProcessor::WrapperType type,
                         bool clap, juce::File folder)
    : juce::Thread("UpdateCheck")
    , manifestAddress(std::move(address))
    , runningVersion(std::move(version))
    , wrapperType(type)
    , isClap(clap)
    , configFolder(std::move(folder))
{
}

UpdateCheck::~UpdateCheck()
{
    stopTimer();
    stopThread(5000);
}

void UpdateCheck::run() {}

void UpdateCheck::timerCallback()
{
    stopTimer();
}

} // namespace core::bindings::update
