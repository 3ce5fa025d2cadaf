// The editor's message-thread work per frame: painting the whole window, an idle 16 ms tick
// and a tick that drains a full activity ring.
#include "gui/editor/KorvelZQRMivoEditor.h"
#include "plugin/processor/PluginProcessor.h"
#include "tests/support/TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace
{
struct EditorBench
{
    mivo::test::TemporaryHome home;
    std::unique_ptr<KorvelZQRMivoProcessor> processor = std::make_unique<KorvelZQRMivoProcessor>();
    std::unique_ptr<KorvelZQRMivoEditor> editor{
        dynamic_cast<KorvelZQRMivoEditor*>(processor->createEditor())};

    ~EditorBench()
    {
        editor.reset();
        processor.reset();
    }
};

void EditorPaintAtDesignSize(benchmark::State& state)
{
    EditorBench bench;
    bench.editor->setSize(1050, 467);
    juce::Image image(juce::Image::ARGB, 1050, 467, true);
    juce::Graphics g(image);
    for (auto _ : state)
    {
        bench.editor->paintEntireComponent(g, false);
        benchmark::DoNotOptimize(image.getPixelAt(5, 460));
    }
}
BENCHMARK(EditorPaintAtDesignSize)->Unit(benchmark::kMillisecond);

void EditorIdleTick(benchmark::State& state)
{
    EditorBench bench;
    for (auto _ : state)
        bench.editor->timerCallback();
}
BENCHMARK(EditorIdleTick)->Unit(benchmark::kMicrosecond);

// The ring holds at most 511 waiting records; a tick shows them all.
void EditorDrainsAFullRing(benchmark::State& state)
{
    EditorBench bench;
    ActivityEvent note;
    note.kind = ActivityEvent::Note;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < KorvelZQRMivoProcessor::activityCapacity - 1; ++i)
        {
            note.voice = i % 3;
            bench.processor->writeActivityEvent(note);
        }
        state.ResumeTiming();
        bench.editor->timerCallback();
    }
    state.counters["records"] = KorvelZQRMivoProcessor::activityCapacity - 1;
}
BENCHMARK(EditorDrainsAFullRing)->Unit(benchmark::kMicrosecond);

// The same with records of every kind, as a playing pattern sends them: per note a blend,
// both gates, the linear-drumming stage and the velocity, each lighting something.
void EditorShowsAFullRingOfEveryKind(benchmark::State& state)
{
    EditorBench bench;
    std::array<ActivityEvent, 6> pattern{};
    for (std::size_t k = 0; k < pattern.size(); ++k)
    {
        pattern[k].kind = static_cast<std::uint8_t>(k);
        pattern[k].bpm = 120.0;
        pattern[k].velocity = 100;
        pattern[k].passed = k % 2 == 0;
        pattern[k].blockingVoice = 1;
    }
    pattern[1].gridLevelHit = pattern[1].gridChosen = pattern[1].euclidPresent = true;
    pattern[1].euclidStartStep = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < KorvelZQRMivoProcessor::activityCapacity - 1; ++i)
        {
            auto event = pattern[std::size_t(i) % pattern.size()];
            event.voice = (i / 6) % 3;
            event.ppqPosition = double(i / 6) * 0.25;
            bench.processor->writeActivityEvent(event);
        }
        state.ResumeTiming();
        bench.editor->timerCallback();
    }
    state.counters["records"] = KorvelZQRMivoProcessor::activityCapacity - 1;
}
BENCHMARK(EditorShowsAFullRingOfEveryKind)->Unit(benchmark::kMicrosecond);
} // namespace
