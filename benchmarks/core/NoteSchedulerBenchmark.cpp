#include "core/modules/midi/NoteScheduler.h"

#include <benchmark/benchmark.h>

using core::modules::NoteEvent;
using core::modules::midi::NoteScheduler;

namespace
{

class CountingSink : public NoteScheduler::NoteSink
{
public:
    void noteOn(NoteEvent&) override { ++events; }
    int noteOff(const NoteEvent&) override
    {
        ++events;
        return 0;
    }
    long events = 0;
};

constexpr int kCapacity = 1024; // the processor's table
constexpr int kBlock = 512;

// The scheduler's worst block: a full table whose every note ends inside the block. Each
// end rescans the whole table, and the ends fall due front to back, so each removal also
// shifts the whole tail.
void BM_AdvanceFullTableAllEndsDue(benchmark::State& state)
{
    CountingSink sink;
    for (auto _ : state)
    {
        state.PauseTiming();
        NoteScheduler scheduler(kCapacity);
        for (int i = 0; i < kCapacity; ++i)
        {
            NoteScheduler::NoteRequest request;
            request.voice = i / 128;
            request.note = static_cast<std::int8_t>(i % 128);
            request.velocity = 100;
            request.sampleOffset = 0;
            request.lengthSamples = 1 + i * (kBlock - 2) / kCapacity;
            request.source = request.voice;
            request.channel = 10;
            scheduler.noteOn(request, sink);
        }
        state.ResumeTiming();

        scheduler.advance(kBlock, sink);
        benchmark::DoNotOptimize(sink.events);
    }
    state.counters["ends per block"] = kCapacity;
}
BENCHMARK(BM_AdvanceFullTableAllEndsDue)->Unit(benchmark::kMicrosecond);

} // namespace
