#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace core::bindings::filesystem
{

// Numbers read from files, the saved state, a host or the network. juce::String's
// getIntValue wraps around on long digit strings and its getDoubleValue overflows on long
// exponents and returns "nan" and "inf" as numbers; use these instead, then clamp the value
// to its range before use.

// The rules of juce::String::getIntValue (leading white space, an optional "-", the digits
// up to the first other character, 0 when there are none), but a value beyond the type's
// range gives the nearest end of the range.
int parseIntSaturating(juce::StringRef text) noexcept;
juce::int64 parseInt64Saturating(juce::StringRef text) noexcept;

// The same with the C library's atoi rules, which file formats written by C code assume: a
// "+" is accepted as a sign too.
int parseIntLikeAtoi(juce::StringRef text) noexcept;

// The whole text, trimmed of white space at both ends, as a finite number ("0.5", "-3",
// "1e-3", "+2"); nothing for anything else, for "nan" and "inf", and for numbers beyond the
// range of a double.
std::optional<double> parseFiniteDouble(const juce::String& text);

// A non-finite value counts as missing.
double finiteOr(double value, double fallback) noexcept;
float finiteOr(float value, float fallback) noexcept;

// A numeric var (int, int64 or double, as JSON numbers arrive) when finite, else fallback.
double finiteOr(const juce::var& value, double fallback);

} // namespace core::bindings::filesystem
