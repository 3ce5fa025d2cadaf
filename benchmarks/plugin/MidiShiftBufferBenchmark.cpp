// Draining a shift buffer that holds its full 10000 waiting notes, of which the argument
// says how many fall due in the drained block.
#include "core/bindings/midi/MidiShiftBuffer.h"

#include <benchmark/benchmark.h>

namespace
{
using core::bindings::midi::MidiShiftBuffer;

constexpr int kBlock = 512;
constexpr int kWaiting = 10000;

void DrainTenThousandWaiting(benchmark::State& state)
{
    const auto dueNow = static_cast<int>(state.range(0));
    MidiShiftBuffer buffer(48000.0);
    juce::MidiBuffer scratch;
    juce::MidiBuffer shifted;
    scratch.ensureSize(2048);
    shifted.ensureSize(kWaiting * 16);
    for (auto _ : state)
    {
        state.PauseTiming();
        buffer.flush(scratch);
        scratch.clear();
        for (int i = 0; i < kWaiting; ++i)
        {
            // Centred notes fall due at once; fully shifted ones 21 blocks later.
            buffer.setShift(i < dueNow ? 63.0f : 126.0f);
            buffer.handOver(0x99, 36 + i % 8, 100, i % kBlock, 10);
            buffer.prune(scratch);
        }
        shifted.clear();
        state.ResumeTiming();

        buffer.drain(shifted, kBlock);
        benchmark::DoNotOptimize(shifted.data.getRawDataPointer());
    }
    state.SetItemsProcessed(state.iterations() * kWaiting);
}
} // namespace

// 0: a pass over the list; 256: a crowded block; 10000: every note at once.
BENCHMARK(DrainTenThousandWaiting)->Arg(0)->Arg(256)->Arg(10000)->Unit(benchmark::kMicrosecond);
