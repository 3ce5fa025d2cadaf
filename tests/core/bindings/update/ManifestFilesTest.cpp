/*
 * Tests the file and parsing pieces of the update check: reading a downloaded manifest body,
 * saving and loading the cache file, and reading and writing the install-flag marker. The
 * ManifestFiles fixture gives each test its own temporary root with a Config folder inside. The
 * Config folder is created on the first write, and the whole root is removed when the fixture is
 * destroyed. Each case writes text straight to disk or passes it to the parser, then compares the
 * result. Together the cases pin the exact file format and show how unreadable, oddly typed or
 * out-of-range values fall back to defaults.
 */
#include "core/bindings/update/ManifestFiles.h"

#include <gtest/gtest.h>

#include <optional>

namespace upd = core::bindings::update;

namespace
{
class ManifestFiles : public testing::Test
{
protected:
    ~ManifestFiles() override { root.deleteRecursively(); }

    void write(const char* name, const juce::String& text) const
    {
        // Creates Config, and the root above it, on demand, so tests that never write leave no
        // folder behind.
        config.createDirectory();
        // With asUnicode and header bytes both false and no line-feed replacement, the file holds
        // the text exactly as given.
        config.getChildFile(name).replaceWithText(text, false, false, nullptr);
    }

    juce::String read(const char* name) const { return config.getChildFile(name).loadFileAsString(); }

    // createTempFile only picks an unused name in the temp folder; nothing exists there until the
    // first folder below it is created.
    const juce::File root = juce::File::createTempFile("mivo-update");
    const juce::File config = root.getChildFile("Config");
};

// Builds depth opening brackets followed by depth closing ones; for example, nested(2) gives [[]].
juce::String nested(int depth)
{
    return juce::String::repeatedString("[", depth) + juce::String::repeatedString("]", depth);
}
} // namespace

TEST(ManifestParsing, AnythingButAnObjectWithAVersionIsNoManifest)
{
    // Each body is not JSON, not an object, an object with no version, or one whose version is
    // blank, null or not text; a truncated object and an object wrapped in an array are refused
    // too.
    const char* bodies[] = {
        "",
        "[]",
        "null",
        "plain text",
        "<!DOCTYPE html><html><body><h1>502 Bad Gateway</h1></body></html>",
        "{}",
        R"({"version": "   "})",
        R"({"version": null, "url": "https://example.org"})",
        R"({"version": {"major": 1}})",
        R"({"version": "1.2")",
        R"([{"version": "1.2"}])",
    };
    for (const auto* body : bodies)
        EXPECT_FALSE(upd::parseManifest(body).has_value()) << body;

    // Deep nesting is refused before JUCE's recursive parser sees it.
    EXPECT_FALSE(upd::parseManifest(R"({"version": "1.2", "x": )" + nested(100000) + "}").has_value());
    // So is a body beyond the size limit.
    const auto padding = juce::String::repeatedString(" ", static_cast<int>(upd::maxManifestBytes));
    EXPECT_FALSE(upd::parseManifest(R"({"version": "1.2"})" + padding).has_value());
}

TEST(ManifestParsing, ReadsTheFiveFieldsWithTheirDefaults)
{
    const auto full = upd::parseManifest(
        R"({"version": " 1.2.3 ", "url": " https://example.org/get ", "enabled": false, "critical": true,
            "min_version": " 1.1 ", "notes": "ignored"})");
    ASSERT_TRUE(full.has_value());
    // Version, url and min_version are trimmed and notes is ignored; the expected fields are in
    // the order version, url, enabled, critical, min_version.
    EXPECT_EQ(*full, (upd::UpdateManifest{"1.2.3", "https://example.org/get", false, true, "1.1"}));

    const auto minimal = upd::parseManifest(R"({"version": "2"})");
    ASSERT_TRUE(minimal.has_value());
    // Missing fields default to an empty url, enabled true, critical false and an empty
    // min_version.
    EXPECT_EQ(*minimal, (upd::UpdateManifest{"2", "", true, false, ""}));

    // Values of the wrong kind count as missing; a number stands for its text.
    const auto odd =
        upd::parseManifest(R"({"version": 1.5, "url": [1], "enabled": "no", "critical": 1e999})");
    ASSERT_TRUE(odd.has_value());
    // The number 1.5 becomes the version text 1.5, and critical stays false for 1e999.
    EXPECT_EQ(*odd, (upd::UpdateManifest{"1.5", "", true, false, ""}));
}

// Regression: "false" and "true" given as strings counted as missing, so a manifest meant to
// switch the notice off ("enabled": "false") left it on.
TEST_F(ManifestFiles, TheStringsTrueAndFalseReadAsThoseBooleans)
{
    struct Case
    {
        const char* flags;
        bool enabled;
        bool critical;
    };
    // From strings, only true and false are read, in any letter case and with surrounding spaces;
    // 0, 1, off, yes and the empty string count as missing and keep the defaults enabled true and
    // critical false.
    const Case cases[] = {
        {R"("enabled": "false", "critical": "true")", false, true},
        {R"("enabled": "true", "critical": "false")", true, false},
        {R"("enabled": " FALSE ", "critical": "True")", false, true},
        {R"("enabled": "0", "critical": "1")", true, false},
        {R"("enabled": "off", "critical": "yes")", true, false},
        {R"("enabled": "", "critical": "")", true, false},
    };
    for (const auto& c : cases)
    {
        const auto body = juce::String(R"({"version": "2", )") + c.flags + "}";
        const auto manifest = upd::parseManifest(body);
        ASSERT_TRUE(manifest.has_value()) << body;
        EXPECT_EQ(manifest->enabled, c.enabled) << body;
        EXPECT_EQ(manifest->critical, c.critical) << body;

        // The same body is saved as the cache file, so loadCacheFile must read string booleans the
        // same way parseManifest does.
        write(upd::cacheFileName, body);
        const auto cached = upd::loadCacheFile(config);
        ASSERT_TRUE(cached.has_value()) << body;
        EXPECT_EQ(cached->manifest.enabled, c.enabled) << body;
        EXPECT_EQ(cached->manifest.critical, c.critical) << body;
    }
}

TEST_F(ManifestFiles, CacheFileHoldsTheSevenKeysInOrderWithCrLfLineEnds)
{
    // The url holds quotes so the expected text can show them escaped with backslashes in the
    // file.
    const upd::CachedState state{
        {"1.2.3", "https://example.org/get?a=\"b\"", true, false, "1.1"}, 1700000000123LL, "1.1"};
    upd::saveCacheFile(config, state);

    // The exact text fixes the key order, the two-space indent, the CRLF line ends and the lack of
    // a final newline.
    EXPECT_EQ(read(upd::cacheFileName), "{\r\n"
                                        "  \"last_check_ms\": 1700000000123,\r\n"
                                        "  \"version\": \"1.2.3\",\r\n"
                                        "  \"url\": \"https://example.org/get?a=\\\"b\\\"\",\r\n"
                                        "  \"enabled\": true,\r\n"
                                        "  \"critical\": false,\r\n"
                                        "  \"min_version\": \"1.1\",\r\n"
                                        "  \"acknowledged_version\": \"1.1\"\r\n"
                                        "}");
    // Loading the saved file gives back an equal state, so the format round-trips.
    EXPECT_EQ(upd::loadCacheFile(config), state);
    // Written whole: nothing but the file is left in the folder.
    EXPECT_EQ(config.getNumberOfChildFiles(
                  juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
              1);
    // The count above skips hidden files, so this second count checks separately that no dot-named
    // file is left behind.
    EXPECT_EQ(config.getNumberOfChildFiles(juce::File::findFiles, ".*"), 0);
}

TEST_F(ManifestFiles, CacheWithoutAVersionOrUnreadableIsNoCache)
{
    // With no Config folder at all there is no cache.
    EXPECT_FALSE(upd::loadCacheFile(config).has_value());

    // A blank version counts as missing even when other keys are present.
    const char* texts[] = {
        "", "[]", "\"1.2\"", "{}", R"({"version": "  ", "last_check_ms": 5})", "{\"version\": "};
    for (const auto* text : texts)
    {
        write(upd::cacheFileName, text);
        EXPECT_FALSE(upd::loadCacheFile(config).has_value()) << text;
    }

    config.getChildFile(upd::cacheFileName).deleteFile();
    // A folder at the cache file's path cannot be read as text, and it gives no cache rather than
    // an error.
    config.getChildFile(upd::cacheFileName).createDirectory();
    EXPECT_FALSE(upd::loadCacheFile(config).has_value());
}

TEST_F(ManifestFiles, CacheDefaultsAndOutsideNumbers)
{
    struct Case
    {
        const char* text;
        upd::CachedState expected;
    };
    // last_check_ms is 0 when it is missing, infinite or not a number. A finite value loses its
    // fraction and is clamped to plus or minus maxStoredTimeMs. So 1234.9 gives 1234, 1e300 gives
    // maxStoredTimeMs, and the string "1234" gives 0.
    const Case cases[] = {
        {R"({"version": " 1.2 "})", {{"1.2", "", true, false, ""}, 0, ""}},
        // The stored url and min_version are taken as they are; the acknowledged version is
        // trimmed.
        {R"({"version": "1.2", "url": " u ", "min_version": " 1.0 ", "acknowledged_version": " 1.1 ",
             "enabled": false, "critical": true, "last_check_ms": 42})",
         {{"1.2", " u ", false, true, " 1.0 "}, 42, "1.1"}},
        {R"({"version": "1.2", "last_check_ms": 1e999})", {{"1.2", "", true, false, ""}, 0, ""}},
        {R"({"version": "1.2", "last_check_ms": 1e300})",
         {{"1.2", "", true, false, ""}, upd::maxStoredTimeMs, ""}},
        {R"({"version": "1.2", "last_check_ms": -1e300})",
         {{"1.2", "", true, false, ""}, -upd::maxStoredTimeMs, ""}},
        {R"({"version": "1.2", "last_check_ms": 999999999999999999})",
         {{"1.2", "", true, false, ""}, upd::maxStoredTimeMs, ""}},
        {R"({"version": "1.2", "last_check_ms": 1234.9})", {{"1.2", "", true, false, ""}, 1234, ""}},
        {R"({"version": "1.2", "last_check_ms": "1234"})", {{"1.2", "", true, false, ""}, 0, ""}},
    };
    for (const auto& c : cases)
    {
        write(upd::cacheFileName, c.text);
        EXPECT_EQ(upd::loadCacheFile(config), c.expected) << c.text;
    }
}

// Found by fuzzing: a time of 19 digits was written back as a number the reader refuses,
// and the cache (with the acknowledged offer) was lost at the next start.
TEST_F(ManifestFiles, CacheWithAFarTimeSavesAsACacheThatLoadsAgain)
{
    // Each time is large, negative or fractional; it must load, then save and load back equal. The
    // save goes to a separate Saved folder so the written original stays as it is.
    for (const char* time : {"1e18", "-1e18", "9.3e18", "-1e300", "123456789012345678.5"})
    {
        write(upd::cacheFileName, juce::String(R"({"version": "2.0", "last_check_ms": )") + time + "}");
        const auto loaded = upd::loadCacheFile(config);
        ASSERT_TRUE(loaded.has_value()) << time;

        const auto saved = root.getChildFile("Saved");
        // In the first iteration Saved does not exist yet, so the save must create the folder for
        // the load after it to succeed.
        upd::saveCacheFile(saved, *loaded);
        EXPECT_EQ(upd::loadCacheFile(saved), loaded) << time;
    }
}

TEST_F(ManifestFiles, CacheWithACharacterBeyondTheBasicPlaneLoadsAgainAsItWas)
{
    // Saved as an escaped surrogate pair, which once read back as two lone surrogates.
    write(upd::cacheFileName,
          juce::String::fromUTF8("{\"version\": \"1.2.0\", \"url\": \"https://h/dow\xf1\xbb\xbf\xbb\"}"));
    const auto loaded = upd::loadCacheFile(config);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->manifest.url, juce::String::fromUTF8("https://h/dow\xf1\xbb\xbf\xbb"));

    const auto saved = root.getChildFile("Saved");
    upd::saveCacheFile(saved, *loaded);
    // The saved text must hold the character as this escaped pair, and loading it back must give
    // the same string.
    EXPECT_TRUE(saved.getChildFile(upd::cacheFileName).loadFileAsString().contains("\\ud9af\\udffb"));
    EXPECT_EQ(upd::loadCacheFile(saved), loaded);
}

TEST_F(ManifestFiles, MarkerFile)
{
    // No marker file reads as nullopt.
    EXPECT_FALSE(upd::readMarkerFile(config).has_value());

    upd::writeMarkerFile(config, false);
    // Same layout as the cache file: CRLF line ends, a two-space indent and no final newline.
    EXPECT_EQ(read(upd::markerFileName), "{\r\n  \"install_flag_sent\": false\r\n}");
    EXPECT_EQ(upd::readMarkerFile(config), false);
    upd::writeMarkerFile(config, true);
    EXPECT_EQ(read(upd::markerFileName), "{\r\n  \"install_flag_sent\": true\r\n}");
    EXPECT_EQ(upd::readMarkerFile(config), true);

    // An object without the key reads as false, while anything that is not a JSON object,
    // including an empty file, reads as nullopt.
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"{}", false},          {R"({"other": true})", false}, {"[true]", std::nullopt},
        {"true", std::nullopt}, {"{", std::nullopt},           {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
    {
        write(upd::markerFileName, text);
        EXPECT_EQ(upd::readMarkerFile(config), expected) << text;
    }

    config.getChildFile(upd::markerFileName).deleteFile();
    config.getChildFile(upd::markerFileName).createDirectory();
    // A folder at the marker's path reads as no marker.
    EXPECT_FALSE(upd::readMarkerFile(config).has_value());
    // A folder in the way is left alone.
    upd::writeMarkerFile(config, false);
    EXPECT_TRUE(config.getChildFile(upd::markerFileName).isDirectory());
}
