/*
 * Checks the address rules used before an update address is offered or a host is trusted as this
 * machine: which download addresses are accepted, which host names count as loopback, and how a
 * host is cut out of an address.
 */
#include "core/bindings/update/WebAddressRules.h"

#include <gtest/gtest.h>

namespace upd = core::bindings::update;

TEST(WebAddressRules, OnlyPlainHttpsAddressesWithAHostAreOffered)
{
    // Only an https scheme with a non-empty host passes, in any letter case. Any quote, dollar
    // sign, backtick, space, backslash, angle bracket, DEL or non-ASCII character rejects the
    // address.
    const std::pair<const char*, bool> cases[] = {
        {"https://korvelaudio.com/downloads/zqr-mivo-1.2", true},
        {"HTTPS://host.example/a?b=c&d=e#f", true},
        {"https://host.example:8443/x", true},
        {"http://host.example/x", false},
        {"file:///bin/sh", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///x", false},
        {"https://h/\"$(id)\"", false},
        {"https://h/$(id)", false},
        {"https://h/'x'", false},
        {"https://h/`id`", false},
        {"https://h/a b", false},
        {"https://h/a\\b", false},
        {"https://h/<x>", false},
        {"https://h/\x7f", false},
        {"https://h/\xc3\xa9", false},
        {"", false},
    };
    for (const auto& [address, offered] : cases)
        EXPECT_EQ(upd::isOfferableDownloadAddress(juce::String::fromUTF8(address)), offered) << address;
}

TEST(WebAddressRules, LoopbackHostsAreTheMachineItself)
{
    // A loopback host is "localhost" in any case, "::1", or exactly four 127-led decimal octets,
    // each at most 255.
    const std::pair<const char*, bool> cases[] = {
        {"localhost", true},    {"LOCALHOST", true},    {"127.0.0.1", true}, {"127.255.3.9", true},
        {"::1", true},          {"128.0.0.1", false},   {"127.0.0", false},  {"127.0.0.1.example", false},
        {"127.0.0.256", false}, {"127.0.0.01x", false}, {"", false},         {"example.org", false},
    };
    for (const auto& [host, loopback] : cases)
        EXPECT_EQ(upd::isLoopbackHost(host), loopback) << host;
    // User info, brackets and port are stripped, the host also ends at a '?', and text with no
    // scheme gives an empty host.
    EXPECT_EQ(upd::hostOfAddress("http://user@[::1]:80/x"), "::1");
    EXPECT_EQ(upd::hostOfAddress("https://a.example?x"), "a.example");
    EXPECT_EQ(upd::hostOfAddress("no-scheme"), "");
}
