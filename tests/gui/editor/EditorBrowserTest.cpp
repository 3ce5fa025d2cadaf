/*
 * Drives the editor's kit and preset browser through real clicks and key presses on the test
 * display. The tests check which data source the single overlay shows, whether its mask and
 * backdrop are visible, and whether the drum icon is lit. The fixture puts the editor on the
 * desktop and wraps the overlay's close handler so each close is counted before the editor's own
 * handler runs. It also advances the test clock before each press. Later tests remove the mapping
 * or preset manager from the processor and check that the icon does nothing, the voice labels keep
 * their short names, and every other bound in the layout stays put.
 */
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"
#include "gui/widgets/PresetPanel.h"
#include "managers/browser/MidiMappingMenuAdapter.h"
#include "managers/browser/PresetMenuAdapter.h"
#include "managers/presets/PresetManager.h"
#include "tests/gui/support/GuiTestBed.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mivo::gui_test;

// The header's two ways into the browser, the preset name and the drum icon, pressed on the
// test display through the window's own mouse dispatch, so the click-outside detector on the
// root sees each press after the control's own handler, as it does for a user.
class EditorBrowser : public GuiTestBed
{
protected:
    // Opens the editor on screen and wraps its close handler. A processor is built here only if
    // the test has not made one already, so a test can change the processor first and then call
    // this. A failed assertion here ends only this helper, not the calling test.
    void open()
    {
        if (processor == nullptr)
            makeProcessor();
        editor = openEditor();
        browser = editor->getBrowserOverlay();
        ASSERT_NE(browser, nullptr);
        // The editor's handler is copied before it is replaced, so the counting lambda can still
        // call it. The counter goes up first, and the editor's own close behaviour then runs
        // unchanged.
        const auto editorsClose = browser->onClose;
        browser->onClose = [this, editorsClose]
        {
            ++closes;
            editorsClose();
        };
        // Adding the editor to the desktop gives it a peer. Every press below is sent through that
        // peer, and keyboard focus only exists for showing components.
        editor->setVisible(true);
        editor->addToDesktop(0);
        ASSERT_NE(editor->getPeer(), nullptr);
    }

    // Takes the editor off the desktop before destroying it. The editor stays null if a test never
    // reached open().
    void TearDown() override
    {
        if (editor != nullptr)
            editor->removeFromDesktop();
        editor.reset();
    }

    // Each press comes well after the last showing, so a press the browser did not expect
    // would close it.
    void pressDrumIcon()
    {
        clock.advance(1000);
        // The point is given in the icon's own coordinates.
        clickThroughPeer(*editor->drumIconButton, {36, 22});
    }

    void pressPresetName()
    {
        clock.advance(1000);
        auto* panel = editor->getPresetPanel();
        ASSERT_NE(panel, nullptr);
        // Clicks the centre of the panel's name zone, the part of the panel these tests use to
        // open the preset browser.
        clickThroughPeer(*panel, panel->getNameZone().getCentre());
    }

    // The browser counts as showing only when three things hold: the overlay is visible, it holds
    // this exact source, and both its mask and its backdrop are visible. Comparing source pointers
    // tells the kit browser from the preset browser, since both use the same overlay.
    bool showing(FileMenuDataSource* source) const
    {
        return browser->isVisible() && browser->getDataSource() == source &&
               editor->getBrowserMask()->isVisible() && editor->getBrowserBackdrop()->isVisible();
    }

    // The closed state needs all three layers hidden, so an overlay that hides itself but leaves
    // its mask up fails this check.
    bool closedAndCovered() const
    {
        return !browser->isVisible() && !editor->getBrowserMask()->isVisible() &&
               !editor->getBrowserBackdrop()->isVisible();
    }

    // These are null when the matching manager is missing, and the later tests rely on that.
    FileMenuDataSource* kits() const { return editor->getMidiMappingMenuAdapter(); }
    FileMenuDataSource* presets() const { return editor->getPresetMenuAdapter(); }
    bool drumLit() const { return editor->drumIconButton->isActive(); }

    std::unique_ptr<KorvelZQRMivoEditor> editor;
    UnifiedBrowserOverlay* browser = nullptr;
    // Counts how often the overlay's close handler has run since it was last reset. Switching the
    // source in place must leave it unchanged.
    int closes = 0;
};

TEST_F(EditorBrowser, TheDrumIconOpensTheKitBrowserLitAndASecondPressClosesIt)
{
    open();
    ASSERT_NE(kits(), nullptr);
    EXPECT_FALSE(drumLit());

    pressDrumIcon();
    EXPECT_TRUE(showing(kits()));
    EXPECT_TRUE(drumLit());
    // No close is counted on opening, so the detector did not treat the opening press as a press
    // outside.
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(browser->hasKeyboardFocus(false));

    pressDrumIcon();
    EXPECT_TRUE(closedAndCovered());
    EXPECT_FALSE(drumLit());
    // Exactly one close is counted. The second press on the icon must not also count as a press
    // outside.
    EXPECT_EQ(closes, 1);

    pressDrumIcon();
    EXPECT_TRUE(showing(kits())) << "and again after closing";
    EXPECT_TRUE(drumLit());
}

TEST_F(EditorBrowser, EachControlSwitchesTheOtherSourceInPlaceAndTheIconFollows)
{
    open();
    pressPresetName();
    ASSERT_TRUE(showing(presets()));
    EXPECT_FALSE(drumLit());

    pressDrumIcon();
    EXPECT_TRUE(showing(kits()));
    EXPECT_TRUE(drumLit());
    // Going from presets to kits swaps the source while the overlay stays up, and no close is
    // counted.
    EXPECT_EQ(closes, 0);

    // The preset name takes the open kit browser over: the icon goes dark although the
    // browser never closed.
    pressPresetName();
    EXPECT_TRUE(showing(presets()));
    EXPECT_FALSE(drumLit());
    EXPECT_EQ(closes, 0);

    pressDrumIcon();
    EXPECT_TRUE(showing(kits()));
    EXPECT_TRUE(drumLit());

    // The first press switches from kits to presets in place and the second closes the browser.
    // The icon already went dark on the switch.
    pressPresetName();
    pressPresetName();
    EXPECT_TRUE(closedAndCovered());
    EXPECT_FALSE(drumLit());
    EXPECT_EQ(closes, 1);
}

TEST_F(EditorBrowser, EveryWayOfClosingTheKitBrowserPutsTheIconOut)
{
    open();
    // Each case is one way of closing, run in turn on the same editor. The counter is reset so
    // that each case must count exactly one close.
    const struct
    {
        const char* way;
        std::function<void()> close;
    } cases[] = {
        {"escape", [this] { editor->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey)); }},
        {"close cross",
         [this]
         {
             auto& cross = browser->getCloseButton();
             clickThroughPeer(cross, cross.getLocalBounds().getCentre());
         }},
        {"press outside",
         [this] {
             // A press on the editor that falls outside the browser.
             clickThroughPeer(*editor, {700, 20});
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.way);
        closes = 0;
        pressDrumIcon();
        ASSERT_TRUE(drumLit());
        // Moves the clock on again so the closing press also comes well after the showing, just as
        // the opening presses do.
        clock.advance(1000);
        c.close();
        EXPECT_TRUE(closedAndCovered());
        EXPECT_FALSE(drumLit());
        EXPECT_EQ(closes, 1);
    }
}

TEST_F(EditorBrowser, WithoutAMappingManagerTheIconIsInertAndTheVoicesKeepTheirShortNames)
{
    // The mapping manager is dropped before the editor opens, so no kit adapter is built and
    // kits() returns null.
    makeProcessor().midiMappingManager.reset();
    open();
    ASSERT_EQ(kits(), nullptr);

    pressDrumIcon();
    // With no kit source, pressing the icon must not bring up the overlay or any of its layers.
    EXPECT_TRUE(closedAndCovered());
    EXPECT_FALSE(drumLit());

    // The fallback short names for the three voices. They are expected on both rows of labels.
    const char* names[] = {"BD", "SN", "HH"};
    for (int v = 0; v < 3; ++v)
    {
        EXPECT_EQ(editor->voiceNameLabels[(size_t)v]->getText(), names[v]);
        EXPECT_EQ(editor->lowerVoiceNameLabels[(size_t)v]->getText(), names[v]);
    }

    // The preset browser is untouched by the missing kits.
    pressPresetName();
    EXPECT_TRUE(showing(presets()));
    EXPECT_FALSE(drumLit());
}

TEST_F(EditorBrowser, WithAMappingManagerTheVoicesTakeItsNames)
{
    // The other side of the test above: the short names come from the manager when there
    // is one, so the fallback is not what a mapping manager would have said anyway.
    auto& p = makeProcessor();
    // The names are set before the editor opens, so they must be read while the editor is built.
    // Only voices 0 and 2 are renamed, and voice 1 is checked to keep its name while its
    // neighbours change.
    p.midiMappingManager->setInstrumentName(0, "KICK");
    p.midiMappingManager->setInstrumentName(2, "RIDE");
    open();
    EXPECT_EQ(editor->voiceNameLabels[0]->getText(), "KICK");
    EXPECT_EQ(editor->lowerVoiceNameLabels[0]->getText(), "KICK");
    EXPECT_EQ(editor->voiceNameLabels[1]->getText(), "SN");
    EXPECT_EQ(editor->voiceNameLabels[2]->getText(), "RIDE");
}

namespace
{
// The bounds of the root's children, in child order, leaving out one component.
std::vector<juce::Rectangle<int>> boundsOfRootChildrenBut(KorvelZQRMivoEditor& editor,
                                                          const juce::Component* left)
{
    std::vector<juce::Rectangle<int>> bounds;
    // Passing null as the left-out component keeps every child, since no child pointer is null.
    for (auto* child : editor.getGuiRoot().getChildren())
        if (child != left)
            bounds.push_back(child->getBounds());
    return bounds;
}
} // namespace

TEST_F(EditorBrowser, WithoutAPresetManagerThereIsNoPanelAndEveryOtherBoundStays)
{
    // Runs for both wrappers at two sizes. At each size the editor is built once with the preset
    // manager and once without it, and the second layout must equal the first minus the panel.
    for (const auto wrapper : {Wrapper::plugin, Wrapper::standalone})
    {
        SCOPED_TRACE(wrapper == Wrapper::plugin ? "plug-in" : "standalone");
        auto& p = makeProcessor(wrapper);
        for (const auto size : {juce::Point<int>(1050, 467), juce::Point<int>(2000, 889)})
        {
            // The processor's stored size sets the size the editor opens at, as the bottom-right
            // check confirms.
            p.editorWidth.store(size.x);
            p.editorHeight.store(size.y);
            auto withPanel = openEditor();
            ASSERT_NE(withPanel->getPresetPanel(), nullptr);
            ASSERT_EQ(withPanel->getBounds().getBottomRight(), size);
            // The bounds are taken while the panel exists, with the panel left out, so the two
            // lists can be compared child for child.
            const auto expected = boundsOfRootChildrenBut(*withPanel, withPanel->getPresetPanel());
            withPanel.reset();
            ASSERT_NE(p.presetManager, nullptr);
            // The manager is moved out rather than reset, so it can be put back for the next size.
            auto keep = std::move(p.presetManager);

            auto without = openEditor();
            EXPECT_EQ(without->getPresetPanel(), nullptr);
            EXPECT_EQ(without->getPresetMenuAdapter(), nullptr);
            // The child count equals the earlier list, so apart from the panel no child was added
            // or dropped.
            EXPECT_EQ(without->getGuiRoot().getNumChildComponents(), int(expected.size()));
            EXPECT_EQ(boundsOfRootChildrenBut(*without, nullptr), expected) << size.toString();
            if (wrapper == Wrapper::plugin && size.x == 1050)
            {
                // At the plug-in's 1050 width the two header buttons have fixed bounds. 884 + 72 =
                // 956, so they sit edge to edge.
                EXPECT_EQ(without->drumIconButton->getBounds(), juce::Rectangle<int>(884, 10, 72, 44));
                EXPECT_EQ(without->settingsButton->getBounds(), juce::Rectangle<int>(956, 10, 72, 44));
            }
            // Nothing opens the preset browser, and the kit browser still opens.
            without->togglePresetBrowser();
            EXPECT_FALSE(without->getBrowserOverlay()->isVisible());
            // Calling onClick directly skips the peer, so this checks only that the editor's own
            // handler opens the kit browser.
            without->drumIconButton->onClick();
            EXPECT_TRUE(without->getBrowserOverlay()->isVisible());
            EXPECT_TRUE(without->drumIconButton->isActive());
            without.reset();
            // Restores the manager so the processor is whole again for the next size.
            p.presetManager = std::move(keep);
        }
    }
}
