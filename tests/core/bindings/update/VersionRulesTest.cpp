/*
 * Table-driven checks of the version rules: how a version string is split into two integers,
 * rebuilt as "major.minor", compared, and turned into an update decision for a manifest. Each case
 * streams its input text with the assertion, so a failure names the case that broke. deriveResult
 * is checked against majorMinor and isOfferableDownloadAddress directly, so those rules stay tied
 * to the result fields.
 */
#include "core/bindings/update/VersionRules.h"
#include "core/bindings/update/WebAddressRules.h"

#include <gtest/gtest.h>

#include <limits>

namespace upd = core::bindings::update;

// Each number is read the way atoi reads it from where it starts. For example, "v1.2" gives major
// 0 because the 'v' stops the read at once, and "1..2" gives minor 0 because the second read
// begins at the second dot.
TEST(VersionRules, SplitReadsTheFirstTwoNumbersLikeAtoi)
{
    struct Case
    {
        const char* text;
        int major;
        int minor;
    };
    const Case cases[] = {
        {"1.2.3", 1, 2},
        {"2", 2, 0},
        {"1.5-beta", 1, 5},
        {"v1.2", 0, 2},
        {"", 0, 0},
        {"   ", 0, 0},
        {"  1.10  ", 1, 10},
        {"1.10", 1, 10},
        {".5", 0, 5},
        {"1..2", 1, 0},
        {"-1.-2", -1, -2},
        {"+3.+4", 3, 4},
        {"1. 7", 1, 7},
        {"abc", 0, 0},
        // Saturates where atoi would overflow.
        {"99999999999.1", std::numeric_limits<int>::max(), 1},
        {"1.-99999999999", 1, std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases)
    {
        // The outputs start at -123, a value no case expects, so a call that left either output
        // unwritten fails instead of passing on a default.
        int major = -123;
        int minor = -123;
        upd::splitVersion(c.text, major, minor);
        EXPECT_EQ(major, c.major) << c.text;
        EXPECT_EQ(minor, c.minor) << c.text;
    }
}

TEST(VersionRules, MajorMinorForm)
{
    // The expected strings are rebuilt from the two parsed integers, not cut from the text: " 3.04
    // " loses its spaces and leading zero to become "3.4", and "" becomes "0.0".
    const std::pair<const char*, const char*> cases[] = {
        {"1.2.3", "1.2"}, {"2", "2.0"}, {"1.10", "1.10"},    {"1.0.7", "1.0"},
        {"-1.2", "-1.2"}, {"", "0.0"},  {"1.5-beta", "1.5"}, {" 3.04 ", "3.4"},
    };
    for (const auto& [text, expected] : cases)
    {
        EXPECT_EQ(upd::majorMinor(text), expected) << text;
    }
}

TEST(VersionRules, ComparisonCountsMajorThenMinorNumerically)
{
    // Only major and minor count, and as numbers: 10 beats 9 even though "1.10" sorts before "1.9"
    // as text.
    EXPECT_GT(upd::compareVersions("1.10", "1.9"), 0);
    EXPECT_LT(upd::compareVersions("1.9", "1.10"), 0);
    EXPECT_GT(upd::compareVersions("2.0", "1.99"), 0);
    EXPECT_EQ(upd::compareVersions("1.0.7", "1.0"), 0);
    EXPECT_EQ(upd::compareVersions("1", "1.0.0"), 0);
    // An empty string reads as 0.0, which is below 0.1.
    EXPECT_LT(upd::compareVersions("", "0.1"), 0);
}

TEST(VersionRules, DeriveResultDecidesWhetherAnUpdateIsAvailable)
{
    struct Case
    {
        upd::UpdateManifest manifest;
        const char* running;
        bool available;
    };
    // The fourth manifest field, left false here, is the critical flag that the last test shows
    // passing into the result.
    const auto offer = [](const char* version, const char* url = "https://example.org/get",
                          bool enabled = true, const char* minVersion = "") {
        return upd::UpdateManifest{version, url, enabled, false, minVersion};
    };
    // The three cases with a minimum version show that an offer then needs the running major.minor
    // to be below it. Running 1.0 against "1.1" is offered; against "1.0" or "1.0.5" (which is
    // 1.0) it is not.
    const Case cases[] = {
        {offer("1.1"), "1.0", true},
        {offer("1.1", "https://example.org/get", false), "1.0", false},
        {offer("1.1", ""), "1.0", false},
        {offer("1.0.7"), "1.0", false},
        {offer("1.10"), "1.9", true},
        {offer("1.0"), "1.1", false},
        {offer("1.1", "https://example.org/get", true, "1.0"), "1.0", false},
        {offer("1.2", "https://example.org/get", true, "1.1"), "1.0", true},
        {offer("1.2", "https://example.org/get", true, "1.0.5"), "1.0", false},
        {offer("2"), "1.0", true},
        // Addresses the browser must not be handed are no offer.
        {offer("1.1", "http://example.org/get"), "1.0", false},
        {offer("1.1", "file:///bin/sh"), "1.0", false},
        {offer("1.1", "https://h/\"$(id)\""), "1.0", false},
        {offer("1.1", "/get"), "1.0", false},
    };
    for (const auto& c : cases)
    {
        const auto result = upd::deriveResult(c.manifest, c.running);
        EXPECT_EQ(result.updateAvailable, c.available) << c.manifest.version << " against " << c.running;
        EXPECT_EQ(result.version, upd::majorMinor(c.manifest.version));
        // The address is cleared whenever it may not be offered, whether or not an update is
        // available.
        const bool offerable = upd::isOfferableDownloadAddress(c.manifest.url);
        EXPECT_EQ(result.url, offerable ? c.manifest.url : juce::String()) << c.manifest.url;
    }
}

TEST(VersionRules, DeriveResultFillsVersionAddressAndCriticalFlagWhateverTheDecision)
{
    const upd::UpdateManifest manifest{"1.0.7", "https://example.org/get", false, true, ""};
    const auto result = upd::deriveResult(manifest, "1.0");
    EXPECT_EQ(result, (upd::UpdateCheckResult{false, "1.0", "https://example.org/get", true}));
}
