// The editor's message-thread work per frame: painting the whole window, an idle 16 ms tick
// and a tick that drains a full activity ring.
#include "gui/editor/KorvelZQRMivoEditor.h"
#include "plugin/processor/PluginProcessor.h"
#include "tests/support/TemporaryHome.h"

#include <benchmark/benchmark.h>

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
} // namespace
