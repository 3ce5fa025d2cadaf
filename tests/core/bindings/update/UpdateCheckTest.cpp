/*
 * Exercises UpdateCheck end to end against a LocalManifestServer. The tests cover construction
 * from the marker and cache files, a fetch through the real network path, the schedule that
 * decides whether a fetch runs, and acknowledgement of offers. The tests expect the install flag
 * f=1 to be sent once per config folder. A check claims the flag before its request, gives the
 * claim back when the fetch fails, and sets the marker to true only after a success. Results reach
 * callers through onResult and shouldShowDownloadIcon, and acknowledging a critical offer hides it
 * in every live instance on the same folder.
 */
#include "tests/core/bindings/update/UpdateCheckTestSupport.h"

#include "tests/support/MessagePump.h"

#include <vector>

namespace upd = core::bindings::update;
using mivo::test::markerFalse;
using mivo::test::markerTrue;

namespace
{
// These empty subclasses only give each group of tests its own name in the output.
class UpdateCheckConstruction : public mivo::test::UpdateCheckFixture
{
};
class UpdateCheckFetch : public mivo::test::UpdateCheckFixture
{
};
class UpdateCheckSchedule : public mivo::test::UpdateCheckFixture
{
};
class UpdateCheckAcknowledgement : public mivo::test::UpdateCheckFixture
{
};

// Time offsets for the schedule tests: an hour and a day in milliseconds.
constexpr juce::int64 hourMs = 60 * 60 * 1000;
constexpr juce::int64 dayMs = 24 * hourMs;

// An enabled, non-critical offer with a url and no minimum version.
upd::UpdateManifest ordinaryOffer(const char* version)
{
    return {version, "https://example.org/get", true, false, ""};
}

// Like ordinaryOffer, but critical.
upd::UpdateManifest criticalOffer(const char* version)
{
    return {version, "https://example.org/get", true, true, ""};
}
} // namespace

TEST_F(UpdateCheckConstruction, AFreshFolderGetsAMarkerAndNoCache)
{
    const auto check = makeCheck();
    EXPECT_EQ(check->getThreadName(), "UpdateCheck");
    // Construction alone writes the marker, with the flag false, into a folder that had none.
    EXPECT_EQ(markerText(), markerFalse);
    // The flag is due because it has not been sent, but no claim is held until a fetch starts.
    EXPECT_TRUE(check->getNeedsInstallFlag());
    EXPECT_FALSE(check->getHoldsInstallFlagClaim());
    EXPECT_FALSE(check->getCachedManifest().has_value());
    EXPECT_EQ(check->getLastCheckMs(), 0);
    EXPECT_EQ(check->getAcknowledgedVersion(), "");
    // With no cache the result is the default-constructed one, and no badge is shown.
    EXPECT_EQ(check->currentResult(), upd::UpdateCheckResult{});
    EXPECT_FALSE(check->shouldShowDownloadIcon());
    EXPECT_FALSE(check->onResult);
}

TEST_F(UpdateCheckConstruction, TheMarkerDecidesWhetherTheInstallFlagIsStillDue)
{
    struct Case
    {
        const char* marker;
        bool needsFlag;
        // The marker is rewritten with the flag false when it could not be read.
        bool rewritten;
    };
    // A readable object without install_flag_sent counts as not sent and is left as it is; text
    // that is not a JSON object is replaced by the false marker.
    const Case cases[] = {
        {"{\"install_flag_sent\": true}", false, false},
        {"{\"install_flag_sent\": false}", true, false},
        {"{}", true, false},
        {"[true]", true, true},
        {"not json", true, true},
    };
    for (const auto& c : cases)
    {
        config.createDirectory();
        config.getChildFile(upd::markerFileName).replaceWithText(c.marker, false, false, nullptr);
        const auto check = makeCheck();
        EXPECT_EQ(check->getNeedsInstallFlag(), c.needsFlag) << c.marker;
        EXPECT_EQ(markerText(), c.rewritten ? markerFalse : juce::String(c.marker)) << c.marker;
    }

    config.getChildFile(upd::markerFileName).deleteFile();
    config.getChildFile(upd::markerFileName).createDirectory();
    // A folder at the marker's path still leaves the flag due.
    EXPECT_TRUE(makeCheck()->getNeedsInstallFlag());
}

TEST_F(UpdateCheckConstruction, LoadsTheCache)
{
    writeCache({ordinaryOffer("1.2.5"), 1234, "1.1"});
    const auto check = makeCheck();
    EXPECT_EQ(check->getCachedManifest(), ordinaryOffer("1.2.5"));
    EXPECT_EQ(check->getLastCheckMs(), 1234);
    EXPECT_EQ(check->getAcknowledgedVersion(), "1.1");
    EXPECT_EQ(check->currentResult(),
              (upd::UpdateCheckResult{true, "1.2", "https://example.org/get", false}));
    // The current version makeCheck passes is 1.0, so the result is deriveResult for the cached
    // offer against 1.0, with 1.2.5 cut down to 1.2.
    EXPECT_EQ(check->currentResult(), upd::UpdateCheck::deriveResult(ordinaryOffer("1.2.5"), "1.0"));
    EXPECT_EQ(upd::UpdateCheck::majorMinor("1.2.5"), "1.2");
    EXPECT_TRUE(check->shouldShowDownloadIcon());
}

TEST_F(UpdateCheckFetch, ASuccessfulFetchIsCachedReportedAndRecordsTheInstallFlag)
{
    server.respondWithJson(R"({"version": "1.1.2", "url": "https://example.org/get", "min_version": "",
                               "enabled": true, "critical": false, "extra": [1, 2]})");
    const auto check = makeCheck();
    std::vector<upd::UpdateCheckResult> results;
    check->onResult = [&](const upd::UpdateCheckResult& result) { results.push_back(result); };

    const auto before = juce::Time::currentTimeMillis();
    // runCheck is bracketed by two clock reads so the stored check time can be shown to fall
    // between them.
    runCheck(*check);
    const auto after = juce::Time::currentTimeMillis();

    ASSERT_EQ(server.requests().size(), 1u);
    // The request carries f=1 because the fresh marker says the flag has not been sent.
    EXPECT_EQ(server.requestLine(0), "GET /downloads/zqr-mivo.json?v=1.0&os=linux&p=standalone&f=1 HTTP/1.1");
    EXPECT_TRUE(server.requests()[0].contains("\r\nAccept: application/json\r\n"));

    // 1.1.2 is reported as 1.1, and the unknown extra key is ignored.
    const upd::UpdateCheckResult expected{true, "1.1", "https://example.org/get", false};
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], expected);
    EXPECT_EQ(check->currentResult(), expected);
    EXPECT_TRUE(check->shouldShowDownloadIcon());

    EXPECT_GE(check->getLastCheckMs(), before);
    EXPECT_LE(check->getLastCheckMs(), after);
    // The cache file is rewritten with the fetch time and the new offer, and an empty acknowledged
    // version.
    EXPECT_EQ(cacheText(),
              "{\r\n  \"last_check_ms\": " + juce::String(check->getLastCheckMs()) +
                  ",\r\n  \"version\": \"1.1.2\",\r\n  \"url\": \"https://example.org/get\",\r\n"
                  "  \"enabled\": true,\r\n  \"critical\": false,\r\n  \"min_version\": \"\",\r\n"
                  "  \"acknowledged_version\": \"\"\r\n}");
    // The marker records the flag as sent only after this successful fetch, and the claim is
    // released.
    EXPECT_EQ(markerText(), markerTrue);
    EXPECT_FALSE(check->getNeedsInstallFlag());
    EXPECT_FALSE(check->getHoldsInstallFlagClaim());

    // A restart starts from the cache and never sends the flag again.
    const auto restarted = makeCheck();
    EXPECT_EQ(restarted->getCachedManifest(), check->getCachedManifest());
    EXPECT_EQ(restarted->getLastCheckMs(), check->getLastCheckMs());
    EXPECT_FALSE(restarted->getNeedsInstallFlag());
    runCheck(*restarted);
    ASSERT_EQ(server.requests().size(), 2u);
    // The second request has no f=1, since the restarted check read a true marker.
    EXPECT_EQ(server.requestLine(1), "GET /downloads/zqr-mivo.json?v=1.0&os=linux&p=standalone HTTP/1.1");
}

TEST_F(UpdateCheckFetch, TheStatusCodeDoesNotMatterOnlyTheBody)
{
    // A 404 carrying a valid manifest body is still taken as the offer.
    server.respondWith({404, R"({"version": "1.3", "url": "https://example.org/get"})", false});
    const auto check = makeCheck();
    runCheck(*check);
    EXPECT_EQ(check->currentResult().version, "1.3");
    EXPECT_TRUE(check->currentResult().updateAvailable);
}

TEST_F(UpdateCheckFetch, AFailedFetchChangesNothingAndGivesTheInstallFlagBack)
{
    const auto check = makeCheck();
    int calls = 0;
    check->onResult = [&](const upd::UpdateCheckResult&) { ++calls; };

    // A hang-up, an empty body, JSON that is not an object, plain text, an error page, a manifest
    // without a version and one with an empty version each count as a failed fetch.
    const mivo::test::LocalManifestServer::Response failures[] = {
        {200, "", true},
        {200, "", false},
        {200, "[]", false},
        {200, "null", false},
        {200, "plain text", false},
        {500, "<html><body><h1>Internal Server Error</h1></body></html>", false},
        {200, R"({"url": "https://example.org/get"})", false},
        {200, R"({"version": ""})", false},
    };
    // Counts the requests made so far, so each iteration can check that exactly one more arrived.
    size_t expectedRequests = 0;
    for (const auto& failure : failures)
    {
        server.respondWith(failure);
        runCheck(*check);
        ++expectedRequests;
        ASSERT_EQ(server.requests().size(), expectedRequests) << failure.body;
        // The claim went back, so every check sends the flag again.
        EXPECT_TRUE(server.requestLine(expectedRequests - 1).contains("&f=1 ")) << failure.body;
        EXPECT_FALSE(check->getHoldsInstallFlagClaim()) << failure.body;
        EXPECT_TRUE(check->getNeedsInstallFlag());
    }
    // No failure reached onResult, left a cache, or set the marker to true.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(check->getCachedManifest().has_value());
    EXPECT_EQ(check->getLastCheckMs(), 0);
    EXPECT_FALSE(config.getChildFile(upd::cacheFileName).exists());
    EXPECT_EQ(markerText(), markerFalse);
}

TEST_F(UpdateCheckFetch, AFailedFetchKeepsTheEarlierCache)
{
    writeCache({ordinaryOffer("1.2"), 1234, "1.1"});
    const auto before = cacheText();
    const auto check = makeCheck();
    // A 503 with a body that is not JSON fails, so both the cache file text and the loaded state
    // stay as written.
    server.respondWith({503, "Service Unavailable", false});
    runCheck(*check);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(cacheText(), before);
    EXPECT_EQ(check->getCachedManifest(), ordinaryOffer("1.2"));
    EXPECT_EQ(check->getLastCheckMs(), 1234);
}

TEST_F(UpdateCheckFetch, TwoInstancesOnOneFolderSendTheInstallFlagOnce)
{
    // Both checks share the fixture's config folder, and so its marker file.
    server.respondWithJson(offer("1.1"));
    const auto first = makeCheck();
    const auto second = makeCheck();
    ASSERT_TRUE(first->getNeedsInstallFlag());
    ASSERT_TRUE(second->getNeedsInstallFlag());

    // The first holds the claim while its request is unanswered; the second checks meanwhile.
    server.holdAnswers(true);
    // Calling timerCallback directly starts the fetch without waiting for the timer.
    first->timerCallback();
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(first->getHoldsInstallFlagClaim());
    second->timerCallback();
    ASSERT_TRUE(server.waitForRequests(2));
    // The second check finds the claim taken and requests without f=1, even though its own marker
    // read said the flag was due.
    EXPECT_FALSE(second->getHoldsInstallFlagClaim());
    EXPECT_TRUE(server.requestLine(0).contains("&f=1 "));
    EXPECT_FALSE(server.requestLine(1).contains("f=1"));

    server.holdAnswers(false);
    // Waits for both background threads to end, then pumps more messages so results they posted to
    // the message thread are handled before the marker is read.
    ASSERT_TRUE(mivo::test::LocalManifestServer::pumpUntil(
        [&] { return !first->isThreadRunning() && !second->isThreadRunning(); }));
    mivo::test::pumpMessages(30);
    EXPECT_EQ(markerText(), markerTrue);
    EXPECT_FALSE(first->getNeedsInstallFlag());

    // The second read the marker before the first sent the flag; it must not send it again.
    runCheck(*second);
    ASSERT_EQ(server.requests().size(), 3u);
    EXPECT_FALSE(server.requestLine(2).contains("f=1"));
    // The second check no longer counts the flag as due after hearing the first one's result.
    EXPECT_FALSE(second->getNeedsInstallFlag());
}

TEST_F(UpdateCheckFetch, ChecksOnDifferentFoldersClaimIndependently)
{
    server.respondWithJson(offer("1.1"));
    const auto first = makeCheck(root.getChildFile("One"));
    const auto second = makeCheck(root.getChildFile("Two"));
    server.holdAnswers(true);
    first->timerCallback();
    second->timerCallback();
    ASSERT_TRUE(server.waitForRequests(2));
    // Each folder has its own claim, so both held requests hold one at the same time.
    EXPECT_TRUE(first->getHoldsInstallFlagClaim());
    EXPECT_TRUE(second->getHoldsInstallFlagClaim());
    // Released before the checks are destroyed, so the held connections can be answered.
    server.holdAnswers(false);
}

TEST_F(UpdateCheckFetch, TheOverrideFileRedirectsTheRequestWhenItIsAnHttpAddress)
{
    server.respondWithJson(offer("1.1"));
    // Port 1 on loopback is given to the constructor, so the request can reach the server only
    // through the override.
    const auto unreachable = "http://127.0.0.1:1/downloads/zqr-mivo.json";
    // Built directly rather than with makeCheck so it can take that address and a VST3 wrapper,
    // which gives p=vst3.
    const auto check = std::make_unique<upd::UpdateCheck>(
        unreachable, "1.0", juce::AudioProcessor::wrapperType_VST3, false, config);
    config.getChildFile(upd::addressOverrideFileName)
        .replaceWithText("\n   \n  " + server.address("/mirror/m.json?channel=beta") + "  \n", false, false,
                         nullptr);
    runCheck(*check);
    ASSERT_EQ(server.requests().size(), 1u);
    // The override's own query comes first, and the request parameters follow it.
    EXPECT_EQ(server.requestLine(0), "GET /mirror/m.json?channel=beta&v=1.0&os=linux&p=vst3&f=1 HTTP/1.1");
    EXPECT_TRUE(check->getCachedManifest().has_value());

    // An address of another kind is ignored for the default one.
    const auto defaultToServer = makeCheck();
    // A file address in the override is not acceptable, so the check falls back to makeCheck's
    // default address, which is the server's.
    config.getChildFile(upd::addressOverrideFileName)
        .replaceWithText("file:///etc/passwd", false, false, nullptr);
    runCheck(*defaultToServer);
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_TRUE(server.requestLine(1).startsWith("GET /downloads/zqr-mivo.json?"));
}

TEST_F(UpdateCheckSchedule, ASuccessfulCheckThatOfferedNothingIsNotRepeatedForSevenDays)
{
    struct Case
    {
        const char* what;
        juce::int64 lastCheckOffsetMs;
        const char* cachedVersion;
        bool fetches;
    };
    // Only a recent check whose cached version is no newer than 1.0 skips the fetch; a cached 1.2
    // offer fetches anyway, as do a check eight days old and a last check time in the future.
    const Case cases[] = {
        {"an hour ago, nothing offered", -hourMs, "1.0", false},
        {"just under seven days ago", -(7 * dayMs - 60000), "1.0", false},
        {"an hour ago, an offer cached", -hourMs, "1.2", true},
        {"eight days ago", -8 * dayMs, "1.0", true},
        {"in the future (clock set back)", dayMs, "1.0", true},
    };
    for (const auto& c : cases)
    {
        // Each case starts from an empty folder with a new cache and a true marker, so only the
        // schedule decides whether to fetch.
        config.deleteRecursively();
        writeCache(
            {ordinaryOffer(c.cachedVersion), juce::Time::currentTimeMillis() + c.lastCheckOffsetMs, ""});
        upd::writeMarkerFile(config, true);
        server.respondWithJson(offer("1.0"));
        const auto requestsBefore = server.requests().size();

        const auto check = makeCheck();
        runCheck(*check);
        // Extra pumping lets a fetch that did start finish before the requests are counted.
        mivo::test::pumpMessages(50);
        EXPECT_EQ(server.requests().size() - requestsBefore, c.fetches ? 1u : 0u) << c.what;
    }

    // Never checked (no cache): the fetch runs.
    config.deleteRecursively();
    const auto fresh = makeCheck();
    runCheck(*fresh);
    // Three of the five cases fetched, so the never-checked instance brings the total to four.
    EXPECT_EQ(server.requests().size(), 4u);
}

TEST_F(UpdateCheckSchedule, OneFetchAtATimeAndTheTimerFiresOnce)
{
    server.respondWithJson(offer("1.1"));
    const auto check = makeCheck();

    server.holdAnswers(true);
    check->timerCallback();
    ASSERT_TRUE(server.waitForRequests(1));
    // A second callback while the first fetch is still running must not start another one.
    check->timerCallback();
    mivo::test::pumpMessages(100);
    server.holdAnswers(false);
    ASSERT_TRUE(mivo::test::LocalManifestServer::pumpUntil([&] { return !check->isThreadRunning(); }));
    mivo::test::pumpMessages(30);
    EXPECT_EQ(server.requests().size(), 1u);

    // A restart of the timer before it fires postpones the one check; the timer is one-shot.
    const auto later = makeCheck(root.getChildFile("Other"));
    // The 300 ms timer is restarted after 200 ms, so nothing has fired 400 ms in; the single fire
    // comes later.
    later->startTimer(300);
    mivo::test::pumpMessages(200);
    later->startTimer(300);
    mivo::test::pumpMessages(200);
    EXPECT_EQ(server.requests().size(), 1u);
    ASSERT_TRUE(server.waitForRequests(2));
    // The timer stops itself after firing, so further pumping brings no third request.
    EXPECT_FALSE(later->isTimerRunning());
    mivo::test::pumpMessages(400);
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(UpdateCheckAcknowledgement, BadgeRules)
{
    struct Case
    {
        upd::UpdateManifest manifest;
        const char* acknowledged;
        bool shown;
    };
    // An ordinary offer shows the badge unless the acknowledged version is at least its major and
    // minor, compared as numbers: 1.10 covers 1.2, and 1.2.9 counts as 1.2. An offer no newer than
    // the current 1.0 never shows, and neither does one with no url.
    const Case cases[] = {
        {ordinaryOffer("1.2"), "", true},
        {ordinaryOffer("1.2"), "1.1", true},
        {ordinaryOffer("1.2"), "1.2", false},
        {ordinaryOffer("1.2.9"), "1.2", false},
        {ordinaryOffer("1.2"), "1.10", false},
        {ordinaryOffer("1.0"), "", false},
        // The cache's acknowledged version plays no part for a critical offer.
        {criticalOffer("1.2"), "1.2", true},
        {{"1.2", "", true, false, ""}, "", false},
    };
    for (const auto& c : cases)
    {
        writeCache({c.manifest, 1, c.acknowledged});
        EXPECT_EQ(makeCheck()->shouldShowDownloadIcon(), c.shown)
            << c.manifest.version << (c.manifest.critical ? " critical" : "") << " acknowledged "
            << c.acknowledged;
    }
}

TEST_F(UpdateCheckAcknowledgement, ACriticalOfferIsAcknowledgedInEveryInstanceUntilTheProcessEnds)
{
    writeCache({criticalOffer("1.2"), 1, ""});
    const auto elsewhere = root.getChildFile("Elsewhere");
    // other holds the same critical offer in another folder; it hears the change too but keeps its
    // badge.
    upd::saveCacheFile(elsewhere, {criticalOffer("1.2"), 1, ""});
    {
        const auto first = makeCheck();
        const auto second = makeCheck();
        const auto other = makeCheck(elsewhere);
        std::vector<bool> badges[3];
        first->onResult = [&](const upd::UpdateCheckResult&)
        { badges[0].push_back(first->shouldShowDownloadIcon()); };
        second->onResult = [&](const upd::UpdateCheckResult&)
        { badges[1].push_back(second->shouldShowDownloadIcon()); };
        other->onResult = [&](const upd::UpdateCheckResult&)
        { badges[2].push_back(other->shouldShowDownloadIcon()); };
        ASSERT_TRUE(first->shouldShowDownloadIcon());
        ASSERT_TRUE(second->shouldShowDownloadIcon());

        // Acknowledging a critical offer hides it at once in the second instance on the same
        // folder too, and writes the version to the cache file.
        first->acknowledgeCurrentOffer();
        EXPECT_FALSE(first->shouldShowDownloadIcon());
        EXPECT_FALSE(second->shouldShowDownloadIcon());
        EXPECT_EQ(first->getAcknowledgedVersion(), "1.2");
        EXPECT_TRUE(cacheText().contains("\"acknowledged_version\": \"1.2\""));

        // Every instance hears of it on the message thread and refreshes its badge.
        mivo::test::pumpMessages(50);
        // Each instance got exactly one onResult, and only other still shows the badge.
        EXPECT_EQ(badges[0], std::vector<bool>{false});
        EXPECT_EQ(badges[1], std::vector<bool>{false});
        EXPECT_EQ(badges[2], std::vector<bool>{true});
        EXPECT_TRUE(other->shouldShowDownloadIcon());
    }
    // Once the last instance is gone the acknowledgement is forgotten.
    EXPECT_TRUE(makeCheck()->shouldShowDownloadIcon());
}

TEST_F(UpdateCheckAcknowledgement, AnOrdinaryOfferStaysAcknowledgedUntilANewerOne)
{
    writeCache({ordinaryOffer("1.2.1"), 77, ""});
    {
        const auto check = makeCheck();
        int calls = 0;
        check->onResult = [&](const upd::UpdateCheckResult&) { ++calls; };
        ASSERT_TRUE(check->shouldShowDownloadIcon());
        // Acknowledging stores the offer's major and minor, 1.2 for 1.2.1, while keeping the
        // cached offer and its last-check time of 77.
        check->acknowledgeCurrentOffer();
        EXPECT_FALSE(check->shouldShowDownloadIcon());
        mivo::test::pumpMessages(50);
        // No change message for an ordinary offer: the overlay refreshes the badge itself.
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(upd::loadCacheFile(config), (upd::CachedState{ordinaryOffer("1.2.1"), 77, "1.2"}));
    }
    // A new instance reads the stored acknowledgement and keeps the badge hidden.
    EXPECT_FALSE(makeCheck()->shouldShowDownloadIcon());

    writeCache({ordinaryOffer("1.3"), 77, "1.2"});
    // 1.3 is newer than the acknowledged 1.2, so the badge comes back.
    EXPECT_TRUE(makeCheck()->shouldShowDownloadIcon());
}

TEST_F(UpdateCheckAcknowledgement, NothingToAcknowledgeWritesNothing)
{
    {
        const auto check = makeCheck();
        // With no cached offer, acknowledging creates no cache file.
        check->acknowledgeCurrentOffer();
        EXPECT_FALSE(config.getChildFile(upd::cacheFileName).exists());
    }
    writeCache({ordinaryOffer("1.0"), 5, ""});
    const auto before = cacheText();
    const auto check = makeCheck();
    // An offer of 1.0 is no newer than the current version, so there is nothing to acknowledge and
    // the file stays untouched.
    check->acknowledgeCurrentOffer();
    EXPECT_EQ(check->getAcknowledgedVersion(), "");
    EXPECT_EQ(cacheText(), before);
}

// Regression: an answer of a byte-order mark alone (or a mark and one byte) made the decoding
// of the body read past its end.
TEST(ManifestDownloadBody, AShortBodyIsDecodedFromItsOwnBytes)
{
    // A bare server without the fixture, since only ManifestDownload is under test here.
    mivo::test::LocalManifestServer server;
    const struct
    {
        const char* bytes;
        const char* text;
    } cases[] = {{"", ""}, {"\xef\xbb\xbf", ""}, {"\xef\xbb\xbf{", "{"}};
    for (const auto& c : cases)
    {
        // The server sends the string's UTF-8 bytes, so the body is exactly the bytes of this
        // case.
        server.respondWithJson(juce::String::fromUTF8(c.bytes));
        const auto download = upd::ManifestDownload::start(juce::URL(server.address()));
        ASSERT_TRUE(download->waitUntilFinished(10000));
        // A leading mark is dropped and the rest is kept, so the three cases decode to empty,
        // empty and a single brace.
        EXPECT_EQ(download->takeBody(), std::optional<juce::String>(c.text));
    }
}
