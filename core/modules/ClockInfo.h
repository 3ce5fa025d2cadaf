#pragma once

#include <cstdint>

namespace core::modules
{

// One block's clock as the engine sees it: where the block's first sample lies in the
// music and how fast the music moves. It comes from the host's play head or the internal
// clock, and each voice's clock chain turns it into the voice's own clock.
struct ClockInfo
{
    double ppqPosition = 0.0; // quarter notes
    double bpm = 0.0;         // quarter notes per minute
    bool isPlaying = false;
    std::int32_t numSamples = 0; // copied through by every stage, read by none of them
};

} // namespace core::modules
