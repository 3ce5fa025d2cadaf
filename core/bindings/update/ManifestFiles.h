#pragma once

#include "core/bindings/update/UpdateRecords.h"

#include <optional>

namespace core::bindings::update
{

// The update check's files in the configuration folder, and the manifest's JSON form.
inline constexpr const char* cacheFileName = "update-check.json";
inline constexpr const char* markerFileName = "install-marker.json";

// A manifest answer is a few hundred bytes; anything near this is not one.
inline constexpr juce::int64 maxManifestBytes = 1024 * 1024;

// A JSON object with a non-empty "version" (trimmed); "url" and "min_version" trimmed,
// "enabled" true and "critical" false when missing. Anything else is no manifest.
std::optional<UpdateManifest> parseManifest(const juce::String& body);

// The furthest a stored time may lie from 1970 (about 31 million years): the cache file
// writes it as a whole number, which the safe JSON reader accepts up to 18 digits.
inline constexpr juce::int64 maxStoredTimeMs = 999'999'999'999'999'999;

// What "update-check.json" keeps across runs.
struct CachedState
{
    UpdateManifest manifest;
    // Milliseconds since 1970-01-01 UTC of the last successful fetch; 0 = never.
    juce::int64 lastCheckMs = 0;
    juce::String acknowledgedVersion;

    bool operator==(const CachedState&) const = default;
};

// Nothing when the file is missing, unreadable, not an object or has no version. A last
// check time beyond maxStoredTimeMs either way counts as that bound, so that what is loaded
// saves as a file that loads again.
std::optional<CachedState> loadCacheFile(const juce::File& configFolder);

// The seven keys in their fixed order, multi-line with "\r\n" line ends, written whole; the
// folder is created when missing. Failures are not reported: the caller keeps its state.
void saveCacheFile(const juce::File& configFolder, const CachedState& state);

// Nothing when the marker is missing, a folder or not a JSON object; otherwise its
// "install_flag_sent" value, false when the key is missing.
std::optional<bool> readMarkerFile(const juce::File& configFolder);
void writeMarkerFile(const juce::File& configFolder, bool installFlagSent);

} // namespace core::bindings::update
