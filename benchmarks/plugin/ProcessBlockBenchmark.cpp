// One 512-sample block of the processor at 48 kHz under the heaviest ordinary load. The
// "realtime" counter is audio seconds rendered per second; its inverse is the share of the
// real-time budget (10.7 ms per block) that a block takes.
#include "tests/support/BusyProcessor.h"
#include "tests/support/TemporaryHome.h"
#include "tools/offline/OfflineRenderer.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void BusyProcessBlock(benchmark::State& state)
{
    // The processor installs its factory content into the data folder: keep it away from
    // the user's own.
    const mivo::test::TemporaryHome home;
    auto processor = mivo::offline::createProcessor(mivo::offline::ClockSource::host);
    mivo::test::makeBusy(*processor);

    mivo::offline::ConstantTempoPlayHead playHead(sampleRate, 120.0);
    processor->setPlayHead(&playHead);
    processor->setPlayConfigDetails(0, 2, sampleRate, blockSize);
    processor->prepareToPlay(sampleRate, blockSize);

    juce::AudioBuffer<float> audio(2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize(4096);

    std::int64_t notes = 0;
    for (auto _ : state)
    {
        processor->processBlock(audio, midi);
        playHead.advance(blockSize);
        notes += midi.getNumEvents();
        // The editor's timer drains the ring; this keeps it from filling up.
        processor->discardWaitingActivity();
    }

    processor->setPlayHead(nullptr);
    state.counters["events/block"] =
        benchmark::Counter(static_cast<double>(notes), benchmark::Counter::kAvgIterations);
    state.counters["realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * blockSize / sampleRate, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK(BusyProcessBlock)->Unit(benchmark::kMicrosecond);
