/*
 * Checks the number parsers and finiteOr. Integer parsing clamps to the type's range instead of
 * wrapping, and the atoi-like variant also takes one plus sign. Double parsing gives a value only
 * for a whole finite number, and finiteOr replaces NaN, infinities and non-numeric vars with a
 * fallback. Each table pairs a text with its expected result and prints the text on failure.
 */
#include "core/bindings/filesystem/NumberParsing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace fsb = core::bindings::filesystem;

TEST(NumberParsing, IntegersSaturateInsteadOfWrapping)
{
    constexpr auto intMax = std::numeric_limits<int>::max();
    constexpr auto intMin = std::numeric_limits<int>::min();
    // Leading blanks and an optional minus are read, and digits stop at the first other character,
    // so 12.9 gives 12 and a plus sign gives 0; 4294967297 is 2^32 + 1, which a 32-bit wrap would
    // turn into 1, but saturation gives the maximum.
    const struct
    {
        const char* text;
        int expected;
    } cases[] = {
        {"36", 36},
        {"  -12 rest", -12},
        {"2147483647", intMax},
        {"2147483648", intMax},
        {"4294967297", intMax},
        {"99999999999999999999999999", intMax},
        {"-2147483648", intMin},
        {"-2147483649", intMin},
        {"-99999999999999999999999999", intMin},
        {"", 0},
        {"abc", 0},
        {"+5", 0},
        {"-", 0},
        {"12.9", 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fsb::parseIntSaturating(c.text), c.expected) << c.text;

    EXPECT_EQ(fsb::parseInt64Saturating("9223372036854775807"), std::numeric_limits<juce::int64>::max());
    EXPECT_EQ(fsb::parseInt64Saturating("9223372036854775808"), std::numeric_limits<juce::int64>::max());
    EXPECT_EQ(fsb::parseInt64Saturating("-9223372036854775808"), std::numeric_limits<juce::int64>::min());
    EXPECT_EQ(fsb::parseInt64Saturating("-99999999999999999999"), std::numeric_limits<juce::int64>::min());
    // The 64-bit parser holds 2^32 + 1 exactly, the value the int parser clamps.
    EXPECT_EQ(fsb::parseInt64Saturating("4294967297"), 4294967297LL);
}

TEST(NumberParsing, AtoiRulesAcceptAPlusSignAndSaturate)
{
    // One plus sign directly before the digits is allowed after leading blanks or tabs; a blank
    // after it, a second sign or a sign alone gives 0.
    const struct
    {
        const char* text;
        int expected;
    } cases[] = {
        {"+5", 5},
        {" \t+17x", 17},
        {"-3", -3},
        {"+ 5", 0},
        {"+-5", 0},
        {"++5", 0},
        {"+", 0},
        {"", 0},
        {"abc", 0},
        {"+99999999999999999999", std::numeric_limits<int>::max()},
        {"-99999999999999999999", std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fsb::parseIntLikeAtoi(c.text), c.expected) << c.text;
}

TEST(NumberParsing, OnlyFiniteNumbersCount)
{
    // Leading and trailing blanks are allowed, but NaN or infinity spellings, overflow to
    // infinity, trailing letters, hex, doubled signs and blank text give no value.
    const struct
    {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"0.5", 0.5},   {" -3 ", -3.0},        {"1e-3", 0.001}, {"+2", 2.0},       {"120.0", 120.0},
        {"nan", {}},    {"NaN", {}},           {"inf", {}},     {"-infinity", {}}, {"1e999", {}},
        {"-1e999", {}}, {"1e99999999999", {}}, {"", {}},        {"  ", {}},        {"12abc", {}},
        {"0x10", {}},   {"+-1", {}},           {"--1", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fsb::parseFiniteDouble(c.text), c.expected) << c.text;
}

TEST(NumberParsing, NonFiniteValuesFallBack)
{
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<double>::infinity();

    EXPECT_EQ(fsb::finiteOr(0.25, 1.0), 0.25);
    EXPECT_EQ(fsb::finiteOr(nan, 1.0), 1.0);
    EXPECT_EQ(fsb::finiteOr(-inf, 1.0), 1.0);
    EXPECT_EQ(fsb::finiteOr(std::numeric_limits<float>::quiet_NaN(), 2.0f), 2.0f);
    EXPECT_EQ(fsb::finiteOr(std::numeric_limits<float>::infinity(), 2.0f), 2.0f);

    // Numeric vars, including the 64-bit 2^40, convert to double; a string var, even a numeric
    // one, a bool and a void var take the fallback.
    EXPECT_EQ(fsb::finiteOr(juce::var(3), 1.0), 3.0);
    EXPECT_EQ(fsb::finiteOr(juce::var(juce::int64{1} << 40), 1.0), std::ldexp(1.0, 40));
    EXPECT_EQ(fsb::finiteOr(juce::var(0.75), 1.0), 0.75);
    EXPECT_EQ(fsb::finiteOr(juce::var(inf), 1.0), 1.0);
    EXPECT_EQ(fsb::finiteOr(juce::var(nan), 1.0), 1.0);
    EXPECT_EQ(fsb::finiteOr(juce::var("0.5"), 1.0), 1.0);
    EXPECT_EQ(fsb::finiteOr(juce::var(true), 1.0), 1.0);
    EXPECT_EQ(fsb::finiteOr(juce::var(), 1.0), 1.0);
}
