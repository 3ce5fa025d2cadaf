#include "core/bindings/update/ManifestFiles.h"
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
        core::bindings::update::UpdateManifest manifest;
        manifest.version = version;
        manifest.url = url;
        core::bindings::update::saveCacheFile(configFolder(),
                                              {manifest, juce::Time::currentTimeMillis(), {}});
    }
};
} // namespace

TEST_F(SettingsUpdateNotice, AnOfferShowsThreeLinesAboveTheTutorialRow)
{
    cacheOffer("1.2.7", "https://korvelaudio.com/downloads/zqr-mivo-1.2");
    auto& settings = openSettings();
    auto& notice = settings.getUpdateNotice();
    ASSERT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.message, "NEW VERSION 1.2 IS OUT\nDOWNLOAD IT FREE AT\n");
    EXPECT_EQ(notice.linkText, SettingsOverlay::noticeDomain);
    EXPECT_EQ(notice.textColour, processor->colorScheme.textPrimary);
    EXPECT_EQ(notice.linkColour, processor->colorScheme.accent);

    // Row 24, body font 16.
    EXPECT_EQ(notice.font.getHeight(), 16.0f);
    EXPECT_EQ(notice.lineSpacing, 8.0f);
    EXPECT_EQ(notice.topInset, 4);
    EXPECT_EQ(notice.getX(), 12);
    EXPECT_EQ(notice.getY(), 74 + 2 * 24);
    EXPECT_EQ(notice.getWidth(), 319);
    juce::TextLayout layout;
    layout.createLayout(notice.buildString(), 100000.0f);
    EXPECT_EQ(layout.getNumLines(), 3);
    EXPECT_EQ(notice.getHeight(), 4 + static_cast<int>(std::ceil(layout.getHeight())));
    EXPECT_EQ(settings.getLabel("tutorial")->getY(), notice.getBottom() + 24);

    const auto image = render(settings);
    saveToGallery(image, "settings-update-notice");
    EXPECT_GT(countPixels(image.getClippedImage(notice.getBounds()), processor->colorScheme.accent, 40), 20)
        << "the domain in the accent colour";
}

TEST_F(SettingsUpdateNotice, NoOfferHidesTheNotice)
{
    cacheOffer("1.0", "https://korvelaudio.com/x");
    auto& settings = openSettings();
    EXPECT_FALSE(settings.getUpdateNotice().isVisible());
    EXPECT_EQ(settings.getLabel("tutorial")->getY(), 74 + 2 * 24);
}

} // namespace mivo::gui_test
