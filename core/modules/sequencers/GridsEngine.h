#pragma once

#include "core/modules/sequencers/StepRun.h"

#include <array>
#include <cstdint>

namespace core::modules::sequencers
{

// One voice firing on one step of a grid walk.
struct GridsHit
{
    std::int32_t offset = 0; // sample index within the run handed to processBlock
    std::uint8_t voice = 0;  // 0 kick, 1 snare, 2 hi-hat
};

// A topographic drum map: 25 pattern nodes on a 5 x 5 grid, blended by a map position and
// thresholded per voice by a density. Walks a 32-step cycle of sixteenths driven by the
// musical position handed to it block by block. This is the classic ("HARDWARE") chaos
// mode, where chaos is a positive level offset drawn once per cycle.
//
// The fields are plain members: the owner writes the settings directly, on the audio
// thread, between blocks. Nothing here allocates.
class GridsEngine
{
public:
    static constexpr int numVoices = 3;
    static constexpr int numSteps = 32;
    static constexpr int mapSize = 5;
    static constexpr int numNodes = mapSize * mapSize;
    static constexpr int levelsPerNode = numVoices * numSteps;
    static constexpr std::uint8_t noStep = 255;

    // Node number at each map cell; row = x >> 6, column = y >> 6.
    static const std::array<std::array<std::uint8_t, mapSize>, mapSize> drum_map;

    // Level of node n, voice v, step s at index n * 96 + v * 32 + s.
    static const std::array<std::uint8_t, numNodes * levelsPerNode> drum_patterns;

    explicit GridsEngine(std::uint32_t seed) noexcept;

    void initialize() noexcept;

    // Blended level of a voice at a step for a map position; the step wraps at 32.
    std::uint8_t interpolatePatterns(std::uint8_t step, std::uint8_t voice, std::uint8_t mapX,
                                     std::uint8_t mapY) const noexcept;

    // Walks numSamples samples from position ppq (quarter notes) at tempo bpm, evaluating each
    // newly entered step, and writes at most maxHits hits in the order they occur. Returns the
    // number written. With a null array and maxHits 0 the walk advances without recording.
    int processBlock(GridsHit* hits, int maxHits, int numSamples, double ppq, double bpm,
                     bool isPlaying) noexcept;

    // A voice's outcome on a step, as kept in `hitState`: it fires when its level after chaos
    // lies above 255 - density; 1 when the level alone would have fired, 2 when only chaos
    // lifted it over.
    static constexpr std::uint8_t hitOutcome(int level, int afterChaos, std::uint8_t density) noexcept
    {
        const int threshold = 255 - density;
        if (afterChaos <= threshold)
            return 0;
        return level > threshold ? 1 : 2;
    }

    // Forgets the current step and the cycle's perturbations, so the next sample evaluates
    // whatever step it lands on.
    void resetForTransport() noexcept;

    // Lets the walk enter a step behind the one it reached, as after a new clock ratio; the
    // current step index stays, so the step the walk stands on is not played again.
    void forgetStepHold() noexcept { hold.reset(); }

    std::uint8_t x = 128;
    std::uint8_t y = 128;
    std::array<std::uint8_t, numVoices> density{};
    std::uint8_t chaos = 0;
    double sampleRate = 44100.0;
    std::uint8_t lastStep = noStep;
    StepHold hold;
    // Per voice: 0 silent on the last evaluated step, 1 fired on its level alone, 2 fired
    // only because the perturbation lifted it over the threshold.
    std::array<std::uint8_t, numVoices> hitState{};
    std::array<std::uint8_t, numVoices> perturbation{};
    std::uint32_t rngState;

private:
    void drawPerturbations() noexcept;
};

} // namespace core::modules::sequencers
