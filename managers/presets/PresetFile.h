#pragma once

#include "core/bindings/parameters/ParameterIds.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

// Pieces of the preset file format that stand apart from the manager's state.
namespace presetfile
{

inline constexpr const char* rootTag = "KorvelZQRMivo";
// Files of the full product, the factory presets among them, have this root; their priority
// rows may run to six and are ranked down to this edition's three.
inline constexpr const char* fullProductRootTag = "KorvelZQR";
inline constexpr const char* formatVersion = "1.0";
inline constexpr const char* presetVersion = "2.0";

inline constexpr const char* chaosRowName = "chaos_type";
inline constexpr const char* hardwareChaosText = "HARDWARE";
inline constexpr const char* ownChaosText = "ZQR";

// The tempo a file without "bpm" gives, and the internal clock's range.
inline constexpr double defaultTempo = 120.0;
inline constexpr double minimumTempo = 40.0;
inline constexpr double maximumTempo = 240.0;

// The number at the start of text, as a value row or a tutorial attribute holds it: white
// space, a sign, digits with an optional fraction and exponent. Nothing when there is no
// number, and nothing for "nan", "inf" and numbers beyond the range of a double, so that
// these count as non-numeric.
std::optional<double> readLeadingNumber(const juce::String& text);

// The "bpm" attribute's tempo: its leading whole number (fraction dropped, saturating on
// long digit strings), raised to 40 and capped at 240; 120 when there is none.
double tempoFromAttribute(const juce::XmlElement& root);

// Dense ranks 0..2 of the three stored priorities (0..5), each the number of distinct smaller
// values among the other two voices; nothing when any priority is missing (-1).
std::optional<std::array<int, NUM_VOICES>> rankLegacyPriorities(const std::array<int, NUM_VOICES>& stored);

// Fixed-point text with two decimals in the classic "C" locale (0.5 gives "0.50", a small
// negative value "-0.00"), whatever the program's locale.
juce::String formatTwoDecimals(float value);

} // namespace presetfile
