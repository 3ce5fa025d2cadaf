/*
 * Decides which manifest address a check contacts and builds the request URL carrying the values
 * the server receives. The address comes from the user's override file when its first non-blank
 * line passes isAcceptableManifestAddress, otherwise from the caller's fallback; buildRequestUrl
 * then appends the version, system and plug-in form.
 */
#include "core/bindings/update/ManifestRequest.h"

#include "core/bindings/filesystem/SafeReaders.h"
#include "core/bindings/update/VersionRules.h"
#include "core/bindings/update/WebAddressRules.h"

namespace core::bindings::update
{
namespace
{
// An address is one short line; a bigger file is not an override.
constexpr juce::int64 maxOverrideFileBytes = 64 * 1024;

bool hasForbiddenCharacter(const juce::String& text)
{
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        // Space and C0 controls (up to 0x20), DEL and the C1 range 0x80 to 0x9f are refused along
        // with the listed punctuation; other non-ASCII characters pass.
        if (c <= 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || c == '"' || c == '\\' || c == '<' ||
            c == '>' || c == '`')
            return true;
    }
    return false;
}

} // namespace

bool isAcceptableManifestAddress(const juce::String& address)
{
    if (hasForbiddenCharacter(address))
        return false;

    const auto host = hostOfAddress(address);
    if (address.startsWithIgnoreCase("https://"))
        return host.isNotEmpty();
    // Plain http carries the answer unprotected: only to this machine, for a local mirror.
    if (address.startsWithIgnoreCase("http://"))
        return isLoopbackHost(host);
    return false;
}

juce::String manifestAddressForFetch(const juce::File& configFolder, const juce::String& fallbackAddress)
{
    const auto read =
        filesystem::readTextFile(configFolder.getChildFile(addressOverrideFileName), maxOverrideFileBytes);
    if (read.status != filesystem::ReadStatus::ok)
        return fallbackAddress;

    for (const auto& line : juce::StringArray::fromLines(read.text))
    {
        const auto address = line.trim();
        if (address.isNotEmpty())
            return isAcceptableManifestAddress(address) ? address : fallbackAddress;
    }
    return fallbackAddress;
}

const char* operatingSystemName()
{
#if JUCE_MAC
    return "mac";
#elif JUCE_WINDOWS
    return "windows";
#else
    return "linux";
#endif
}

juce::String pluginFormatName(juce::AudioProcessor::WrapperType wrapperType, bool isClap)
{
    if (isClap)
        return "clap";
    // JUCE's own name lookup asserts on values outside its list.
    if (wrapperType <= juce::AudioProcessor::wrapperType_Undefined ||
        wrapperType > juce::AudioProcessor::wrapperType_LV2)
        return {};
    return juce::String(juce::AudioProcessor::getWrapperTypeDescription(wrapperType)).toLowerCase();
}

juce::URL buildRequestUrl(const juce::String& address, const juce::String& runningVersion,
                          juce::AudioProcessor::WrapperType wrapperType, bool isClap, bool sendInstallFlag)
{
    // Only major.minor is sent, so a running "1.2.3" goes out as "1.2".
    auto url = juce::URL(address)
                   .withParameter("v", majorMinor(runningVersion))
                   .withParameter("os", operatingSystemName());
    if (const auto format = pluginFormatName(wrapperType, isClap); format.isNotEmpty())
        url = url.withParameter("p", format);
    if (sendInstallFlag)
        url = url.withParameter("f", "1");
    return url;
}

} // namespace core::bindings::update
