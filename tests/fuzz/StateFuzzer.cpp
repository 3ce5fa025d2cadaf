// libFuzzer target: arbitrary bytes as a saved plug-in state, restored into a plug-in or a
// standalone processor, as a host or the standalone wrapper would hand them over.
// Besides crashes and the sanitizers' findings, a restore that leaves a parameter, the
// tempo or an output channel outside its range, or not finite, is a finding: such values
// would reach the audio thread. The two processors are built once per process (building
// one installs the factory content) and every input restores into the same ones, as a host
// restores one state after another into a living instance.
#include "plugin/processor/PluginProcessor.h"
#include "support/FuzzRun.h"
#include "tools/offline/OfflineRenderer.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace
{

using mivo::fuzz::checkWhatTheAudioThreadReads;
using mivo::fuzz::runPostedCalls;

std::unique_ptr<KorvelZQRMivoProcessor> plugin;
std::unique_ptr<KorvelZQRMivoProcessor> standalone;

// The last saved state that was restored again, per processor: a state that saves as the
// one before it has passed that check already.
juce::MemoryBlock lastRoundTrip[2];

void restore(KorvelZQRMivoProcessor& processor, juce::MemoryBlock& lastSaved, const void* data, int size)
{
    processor.setStateInformation(data, size);
    runPostedCalls();
    checkWhatTheAudioThreadReads(processor);

    // Whatever was restored saves as a state that restores again.
    juce::MemoryBlock saved;
    processor.getStateInformation(saved);
    if (saved == lastSaved)
        return;
    processor.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    runPostedCalls();
    checkWhatTheAudioThreadReads(processor);
    lastSaved = std::move(saved);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mivo::fuzz::startRun();
    plugin = mivo::offline::createProcessor(mivo::offline::ClockSource::host);
    standalone = mivo::offline::createProcessor(mivo::offline::ClockSource::internal);
    runPostedCalls();
    mivo::fuzz::endRunAtExit(
        []
        {
            plugin.reset();
            standalone.reset();
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return -1;
    // One role per input, fixed by the input itself, so that a finding replays.
    const auto role = size % 2;
    restore(role == 0 ? *plugin : *standalone, lastRoundTrip[role], data, static_cast<int>(size));
    return 0;
}
