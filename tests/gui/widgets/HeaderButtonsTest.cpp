/*
 * Tests the header's transport, settings and drum buttons through direct mouse presses, timer
 * ticks and rendered pixels: what each press reports, when the shown state follows a poll, when
 * the buttons repaint, that they never take keyboard focus, and which colours their icons use in
 * the dark scheme.
 */
#include "gui/widgets/DrumIconButton.h"
#include "gui/widgets/SettingsButton.h"
#include "gui/widgets/TransportButton.h"
#include "tests/gui/widgets/WidgetFixture.h"
#include "tools/mivo-snapshot/WidgetGallery.h"

#include <vector>

namespace mivo::gui_test
{
namespace
{
using HeaderButtons = WidgetFixture;
} // namespace

TEST_F(HeaderButtons, TransportPressAsksForTheOppositeAndThePollShowsTheClock)
{
    TransportButton transport;
    // Stands in for the clock that the provider polls.
    bool clockPlaying = false;
    std::vector<bool> asked;
    transport.isPlayingProvider = [&] { return clockPlaying; };
    transport.onToggle = [&](bool play) { asked.push_back(play); };

    // With the clock stopped, the press asks to play, yet the button keeps showing stopped until a
    // tick polls.
    press(transport, {10.0f, 10.0f});
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_FALSE(transport.isShowingPlaying()) << "the press shows nothing itself";

    clockPlaying = true; // started elsewhere (the space key)
    tick(transport);
    EXPECT_TRUE(transport.isShowingPlaying());
    press(transport, {10.0f, 10.0f});
    // Now that it shows playing, the next press asks to stop.
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));

    transport.setPlayingState(true); // the owner's handler; the clock did not follow
    clockPlaying = false;
    // The tick's poll overrides the state the owner set, so what is shown follows the clock.
    tick(transport);
    EXPECT_FALSE(transport.isShowingPlaying());
}

TEST_F(HeaderButtons, TransportRepaintsOnlyOnAChange)
{
    TransportButton transport;
    transport.setBounds(0, 0, 72, 44);
    auto& counter = countRepaints(transport);
    transport.isPlayingProvider = [] { return false; };
    // Five polls that each see stopped, then setting stopped again, leave nothing to repaint.
    tick(transport, 5);
    transport.setPlayingState(false);
    EXPECT_EQ(counter.repaints, 0);
    transport.setPlayingState(true);
    EXPECT_EQ(counter.repaints, 1);
}

TEST_F(HeaderButtons, SettingsPressesReportOpenThenClosed)
{
    SettingsButton settings;
    std::vector<bool> reported;
    settings.onToggle = [&](bool open) { reported.push_back(open); };
    press(settings, {10.0f, 10.0f});
    // The second press closes it again and reports false.
    press(settings, {10.0f, 10.0f});
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
    EXPECT_FALSE(settings.isOpen());
}

TEST_F(HeaderButtons, SettingsDownloadFlagRepaintsOnlyOnAChange)
{
    SettingsButton settings;
    settings.setBounds(0, 0, 72, 44);
    auto& counter = countRepaints(settings);
    settings.setShowDownloadIcon(true);
    // Setting the same flag again repaints nothing: one repaint, then a second only for the change
    // to false.
    settings.setShowDownloadIcon(true);
    EXPECT_EQ(counter.repaints, 1);
    settings.setShowDownloadIcon(false);
    EXPECT_EQ(counter.repaints, 2);
}

TEST_F(HeaderButtons, DownloadIconFillsItsGrid)
{
    // The bounds run from 3 to 21 on both axes.
    EXPECT_EQ(SettingsButton::downloadIconPath().getBounds(),
              juce::Rectangle<float>(3.0f, 3.0f, 18.0f, 18.0f));
    // The same address on each call shows that the path is kept, not rebuilt.
    EXPECT_EQ(&SettingsButton::downloadIconPath(), &SettingsButton::downloadIconPath()) << "built once";
}

TEST_F(HeaderButtons, DrumCallsBackOnEveryPressAndKeepsItsState)
{
    DrumIconButton drum;
    int clicks = 0;
    drum.onClick = [&] { ++clicks; };
    // The button is made active first, so the presses can be seen to leave it unchanged.
    drum.setActive(true);
    press(drum, {10.0f, 10.0f});
    press(drum, {10.0f, 10.0f});
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(drum.isActive());
}

TEST_F(HeaderButtons, ButtonsTakeNoKeyboardFocus)
{
    TransportButton transport;
    SettingsButton settings;
    DrumIconButton drum;
    for (juce::Component* button : std::initializer_list<juce::Component*>{&transport, &settings, &drum})
    {
        EXPECT_FALSE(button->getWantsKeyboardFocus());
        EXPECT_FALSE(button->getMouseClickGrabsKeyboardFocus());
    }
}

TEST_F(HeaderButtons, IconPixels)
{
    const auto& dark = ColorScheme::dark();
    // The scheme's colours are pinned first, so the pixel checks below test the icons and not the
    // palette.
    ASSERT_EQ(hex(dark.textHeader), "#b0b0b0");
    ASSERT_EQ(hex(dark.accent), "#9b74f6");

    TransportButton transport;
    transport.setBounds(0, 0, 72, 44);
    EXPECT_EQ(hex(pixel(snapshot::renderWidget(transport, dark), 36, 22)), "#b0b0b0");
    transport.setPlayingState(true);
    EXPECT_EQ(hex(pixel(snapshot::renderWidget(transport, dark), 36, 22)), "#9b74f6");

    SettingsButton settings;
    settings.setBounds(0, 0, 72, 44);
    const auto gear = snapshot::renderWidget(settings, dark);
    EXPECT_EQ(hex(pixel(gear, 36, 19)), "#b0b0b0");
    // The gear's middle at (36, 22) is a hole that shows the background, while (36, 19) lies on
    // the gear.
    EXPECT_EQ(hex(pixel(gear, 36, 22)), hex(dark.background));
    settings.setOpen(true);
    EXPECT_EQ(hex(pixel(snapshot::renderWidget(settings, dark), 36, 19)), "#9b74f6");
    settings.setShowDownloadIcon(true);
    const auto download = snapshot::renderWidget(settings, dark);
    // The arrow's shaft runs down the middle, where the gear has its hole.
    EXPECT_TRUE(near(pixel(download, 36, 22), dark.accent, 24)) << hex(pixel(download, 36, 22));

    DrumIconButton drum;
    drum.setBounds(0, 0, 72, 44);
    const auto idle = snapshot::renderWidget(drum, dark);
    drum.setActive(true);
    const auto active = snapshot::renderWidget(drum, dark);
    EXPECT_GT(countPixels(idle, dark.textHeader), 20);
    // The idle icon in textHeader and the active icon in accent must cover the same number of
    // pixels.
    EXPECT_EQ(countPixels(idle, dark.textHeader), countPixels(active, dark.accent));
}

} // namespace mivo::gui_test
