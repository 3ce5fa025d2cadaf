#pragma once

#include "core/bindings/update/UpdateRecords.h"

namespace core::bindings::update
{

// Version texts count only by their first two numbers, read the way the C library's atoi
// reads them (with saturation instead of overflow): "1.2.3" is 1 and 2, "2" is 2 and 0,
// "1.5-beta" is 1 and 5, "v1" is 0 and 0.
void splitVersion(const juce::String& text, int& major, int& minor);

// "1.2.3" gives "1.2", "2" gives "2.0".
juce::String majorMinor(const juce::String& text);

// Negative, zero or positive as a is older than, the same as or newer than b.
int compareVersions(const juce::String& a, const juce::String& b);

// An update is available when the manifest is enabled, has a download address that may be
// offered (isOfferableDownloadAddress), offers a newer version than the running one and,
// when it names a minimum version, the running version is below it. The version and
// critical flag are filled in any case, the address whenever it may be offered.
UpdateCheckResult deriveResult(const UpdateManifest& manifest, const juce::String& runningVersion);

} // namespace core::bindings::update
