/*
 * Integers are read digit by digit into an unsigned magnitude that stops at the type's limit
 * instead of wrapping. Doubles go through std::from_chars, and any partial, empty or non-finite
 * result is rejected. The finiteOr overloads swap a non-finite value for the caller's fallback.
 */
#include "core/bindings/filesystem/NumberParsing.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace core::bindings::filesystem
{
namespace
{
template <typename Int>
Int parseSaturating(juce::StringRef text, bool acceptPlus) noexcept
{
    using Unsigned = std::make_unsigned_t<Int>;
    constexpr auto positiveLimit = static_cast<Unsigned>(std::numeric_limits<Int>::max());
    // The negative side reaches one further than the positive: for int, 2147483648 against
    // 2147483647, which only the unsigned type can hold.
    constexpr auto negativeLimit = positiveLimit + 1u;

    auto p = text.text.findEndOfWhitespace();
    const bool negative = *p == '-';
    if (negative || (acceptPlus && *p == '+'))
        ++p;

    const auto limit = negative ? negativeLimit : positiveLimit;
    Unsigned magnitude = 0;
    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
    {
        const auto digit = static_cast<Unsigned>(c - '0');
        // Saturates before multiplying would pass limit: for int with magnitude 214748364 and
        // digit 8, (2147483647 - 8) / 10 is 214748363, so the result is the limit and later digits
        // are not read.
        if (magnitude > (limit - digit) / 10u)
        {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10u + digit;
    }

    if (!negative)
        return static_cast<Int>(magnitude);
    // Negating this magnitude in Int would overflow, so the minimum is returned directly; every
    // smaller magnitude fits in Int before negation.
    if (magnitude == negativeLimit)
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(-static_cast<Int>(magnitude));
}
} // namespace

int parseIntSaturating(juce::StringRef text) noexcept
{
    return parseSaturating<int>(text, false);
}

juce::int64 parseInt64Saturating(juce::StringRef text) noexcept
{
    return parseSaturating<juce::int64>(text, false);
}

int parseIntLikeAtoi(juce::StringRef text) noexcept
{
    return parseSaturating<int>(text, true);
}

std::optional<double> parseFiniteDouble(const juce::String& text)
{
    auto trimmed = text.trim();
    // from_chars takes no leading "+", so one is dropped; "+-1" keeps its plus and therefore still
    // fails.
    if (trimmed.startsWithChar('+') && !trimmed.startsWith("+-"))
        trimmed = trimmed.substring(1);

    const auto utf8 = trimmed.toStdString();
    const auto* first = utf8.data();
    const auto* last = first + utf8.size();

    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double finiteOr(double value, double fallback) noexcept
{
    return std::isfinite(value) ? value : fallback;
}

float finiteOr(float value, float fallback) noexcept
{
    return std::isfinite(value) ? value : fallback;
}

double finiteOr(const juce::var& value, double fallback)
{
    if (value.isInt() || value.isInt64() || value.isDouble())
        return finiteOr(static_cast<double>(value), fallback);
    return fallback;
}

} // namespace core::bindings::filesystem
