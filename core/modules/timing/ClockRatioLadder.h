#pragma once

#include <array>

namespace core::modules::timing
{

// The 23 clock ratios a voice can run at, from ten times slower ("/10") to ten times
// faster ("x10"). Index 11 is the unchanged transport speed.
struct ClockRatioLadder
{
    static constexpr int size = 23;
    static constexpr int unityIndex = 11;

    static const std::array<float, size> ratioValues;
    static const std::array<const char*, size> storageLabels;
    static const std::array<const char*, size> displayLabels;
};

// Ratio value of an index; 1.0 outside the ladder.
float ratioValueAt(int index) noexcept;

// Indices below the unity step slow the clock down (position and tempo are divided).
bool isDivisionMode(int index) noexcept;

int clampRatioIndex(int index) noexcept;

// Label written to preset files; "?" outside the ladder.
const char* storageLabel(int index) noexcept;

// Label shown to the user (the unity step shows "-"); "?" outside the ladder.
const char* displayLabel(int index) noexcept;

// Exact, case-sensitive match against the storage labels; -1 for null or unknown text.
int indexFromStorageLabel(const char* label) noexcept;

} // namespace core::modules::timing
