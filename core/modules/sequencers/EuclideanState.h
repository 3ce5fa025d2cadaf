#pragma once

#include "core/modules/sequencers/StepRun.h"

#include <array>
#include <cstdint>

namespace core::modules::sequencers
{

// The euclidean pattern of each voice and the walk that plays it. A pattern of `steps`
// sixteenths repeats from musical position 0, so lengths other than 16 drift against the
// bar. The parameter sync writes the settings and raises `dirty`; the voice's block walks
// the pattern. Audio thread only; nothing here allocates.
struct EuclideanState
{
    static constexpr int numVoices = 3;
    static constexpr int maxSteps = 32;
    static constexpr std::uint8_t noStep = 255;

    struct Voice
    {
        std::uint8_t steps = 16;  // pattern length, 2..32
        std::uint8_t pulses = 4;  // hits, 0..steps
        std::uint8_t startOn = 1; // 1-based step the pattern begins on, 1..steps
        std::array<bool, maxSteps> pattern{};
        bool dirty = true; // rebuild the pattern before its next use
        std::uint8_t lastStep = noStep;
        StepHold hold;

        void rebuildIfDirty() noexcept;
        // Forgets the walk's place, so the next sample plays whatever step it lands on.
        void resetWalk() noexcept
        {
            lastStep = noStep;
            hold.reset();
        }
        // Lets the walk enter a step behind the one it reached, as after a new clock ratio;
        // `lastStep` stays, so the step the walk stands on is not played again.
        void forgetStepHold() noexcept { hold.reset(); }
    };

    // Walks one voice's pattern over numSamples samples from position ppq (quarter notes) at
    // tempo bpm and records the sample index of every hit step entered, at most maxOffsets.
    // Returns the number recorded. The pattern is rebuilt first when dirty, but only while the
    // clock runs, so a change made while stopped takes effect on the first playing block.
    int processVoice(int voice, std::int32_t* offsets, int maxOffsets, int numSamples, double ppq, double bpm,
                     bool isPlaying) noexcept;

    std::array<Voice, numVoices> voices{};
    double sampleRate = 44100.0;
};

} // namespace core::modules::sequencers
