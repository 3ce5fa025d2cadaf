/*
 * Reads version texts as a major and a minor number and derives the offer shown to the user by
 * comparing the manifest's version with the running one.
 */
#include "core/bindings/update/VersionRules.h"

#include "core/bindings/filesystem/NumberParsing.h"
#include "core/bindings/update/WebAddressRules.h"

namespace core::bindings::update
{

void splitVersion(const juce::String& text, int& major, int& minor)
{
    const auto trimmed = text.trim();
    major = 0;
    minor = 0;
    if (trimmed.isEmpty())
        return;

    // Empty parts count, so ".5" has the major number 0 and the minor number 5.
    juce::StringArray parts;
    // Parts after the second are ignored, so "1.2.9" and "1.2.1" compare equal.
    parts.addTokens(trimmed, ".", "");
    major = filesystem::parseIntLikeAtoi(parts[0]);
    if (parts.size() > 1)
        minor = filesystem::parseIntLikeAtoi(parts[1]);
}

juce::String majorMinor(const juce::String& text)
{
    int major = 0;
    int minor = 0;
    splitVersion(text, major, minor);
    // Always two numbers: an empty or unreadable text such as "v1" gives "0.0".
    return juce::String(major) + "." + juce::String(minor);
}

int compareVersions(const juce::String& a, const juce::String& b)
{
    int majorA = 0;
    int minorA = 0;
    int majorB = 0;
    int minorB = 0;
    splitVersion(a, majorA, minorA);
    splitVersion(b, majorB, minorB);
    // Numeric, not textual: "1.10" is newer than "1.9" because 10 > 9.
    if (majorA != majorB)
        return majorA < majorB ? -1 : 1;
    if (minorA != minorB)
        return minorA < minorB ? -1 : 1;
    return 0;
}

UpdateCheckResult deriveResult(const UpdateManifest& manifest, const juce::String& runningVersion)
{
    UpdateCheckResult result;
    result.version = majorMinor(manifest.version);
    // An address the browser must not be handed is no offer, and is not passed on.
    const bool offerable = isOfferableDownloadAddress(manifest.url);
    result.url = offerable ? manifest.url : juce::String();
    result.critical = manifest.critical;
    result.updateAvailable =
        manifest.enabled && offerable && compareVersions(manifest.version, runningVersion) > 0 &&
        (manifest.minVersion.isEmpty() || compareVersions(runningVersion, manifest.minVersion) < 0);
    return result;
}

} // namespace core::bindings::update
