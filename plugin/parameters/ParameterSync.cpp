// The hand-over of parameter values to the engine: the listener raises flags on any thread,
// and the audio thread copies the values over at the start of the next block.
#include "plugin/processor/PluginProcessor.h"

#include "core/bindings/parameters/ParameterTable.h"

#include <algorithm>

namespace
{
// The X and Y map position used when their parameters are missing from the state.
constexpr std::uint8_t fallbackMapPosition = 128;
constexpr std::uint8_t fallbackVelocityLevel = 120;
// Euclidean steps are kept within 2..maxSteps, and the pulses and start are then clamped to
// whatever step count results.
constexpr std::uint8_t minEuclideanSteps = 2;
constexpr std::uint8_t maxEuclideanSteps = core::modules::sequencers::EuclideanState::maxSteps;

// Matches the linear-drumming grid setting and every voice's linear priority; parameterChanged
// raises linearDirty for exactly these IDs, on top of parametersDirty.
bool isLinearDrummingSetting(const juce::String& id)
{
    namespace params = core::bindings::parameters;
    if (id == params::idOf(params::row::linearGrid))
        return true;
    for (int v = 0; v < NUM_VOICES; ++v)
        if (id == params::idOf(params::row::linearPriority.of(v)))
            return true;
    return false;
}
} // namespace

// Must run once apvts holds its parameters and before any block reads the handles. An ID that is
// not in the state leaves an empty handle, and every read from it returns the fallback its caller
// passes.
void KorvelZQRMivoProcessor::findParameterHandles()
{
    namespace row = core::bindings::parameters::row;
    const auto handle = [this](int index)
    { return ParameterHandle::find(apvts, core::bindings::parameters::idOf(index)); };

    for (int v = 0; v < NUM_VOICES; ++v)
    {
        const auto i = static_cast<std::size_t>(v);
        auto& record = voiceParams[i];
        record.velRandomize = handle(row::velRandomize.of(v));
        record.euclideanSteps = handle(row::euclideanSteps.of(v));
        record.euclideanPulses = handle(row::euclideanPulses.of(v));
        record.euclideanStart = handle(row::euclideanStart.of(v));
        record.clockRatio = handle(row::clockRatio.of(v));
        record.shift = handle(row::shift.of(v));
        record.humanize = handle(row::humanize.of(v));
        record.swing = handle(row::swing.of(v));

        densityValues[i] = handle(row::density.of(v));
        chaosValues[i] = handle(row::chaos.of(v));
        engineProbabilityValues[i] = handle(row::engineProbability.of(v));
        probabilityPreValues[i] = handle(row::probabilityPre.of(v));
        probabilityPostValues[i] = handle(row::probabilityPost.of(v));
        velValueValues[i] = handle(row::velValue.of(v));
        noteValues[i] = handle(row::note.of(v));
        linearPriorityValues[i] = handle(row::linearPriority.of(v));
    }

    noteDurationValue = handle(row::noteDuration);
    linearGridValue = handle(row::linearGrid);
    topographicXValue = handle(row::topographicX);
    topographicYValue = handle(row::topographicY);
    // The bender sliders are consecutive table rows, so slider k is row firstBenderSlider + k.
    for (int k = 0; k < row::benderSliderCount; ++k)
        benderSliderValues[static_cast<std::size_t>(k)] = handle(row::firstBenderSlider + k);
}

// The new value is ignored: the flags only tell the next block to reread every handle.
void KorvelZQRMivoProcessor::parameterChanged(const juce::String& parameterID, float)
{
    parametersDirty.exchange(true);
    // Changes to the MIDI note parameters also mark the kit mapping as modified, through the
    // manager's call that may be made from any thread.
    if (midiMappingManager != nullptr && MidiMappingManager::MIDI_NOTE_PARAMS.contains(parameterID))
        midiMappingManager->markMappingModifiedFromAnyThread();
    if (isLinearDrummingSetting(parameterID))
        linearDirty.exchange(true);
}

// Each read is an atomic load through a handle resolved earlier. An empty handle yields the
// fallback written at the call site, so a missing parameter never stops the block.
void KorvelZQRMivoProcessor::updateParametersFromUI() MIVO_NONBLOCKING
{
    if (internalClock != nullptr)
        internalClock->setBPM(internalClockBpm.load());

    for (std::size_t v = 0; v < channels.size(); ++v)
    {
        auto& velocity = channels[v].velocity;
        // A missing velocity handle gives level 120; wholePartOr keeps the value within the
        // parameter's range before the narrowing cast.
        velocity.setLevel(static_cast<std::uint8_t>(velValueValues[v].wholePartOr(fallbackVelocityLevel)));
        velocity.setRandomization(voiceParams[v].velRandomize.valueOr(0.0f));
    }

    const auto x = static_cast<std::uint8_t>(topographicXValue.wholePartOr(fallbackMapPosition));
    const auto y = static_cast<std::uint8_t>(topographicYValue.wholePartOr(fallbackMapPosition));
    std::array<std::uint8_t, NUM_VOICES> densities{};
    for (std::size_t v = 0; v < densities.size(); ++v)
        densities[v] = static_cast<std::uint8_t>(densityValues[v].wholePartOr(0));
    // Any chaos mode other than the classic one reaches the engines as 0.
    const std::uint8_t mode = chaosMode.load() == core::modules::sequencers::KorvelGridsEngine::classicMode
                                  ? core::modules::sequencers::KorvelGridsEngine::classicMode
                                  : 0;

    for (std::size_t v = 0; v < channels.size(); ++v)
    {
        auto* grid = channels[v].grid.get();
        if (grid == nullptr)
            continue;
        // Each voice's engine fires its own voice only.
        std::array<std::uint8_t, NUM_VOICES> ownDensity{};
        // Only this voice's slot carries a density, and the others stay 0: for voice 1 with
        // densities {50, 80, 30}, ownDensity is {0, 80, 0}.
        ownDensity[v] = densities[v];
        // The chaos parameter 0..127 spans the engines' 0..254.
        const auto chaos = static_cast<std::uint8_t>(2 * std::max(chaosValues[v].wholePartOr(0), 0));

        // The classic fields and the engine's own fields are given the same values on every call.
        grid->classic.x = grid->x = x;
        grid->classic.y = grid->y = y;
        grid->classic.density = grid->density = ownDensity;
        grid->classic.chaos = grid->chaos = chaos;
        grid->mode = mode;
    }

    for (std::size_t v = 0; v < channels.size(); ++v)
    {
        if (!noteValues[v].exists())
            continue;
        auto& channel = channels[v];
        // An unchanged note does nothing. A changed one records the old note and flags it, and the
        // voice's next block releases the old note before it plays the new one.
        const int note = noteValues[v].wholePartOr(channel.currentNote);
        if (note == channel.currentNote)
            continue;
        // The old note is stored before the flag is raised, so whoever sees the flag also reads
        // the right note.
        channel.previousNote.store(channel.currentNote);
        channel.pendingRelease.store(true);
        channel.currentNote = note;
    }

    if (velocityBender != nullptr)
        for (std::size_t k = 0; k < benderSliderValues.size(); ++k)
            if (benderSliderValues[k].exists())
                velocityBender->setSliderValue(static_cast<int>(k), benderSliderValues[k].valueOr(0.0f));

    if (euclideanState == nullptr)
        return;
    for (std::size_t v = 0; v < voiceParams.size(); ++v)
    {
        const auto& record = voiceParams[v];
        if (!record.euclideanSteps.exists() || !record.euclideanPulses.exists() ||
            !record.euclideanStart.exists())
            continue;
        auto& entry = euclideanState->voices[v];

        // Example: a steps value of 1 becomes 2, and a steps value of 40 becomes maxSteps when
        // that is lower.
        const auto steps = static_cast<std::uint8_t>(
            std::clamp<int>(record.euclideanSteps.wholePartOr(0), minEuclideanSteps, maxEuclideanSteps));
        if (steps != entry.steps)
        {
            entry.steps = steps;
            // When the pattern shrinks, for example from 16 steps to 8, the stored pulses of 12
            // and start of 10 are first cut to 8. This keeps them valid even where the comparisons
            // below find nothing new.
            entry.pulses = std::min(entry.pulses, steps);
            entry.startOn = std::min(entry.startOn, steps);
            entry.dirty = true;
        }

        const auto pulses =
            static_cast<std::uint8_t>(std::clamp<int>(record.euclideanPulses.wholePartOr(0), 0, steps));
        if (pulses != entry.pulses)
        {
            entry.pulses = pulses;
            entry.dirty = true;
        }

        // The start is 1-based, so a clamped 0 becomes 1, and a value above the step count is cut
        // to the step count.
        auto start =
            static_cast<std::uint8_t>(std::clamp<int>(record.euclideanStart.wholePartOr(1), 0, steps));
        if (start == 0)
            start = 1;
        // dirty is raised only on a real change, so a block whose values match the entry leaves
        // the pattern untouched.
        if (start != entry.startOn)
        {
            entry.startOn = start;
            entry.dirty = true;
        }
    }
}
