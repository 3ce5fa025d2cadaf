/*
 * Tests the settings overlay, opened through the editor in SettingsOverlayFixture, for its layout
 * in the plug-in and standalone wrappers and its outside-press closing rule, which has a 100 ms
 * grace period and must survive the clock wrapping round. They also cover Escape and Tab handling,
 * and how dropdown, tempo and toggle choices reach the processor's fields, parameters and saved
 * settings file. Theme choice and the MIDI output port list are checked too, the port list built
 * from a fake backend that the SettingsPortList fixture installs before the editor opens. The test
 * bed's clock, temporary home and processor are shared by every test.
 */
#include "core/bindings/parameters/ParameterIds.h"
#include "gui/look/SchemeColourId.h"
#include "gui/platform/MillisecondClock.h"
#include "tests/gui/overlays/SettingsOverlayFixture.h"
#include "tests/support/FakeMidiOutputBackend.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mivo::gui_test
{
namespace
{
using SettingsOverlayTest = SettingsOverlayFixture;

juce::Rectangle<int> rect(int x, int y, int w, int h)
{
    return {x, y, w, h};
}

// Reads back the settings file the processor writes into the temporary home's data folder, so
// tests can check what was saved.
juce::String settingsFileText(const mivo::test::TemporaryHome& home)
{
    return home.dataFolder().getChildFile("KorvelZQRMivo.settings").loadFileAsString();
}
} // namespace

TEST_F(SettingsOverlayTest, PluginLayoutPlacesEveryRowOnItsSlot)
{
    auto& settings = openSettings(Wrapper::plugin);
    // The plug-in overlay sits at (10, 73) and is 1030 by 384.
    EXPECT_EQ(settings.getBounds(), rect(10, 73, 1030, 384));
    EXPECT_EQ(settings.headerHeight(), 62);
    EXPECT_EQ(settings.rowHeight(), 24);
    EXPECT_EQ(settings.getCloseButton().getBounds(), rect(983, 11, 39, 39));

    // Slot n starts at y 74 + 24 * n, so slot 4 is at 170.
    const auto slot = [](int n) { return 74 + 24 * n; };
    const struct
    {
        const char* name;
        int x;
        int slot;
    } rows[] = {
        {"OUT - CHANNEL", 698, 0}, {"CHAOS MODE", 698, 2},   {"LINEAR GRID", 698, 3}, {"DRUM LENGTH", 698, 4},
        {"THEME", 355, 4},         {"BEAT MONITOR", 355, 5}, {"ANIMATION", 355, 6},   {"WINDOW SIZE", 355, 7},
    };
    for (const auto& row : rows)
    {
        auto* label = settings.getRowName(row.name);
        ASSERT_NE(label, nullptr) << row.name;
        EXPECT_EQ(label->getBounds(), rect(row.x, slot(row.slot), 171, 24)) << row.name;
    }
    // Without the port row, the channel dropdown takes slot 0.
    EXPECT_EQ(settings.getChannelDropdown().getBounds(), rect(869, slot(0), 159, 24));
    EXPECT_EQ(settings.getThemeDropdown().getBounds(), rect(526, slot(4), 159, 24));
    EXPECT_EQ(settings.getLabel("inst1")->getBounds(), rect(355, slot(1), 171, 24));
    EXPECT_EQ(settings.getLabel("rename2")->getBounds(), rect(526, slot(2), 159, 24));
    EXPECT_EQ(settings.getLabel("about")->getBounds(), rect(12, slot(0), 319, 24));
    EXPECT_EQ(settings.getLabel("tutorial")->getBounds(), rect(12, slot(2), 319, 24))
        << "no notice: the tutorial closes up to slot 2";
    EXPECT_EQ(settings.getLabel("fullVersion")->getBounds(), rect(12, slot(4), 319, 24));
    EXPECT_FALSE(settings.getPortDropdown().isVisible());
    EXPECT_FALSE(settings.getTempoDisplay().isVisible());
    EXPECT_FALSE(settings.getRowName("OUT - PORT")->isVisible());
    EXPECT_TRUE(settings.getPortDropdown().getOptions().empty()) << "the plug-in never builds the port list";
    EXPECT_EQ(settings.getLabel("about")->getText(), "ABOUT Korvel ZQR Mivo v1.0");

    // The header height follows the width: 64 at 1050, 50 at 821 and 49 from 820 down, as the 400
    // case shows.
    for (const auto& [width, header] : {std::pair{1050, 64}, {821, 50}, {820, 49}, {400, 49}})
    {
        settings.setSize(width, 384);
        EXPECT_EQ(settings.headerHeight(), header) << width;
    }
}

TEST_F(SettingsOverlayTest, StandaloneShowsPortAndTempoAndItsListsStopAboveTheRoot)
{
    auto& settings = openSettings();
    const auto slot = [](int n) { return 74 + 24 * n; };
    // In standalone the port row takes slot 0 and pushes the channel and the tempo display down
    // one slot each.
    EXPECT_EQ(settings.getPortDropdown().getBounds(), rect(869, slot(0), 159, 24));
    EXPECT_EQ(settings.getChannelDropdown().getBounds(), rect(869, slot(1), 159, 24));
    EXPECT_EQ(settings.getTempoDisplay().getBounds(), rect(869, slot(2), 159, 24));
    EXPECT_EQ(settings.getChaosModeDropdown().getBounds(), rect(869, slot(4), 159, 24));
    EXPECT_EQ(settings.getLinearGridDropdown().getBounds(), rect(869, slot(5), 159, 24));
    EXPECT_EQ(settings.getDrumLengthDropdown().getBounds(), rect(869, slot(6), 159, 24));

    // Lists here use 28-pixel rows. The heights match an overlay top of 73. The linear grid box
    // then ends at 73 + 194 + 24 = 291, and 467 - 291 - 5 = 171, too little for its rows. The drum
    // length list is 144 = 5 * 28 + 4 and fits.
    const struct
    {
        SettingsDropdown& dropdown;
        int height;
        bool scrolls;
    } lists[] = {
        {settings.getThemeDropdown(), 195, true},
        {settings.getLinearGridDropdown(), 171, true},
        {settings.getDrumLengthDropdown(), 144, false},
    };
    for (const auto& list : lists)
    {
        list.dropdown.showDropdown();
        auto* popup = list.dropdown.getPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getRowHeight(), 28);
        EXPECT_EQ(popup->getHeight(), list.height);
        EXPECT_EQ(popup->getParentComponent(), &host) << "on the top-level component";
        EXPECT_EQ(popup->getContent().getHeight() > popup->getViewport().getHeight(), list.scrolls);
        popup->dismiss();
        mivo::test::runCallsPostedSoFar();
    }
    EXPECT_GT(settings.getThemeDropdown().getOptions().size(), 6u);
}

TEST_F(SettingsOverlayTest, OutsidePressesCloseOnlyFromTheHundredthMillisecondAndNotOnTheAboutCard)
{
    auto& settings = openSettings();
    int closes = 0;
    settings.onClose = [&closes] { ++closes; };
    juce::Component aboutCard, aboutChild;
    editor->getGuiRoot().addAndMakeVisible(aboutCard);
    aboutCard.addAndMakeVisible(aboutChild);
    settings.aboutCard = &aboutCard;
    auto& detector = settings.getClickOutsideDetector();
    auto& outside = editor->getGuiRoot();

    // The second start lies 40 ms below the uint32 maximum, so shownAt + 99 wraps round to 58. The
    // elapsed time must still come out as 99 and keep the overlay open.
    for (const juce::uint32 shownAt : {juce::uint32(5000), std::numeric_limits<juce::uint32>::max() - 40})
    {
        closes = 0;
        settings.setVisible(true);
        settings.shownAtMs = shownAt;
        clock.set(shownAt + 99); // wraps round for the second start
        detector.mouseDown(mouseEvent(outside, {5.0f, 5.0f}));
        EXPECT_TRUE(settings.isVisible()) << shownAt;

        // From 100 ms on, presses inside the About card's children, on a row name or on the
        // overlay itself still keep it open.
        clock.set(shownAt + 100);
        detector.mouseDown(mouseEvent(aboutChild, {1.0f, 1.0f}));
        detector.mouseDown(mouseEvent(*settings.getRowName("THEME"), {1.0f, 1.0f}));
        detector.mouseDown(mouseEvent(settings, {500.0f, 300.0f}));
        EXPECT_TRUE(settings.isVisible()) << "the About card, a row name and the background keep it";
        EXPECT_EQ(closes, 0);

        // A press on the root then closes it and calls onClose once.
        detector.mouseDown(mouseEvent(outside, {5.0f, 5.0f}));
        EXPECT_FALSE(settings.isVisible());
        EXPECT_EQ(closes, 1);
        detector.mouseDown(mouseEvent(outside, {5.0f, 5.0f}));
        EXPECT_EQ(closes, 1) << "a hidden overlay ignores presses";
    }
    // The overlay's pointer to the local card is cleared before the card goes out of scope.
    settings.aboutCard = nullptr;
}

TEST_F(SettingsOverlayTest, OpeningWatchesTheParentAndClosingStopsIt)
{
    auto& settings = openSettings();
    EXPECT_TRUE(settings.isVisible());
    EXPECT_TRUE(editor->getSettingsMask()->isVisible());
    // Opening records the clock's current time as the start of the grace period.
    EXPECT_EQ(settings.shownAtMs, clock.now());

    host.addToDesktop(0);
    host.setVisible(true);
    clock.advance(100);
    // The real press goes through the desktop peer and must reach the detector that the opener
    // installed.
    clickThroughPeer(editor->getGuiRoot(), {5, 5});
    EXPECT_FALSE(settings.isVisible()) << "a real press on the root reached the detector";
    EXPECT_FALSE(editor->getSettingsMask()->isVisible());

    editor->setSettingsOpen(true);
    clock.advance(100);
    editor->setSettingsOpen(false);
    EXPECT_FALSE(settings.isVisible());
    // Shown directly, the overlay has no detector watching it, so the press leaves it open.
    settings.setVisible(true); // shown without the opener: nothing watches
    clickThroughPeer(editor->getGuiRoot(), {5, 5});
    EXPECT_TRUE(settings.isVisible());
    host.removeFromDesktop();
}

TEST_F(SettingsOverlayTest, EscapeClosesTheOverlayAndTheEditorTakesTheKeys)
{
    auto& settings = openSettings();
    host.addToDesktop(0);
    host.setVisible(true);
    editor->setSettingsOpen(true);
    int closes = 0;
    const auto editorClose = settings.onClose;
    // The editor's own onClose still runs, so closing is counted without changing what the editor
    // does.
    settings.onClose = [&]
    {
        ++closes;
        editorClose();
    };
    // Tab walks from the overlay through its dropdowns.
    auto traversal = juce::KeyboardFocusTraverser().getAllComponents(&settings);
    for (auto* row : {"THEME", "LINEAR GRID", "CHAOS MODE", "DRUM LENGTH", "OUT - CHANNEL", "OUT - PORT"})
        EXPECT_NE(std::find(traversal.begin(), traversal.end(), settings.dropdownForRow(row)),
                  traversal.end())
            << row;
    // An unhandled key returns false. Escape closes the overlay, calls onClose once and gives the
    // editor the keyboard focus.
    EXPECT_FALSE(settings.keyPressed(juce::KeyPress('a')));
    EXPECT_TRUE(settings.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(settings.isVisible());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(editor->hasKeyboardFocus(false));
    host.removeFromDesktop();
}

TEST_F(SettingsOverlayTest, ChoicesReachTheParametersAndTheProcessor)
{
    auto& settings = openSettings();
    auto& p = *processor;
    // Counts the begin and end gestures sent for each parameter.
    GestureCounter gestures(p);

    // Each dropdown choice is written into its parameter inside one begin/end gesture.
    settings.getLinearGridDropdown().onChange(5); // "MIN", listed first
    EXPECT_EQ(p.apvts.getRawParameterValue(SettingsOverlay::linearGridParameterId)->load(), 5.0f);
    settings.getDrumLengthDropdown().onChange(4);
    EXPECT_EQ(p.apvts.getRawParameterValue(SettingsOverlay::noteDurationParameterId)->load(), 4.0f);
    EXPECT_EQ(gestures.begins(SettingsOverlay::linearGridParameterId), 1);
    EXPECT_EQ(gestures.ends(SettingsOverlay::noteDurationParameterId), 1);

    // Chaos mode stores 1 for id 1, and 0 for id 0 and for the unknown id 7. Each choice also
    // marks the parameters dirty.
    for (const auto& [id, stored] : {std::pair{1, 1}, {0, 0}, {7, 0}})
    {
        p.parametersDirty.store(false);
        settings.getChaosModeDropdown().onChange(id);
        EXPECT_EQ(p.chaosMode.load(), stored) << id;
        EXPECT_TRUE(p.parametersDirty.load()) << id;
    }

    // Channel ids set every channel's index: 0 gives 0, 17 gives 15 and 10 gives 9.
    for (const auto& [id, index] : {std::pair{0, 0}, {17, 15}, {10, 9}})
    {
        settings.getChannelDropdown().onChange(id);
        for (auto& channel : p.channels)
            EXPECT_EQ(channel.midiChannelIndex.load(), index) << id;
    }

    // Tempo is held between 40 and 240: 39 becomes 40, 241 becomes 240 and 97 stays.
    for (const auto& [value, tempo] : {std::pair{39, 40.0f}, {241, 240.0f}, {97, 97.0f}})
    {
        p.parametersDirty.store(false);
        settings.getTempoDisplay().onValueChanged(value);
        EXPECT_EQ(p.internalClockBpm.load(), tempo) << value;
        EXPECT_TRUE(p.parametersDirty.load());
    }

    // Refreshing reads the stored values back without sending gestures: grid id 5 shows "MIN",
    // channel id 10, chaos label "ZQR" for the stored 0, and tempo 97.
    const int before = gestures.totalBegins();
    settings.refreshAllStates();
    EXPECT_EQ(gestures.totalBegins(), before) << "a refresh is no gesture";
    EXPECT_EQ(settings.getLinearGridDropdown().getSelectedLabel(), "MIN");
    EXPECT_EQ(settings.getChannelDropdown().getSelectedId(), 10);
    EXPECT_EQ(settings.getChaosModeDropdown().getSelectedLabel(), "ZQR");
    EXPECT_EQ(settings.getTempoDisplay().getHeldValue(), 97.0);
}

TEST_F(SettingsOverlayTest, TempoThatIsNoNumberShowsTheDefault)
{
    auto& settings = openSettings();
    // NaN and infinity are not shown; the display falls back to 120.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        processor->internalClockBpm.store(bad);
        settings.refreshAllStates();
        EXPECT_EQ(settings.getTempoDisplay().getHeldValue(), 120.0);
    }
}

TEST_F(SettingsOverlayTest, DisplayTogglesFlipAndSaveAtOnce)
{
    auto& settings = openSettings();
    // Any stored value of 0.5 or above reads as ON here.
    processor->beatMonitor.store(0.5f);
    settings.refreshAllStates();
    EXPECT_EQ(settings.getBeatMonitorValue().getText(), "ON") << "0.5 counts as on";

    // A press on the value toggles the processor's field and saves the settings file at once.
    settings.mouseDown(mouseEvent(settings.getBeatMonitorValue(), {3.0f, 3.0f}));
    EXPECT_EQ(processor->beatMonitor.load(), 0.0f);
    EXPECT_EQ(settings.getBeatMonitorValue().getText(), "OFF");
    EXPECT_TRUE(settingsFileText(home).contains("name=\"beat_monitor\" val=\"0\"")) << settingsFileText(home);

    const bool animated = processor->xyMapAnimation.load();
    settings.mouseDown(mouseEvent(settings.getAnimationValue(), {3.0f, 3.0f}));
    EXPECT_EQ(processor->xyMapAnimation.load(), !animated);
    EXPECT_EQ(settings.getAnimationValue().getText(), animated ? "OFF" : "ON");
    EXPECT_TRUE(settingsFileText(home).contains(juce::String("name=\"xy_map_animation\" val=\"") +
                                                (animated ? "0" : "1") + "\""));

    int resets = 0;
    settings.onResetWindowSize = [&resets] { ++resets; };
    // Only the window size value fires onResetWindowSize; its row name and the overlay background
    // do nothing.
    settings.mouseDown(mouseEvent(settings.getWindowSizeValue(), {3.0f, 3.0f}));
    settings.mouseDown(mouseEvent(*settings.getRowName("WINDOW SIZE"), {3.0f, 3.0f}));
    settings.mouseDown(mouseEvent(settings, {500.0f, 300.0f}));
    EXPECT_EQ(resets, 1) << "the row name and the background do nothing";
}

TEST_F(SettingsOverlayTest, WindowSizeResetKeepsThePosition)
{
    // The processor is replaced before openSettings, so the editor opens at its stored 1500 by 667
    // size.
    processor = nullptr;
    makeProcessor();
    processor->editorWidth.store(1500);
    processor->editorHeight.store(667);
    auto& settings = openSettings();
    editor->setTopLeftPosition(7, 9);
    // The reset brings the editor back to 1050 by 467 while keeping its top-left at (7, 9).
    settings.mouseDown(mouseEvent(settings.getWindowSizeValue(), {3.0f, 3.0f}));
    EXPECT_EQ(editor->getBounds(), rect(7, 9, 1050, 467));
}

TEST_F(SettingsOverlayTest, LightThemeIsSavedAppliedAndRecoloursTheEditor)
{
    auto& settings = openSettings();
    int themeCalls = 0;
    // The callback recolours the editor, so the render below shows the new theme.
    processor->onThemeChanged = [&](const juce::String&)
    {
        ++themeCalls;
        editor->applyColorScheme();
    };
    const auto& options = settings.getThemeDropdown().getOptions();
    ASSERT_GE(options.size(), 2u);
    EXPECT_EQ(options[0], (SettingsDropdown::Option{0, "DARK"}));
    EXPECT_EQ(options[1], (SettingsDropdown::Option{1, "LIGHT"}));

    // Choosing id 1 sets the theme name to "Light", calls onThemeChanged once and saves the name.
    settings.getThemeDropdown().onChange(1);
    EXPECT_EQ(processor->currentThemeName, "Light");
    EXPECT_EQ(themeCalls, 1);
    EXPECT_TRUE(settingsFileText(home).contains("name=\"theme_name\" val=\"Light\""));
    EXPECT_EQ(hex(pixel(render(*editor), 5, 460)), "#f0f0f0");

    // An id with no theme option changes nothing, and an unknown current theme name selects id 0
    // after repopulating.
    settings.getThemeDropdown().onChange(99);
    EXPECT_EQ(themeCalls, 1) << "an unknown id changes nothing";
    processor->currentThemeName = "Nothing Like It";
    settings.populateThemeDropdown();
    EXPECT_EQ(settings.getThemeDropdown().getSelectedId(), 0);
}

// Installs the fake MIDI output backend as a member, so the backend is in place before
// openSettings builds the port list. It stays for the whole test.
class SettingsPortList : public SettingsOverlayFixture
{
protected:
    std::shared_ptr<mivo::test::FakeMidiOutputBackend> backend =
        std::make_shared<mivo::test::FakeMidiOutputBackend>();
    mivo::test::ScopedMidiOutputBackend useFake{backend};
};

TEST_F(SettingsPortList, BuiltInEntryDevicesAndAMissingChoice)
{
    // With no virtual port, entry 0 becomes the placeholder. The device named "ZQR Mivo" is left
    // out, which leaves 3 options.
    backend->allowVirtualPort(false);
    backend->addDevice("A", "a1");
    backend->addDevice("ZQR Mivo", "own");
    backend->addDevice("A", "a2");
    auto& settings = openSettings();
    auto& port = settings.getPortDropdown();

    ASSERT_EQ(port.getOptions().size(), 3u) << "the program's own port is never listed";
    EXPECT_EQ(port.getOptions()[0], (SettingsDropdown::Option{0, "(No built-in port - pick a device)"}));
    EXPECT_EQ(port.getSelectedId(), 0);

    // Choosing the first A sets output status 1, yet id 2 ends up selected, and the text uses the
    // accent colour.
    port.onChange(1);
    EXPECT_EQ(processor->midiOutputStatus.load(), 1);
    EXPECT_EQ(port.getSelectedId(), 2) << "of two devices named A the later is selected";
    EXPECT_EQ(port.getTextColour(), processor->colorScheme.accent);

    // With both devices gone, selecting a1 marks the output missing. The processor's notice
    // rebuilds the list with the missing device as id 1, shown in the inactive text colour.
    backend->removeDevice("a1");
    backend->removeDevice("a2");
    processor->setMidiOutputDevice(juce::MidiDeviceInfo("A", "a1"));
    ASSERT_TRUE(processor->midiOutputMissing);
    EXPECT_EQ(port.getOptions().size(), 2u) << "refreshed through the processor's notice";
    EXPECT_EQ(port.getOptions().back(), (SettingsDropdown::Option{1, "A"}));
    EXPECT_EQ(port.getSelectedId(), 1);
    EXPECT_EQ(port.getTextColour(), processor->colorScheme.textInactive);

    const auto status = processor->midiOutputStatus.load();
    // Choosing the missing device's own option leaves the status and the missing flag as they
    // were.
    port.onChange(1); // the missing device's own option
    EXPECT_TRUE(processor->midiOutputMissing) << "choosing it again does nothing";
    EXPECT_EQ(processor->midiOutputStatus.load(), status);

    // Id 0 goes back to the built-in entry: status -1 and no missing device.
    port.onChange(0);
    EXPECT_EQ(processor->midiOutputStatus.load(), -1);
    EXPECT_FALSE(processor->midiOutputMissing);
    EXPECT_EQ(port.getSelectedLabel(), "(No built-in port - pick a device)");
}

TEST_F(SettingsPortList, OwnPortIsTheBuiltInEntry)
{
    // With a virtual port allowed, the program's own port becomes entry 0 and is the only option.
    backend->allowVirtualPort(true);
    auto& settings = openSettings();
    EXPECT_EQ(settings.getPortDropdown().getOptions(),
              (std::vector<SettingsDropdown::Option>{{0, "ZQR Mivo (Virtual)"}}));
    EXPECT_EQ(settings.getPortDropdown().getSelectedId(), 0);
}

} // namespace mivo::gui_test
