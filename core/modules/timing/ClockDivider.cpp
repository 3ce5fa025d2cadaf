/*
 * Applies a voice's clock ratio from the ratio table. The free function divides or multiplies both
 * position and tempo by the ratio at an index, then clamps only the tempo to the voice range. The
 * member passes its stored, clamped index to it. getEffectiveRatio gives the same ratio always as
 * a multiplier.
 */
#include "core/modules/timing/ClockDivider.h"

#include <algorithm>

namespace core::modules::timing
{

ClockInfo processClockInfo(const ClockInfo& info, int index) noexcept
{
    ClockInfo divided = info;
    const double ratio = ratioValueAt(index);
    if (isDivisionMode(index))
    {
        // Position and tempo scale by the same factor, so quarter notes per second stay consistent
        // until the tempo clamp applies.
        divided.ppqPosition = info.ppqPosition / ratio;
        divided.bpm = info.bpm / ratio;
    }
    else
    {
        divided.ppqPosition = info.ppqPosition * ratio;
        divided.bpm = info.bpm * ratio;
    }
    // The clamp can leave the tempo out of proportion with the scaled position at extreme ratios
    // or host tempos.
    divided.bpm = std::clamp(divided.bpm, minVoiceTempo, maxVoiceTempo);
    return divided;
}

void ClockDivider::setRatioIndex(int index) noexcept
{
    ratioIndex = clampRatioIndex(index);
}

float ClockDivider::getEffectiveRatio() const noexcept
{
    const float value = ratioValueAt(ratioIndex);
    // A division ratio of 2 is returned as 0.5, so callers can always multiply.
    return isDivisionMode(ratioIndex) ? 1.0f / value : value;
}

ClockInfo ClockDivider::processClockInfo(const ClockInfo& info) const noexcept
{
    return timing::processClockInfo(info, ratioIndex);
}

} // namespace core::modules::timing
