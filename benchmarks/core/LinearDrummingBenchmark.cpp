// Linear drumming over the largest block it is reserved for: 768 pending notes.
#include "core/modules/events/LinearDrummingController.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
using Controller = core::modules::events::LinearDrummingController<3>;
using Note = Controller::PendingNote;

constexpr int kBlock = 512;
constexpr int kNotesPerVoice = 256;

// Notes come in collection order, voice after voice, each voice in time order; spread
// places them across the block, stacked puts every note on one offset (one huge group).
std::vector<Note> makeNotes(bool stacked)
{
    std::vector<Note> notes;
    notes.reserve(Controller::reservedNotes);
    for (int voice = 0; voice < 3; ++voice)
        for (int i = 0; i < kNotesPerVoice; ++i)
            notes.push_back({voice, stacked ? 100 : (i * 2 + voice) % kBlock, 36, 100, false});
    return notes;
}

void run(benchmark::State& state, bool stacked)
{
    Controller controller;
    controller.prepare(48000.0);
    controller.setPriority(0, 0.0f);
    controller.setPriority(1, 1.0f);
    controller.setPriority(2, 2.0f);
    auto notes = makeNotes(stacked);
    std::int64_t blockStart = 0;
    for (auto _ : state)
    {
        for (auto& note : notes)
            note.suppressed = false;
        controller.clearWindows();
        controller.process(notes, blockStart, 120.0);
        benchmark::DoNotOptimize(notes.data());
        blockStart += kBlock;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(notes.size()));
}

void LinearDrumming768NotesSpread(benchmark::State& state)
{
    run(state, false);
}

void LinearDrumming768NotesStacked(benchmark::State& state)
{
    run(state, true);
}
} // namespace

BENCHMARK(LinearDrumming768NotesSpread);
BENCHMARK(LinearDrumming768NotesStacked);
