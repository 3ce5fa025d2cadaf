/*
 * Checks that PresetPanel shows the current preset name and adds " *" when a listened parameter is
 * edited. Note, monitor and limiter parameters, state restores and arrow steps leave the name
 * unmarked. Parameter changes may come from any thread, and the mark is set later on the message
 * thread, so the off-thread tests call runCallsPostedSoFar; a panel destroyed before then must not
 * be reached. The remaining tests cover how the panel splits its width into previous, name and
 * next zones, and how its bounds, corner and font follow the editor size.
 */
#include "gui/widgets/PresetPanel.h"
#include "gui/editor/LayoutGrid.h"
#include "managers/presets/PresetManager.h"
#include "tests/gui/support/GuiTestBed.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

using namespace mivo::gui_test;

namespace
{
// Moves a parameter to another value, as an edit would.
void nudge(KorvelZQRMivoProcessor& p, const juce::String& id)
{
    auto* parameter = p.apvts.getParameter(id);
    ASSERT_NE(parameter, nullptr) << id;
    // Crossing the midpoint ensures the value changes, whatever it was before.
    parameter->setValueNotifyingHost(parameter->getValue() < 0.5f ? 0.9f : 0.1f);
}

void pressAt(juce::Component& component, juce::Point<int> at)
{
    press(component, at.toFloat());
}
} // namespace

class PresetPanelTest : public GuiTestBed
{
protected:
    // Each test starts from the factory Init preset with the modified flag cleared after the load.
    void SetUp() override
    {
        auto& p = makeProcessor();
        ASSERT_NE(p.presetManager, nullptr);
        ASSERT_TRUE(p.presetManager->loadPreset("[Factory] Init", {}));
        p.presetManager->modified.store(false);
    }

    PresetManager& presets() { return *processor->presetManager; }
};

// bd_note is outside the listened set, so a change to it marks nothing. bd_chaos is inside it and
// adds the star.
TEST_F(PresetPanelTest, AnEditMarksThePresetButANoteChangeDoesNot)
{
    auto editor = openEditor();
    auto* panel = editor->getPresetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getDisplayText(), "[Factory] Init");

    nudge(*processor, "bd_note");
    EXPECT_FALSE(presets().modified.load());
    EXPECT_EQ(panel->getDisplayText(), "[Factory] Init");

    nudge(*processor, "bd_chaos");
    EXPECT_TRUE(presets().modified.load());
    EXPECT_EQ(panel->getDisplayText(), "[Factory] Init *");
}

// Whether a parameter is listened to depends on its id alone. Note, monitor and limiter ids are
// left out, and so is the empty id.
TEST_F(PresetPanelTest, OnlyPresetParametersAreListenedTo)
{
    const struct
    {
        const char* id;
        bool listened;
    } cases[] = {{"bd_chaos", true},      {"bd_note", false},           {"hh_note", false},
                 {"beat_monitor", false}, {"master_limit_tick", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(PresetPanel::isListenedParameter(c.id), c.listened) << c.id;

    PresetPanel panel(presets(), processor->apvts);
    EXPECT_TRUE(panel.getListenedParameterIds().contains("bd_chaos"));
    EXPECT_FALSE(panel.getListenedParameterIds().contains("sn_note"));
    EXPECT_FALSE(panel.getListenedParameterIds().contains("beat_monitor"));
}

// With no name, the panel shows Untitled and no star, even when the preset is modified.
TEST_F(PresetPanelTest, AnEmptyNameShowsUntitledEvenWhenModified)
{
    PresetPanel panel(presets(), processor->apvts);
    presets().currentPresetName = {};
    presets().modified.store(true);
    panel.updatePresetDisplay();
    EXPECT_EQ(panel.getDisplayText(), "Untitled");
}

// The arrows load the next and previous preset in the list, and these loads must leave the
// modified flag unset.
TEST_F(PresetPanelTest, SteppingWithTheArrowsLeavesNoMark)
{
    ASSERT_TRUE(presets().loadPreset("A Boom", "[Factory] Complex"));
    auto editor = openEditor();
    auto* panel = editor->getPresetPanel();
    ASSERT_NE(panel, nullptr);

    pressAt(*panel, panel->getNextZone().getCentre());
    EXPECT_NE(presets().currentPresetName, "A Boom");
    EXPECT_FALSE(presets().modified.load());
    EXPECT_EQ(panel->getDisplayText(), presets().currentPresetName);

    pressAt(*panel, panel->getPreviousZone().getCentre());
    EXPECT_EQ(presets().currentPresetName, "A Boom");
    EXPECT_EQ(panel->getDisplayText(), "A Boom");
}

// The panel is 288 wide, so x = 144 falls in the name zone between the two 30-pixel arrow zones.
TEST_F(PresetPanelTest, TheNameZoneCallsBackOnlyWhenSet)
{
    PresetPanel panel(presets(), processor->apvts);
    panel.setBounds(0, 0, 288, 39);
    const auto name = presets().currentPresetName;
    pressAt(panel, {144, 20}); // nothing set: nothing happens
    EXPECT_EQ(presets().currentPresetName, name);

    int clicks = 0;
    panel.onNameClicked = [&clicks] { ++clicks; };
    pressAt(panel, {144, 20});
    pressAt(panel, {144, 39}); // below the panel: in no zone
    EXPECT_EQ(clicks, 1);
}

// While restoringState is set, parameter changes are not counted as edits.
TEST_F(PresetPanelTest, NoMarkWhileAStateIsRestored)
{
    PresetPanel panel(presets(), processor->apvts);
    presets().restoringState.store(true);
    nudge(*processor, "bd_chaos");
    presets().restoringState.store(false);
    EXPECT_FALSE(presets().modified.load());
    EXPECT_EQ(panel.getDisplayText(), "[Factory] Init");
}

// With no panel open, nothing listens, so the preset stays unmarked even after the posted calls
// run.
TEST_F(PresetPanelTest, WithoutAPanelAutomationMarksNothing)
{
    nudge(*processor, "bd_chaos");
    mivo::test::runCallsPostedSoFar();
    EXPECT_FALSE(presets().modified.load());
}

// The change is made and the thread joined before the check, so no mark can exist until the posted
// call runs.
TEST_F(PresetPanelTest, AnOffThreadChangeShowsAfterOneLoopTurn)
{
    auto editor = openEditor();
    auto* panel = editor->getPresetPanel();
    ASSERT_NE(panel, nullptr);

    std::thread automation([this] { nudge(*processor, "bd_chaos"); });
    automation.join();
    EXPECT_FALSE(presets().modified.load()) << "the mark is set on the message thread";
    ASSERT_TRUE(mivo::test::runCallsPostedSoFar());
    EXPECT_TRUE(presets().modified.load());
    EXPECT_EQ(panel->getDisplayText(), "[Factory] Init *");
}

// The editor, and the panel with it, is destroyed before the posted call runs. That call must then
// do nothing.
TEST_F(PresetPanelTest, AnOffThreadChangeNeverReachesAPanelThatIsGone)
{
    auto editor = openEditor();
    std::thread automation([this] { nudge(*processor, "bd_chaos"); });
    automation.join();
    editor.reset();
    ASSERT_TRUE(mivo::test::runCallsPostedSoFar());
    EXPECT_FALSE(presets().modified.load());
}

// The arrow zones are 30 pixels wide each and the name zone takes what is left, so 288 splits into
// 30, 228 and 30. On a narrow panel the previous zone is filled first and the name zone shrinks to
// zero width. At 50 the next zone keeps 20; at 20 the previous zone takes everything.
TEST_F(PresetPanelTest, ZonesSplitTheWidth)
{
    PresetPanel panel(presets(), processor->apvts);
    const struct
    {
        int width, height;
        juce::Rectangle<int> previous, name, next;
    } cases[] = {
        {288, 39, {0, 0, 30, 39}, {30, 0, 228, 39}, {258, 0, 30, 39}},
        {50, 22, {0, 0, 30, 22}, {30, 0, 0, 22}, {30, 0, 20, 22}},
        {20, 22, {0, 0, 20, 22}, {20, 0, 0, 22}, {20, 0, 0, 22}},
    };
    for (const auto& c : cases)
    {
        panel.setSize(c.width, c.height);
        EXPECT_EQ(panel.getPreviousZone(), c.previous) << c.width;
        EXPECT_EQ(panel.getNameZone(), c.name) << c.width;
        EXPECT_EQ(panel.getNextZone(), c.next) << c.width;
    }
}

// The corner is 6 scaled by width / 1050, so 2000 gives 11.43 and 667 gives 3.81. The font height
// is 16 scaled the same way with a floor of 11, so 667 gives 11 rather than 10.16.
TEST_F(PresetPanelTest, CornerAndFontFollowTheEditorWidth)
{
    const struct
    {
        int width, height;
        float corner;
        juce::Rectangle<int> bounds;
    } cases[] = {
        {1050, 467, 6.0f, {20, 10, 288, 39}},
        {2000, 889, 11.428572f, {20, 10, 560, 78}},
        {667, 296, 3.8114285f, {20, 10, 180, 22}},
    };
    for (const auto& c : cases)
    {
        processor->editorWidth.store(c.width);
        processor->editorHeight.store(c.height);
        auto editor = openEditor();
        auto* panel = editor->getPresetPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getBounds(), c.bounds) << c.width;
        EXPECT_FLOAT_EQ(panel->cornerSize(), c.corner) << c.width;
        EXPECT_FLOAT_EQ(panel->getFontHeight(),
                        std::max(16.0f * static_cast<float>(c.width) / 1050.0f, 11.0f))
            << c.width;
    }

    // A panel outside an editor has no width to scale by, so it uses a 14-point font and the base
    // corner of 6.
    PresetPanel alone(presets(), processor->apvts);
    EXPECT_FLOAT_EQ(alone.getFontHeight(), 14.0f);
    EXPECT_FLOAT_EQ(alone.cornerSize(), 6.0f) << "no width to scale by";
}

TEST_F(PresetPanelTest, PaintsNameArrowsAndBorderInSchemeColours)
{
    auto editor = openEditor();
    auto* panel = editor->getPresetPanel();
    ASSERT_NE(panel, nullptr);
    const auto image = panel->createComponentSnapshot(panel->getLocalBounds(), true, 1.0f);
    saveToGallery(image, "preset-panel");
    const auto& scheme = processor->colorScheme;
    // Row 0 is on the border line, and row 2 is already inside it on the background fill.
    EXPECT_EQ(image.getPixelAt(144, 2).withAlpha(1.0f), scheme.background);
    EXPECT_EQ(image.getPixelAt(144, 0).withAlpha(1.0f), scheme.border);
    const auto fill = image.getPixelAt(144, 2);
    // Returns true if any pixel in the area differs from the fill sampled at (144, 2).
    const auto marksIn = [&](juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt(x, y) != fill)
                    return true;
        return false;
    };
    EXPECT_TRUE(marksIn({10, 12, 10, 15})) << "the < arrow";
    EXPECT_TRUE(marksIn({268, 12, 10, 15})) << "the > arrow";
    EXPECT_TRUE(marksIn({40, 5, 208, 29})) << "the name";
    EXPECT_FALSE(marksIn({32, 3, 8, 5})) << "plain fill between the arrow and the name";
}

class EditorPresetPanel : public GuiTestBed
{
};

// The panel is a child of the GUI root. Removing the preset manager removes the panel but leaves
// the settings mask where it was: the grid area below the header at 1050 by 467.
TEST_F(EditorPresetPanel, NoPresetManagerMeansNoPanelAndTheSameOtherBounds)
{
    auto& p = makeProcessor(Wrapper::plugin);
    auto withPanel = openEditor();
    ASSERT_NE(withPanel->getPresetPanel(), nullptr);
    EXPECT_EQ(withPanel->getPresetPanel()->getParentComponent(), &withPanel->getGuiRoot());
    const auto maskBounds = withPanel->getSettingsMask()->getBounds();
    withPanel.reset();

    p.presetManager.reset();
    auto without = openEditor();
    EXPECT_EQ(without->getPresetPanel(), nullptr);
    EXPECT_EQ(without->getSettingsMask()->getBounds(), maskBounds);
    EXPECT_EQ(maskBounds, LayoutGrid::forSize(1050, 467).belowHeader());
}
