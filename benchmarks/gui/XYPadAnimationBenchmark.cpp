// The pad animation's work per 16 ms frame: its tick with nothing to do (it runs every
// frame for the editor's life), its tick with both rings full (24 pulses, 48 ripples), and
// its paint with both rings full at the default pad size and at the largest window's.
#include "gui/look/MivoLookAndFeel.h"
#include "gui/widgets/XYPadAnimation.h"
#include "plugin/processor/PluginProcessor.h"
#include "tools/offline/ParameterHost.h"

#include <benchmark/benchmark.h>

namespace
{
// A layer of the given side in the dark scheme, the base size scaled from the default
// layout's 9.6 at 174 px.
struct PadBench
{
    explicit PadBench(int side)
    {
        look.applyScheme(ColorScheme::dark());
        layer.setLookAndFeel(&look);
        layer.setBounds(0, 0, side, side);
        layer.setBaseSize(9.6f * float(side) / 174.0f);
        layer.stopTimer();
    }
    ~PadBench() { layer.setLookAndFeel(nullptr); }

    // 24 notes: every pulse slot and, three ripples a note, every ripple slot taken.
    void fillRings()
    {
        for (int note = 0; note < XYPadAnimation::pulseCount; ++note)
            layer.triggerNotePulse(note % 3, double(note) * 0.25, 127);
    }

    mivo::offline::ParameterHost parameters;
    MivoLookAndFeel look;
    XYPadAnimation layer{parameters.apvts};
};

void PadAnimationIdleTick(benchmark::State& state)
{
    PadBench bench(174);
    for (auto _ : state)
        bench.layer.timerCallback();
}
BENCHMARK(PadAnimationIdleTick)->Unit(benchmark::kNanosecond);

// Pulses live six ticks: the rings are refilled, untimed, before any entry ends.
void PadAnimationTickWith72Entries(benchmark::State& state)
{
    PadBench bench(174);
    int ticks = 0;
    for (auto _ : state)
    {
        if (ticks++ % 5 == 0)
        {
            state.PauseTiming();
            bench.fillRings();
            state.ResumeTiming();
        }
        bench.layer.timerCallback();
    }
}
BENCHMARK(PadAnimationTickWith72Entries)->Unit(benchmark::kNanosecond);

void PadAnimationPaintWith72Entries(benchmark::State& state)
{
    const auto side = int(state.range(0));
    PadBench bench(side);
    bench.fillRings();
    bench.layer.timerCallback(); // a frame in: ripples grown, pulses still at full alpha
    juce::Image image(juce::Image::ARGB, side, side, true);
    juce::Graphics g(image);
    for (auto _ : state)
    {
        bench.layer.paintEntireComponent(g, false);
        benchmark::DoNotOptimize(image.getPixelAt(side / 2, side / 2));
    }
}
BENCHMARK(PadAnimationPaintWith72Entries)->Arg(174)->Arg(342)->Unit(benchmark::kMicrosecond);
} // namespace
