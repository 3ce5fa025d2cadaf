#pragma once

#include <juce_core/juce_core.h>

namespace core::bindings::update
{

// What the maker's manifest offers, as fetched or as loaded from the cache file.
struct UpdateManifest
{
    juce::String version;
    juce::String url;
    bool enabled = true;
    bool critical = false;
    juce::String minVersion;

    bool operator==(const UpdateManifest&) const = default;
};

// The decision the editor and the settings overlay show. `version` is the offer's
// major.minor; the empty result offers nothing.
struct UpdateCheckResult
{
    bool updateAvailable = false;
    juce::String version;
    juce::String url;
    bool critical = false;

    bool operator==(const UpdateCheckResult&) const = default;
};

} // namespace core::bindings::update
