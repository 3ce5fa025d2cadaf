#pragma once

#include "core/bindings/parameters/ParameterIds.h"

#include <juce_core/juce_core.h>

#include <array>
#include <string>
#include <unordered_map>

// The vocabulary of preset files. Most parameters are stored under shorter names that the
// full product's files share, and choice parameters under text labels (older files hold bare
// index numbers instead). Constant data and pure functions: any thread may call them.

// Parameter ID to stored name. IDs not in the table are stored under the ID itself; fifteen
// keys (mutes, solos, bender instruments) name parameters only the full product has, so that
// their rows map to IDs that find no parameter here.
extern const std::unordered_map<std::string, std::string> kApvtsToPresetName;

// Stored name to parameter ID, the inverse of kApvtsToPresetName; built on first use.
const std::unordered_map<std::string, std::string>& getPresetNameToApvts();

// The parameter ID stored under name (case matters), else name unchanged.
juce::String presetNameToApvtsId(const juce::String& name);

inline constexpr const auto& kLinearPriorityApvtsIds = LINEAR_PRIORITY_PARAM_IDS;

// Labels written in capitals although the parameters' own labels are "4n" or "Priority 1":
// the full product's files use these, and the resolution compares ignoring case.
inline constexpr std::array<const char*, 5> kNoteDurationLegacyLabels{"4N", "8N", "16N", "32N", "64N"};
inline constexpr std::array<const char*, 5> kLinearGridLegacyLabels{"64N", "32N", "16N", "8N", "4N"};
inline constexpr std::array<const char*, 6> kLinearGridLiveLabels{"64N", "32N", "16N", "8N", "4N", "MIN"};
// Six entries: the full product has six priorities, this edition's parameters three.
inline constexpr std::array<const char*, 6> kLinearPriorityLegacyLabels{
    "PRIORITY 1", "PRIORITY 2", "PRIORITY 3", "PRIORITY 4", "PRIORITY 5", "PRIORITY 6"};

// Clock-ratio index 0..22 from a storage label ("/10" .. "x10", exact case) or a bare index
// number below 23; -1 for anything else.
int resolveStoredClockIndex(const juce::String& text);

// The note-length and linear-grid choices and the three linear priorities.
bool isLabelledChoiceParam(const juce::String& id);
bool isLinearPriorityParam(const juce::String& id);

// A stored choice text of the parameter id as an index, or -1. Priorities resolve against
// all six priority labels (0..5); capping them is the reader's business.
int resolveStoredChoiceIndexFor(const juce::String& id, const juce::String& text);

// The trimmed text's index in the searched table (legacy when legacyOnly, else live),
// ignoring case; a bare number k below legacyCount stands for legacy[k], looked up in the
// searched table. -1 when nothing matches.
int resolveStoredChoiceIndex(const juce::String& text, const char* const* legacy, int legacyCount,
                             const char* const* live, int liveCount, bool legacyOnly);
