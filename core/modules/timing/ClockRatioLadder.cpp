/*
 * Keeps the clock-ratio ladder as three parallel 23-entry tables: ratio magnitudes, labels written
 * to presets and labels shown on screen. Every per-index lookup checks the range first and falls
 * back to a neutral value (1.0 or "?"), while clampRatioIndex pins an index onto the ladder
 * instead. indexFromStorageLabel is the inverse of storageLabel.
 */
#include "core/modules/timing/ClockRatioLadder.h"

#include <cstring>

namespace core::modules::timing
{

// Magnitudes only: the direction comes from the index's side of unityIndex, so index 9 and index
// 13 both hold 2.0, and isDivisionMode makes the first divide and the second multiply.
const std::array<float, ClockRatioLadder::size> ClockRatioLadder::ratioValues{
    10.0f, 9.0f, 8.0f, 7.0f, 6.0f, 5.0f, 4.0f, 3.0f, 2.5f, 2.0f, 1.5f,  1.0f,
    1.5f,  2.0f, 2.5f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f,
};

// Each entry must stay unique and unchanged, since indexFromStorageLabel returns the first exact
// match; text already stored under an old label would then read back as -1.
const std::array<const char*, ClockRatioLadder::size> ClockRatioLadder::storageLabels{
    "/10",  "/9", "/8",   "/7", "/6", "/5", "/4", "/3", "/2.5", "/2", "/1.5", "x1",
    "x1.5", "x2", "x2.5", "x3", "x4", "x5", "x6", "x7", "x8",   "x9", "x10",
};

// Matches storageLabels except at the unity step.
const std::array<const char*, ClockRatioLadder::size> ClockRatioLadder::displayLabels{
    "/10",  "/9", "/8",   "/7", "/6", "/5", "/4", "/3", "/2.5", "/2", "/1.5", "-",
    "x1.5", "x2", "x2.5", "x3", "x4", "x5", "x6", "x7", "x8",   "x9", "x10",
};

namespace
{
bool isOnLadder(int index) noexcept
{
    return index >= 0 && index < ClockRatioLadder::size;
}
} // namespace

float ratioValueAt(int index) noexcept
{
    return isOnLadder(index) ? ClockRatioLadder::ratioValues[static_cast<std::size_t>(index)] : 1.0f;
}

bool isDivisionMode(int index) noexcept
{
    // No lower bound is checked, so negative indices also count as division; indices past the top
    // do not.
    return index < ClockRatioLadder::unityIndex;
}

// Pins rather than rejects, e.g. -3 gives 0 and 30 gives 22.
int clampRatioIndex(int index) noexcept
{
    if (index < 0)
        return 0;
    if (index >= ClockRatioLadder::size)
        return ClockRatioLadder::size - 1;
    return index;
}

const char* storageLabel(int index) noexcept
{
    return isOnLadder(index) ? ClockRatioLadder::storageLabels[static_cast<std::size_t>(index)] : "?";
}

const char* displayLabel(int index) noexcept
{
    return isOnLadder(index) ? ClockRatioLadder::displayLabels[static_cast<std::size_t>(index)] : "?";
}

// Linear scan with strcmp, so "x2" finds index 13, while "X2" or " x2" give -1.
int indexFromStorageLabel(const char* label) noexcept
{
    if (label == nullptr)
        return -1;
    for (int i = 0; i < ClockRatioLadder::size; ++i)
        if (std::strcmp(label, ClockRatioLadder::storageLabels[static_cast<std::size_t>(i)]) == 0)
            return i;
    return -1;
}

} // namespace core::modules::timing
