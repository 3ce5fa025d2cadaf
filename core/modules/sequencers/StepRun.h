#pragma once

#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

namespace core::modules::sequencers
{

// Where one run of samples lies on the musical timeline, in quarter notes, for the pattern
// sources that step in sixteenths.
struct StepRun
{
    double start = 0.0; // position of the run's first sample
    double rate = 0.0;  // quarter notes per sample

    // Index of the sixteenth under sample j, counted from position 0. A sample that lands
    // within rounding distance before a sixteenth boundary counts as on it: positions are
    // sums of inexact binary fractions, and without the allowance a step could begin one
    // sample late depending only on where the host's block boundaries fall.
    std::int64_t sixteenthAt(int j) const noexcept
    {
        return static_cast<std::int64_t>(
            std::floor((start + static_cast<double>(j) * rate) * 4.0 + boundaryTolerance));
    }

    static constexpr double boundaryTolerance = 1.0e-9; // in sixteenths
};

// Remembers the sixteenth a walk last entered, counted from position 0, so that a walk that
// lands a little behind it does not play those steps again. In continuous play the position
// handed to a source moves back only when a voice's swing read-ahead ends (up to 0.495 of a
// transport sixteenth, which at the fastest clock ratio, x10, is 4.95 of the voice's own
// sixteenths) or when its earlier-shift is turned down (at most 945/1920 of a quarter note,
// under 2 sixteenths). Such a walk waits until it is past the step it had reached; a move
// further back, like a host's jump (which resets the walk anyway), walks from where it lands.
// A new clock ratio is no such back-move: it puts the voice at a new place in its pattern,
// where the step under it is due at once, so the owner forgets the hold then (`reset`) but
// keeps the walk's last step index, which alone decides whether that step is a new one.
struct StepHold
{
    static constexpr std::int64_t none = INT64_MIN;
    static constexpr std::int64_t maxHoldSixteenths = 7;

    std::int64_t reached = none;

    bool alreadyPlayed(std::int64_t sixteenth) const noexcept
    {
        return reached != none && sixteenth < reached && reached - sixteenth <= maxHoldSixteenths;
    }

    void enter(std::int64_t sixteenth) noexcept { reached = sixteenth; }
    void reset() noexcept { reached = none; }
};

// Beyond this position consecutive samples can no longer be told apart and the sixteenth
// index would no longer fit an integer, so such runs are not walked.
inline constexpr double maxStepRunPosition = 1125899906842624.0; // 2^50 quarter notes

// True when the transport moves at all: playing, at a positive finite tempo and sample rate
// and from a finite position. Anything else is not a run and must change nothing.
inline bool isMovingClock(double ppq, double bpm, double sampleRate, bool isPlaying) noexcept
{
    return isPlaying && std::isfinite(ppq) && std::isfinite(bpm) && bpm > 0.0 && std::isfinite(sampleRate) &&
           sampleRate > 0.0;
}

// Plans a run of numSamples samples from position ppq. A run that starts before position 0
// but reaches it is walked from position 0 at its first sample, so a step that begins on
// the downbeat is never missed. Returns nothing when no sample of the run can enter a step.
inline std::optional<StepRun> planStepRun(int numSamples, double ppq, double bpm, double sampleRate,
                                          bool isPlaying) noexcept
{
    if (!isMovingClock(ppq, bpm, sampleRate, isPlaying))
        return std::nullopt;

    StepRun run;
    run.rate = bpm / (sampleRate * 60.0);

    if (ppq < 0.0)
    {
        if (static_cast<double>(numSamples) * run.rate + ppq < 0.0)
            return std::nullopt;
        run.start = 0.0;
    }
    else
    {
        run.start = ppq;
    }

    if (numSamples <= 0)
        return std::nullopt;

    if (!(run.start + static_cast<double>(numSamples) * run.rate < maxStepRunPosition))
        return std::nullopt;

    return run;
}

} // namespace core::modules::sequencers
