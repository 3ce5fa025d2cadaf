// libFuzzer target: arbitrary bytes as a saved plug-in state, restored into a plug-in or a
// standalone processor, as a host or the standalone wrapper would hand them over.
// Besides crashes and the sanitizers' findings, a restore that leaves a parameter, the
// tempo or an output channel outside its range, or not finite, is a finding: such values
// would reach the audio thread.
#include "plugin/processor/PluginProcessor.h"
#include "tools/offline/OfflineRenderer.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

namespace
{

struct FuzzRun
{
    juce::File home;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    std::unique_ptr<KorvelZQRMivoProcessor> plugin;
    std::unique_ptr<KorvelZQRMivoProcessor> standalone;
};

FuzzRun* run = nullptr;

// A restore leaves its last steps to posted calls; they run before the next input.
void runPostedCalls()
{
    auto reached = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([reached] { *reached = true; });
    while (!*reached)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
}

void require(bool holds)
{
    if (!holds)
        std::abort();
}

void checkWhatTheAudioThreadReads(KorvelZQRMivoProcessor& processor)
{
    for (auto* each : processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(each);
        const auto& range = parameter->getNormalisableRange();
        const float value = processor.apvts.getRawParameterValue(parameter->getParameterID())->load();
        require(std::isfinite(value) && value >= range.start && value <= range.end);
    }

    using Clock = core::modules::timing::InternalClockController;
    const float bpm = processor.internalClockBpm.load();
    require(std::isfinite(bpm) && bpm >= Clock::minBpm && bpm <= Clock::maxBpm);
    require(processor.internalClock->getBPM() >= Clock::minBpm &&
            processor.internalClock->getBPM() <= Clock::maxBpm);
    require(std::isfinite(processor.internalClockSync.load()));
    for (const auto& voice : processor.channels)
        require(voice.midiChannelIndex.load() >= 0 && voice.midiChannelIndex.load() <= 15);
}

void restore(KorvelZQRMivoProcessor& processor, const void* data, int size)
{
    processor.setStateInformation(data, size);
    runPostedCalls();
    checkWhatTheAudioThreadReads(processor);

    // Whatever was restored saves as a state that restores again.
    juce::MemoryBlock saved;
    processor.getStateInformation(saved);
    processor.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    runPostedCalls();
    checkWhatTheAudioThreadReads(processor);
}

void endRun()
{
    if (run == nullptr)
        return;
    run->plugin.reset();
    run->standalone.reset();
    run->juce.reset();
    run->home.deleteRecursively();
    delete run;
    run = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    run = new FuzzRun;
    // A home of its own, so that the data folder and every settings file are the run's.
    run->home = juce::File::createTempFile("mivo-fuzz-home");
    run->home.createDirectory();
    ::setenv("HOME", run->home.getFullPathName().toRawUTF8(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");

    run->juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    run->plugin = mivo::offline::createProcessor(mivo::offline::ClockSource::host);
    run->standalone = mivo::offline::createProcessor(mivo::offline::ClockSource::internal);
    runPostedCalls();
    std::atexit(endRun);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return -1;
    // One role per input, fixed by the input itself, so that a finding replays.
    auto& processor = size % 2 == 0 ? *run->plugin : *run->standalone;
    restore(processor, data, static_cast<int>(size));
    return 0;
}
