/*
 * Rebuilds each voice's euclidean pattern lazily and walks it sample by sample against the
 * transport. Each sample maps to a sixteenth through planStepRun, taken modulo the voice's length.
 * An offset is recorded when a newly entered step holds a hit. lastStep and the StepHold together
 * keep a step from being entered twice, whether it repeats within a block or after a small
 * back-move of the position.
 */
#include "core/modules/sequencers/EuclideanState.h"

#include "core/modules/sequencers/EuclideanRhythm.h"
#include "core/modules/sequencers/StepRun.h"

#include <algorithm>

namespace core::modules::sequencers
{

void EuclideanState::Voice::rebuildIfDirty() noexcept
{
    if (!dirty)
        return;
    // Generation covers the full maxSteps array, so entries past the current length are cleared
    // and a later, longer setting starts from false.
    generateEuclideanRhythm(pattern.data(), maxSteps, steps, pulses);
    if (startOn >= 2)
        applyStartOn(pattern.data(), maxSteps, startOn, steps);
    dirty = false;
}

int EuclideanState::processVoice(int voice, std::int32_t* offsets, int maxOffsets, int numSamples, double ppq,
                                 double bpm, bool isPlaying) noexcept
{
    if (voice < 0 || voice >= numVoices || !isMovingClock(ppq, bpm, sampleRate, isPlaying))
        return 0;

    Voice& entry = voices[static_cast<std::size_t>(voice)];
    entry.rebuildIfDirty();

    const auto run = planStepRun(numSamples, ppq, bpm, sampleRate, isPlaying);
    // The sync keeps steps at 2 or more; a length of 0 written directly has nothing to walk.
    if (!run || entry.steps == 0)
        return 0;

    const int capacity = offsets != nullptr ? std::max(maxOffsets, 0) : 0;
    const int playable = std::min(static_cast<int>(entry.steps), maxSteps);
    int written = 0;

    for (int j = 0; j < numSamples; ++j)
    {
        const std::int64_t sixteenth = run->sixteenthAt(j);
        // The sixteenth is never negative here, because the run starts at position 0 or later.
        // With steps 5, sixteenth 12 gives step 2.
        const auto step = static_cast<std::uint8_t>(sixteenth % entry.steps);
        // Skipped samples change no state, so the walk keeps waiting for a step it has not
        // reached.
        if (step == entry.lastStep || entry.hold.alreadyPlayed(sixteenth))
            continue;
        // The step counts as entered even when it is silent or the offset array is full, so a
        // dropped hit is not played later in the block. playable guards a steps value above
        // maxSteps.
        if (step < playable && written < capacity && entry.pattern[step])
            offsets[written++] = j;
        entry.lastStep = step;
        entry.hold.enter(sixteenth);
    }
    return written;
}

} // namespace core::modules::sequencers
