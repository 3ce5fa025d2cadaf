/*
 * Runs two grid walks over the same node map every block: the classic engine and an own walk that
 * adds fresh symmetric noise per step and voice. The own walk uses the classic engine's
 * interpolatePatterns but keeps its own step state, hold, hit states and minstd state. mode picks
 * which walk receives the hit array and whose hitState selectedHitState reports. Resets and
 * forgetStepHold reach both walks.
 */
#include "core/modules/sequencers/KorvelGridsEngine.h"

#include "core/modules/sequencers/Minstd.h"
#include "core/modules/sequencers/StepRun.h"

#include <algorithm>

namespace core::modules::sequencers
{

KorvelGridsEngine::KorvelGridsEngine(std::uint32_t seed) noexcept
    : classic(seed)
    , rngState(minstd::stateFromSeed(seed ^ seedScramble))
{
    // Both walks start with no step entered, so the first playing sample evaluates whatever step
    // it lands on.
    classic.initialize();
    lastStep = GridsEngine::noStep;
}

int KorvelGridsEngine::processBlock(GridsHit* hits, int maxHits, int numSamples, double ppq, double bpm,
                                    bool isPlaying) noexcept
{
    const bool classicSelected = mode == classicMode;
    // The unselected walk gets a null array and capacity 0, so it still enters steps and draws
    // numbers without recording. A later switch of mode therefore continues in step.
    const int classicCount = classic.processBlock(
        classicSelected ? hits : nullptr, classicSelected ? maxHits : 0, numSamples, ppq, bpm, isPlaying);
    const int ownCount = processKorvel(classicSelected ? nullptr : hits, classicSelected ? 0 : maxHits,
                                       numSamples, ppq, bpm, isPlaying);
    return classicSelected ? classicCount : ownCount;
}

int KorvelGridsEngine::processKorvel(GridsHit* hits, int maxHits, int numSamples, double ppq, double bpm,
                                     bool isPlaying) noexcept
{
    const auto run = planStepRun(numSamples, ppq, bpm, sampleRate, isPlaying);
    if (!run)
        return 0;

    const int capacity = hits != nullptr ? std::max(maxHits, 0) : 0;
    const int amount = chaos;
    // draw % span lies in 0..2·chaos, so the noise spans -chaos..+chaos. At chaos 10 a level of
    // 100 becomes 90..110 before clamping.
    const auto span = static_cast<std::uint32_t>(2 * amount + 1);
    int written = 0;

    for (int j = 0; j < numSamples; ++j)
    {
        const std::int64_t sixteenth = run->sixteenthAt(j);
        const auto step = static_cast<std::uint8_t>(sixteenth & (GridsEngine::numSteps - 1));
        if (step == lastStep || hold.alreadyPlayed(sixteenth))
            continue;
        lastStep = step;
        hold.enter(sixteenth);

        for (std::uint8_t v = 0; v < GridsEngine::numVoices; ++v)
        {
            const int level = classic.interpolatePatterns(step, v, x, y);
            int noisy = level;
            // No draws are spent at chaos 0, so the rng sequence advances only while noise is on.
            if (amount != 0)
            {
                const std::uint32_t draw = minstd::next(rngState);
                noisy = std::clamp(level - amount + static_cast<int>(draw % span), 0, 255);
            }
            // The noisy level can fall below the threshold where the level alone would fire, so
            // this mode can also remove hits.
            hitState[v] = GridsEngine::hitOutcome(level, noisy, density[v]);
            if (hitState[v] != 0 && written < capacity)
                hits[written++] = GridsHit{j, v};
        }
    }
    return written;
}

void KorvelGridsEngine::resetForTransport() noexcept
{
    // The own rng state is kept, so a reset does not replay the same noise.
    classic.resetForTransport();
    lastStep = GridsEngine::noStep;
    hold.reset();
}

const std::array<std::uint8_t, GridsEngine::numVoices>& KorvelGridsEngine::selectedHitState() const noexcept
{
    return mode == classicMode ? classic.hitState : hitState;
}

} // namespace core::modules::sequencers
