// The pad animation's work per 16 ms frame: its tick with nothing to do (it runs every
// frame for the editor's life), its tick with both rings full (24 pulses, 48 ripples), and
// its paint with both rings full at the default pad size and at the largest window's.
#include "gui/look/MivoLookAndFeel.h"
#include "gui/widgets/XYPadAnimation.h"
#include "plugin/processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
class PadBenchParameters : public juce::AudioProcessor
{
public:
    PadBenchParameters()
        : state(*this, nullptr, "KorvelZQRMivo", KorvelZQRMivoProcessor::createParameterLayout())
    {
    }
    const juce::String getName() const override { return "PadBench"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

    juce::AudioProcessorValueTreeState state;
};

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

    PadBenchParameters parameters;
    MivoLookAndFeel look;
    XYPadAnimation layer{parameters.state};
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
