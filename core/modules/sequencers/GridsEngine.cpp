/*
 * Walks a 32-step cycle of sixteenths over the drum map. On each newly entered step it blends four
 * neighbouring nodes bilinearly for every voice and adds that voice's perturbation. It then tests
 * the result against the voice's density threshold. Perturbations are redrawn from the minstd
 * state only on entering step 0, so they hold for a whole cycle. resetForTransport zeroes them
 * together with the step state.
 */
#include "core/modules/sequencers/GridsEngine.h"

#include "core/modules/sequencers/Minstd.h"
#include "core/modules/sequencers/StepRun.h"

#include <algorithm>

namespace core::modules::sequencers
{

namespace
{
// Weight 255, not 256, so two full levels blend to 254: the map never quite reaches 255.
constexpr unsigned mix(unsigned a, unsigned b, unsigned weight) noexcept
{
    // Example: a 200, b 100, weight 64 gives (200*191 + 100*64) >> 8 = 174.
    return (a * (255u - weight) + b * weight) >> 8;
}

// Below this amount the chaos knob has no audible effect and no draws are spent on it.
constexpr std::uint8_t minimumChaos = 4;
} // namespace

GridsEngine::GridsEngine(std::uint32_t seed) noexcept
    : rngState(minstd::stateFromSeed(seed))
{
}

void GridsEngine::initialize() noexcept
{
    lastStep = noStep;
}

std::uint8_t GridsEngine::interpolatePatterns(std::uint8_t step, std::uint8_t voice, std::uint8_t mapX,
                                              std::uint8_t mapY) const noexcept
{
    // A coordinate of 0..255 selects row 0..3, so row + 1 stays inside the 5 x 5 map. The low six
    // bits, times 4, give a weight of 0..252. For example, mapX 200 gives row 3 and weight 32.
    const unsigned row = mapX >> 6;
    const unsigned column = mapY >> 6;
    const unsigned xWeight = (mapX << 2) & 0xFFu;
    const unsigned yWeight = (mapY << 2) & 0xFFu;
    // The voice selects a 32-entry block within a node's 96 levels, and step & 31 wraps the step
    // into it.
    const std::size_t offset = static_cast<std::size_t>(voice) * numSteps + (step & (numSteps - 1));

    const auto level = [offset](std::uint8_t node) -> unsigned
    {
        // Voices above 2 read into the next node's rows; only a node past the table is cut.
        const std::size_t index = static_cast<std::size_t>(node) * levelsPerNode + offset;
        return index < drum_patterns.size() ? drum_patterns[index] : 0u;
    };

    const unsigned l00 = level(drum_map[row][column]);
    const unsigned l10 = level(drum_map[row + 1][column]);
    const unsigned l01 = level(drum_map[row][column + 1]);
    const unsigned l11 = level(drum_map[row + 1][column + 1]);

    const unsigned a = mix(l00, l10, xWeight);
    const unsigned b = mix(l01, l11, xWeight);
    return static_cast<std::uint8_t>(mix(a, b, yWeight));
}

void GridsEngine::drawPerturbations() noexcept
{
    if (chaos < minimumChaos)
    {
        perturbation.fill(0);
        return;
    }
    // Chaos is at least 4 here, so amount is 1..63. Each perturbation takes bits 8..15 of a draw
    // scaled by amount: at chaos 255 it lies in 0..62.
    const unsigned amount = chaos >> 2;
    for (auto& p : perturbation)
    {
        const std::uint32_t draw = minstd::next(rngState);
        p = static_cast<std::uint8_t>((((draw >> 8) & 0xFFu) * amount) >> 8);
    }
}

int GridsEngine::processBlock(GridsHit* hits, int maxHits, int numSamples, double ppq, double bpm,
                              bool isPlaying) noexcept
{
    const auto run = planStepRun(numSamples, ppq, bpm, sampleRate, isPlaying);
    if (!run)
        return 0;

    const int capacity = hits != nullptr ? std::max(maxHits, 0) : 0;
    int written = 0;

    for (int j = 0; j < numSamples; ++j)
    {
        const std::int64_t sixteenth = run->sixteenthAt(j);
        const auto step = static_cast<std::uint8_t>(sixteenth & (numSteps - 1));
        if (step == lastStep || hold.alreadyPlayed(sixteenth))
            continue;
        lastStep = step;
        hold.enter(sixteenth);

        // A walk that begins mid-cycle keeps the previous perturbations, or zeros after a reset,
        // until it next enters step 0.
        if (step == 0)
            drawPerturbations();

        for (std::uint8_t v = 0; v < numVoices; ++v)
        {
            const int level = interpolatePatterns(step, v, x, y);
            // The perturbation only raises a level, so classic chaos can add hits but never remove
            // them.
            const int boosted = std::min(255, level + perturbation[v]);
            hitState[v] = hitOutcome(level, boosted, density[v]);
            // hitState is updated for every voice even when the hit array is full or absent.
            if (hitState[v] != 0 && written < capacity)
                hits[written++] = GridsHit{j, v};
        }
    }
    return written;
}

void GridsEngine::resetForTransport() noexcept
{
    // The rng state is left alone, so a transport reset does not replay the same draws.
    lastStep = noStep;
    hold.reset();
    perturbation.fill(0);
}

} // namespace core::modules::sequencers
