/*
 * Checks the update notice in the settings overlay and the download badge on the settings button.
 * The manifest comes either from a cache file written beforehand or from a local loopback server.
 * cacheOffer writes the cache that an earlier fetch would leave, so the overlay reads it when it
 * opens. SettingsUpdateOverLoopback instead points the update check at the server through an
 * address override file, starts the check's timer by opening the editor, fires the timer at once,
 * and pumps messages until the manifest lands in the cache. Tests then read the notice's text,
 * colours and place, the badge, and the pages a press hands to the fixture's page opener.
 */
#include "core/bindings/update/ManifestFiles.h"
#include "core/bindings/update/ManifestRequest.h"
#include "gui/platform/WebAddresses.h"
#include "gui/widgets/SettingsButton.h"
#include "tests/core/bindings/update/LocalManifestServer.h"
#include "tests/gui/overlays/SettingsOverlayFixture.h"

namespace mivo::gui_test
{
namespace
{
class SettingsUpdateNotice : public SettingsOverlayFixture
{
protected:
    // A cached manifest, as an earlier run's fetch would have left it.
    void cacheOffer(const juce::String& version, const juce::String& url)
    {
        // The saved entry pairs the manifest with the current time and leaves its third part
        // default-constructed.
        core::bindings::update::UpdateManifest manifest;
        manifest.version = version;
        manifest.url = url;
        core::bindings::update::saveCacheFile(configFolder(),
                                              {manifest, juce::Time::currentTimeMillis(), {}});
    }

    // The control surface's settings button, its badge as the check decides now.
    SettingsButton& addSettingsButton()
    {
        // The badge is refreshed first, so the button reflects the cache as it stands now rather
        // than as it stood when the editor was built.
        editor->refreshSettingsBadge();
        return *editor->settingsButton;
    }
};

// An editor on a manifest served over loopback, its update check's start delay run at once.
class SettingsUpdateOverLoopback : public SettingsUpdateNotice
{
protected:
    void serve(const juce::String& url)
    {
        // The server answers with a manifest offering 1.2 at the given address. The address is
        // spliced into the JSON as given, so any escaping the caller wrote stands in the body.
        server.respondWithJson(R"({"version": "1.2", "url": ")" + url + R"("})");
        // The override file in the config folder sends the check's fetch to this server.
        configFolder()
            .getChildFile(core::bindings::update::addressOverrideFileName)
            .replaceWithText(server.address());
        openSettings();
        editor->setSettingsOpen(false);
        addSettingsButton();
        auto& check = processor->getUpdateCheck();
        EXPECT_TRUE(check.isTimerRunning());
        // The check waits 4000 ms before its first fetch, and tick fires the timer now instead.
        EXPECT_EQ(check.getTimerInterval(), 4000);
        tick(check);
        // pumpUntil runs the message loop until the fetched manifest is cached. Its result feeds
        // the check, so a fetch that never arrives fails here.
        EXPECT_TRUE(
            mivo::test::LocalManifestServer::pumpUntil([&] { return check.getCachedManifest().has_value(); }))
            << "the manifest arrived";
    }

    mivo::test::LocalManifestServer server;
};
} // namespace

TEST_F(SettingsUpdateNotice, AnOfferShowsThreeLinesAboveTheTutorialRow)
{
    cacheOffer("1.2.7", "https://korvelaudio.com/downloads/zqr-mivo-1.2");
    auto& settings = openSettings();
    auto& notice = settings.getUpdateNotice();
    ASSERT_TRUE(notice.isVisible());
    // The two message lines plus the link text as a third line make up the three lines counted
    // below.
    EXPECT_EQ(notice.message, "NEW VERSION 1.2 IS OUT\nDOWNLOAD IT FREE AT\n");
    EXPECT_EQ(notice.linkText, WebAddresses::makerHost);
    EXPECT_EQ(notice.textColour, processor->colorScheme.textPrimary);
    EXPECT_EQ(notice.linkColour, processor->colorScheme.accent);

    // Row 24, body font 16.
    EXPECT_EQ(notice.font.getHeight(), 16.0f);
    EXPECT_EQ(notice.lineSpacing, 8.0f);
    EXPECT_EQ(notice.topInset, 4);
    EXPECT_EQ(notice.getX(), 12);
    // The notice starts two 24-pixel rows below y 74, at y 122.
    EXPECT_EQ(notice.getY(), 74 + 2 * 24);
    EXPECT_EQ(notice.getWidth(), 319);
    juce::TextLayout layout;
    layout.createLayout(notice.buildString(), 100000.0f);
    EXPECT_EQ(layout.getNumLines(), 3);
    // The height is the top inset of 4 plus the laid-out text height, rounded up.
    EXPECT_EQ(notice.getHeight(), 4 + static_cast<int>(std::ceil(layout.getHeight())));
    // The tutorial row moves down to one 24-pixel row below the notice's bottom edge.
    EXPECT_EQ(settings.getLabel("tutorial")->getY(), notice.getBottom() + 24);

    const auto image = render(settings);
    saveToGallery(image, "settings-update-notice");
    // More than 20 pixels within a tolerance of 40 of the accent colour show that the link is
    // drawn in it.
    EXPECT_GT(countPixels(image.getClippedImage(notice.getBounds()), processor->colorScheme.accent, 40), 20)
        << "the domain in the accent colour";
}

TEST_F(SettingsUpdateNotice, NoOfferHidesTheNotice)
{
    cacheOffer("1.0", "https://korvelaudio.com/x");
    auto& settings = openSettings();
    EXPECT_FALSE(settings.getUpdateNotice().isVisible());
    // With no notice, the tutorial label takes the notice's slot at 74 + 2 × 24.
    EXPECT_EQ(settings.getLabel("tutorial")->getY(), 74 + 2 * 24);
}

TEST_F(SettingsUpdateNotice, APressOpensTheOfferOnceAcknowledgesItAndClearsTheBadge)
{
    const juce::String url = "https://korvelaudio.com/downloads/zqr-mivo-1.2";
    cacheOffer("1.2", url);
    auto& settings = openSettings();
    auto& button = addSettingsButton();
    EXPECT_TRUE(button.isShowingDownloadIcon());

    settings.mouseDown(mouseEvent(settings.getUpdateNotice(), {5.0f, 5.0f}));
    // One press anywhere on the notice opens the offer's address exactly once, clears the badge,
    // and records 1.2 as acknowledged in the cache file.
    EXPECT_EQ(webPages.pages(), juce::StringArray(url));
    EXPECT_FALSE(button.isShowingDownloadIcon());
    EXPECT_TRUE(settings.getUpdateNotice().isVisible()) << "the notice stays";
    const auto cache = configFolder().getChildFile("update-check.json").loadFileAsString();
    EXPECT_TRUE(cache.contains("\"acknowledged_version\": \"1.2\"")) << cache;
}

TEST_F(SettingsUpdateNotice, LinksOpenTheManualAndTheFullProductPage)
{
    auto& settings = openSettings();
    settings.mouseDown(mouseEvent(*settings.getLabel("manual"), {3.0f, 3.0f}));
    settings.mouseDown(mouseEvent(*settings.getLabel("fullVersion"), {3.0f, 3.0f}));
    EXPECT_EQ(webPages.pages(), juce::StringArray(WebAddresses::manualPage, WebAddresses::fullVersionPage));
    // Every launch passes the desktop opener as its first argument.
    for (const auto& launch : webPages.launches)
        EXPECT_EQ(launch[0], WebPageOpener::desktopOpener);
}

TEST_F(SettingsUpdateOverLoopback, AFetchedOfferShowsTheBadgeAndTheNotice)
{
    serve("https://korvelaudio.com/downloads/zqr-mivo-1.2");
    EXPECT_TRUE(editor->settingsButton->isShowingDownloadIcon());
    editor->setSettingsOpen(true);
    EXPECT_TRUE(overlay().getUpdateNotice().isVisible());
}

TEST_F(SettingsUpdateOverLoopback, AnOfferNotFitForTheBrowserShowsNothing)
{
    // Neither address is accepted: one is not a web address, and the other carries quote and
    // dollar characters.
    for (const auto* url : {"file:///bin/sh", "https://h/\\\"$(id)\\\""})
    {
        serve(url);
        EXPECT_FALSE(editor->settingsButton->isShowingDownloadIcon()) << url;
        editor->setSettingsOpen(true);
        EXPECT_FALSE(overlay().getUpdateNotice().isVisible()) << url;
        overlay().mouseDown(mouseEvent(overlay().getUpdateNotice(), {5.0f, 5.0f}));
        EXPECT_TRUE(webPages.launches.empty()) << url;
        // The editor and processor are dropped so that the next serve builds both afresh against
        // the new response.
        editor.reset();
        processor.reset();
    }
}

} // namespace mivo::gui_test
