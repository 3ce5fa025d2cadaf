/*
 * Pulls the host out of an absolute address and judges hosts and download addresses by fixed
 * scheme and character rules, without any name lookup.
 */
#include "core/bindings/update/WebAddressRules.h"

namespace core::bindings::update
{

juce::String hostOfAuthority(const juce::String& authority)
{
    // Everything up to the last "@" is user information and dropped; a bracketed IPv6 literal
    // keeps what lies inside the brackets, other hosts end at the port's colon: "u@[::1]:80" gives
    // "::1", "h.org:443" gives "h.org".
    auto host = authority.fromLastOccurrenceOf("@", false, false);
    if (host.startsWithChar('['))
        return host.upToFirstOccurrenceOf("]", false, false).substring(1);
    return host.upToFirstOccurrenceOf(":", false, false);
}

juce::String hostOfAddress(const juce::String& address)
{
    const int schemeEnd = address.indexOf("://");
    // No "://", or one at the very start with no scheme before it, gives no host.
    if (schemeEnd <= 0)
        return {};
    const auto rest = address.substring(schemeEnd + 3);
    const auto authorityEnd = rest.indexOfAnyOf("/?#");
    return hostOfAuthority(authorityEnd < 0 ? rest : rest.substring(0, authorityEnd));
}

bool isLoopbackHost(const juce::String& host)
{
    if (host.equalsIgnoreCase("localhost") || host == "::1")
        return true;
    juce::StringArray parts;
    parts.addTokens(host, ".", "");
    if (parts.size() != 4 || parts[0] != "127")
        return false;
    for (const auto& part : parts)
        if (part.isEmpty() || part.length() > 3 || !part.containsOnly("0123456789") ||
            part.getIntValue() > 255)
            return false;
    return true;
}

bool isOfferableDownloadAddress(const juce::String& address)
{
    if (!address.startsWithIgnoreCase("https://"))
        return false;
    for (auto p = address.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        // Stricter than the manifest address check: anything outside printable ASCII is refused,
        // and so are single quotes and "$".
        if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\'' || c == '$' || c == '`' || c == '\\' ||
            c == '<' || c == '>')
            return false;
    }
    return hostOfAddress(address).isNotEmpty();
}

} // namespace core::bindings::update
