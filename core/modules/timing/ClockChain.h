#pragma once

#include "core/modules/ClockInfo.h"
#include "core/modules/timing/ClockDivider.h"
#include "core/modules/timing/SwingController.h"

#include <cstdint>

namespace core::modules::timing
{

// One voice's view of the transport: clock ratio, swing, a reading-ahead for shift values
// below the centre, and the count of leading samples that lie before position 0. Moving a
// voice later is the shift buffer's job, not the chain's.
//
// The chain keeps nothing between blocks: its settings are rewritten before every block.
struct ClockChain
{
    static constexpr float centreShift = 63.0f;
    // Shift values from here up read nothing ahead.
    static constexpr double noAdvanceFromShift = 62.95;

    struct Result
    {
        ClockInfo clock;                 // after the clock ratio
        double shiftedPpq = 0.0;         // the divided position after swing and the earlier-shift
        std::int32_t prerollSamples = 0; // leading samples of the block before position 0
        double startPpq = 0.0;           // the position after the pre-roll
    };

    Result process(const ClockInfo& info, double sampleRate, int numSamples) const noexcept;

    // Nothing to reset; the stages' own resets are kept so a transport reset reaches all.
    void reset() noexcept;

    ClockDivider divider;
    SwingController swing;
    float shift = centreShift; // 0..126, centre: none
};

} // namespace core::modules::timing
