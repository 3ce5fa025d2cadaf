#pragma once

#include <juce_core/juce_core.h>

namespace core::bindings::update
{

// The host of an address's authority (after any "user@", before any ":port"; without the
// brackets of an IPv6 literal).
juce::String hostOfAuthority(const juce::String& authority);

// The host of an absolute "scheme://authority/..." address; empty when it has none.
juce::String hostOfAddress(const juce::String& address);

// "localhost", an address of 127.0.0.0/8 or "::1": a host that never leaves the machine.
bool isLoopbackHost(const juce::String& host);

// A download address the program may offer and hand to the browser: an absolute "https://"
// address with a host, made of printable ASCII only, without quotes, "$", backticks, "\",
// "<" or ">". The manifest comes from the network, and its address ends up on a command
// line: anything else is no offer at all.
bool isOfferableDownloadAddress(const juce::String& address);

} // namespace core::bindings::update
