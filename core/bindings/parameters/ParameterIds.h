#pragma once

#include <array>

// Identifier tables shared by the processor and the editor. Voices are indexed 0 (kick),
// 1 (snare) and 2 (hi-hat) everywhere.
inline constexpr int NUM_VOICES = 3;

inline constexpr std::array<const char*, NUM_VOICES> CHANNEL_NAMES{"bd", "sn", "hh"};
inline constexpr std::array<const char*, NUM_VOICES> CHANNEL_DISPLAY_NAMES{"BD", "SN", "HH"};

// The snare's density keeps its historical "sd" spelling; stored presets and states use it.
inline constexpr std::array<const char*, NUM_VOICES> DENSITY_PARAM_IDS{"density_bd", "density_sd",
                                                                       "density_hh"};

inline constexpr std::array<const char*, NUM_VOICES> LINEAR_PRIORITY_PARAM_IDS{
    "linear_priority_bd", "linear_priority_sn", "linear_priority_hh"};

inline constexpr std::array<const char*, 5> VELOCITY_BENDER_SLIDER_IDS{
    "accent_bender_slider_1n", "accent_bender_slider_2n", "accent_bender_slider_4n",
    "accent_bender_slider_4nt", "accent_bender_slider_8n"};

// Kick, snare and closed hi-hat in the General MIDI drum map.
inline constexpr std::array<int, NUM_VOICES> DEFAULT_VOICE_NOTES{36, 38, 42};

inline constexpr int NUM_PARAMETERS = 57;
