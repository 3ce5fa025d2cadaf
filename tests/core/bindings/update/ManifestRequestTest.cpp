/*
 * Tests how the update request is addressed: the built-in constants, the query added to the
 * request URL, which addresses are acceptable, and how an override file in the config folder can
 * replace the address. buildRequestUrl adds v, os and p in that order after any existing query,
 * then adds f=1 when the install flag is due. manifestAddressForFetch takes the first non-blank
 * line of the override file and falls back when the file is missing, blank or holds an address
 * that is not acceptable.
 */
#include "core/bindings/update/ManifestRequest.h"

#include <gtest/gtest.h>

namespace upd = core::bindings::update;
using WrapperType = juce::AudioProcessor::WrapperType;

TEST(ManifestRequest, DefaultAddressAndTransferLimits)
{
    EXPECT_STREQ(upd::defaultManifestAddress, "https://downloads.korvelaudio.com/downloads/zqr-mivo.json");
    // The built-in address must itself pass the same check that is applied to override addresses.
    EXPECT_TRUE(upd::isAcceptableManifestAddress(upd::defaultManifestAddress));
    EXPECT_STREQ(upd::addressOverrideFileName, "update-check-url.txt");
    EXPECT_EQ(upd::connectionTimeoutMs, 10000);
    EXPECT_EQ(upd::maxRedirects, 5);
}

TEST(ManifestRequest, QueryParametersInOrder)
{
    struct Case
    {
        const char* address;
        WrapperType wrapper;
        bool clap;
        bool installFlag;
        const char* expected;
    };
    // The version 1.0.4 is sent as major and minor, v=1.0. With clap true, p is clap whatever the
    // wrapper. An undefined or unknown wrapper leaves p out entirely. An existing query keeps its
    // place before the added parameters.
    const Case cases[] = {
        {"https://h.example/downloads/zqr-mivo.json", WrapperType::wrapperType_Standalone, false, false,
         "https://h.example/downloads/zqr-mivo.json?v=1.0&os=linux&p=standalone"},
        {"https://h.example/downloads/zqr-mivo.json", WrapperType::wrapperType_Standalone, false, true,
         "https://h.example/downloads/zqr-mivo.json?v=1.0&os=linux&p=standalone&f=1"},
        {"https://h.example/m.json", WrapperType::wrapperType_VST3, true, false,
         "https://h.example/m.json?v=1.0&os=linux&p=clap"},
        {"https://h.example/m.json", WrapperType::wrapperType_VST, false, false,
         "https://h.example/m.json?v=1.0&os=linux&p=vst"},
        {"https://h.example/m.json", WrapperType::wrapperType_AudioUnitv3, false, false,
         "https://h.example/m.json?v=1.0&os=linux&p=auv3"},
        {"https://h.example/m.json", WrapperType::wrapperType_LV2, false, false,
         "https://h.example/m.json?v=1.0&os=linux&p=lv2"},
        {"https://h.example/m.json", WrapperType::wrapperType_Undefined, false, true,
         "https://h.example/m.json?v=1.0&os=linux&f=1"},
        {"https://h.example/m.json", static_cast<WrapperType>(9), false, false,
         "https://h.example/m.json?v=1.0&os=linux"},
        {"https://h.example/m.json?channel=beta", WrapperType::wrapperType_Standalone, false, false,
         "https://h.example/m.json?channel=beta&v=1.0&os=linux&p=standalone"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(upd::buildRequestUrl(c.address, "1.0.4", c.wrapper, c.clap, c.installFlag).toString(true),
                  c.expected);

    // With clap false, VST3 reports vst3; the undefined wrapper and a value outside the listed
    // wrapper types give an empty name.
    const std::pair<WrapperType, const char*> names[] = {
        {WrapperType::wrapperType_VST, "vst"},      {WrapperType::wrapperType_VST3, "vst3"},
        {WrapperType::wrapperType_AudioUnit, "au"}, {WrapperType::wrapperType_AudioUnitv3, "auv3"},
        {WrapperType::wrapperType_AAX, "aax"},      {WrapperType::wrapperType_Standalone, "standalone"},
        {WrapperType::wrapperType_Unity, "unity"},  {WrapperType::wrapperType_LV2, "lv2"},
        {WrapperType::wrapperType_Undefined, ""},   {static_cast<WrapperType>(12), ""},
    };
    for (const auto& [wrapper, name] : names)
        EXPECT_EQ(upd::pluginFormatName(wrapper, false), name) << name;
}

TEST(ManifestRequest, OnlyHttpsAddressesWithAHostOrHttpToThisMachineAreAccepted)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://downloads.example/m.json", true},
        {"HTTPS://downloads.example", true},
        {"http://127.0.0.1:8080/m.json?x=1", true},
        {"http://[::1]:8080/m.json", true},
        {"http://localhost:9/m.json", true},
        {"http://127.4.5.6/m.json", true},
        // Plain http to anywhere else would let the network answer for the maker.
        {"http://downloads.example/m.json", false},
        {"http://127.0.0.1.example/m.json", false},
        {"http://user@127.0.0.1@downloads.example/m.json", false},
        {"https://user@host.example/m.json", true},
        {"file:///etc/passwd", false},
        {"ftp://host.example/m.json", false},
        {"gopher://host.example/", false},
        {"host.example/m.json", false},
        {"/downloads/zqr-mivo.json", false},
        {"https://", false},
        {"https:///m.json", false},
        {"https://:443/m.json", false},
        {"https://user@/m.json", false},
        {"http://[]/m.json", false},
        {"https://host.example/a b", false},
        {"https://host.example/\"x\"", false},
        {"https://host.example/<x>", false},
        {"https://host.example/\\x", false},
        {"https://host.example/`x`", false},
        {"https://host.example/\x01", false},
        {"", false},
    };
    for (const auto& [address, accepted] : cases)
        EXPECT_EQ(upd::isAcceptableManifestAddress(address), accepted) << address;
}

TEST(ManifestRequest, OverrideFileNamesTheAddressOnItsFirstNonBlankLine)
{
    // A unique temporary name made into a folder here and deleted at the end of the test.
    const auto config = juce::File::createTempFile("mivo-update");
    config.createDirectory();
    const auto overrideFile = config.getChildFile(upd::addressOverrideFileName);
    const juce::String fallback = "https://fallback.example/m.json";

    // With no override file yet, the fallback is returned.
    EXPECT_EQ(upd::manifestAddressForFetch(config, fallback), fallback);

    // Leading lines of only spaces, tabs, CR or nothing are skipped and the address is trimmed;
    // anything after the first address line is not used.
    const std::pair<const char*, juce::String> cases[] = {
        {"\n  \r\n\t\n  https://mirror.example/m.json  \nhttps://second.example/\n",
         "https://mirror.example/m.json"},
        {"http://127.0.0.1:9/m.json", "http://127.0.0.1:9/m.json"},
        {"\n   \n\t\n", fallback},
        {"", fallback},
        // The first address decides; an unacceptable one is not skipped for a later line.
        {"file:///etc/passwd\nhttps://second.example/\n", fallback},
        {"mirror.example/m.json", fallback},
        {"http://mirror.example/m.json", fallback},
    };
    for (const auto& [text, expected] : cases)
    {
        overrideFile.replaceWithText(text, false, false, nullptr);
        EXPECT_EQ(upd::manifestAddressForFetch(config, fallback), expected) << text;
    }

    overrideFile.deleteFile();
    overrideFile.createDirectory();
    // A folder at the override path reads as no override.
    EXPECT_EQ(upd::manifestAddressForFetch(config, fallback), fallback);
    config.deleteRecursively();
}
