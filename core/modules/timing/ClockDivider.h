#pragma once

#include "core/modules/ClockInfo.h"
#include "core/modules/timing/ClockRatioLadder.h"

namespace core::modules::timing
{

// The slowest and fastest tempo a voice's clock may run at after its clock ratio.
inline constexpr double minVoiceTempo = 10.0;
inline constexpr double maxVoiceTempo = 999.0;

// A voice's clock after the clock ratio at `index`: position and tempo divided by the
// ladder value below the unity step and multiplied from it on, the tempo then held to
// minVoiceTempo..maxVoiceTempo. An index off the ladder counts as ratio 1.
ClockInfo processClockInfo(const ClockInfo& info, int index) noexcept;

// Slows down or speeds up a voice's clock by one step of the clock-ratio ladder.
class ClockDivider
{
public:
    // Indices off the ladder are clamped onto it.
    void setRatioIndex(int index) noexcept;
    int getRatioIndex() const noexcept { return ratioIndex; }

    // The voice's speed against the transport (1/10 at "/10", 10 at "x10").
    float getEffectiveRatio() const noexcept;

    ClockInfo processClockInfo(const ClockInfo& info) const noexcept;

    // The divider keeps no state between blocks; kept so a transport reset can treat every
    // stage alike.
    void reset() noexcept {}

private:
    int ratioIndex = ClockRatioLadder::unityIndex;
};

} // namespace core::modules::timing
