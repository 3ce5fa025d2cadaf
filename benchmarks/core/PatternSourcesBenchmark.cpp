// Cost of one voice's pattern sources for one 512-sample block at 44.1 kHz, the per-sample
// walk being the part that scales with the block.
#include "core/modules/sequencers/EuclideanState.h"
#include "core/modules/sequencers/KorvelGridsEngine.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace sequencers = core::modules::sequencers;

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 44100.0;
constexpr double bpm = 128.0;
// Quarter notes per block, so each iteration renders the block after the last: 512 × 128 / (44100
// × 60) = 65536 / 2646000 ≈ 0.0248.
constexpr double ppqPerBlock = blockSize * bpm / (sampleRate * 60.0);

void gridBlock(benchmark::State& state)
{
    sequencers::KorvelGridsEngine engine(12345);
    // The mode comes from the benchmark argument, registered below for 0 and 1.
    engine.mode = static_cast<std::uint8_t>(state.range(0));
    // Both density members get the same value, so the two mode arguments start from equal
    // settings.
    for (auto* walk : {&engine.classic.density, &engine.density})
        *walk = {200, 0, 0};
    engine.chaos = engine.classic.chaos = 120;
    // The array's 128 slots match the capacity of 128 passed to processBlock.
    std::array<sequencers::GridsHit, 128> hits{};
    double ppq = 0.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(engine.processBlock(hits.data(), 128, blockSize, ppq, bpm, true));
        // Advancing the position keeps each iteration on a fresh block rather than repeating the
        // first one.
        ppq += ppqPerBlock;
    }
}
BENCHMARK(gridBlock)->Arg(0)->Arg(1)->ArgName("mode");

void euclideanBlock(benchmark::State& state)
{
    sequencers::EuclideanState euclidean;
    // Only voice 0 is configured and processed, with 7 pulses.
    euclidean.voices[0].pulses = 7;
    std::array<std::int32_t, 128> offsets{};
    double ppq = 0.0;
    for (auto _ : state)
    {
        // The returned value goes through DoNotOptimize so the call is not dropped as unused.
        benchmark::DoNotOptimize(euclidean.processVoice(0, offsets.data(), 128, blockSize, ppq, bpm, true));
        ppq += ppqPerBlock;
    }
}
BENCHMARK(euclideanBlock);
} // namespace
