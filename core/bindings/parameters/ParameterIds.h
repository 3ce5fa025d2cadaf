/*
 * Builds the per-voice ID arrays, the bender slider IDs and the default voice notes at compile
 * time from parameterTable's row constants, next to hand-written short and display voice names.
 */
#pragma once

#include "core/bindings/parameters/ParameterTable.h"

#include <array>

// Identifier tables shared by the processor and the editor, read from the parameter table.
// Voices are indexed 0 (kick), 1 (snare) and 2 (hi-hat) everywhere.
inline constexpr int NUM_VOICES = core::bindings::parameters::voiceCount;

// Written by hand rather than read from the table; the index follows the voice order 0 kick, 1
// snare, 2 hi-hat.
inline constexpr std::array<const char*, NUM_VOICES> CHANNEL_NAMES{"bd", "sn", "hh"};
inline constexpr std::array<const char*, NUM_VOICES> CHANNEL_DISPLAY_NAMES{"BD", "SN", "HH"};

namespace core::bindings::parameters::detail
{
// Written out for exactly three voices. For example, row::density gives {"density_bd",
// "density_sd", "density_hh"}.
constexpr std::array<const char*, voiceCount> idsOf(VoiceRows rows)
{
    return {idOf(rows.of(0)), idOf(rows.of(1)), idOf(rows.of(2))};
}

// Truncates each float default to int, so row::note's 36, 38 and 42 become {36, 38, 42}.
constexpr std::array<int, voiceCount> wholeDefaultsOf(VoiceRows rows)
{
    return {static_cast<int>(rowAt(rows.of(0)).defaultValue),
            static_cast<int>(rowAt(rows.of(1)).defaultValue),
            static_cast<int>(rowAt(rows.of(2)).defaultValue)};
}

// The five IDs from accent_bender_slider_1n to accent_bender_slider_8n, in row order.
constexpr std::array<const char*, row::benderSliderCount> benderSliderIds()
{
    std::array<const char*, row::benderSliderCount> ids{};
    for (int k = 0; k < row::benderSliderCount; ++k)
        ids[static_cast<std::size_t>(k)] = idOf(row::firstBenderSlider + k);
    return ids;
}
} // namespace core::bindings::parameters::detail

inline constexpr auto DENSITY_PARAM_IDS =
    core::bindings::parameters::detail::idsOf(core::bindings::parameters::row::density);

inline constexpr auto LINEAR_PRIORITY_PARAM_IDS =
    core::bindings::parameters::detail::idsOf(core::bindings::parameters::row::linearPriority);

inline constexpr auto VELOCITY_BENDER_SLIDER_IDS = core::bindings::parameters::detail::benderSliderIds();

inline constexpr auto DEFAULT_VOICE_NOTES =
    core::bindings::parameters::detail::wholeDefaultsOf(core::bindings::parameters::row::note);

// 57, the same count that sizes parameterTable.
inline constexpr int NUM_PARAMETERS = core::bindings::parameters::parameterCount;
