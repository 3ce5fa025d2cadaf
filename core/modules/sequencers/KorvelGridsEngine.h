#pragma once

#include "core/modules/sequencers/GridsEngine.h"

#include <array>
#include <cstdint>

namespace core::modules::sequencers
{

// The grid source a voice runs. It holds the classic engine and a second walk over the same
// node map with the "ZQR" chaos mode: fresh symmetric noise on every step, which can add
// hits and remove them. Both walks advance on every block so that switching `mode` carries
// on from the current step; only the selected walk records hits.
//
// The own walk keeps its settings apart from the classic engine's; the owner writes the
// same values into both. Audio thread only; nothing here allocates.
class KorvelGridsEngine
{
public:
    static constexpr std::uint8_t classicMode = 1;

    // Both walks take the same seed; the own walk scrambles it so the two sequences differ.
    explicit KorvelGridsEngine(std::uint32_t seed) noexcept;

    // Runs the classic walk, then the own walk, over the same run; the one selected by
    // `mode` receives the hit array. Returns the number of hits that walk wrote.
    int processBlock(GridsHit* hits, int maxHits, int numSamples, double ppq, double bpm,
                     bool isPlaying) noexcept;

    // The own walk alone; same contract as GridsEngine::processBlock.
    int processKorvel(GridsHit* hits, int maxHits, int numSamples, double ppq, double bpm,
                      bool isPlaying) noexcept;

    void resetForTransport() noexcept;

    // GridsEngine::forgetStepHold for both walks.
    void forgetStepHold() noexcept
    {
        classic.forgetStepHold();
        hold.reset();
    }

    // The outcome of the last evaluated step of the walk that `mode` selects.
    const std::array<std::uint8_t, GridsEngine::numVoices>& selectedHitState() const noexcept;

    GridsEngine classic;
    std::uint8_t mode = 0; // 1 the classic "HARDWARE" mode, anything else the own "ZQR" mode
    std::uint8_t x = 128;
    std::uint8_t y = 128;
    std::array<std::uint8_t, GridsEngine::numVoices> density{};
    std::uint8_t chaos = 0; // noise spans -chaos..+chaos
    double sampleRate = 44100.0;
    std::uint8_t lastStep = GridsEngine::noStep;
    StepHold hold;
    // Per voice: 0 silent, 1 fired on its level alone, 2 fired only through the noise.
    std::array<std::uint8_t, GridsEngine::numVoices> hitState{};
    std::uint32_t rngState;

    // Scrambles the own walk's seed away from the classic engine's.
    static constexpr std::uint32_t seedScramble = 0x9E3779B9u;
};

} // namespace core::modules::sequencers
