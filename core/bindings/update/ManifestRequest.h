#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace core::bindings::update
{

// Where the program asks for its update manifest unless the user's override names another
// address.
inline constexpr const char* defaultManifestAddress =
    "https://downloads.korvelaudio.com/downloads/zqr-mivo.json";

// A text file in the configuration folder that the user may create; its first non-blank line
// is the manifest address.
inline constexpr const char* addressOverrideFileName = "update-check-url.txt";

inline constexpr int connectionTimeoutMs = 10000;
inline constexpr int maxRedirects = 5;

// The override file decides where the program connects, so only an absolute https address
// with a host is taken, or an http one to this machine (loopback): JUCE opens "file:"
// addresses as local files, curl speaks many other protocols, and plain http to another
// host would let anyone on the way answer. No white space, control characters, quotes,
// backslashes or angle brackets, which no valid address holds.
bool isAcceptableManifestAddress(const juce::String& address);

// The override file's first non-blank line, trimmed, when the file exists, is readable and
// that line is an acceptable address; fallbackAddress otherwise.
juce::String manifestAddressForFetch(const juce::File& configFolder, const juce::String& fallbackAddress);

// The operating system the request reports: "linux", "mac" or "windows".
const char* operatingSystemName();

// The plug-in form the request reports: "clap" for a CLAP build, else the framework's name of
// the wrapper type in lower case; empty for an undefined or unknown wrapper type.
juce::String pluginFormatName(juce::AudioProcessor::WrapperType wrapperType, bool isClap);

// The address with the query parameters "v" (the running version's major.minor), "os",
// "p" (when the plug-in form is known) and, for an instance holding the install-flag claim,
// "f"; a query already in the address is kept before them.
juce::URL buildRequestUrl(const juce::String& address, const juce::String& runningVersion,
                          juce::AudioProcessor::WrapperType wrapperType, bool isClap, bool sendInstallFlag);

} // namespace core::bindings::update
