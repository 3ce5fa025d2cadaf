#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace core::bindings::update
{

// Stand-in for the background update check: it has the real object's threads, timer and
// teardown, but fetches nothing and reports nothing yet.
class UpdateCheck : public juce::Thread, public juce::Timer
{
public:
    UpdateCheck(juce::String manifestAddress, juce::String runningVersion,
                juce::AudioProcessor::WrapperType wrapperType, bool isClap, juce::File configFolder);
    ~UpdateCheck() override;

    const juce::String& getManifestAddress() const { return manifestAddress; }
    const juce::String& getRunningVersion() const { return runningVersion; }
    juce::AudioProcessor::WrapperType getWrapperType() const { return wrapperType; }
    const juce::File& getConfigFolder() const { return configFolder; }

    void run() override;
    void timerCallback() override;

private:
    const juce::String manifestAddress;
    const juce::String runningVersion;
    const juce::AudioProcessor::WrapperType wrapperType;
    const bool isClap;
    const juce::File configFolder;
};

} // namespace core::bindings::update
