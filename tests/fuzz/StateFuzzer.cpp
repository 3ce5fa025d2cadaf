// libFuzzer target: arbitrary bytes as a saved plug-in state, restored into a plug-in or a
// standalone processor, as a host or the standalone wrapper would hand them over.
// Besides crashes and the sanitizers' findings, a restore that leaves a parameter, the
// tempo or an output channel outside its range, or not finite, is a finding: such values
// would reach the audio thread. The two processors are built once per process (building
// one installs the factory content) and every input restores into the same ones, as a host
// restores one state after another into a living instance.
#include "support/ProcessorRoundTrip.h"

#include <cstdint>
#include <limits>

namespace
{

using mivo::fuzz::checkWhatTheAudioThreadReads;
using mivo::fuzz::runPostedCalls;

mivo::fuzz::ProcessorPair processors;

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
    processors.build();
    mivo::fuzz::endRunAtExit([] { processors.release(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return -1;
    restore(processors.forInput(size), lastRoundTrip[mivo::fuzz::ProcessorPair::roleFor(size)], data,
            static_cast<int>(size));
    return 0;
}
