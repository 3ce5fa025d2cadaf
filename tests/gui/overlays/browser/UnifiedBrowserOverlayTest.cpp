/*
 * Drives the unified browser inside a real editor, over the real preset and MIDI mapping adapters
 * on a fresh data folder. SetUp loads the factory Init preset, opens the editor and wraps the
 * browser's onClose so each close is counted before the editor's own handler runs. Tests open the
 * browser through the editor's toggles, press rows and feed presses to the click-outside detector
 * with the test clock set. They then check column paths, selections, whether browser, mask and
 * backdrop show, and how often it closed.
 */
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"
#include "gui/widgets/PresetPanel.h"
#include "managers/browser/MidiMappingMenuAdapter.h"
#include "managers/browser/PresetMenuAdapter.h"
#include "managers/presets/PresetManager.h"
#include "tests/gui/support/GuiTestBed.h"

#include <gtest/gtest.h>

using namespace mivo::gui_test;

// The browser inside the editor, on the real adapters over a fresh data folder.
class BrowserInEditor : public GuiTestBed
{
protected:
    void SetUp() override
    {
        auto& p = makeProcessor();
        ASSERT_NE(p.presetManager, nullptr);
        ASSERT_TRUE(p.presetManager->loadPreset("[Factory] Init", {}));
        editor = openEditor();
        browser = editor->getBrowserOverlay();
        ASSERT_NE(browser, nullptr);
        presets = editor->getPresetMenuAdapter();
        ASSERT_NE(presets, nullptr);
        // The editor's handler is copied out and captured by value, so the wrapper can still call
        // it after onClose is replaced.
        const auto editorsClose = browser->onClose;
        browser->onClose = [this, editorsClose]
        {
            ++closes;
            editorsClose();
        };
    }

    void TearDown() override { editor.reset(); }

    // A press the detector on the root sees, as the framework sends it after the component's own.
    void pressOn(juce::Component& component)
    {
        // The point (2, 2) is in the component's own coordinates and goes straight to the
        // detector.
        browser->getClickOutsideDetector().mouseDown(mouseEvent(component, {2.0f, 2.0f}));
    }

    juce::StringArray names(int column)
    {
        // Row names in display order, for comparing whole column contents.
        juce::StringArray result;
        for (const auto& row : browser->getColumn(column).getItems())
            result.add(row.name);
        return result;
    }

    std::unique_ptr<KorvelZQRMivoEditor> editor;
    UnifiedBrowserOverlay* browser = nullptr;
    PresetMenuAdapter* presets = nullptr;
    int closes = 0;
};

TEST_F(BrowserInEditor, ATopLevelCurrentPresetIsHighlightedInTheFirstColumn)
{
    editor->togglePresetBrowser();
    ASSERT_TRUE(browser->isVisible());
    EXPECT_TRUE(editor->getBrowserMask()->isVisible());
    EXPECT_TRUE(editor->getBrowserBackdrop()->isVisible());
    EXPECT_EQ(browser->getDataSource(), presets);
    // Init sits at the root, so the first column lists and selects it and nothing deeper is
    // listed.
    EXPECT_EQ(browser->getColumn(0).selectedItemName, "[Factory] Init");
    EXPECT_TRUE(names(0).contains("[Factory] Init"));
    EXPECT_TRUE(browser->getColumn(1).getItems().empty());
    EXPECT_TRUE(browser->getColumn(2).getItems().empty());
    EXPECT_EQ(browser->getActiveColumn(), 0);
    EXPECT_EQ(browser->getSelectedItemFolder(), "");
}

TEST_F(BrowserInEditor, APresetTwoLevelsDownShowsItsWholeCategoryInTheSecondColumn)
{
    ASSERT_TRUE(presets->createFolder("Mine", {}));
    ASSERT_TRUE(presets->createFolder("Deep", "Mine"));
    ASSERT_TRUE(presets->saveItemAs("Groove", "Mine/Deep"));
    // saveItemAs makes Groove the current preset, in Mine/Deep.
    ASSERT_EQ(presets->getCurrentItemCategory(), "Mine/Deep");

    editor->togglePresetBrowser();
    EXPECT_EQ(browser->getColumn(0).selectedItemName, "");
    EXPECT_EQ(browser->getColumn(0).selectedFolderName, "");
    // The whole two-level category becomes the first column's path and the second column lists it;
    // no folder row is selected on the way, and the second column is active.
    EXPECT_EQ(browser->getColumnPath(0), "Mine/Deep");
    EXPECT_EQ(browser->getColumn(1).folderPath, "Mine/Deep");
    EXPECT_EQ(names(1), juce::StringArray("Groove"));
    EXPECT_EQ(browser->getColumn(1).selectedItemName, "Groove");
    EXPECT_TRUE(browser->getColumn(2).getItems().empty());
    EXPECT_EQ(browser->getActiveColumn(), 1);
}

TEST_F(BrowserInEditor, FolderPressesListTheNextColumnAndDropEveryItemHighlight)
{
    ASSERT_TRUE(presets->createFolder("Mine", {}));
    ASSERT_TRUE(presets->createFolder("Deep", "Mine"));
    ASSERT_TRUE(presets->createFolder("Deeper", "Mine/Deep"));
    ASSERT_TRUE(presets->saveItemAs("Top", "Mine"));
    // Init is made current again so the browser opens at the root rather than inside Mine.
    ASSERT_TRUE(presets->loadItem("[Factory] Init", {}));
    editor->togglePresetBrowser();

    const auto mine = names(0).indexOf("Mine");
    ASSERT_GE(mine, 0);
    browser->getColumn(0).pressRow(mine);
    EXPECT_EQ(browser->getColumnPath(0), "Mine");
    // Pressing a folder lists its contents one column to the right; here the subfolder Deep comes
    // before the preset Top.
    EXPECT_EQ(names(1), juce::StringArray({"Deep", "Top"}));
    EXPECT_EQ(browser->getColumn(0).selectedItemName, "");
    EXPECT_TRUE(browser->hasUserPickedFolder());

    // Row 0 of column 1 is Deep.
    browser->getColumn(1).pressRow(0);
    EXPECT_EQ(browser->getColumnPath(1), "Mine/Deep");
    EXPECT_EQ(names(2), juce::StringArray("Deeper"));

    // A folder in the last column opens nothing further.
    browser->getColumn(2).pressRow(0);
    EXPECT_EQ(browser->getColumnPath(2), "Mine/Deep/Deeper");

    // Pressed again, the first column's folder lets go of everything deeper.
    browser->getColumn(0).pressRow(mine);
    // Every column path is cleared, yet the folder still counts as picked by the user.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(browser->getColumnPath(k), "") << k;
    EXPECT_TRUE(browser->getColumn(1).getItems().empty());
    EXPECT_TRUE(browser->hasUserPickedFolder());
}

TEST_F(BrowserInEditor, APressOutsideClosesOnlyFromTheHundredthMillisecond)
{
    auto& outside = *editor->getPresetPanel();
    // The second start is 64 ms before the 32-bit millisecond counter wraps, so 99 and 100 ms
    // later land past zero (0xffffffc0 + 100 wraps to 36); the 100 ms rule must hold across the
    // wrap.
    for (const juce::uint32 shownAt : {100000u, 0xffffffc0u})
    {
        clock.set(shownAt);
        editor->togglePresetBrowser();
        ASSERT_TRUE(browser->isVisible());
        // At 99 ms a press outside is still ignored.
        clock.set(shownAt + 99u);
        pressOn(outside);
        EXPECT_TRUE(browser->isVisible()) << shownAt;

        // Presses on the browser's own parts never close it.
        pressOn(browser->getColumn(0).getListContent());
        pressOn(*browser->getActionButtons()[0]);
        // From 100 ms on, a press on the keep-open toggle still counts as the browser's own and
        // leaves it open.
        clock.set(shownAt + 100u);
        pressOn(browser->getKeepOpenToggle());
        EXPECT_TRUE(browser->isVisible());

        pressOn(outside);
        EXPECT_FALSE(browser->isVisible()) << shownAt;
        EXPECT_FALSE(editor->getBrowserMask()->isVisible());
    }
    // One close for each start time.
    EXPECT_EQ(closes, 2);
}

TEST_F(BrowserInEditor, KeepOpenDoesNotHoldAgainstAPressOutside)
{
    // Keep-open is on before opening; here it has no effect on a press outside.
    browser->getKeepOpenToggle().isOn = true;
    editor->togglePresetBrowser();
    // Well past the 100 ms window, so timing cannot be what keeps the browser open.
    clock.advance(500);
    pressOn(editor->getGuiRoot());
    EXPECT_FALSE(browser->isVisible());
}

TEST_F(BrowserInEditor, TheDetectorListensOnlyWhileTheBrowserShows)
{
    editor->togglePresetBrowser();
    // Escape closes through the same onClose path and hides the backdrop.
    browser->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(editor->getBrowserBackdrop()->isVisible());
    // A hidden browser: a press anywhere changes nothing.
    clock.advance(1000);
    // The detector no longer reacts once the browser is hidden, so closes stays at 1.
    pressOn(editor->getGuiRoot());
    EXPECT_EQ(closes, 1);
}

TEST_F(BrowserInEditor, TheOtherSourcesControlSwitchesInPlaceTheSameOneCloses)
{
    ASSERT_NE(editor->getMidiMappingMenuAdapter(), nullptr);
    editor->togglePresetBrowser();
    // Past the 100 ms window, so only the switch rule keeps the browser open.
    clock.advance(1000);
    editor->toggleKitMappingBrowser();
    // The press that switched it reaches the detector after the icon's own handler.
    pressOn(editor->getGuiRoot());
    EXPECT_TRUE(browser->isVisible());
    // The browser now shows the mapping source, and button 7, the slot that hides when a source
    // cannot randomize, is hidden.
    EXPECT_EQ(browser->getDataSource(), editor->getMidiMappingMenuAdapter());
    EXPECT_TRUE(editor->getBrowserMask()->isVisible());
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(browser->getActionButtons()[7]->isVisible());

    // Toggling the source already shown closes the browser.
    editor->toggleKitMappingBrowser();
    EXPECT_FALSE(browser->isVisible());
    EXPECT_FALSE(editor->getBrowserMask()->isVisible());
    EXPECT_EQ(closes, 1);
}

TEST_F(BrowserInEditor, ThePresetNameTogglesTheBrowser)
{
    auto& panel = *editor->getPresetPanel();
    ASSERT_TRUE(panel.onNameClicked);
    // The name click is wired to the same toggle: the first opens, the second closes.
    panel.onNameClicked();
    EXPECT_TRUE(browser->isVisible());
    panel.onNameClicked();
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(closes, 1);
}

TEST_F(BrowserInEditor, ADoubleClickOpensAndClosesUnlessKeptOpen)
{
    ASSERT_TRUE(presets->createFolder("Mine", {}));
    ASSERT_TRUE(presets->saveItemAs("One", "Mine"));
    ASSERT_TRUE(presets->saveItemAs("Two", "Mine"));
    editor->togglePresetBrowser();
    auto& column = browser->getColumn(1);
    ASSERT_EQ(names(1), juce::StringArray({"One", "Two"}));

    auto& list = column.getListContent();
    // Click count 2; y 5 is in row 0 (One), and y 40 further down falls in row 1 (Two) at the
    // editor's row height of 35.
    list.mouseDoubleClick(mouseEvent(list, {20.0f, 5.0f}, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ(presets->getCurrentItemName(), "One");
    // Without keep-open, loading by double click closes the browser.
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(closes, 1);

    // With keep-open on, the load still happens but the browser stays and its selection moves to
    // the loaded preset.
    browser->getKeepOpenToggle().isOn = true;
    editor->togglePresetBrowser();
    list.mouseDoubleClick(mouseEvent(list, {20.0f, 40.0f}, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ(presets->getCurrentItemName(), "Two");
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(column.selectedItemName, "Two");
    EXPECT_EQ(closes, 1);
}

TEST_F(BrowserInEditor, StaleFavouritesGoWithOneWriteAndNoneWhenNothingIsStale)
{
    auto& store = *presets->getFavoritesStore();
    // Marking Init as a favourite writes the favourites file into the config folder.
    store.toggleFavorite("[Factory] Init");
    const auto file = configFolder().getChildFile(PresetMenuAdapter::favoritesFileName);
    ASSERT_TRUE(file.existsAsFile());

    // Nothing stale: the file is left alone.
    const auto old = juce::Time(2001, 0, 1, 0, 0);
    // An old modification time shows whether opening rewrites the file.
    ASSERT_TRUE(file.setLastModificationTime(old));
    editor->togglePresetBrowser();
    EXPECT_EQ(file.getLastModificationTime(), old);
    browser->closeBrowser();

    // Two favourites with no preset behind them are stale; opening drops them and rewrites the
    // file while Init stays a favourite.
    store.toggleFavorite("Gone/Missing");
    store.toggleFavorite("Also gone");
    ASSERT_TRUE(file.setLastModificationTime(old));
    editor->togglePresetBrowser();
    EXPECT_NE(file.getLastModificationTime(), old);
    EXPECT_TRUE(store.isFavorite("[Factory] Init"));
    EXPECT_FALSE(store.isFavorite("Gone/Missing"));
    EXPECT_FALSE(store.isFavorite("Also gone"));
    EXPECT_FALSE(file.loadFileAsString().contains("Missing"));
    // The first column reads favourites from the adapter's own store.
    EXPECT_EQ(browser->getColumn(0).favoritesStore, &store);
}

TEST_F(BrowserInEditor, TheModifiedMarkFollowsTheCurrentPreset)
{
    editor->togglePresetBrowser();
    processor->presetManager->modified.store(true);
    // The flag is set on the preset manager directly, so the browser is told to refresh its marker
    // by hand.
    browser->refreshModifiedMarker();
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_TRUE(browser->getColumn(k).showModified);
        EXPECT_EQ(browser->getColumn(k).modifiedName, "[Factory] Init");
    }
    const auto& row = browser->getColumn(0).getItems()[(size_t)names(0).indexOf("[Factory] Init")];
    // A modified current row shows its name followed by " *".
    EXPECT_EQ(browser->getColumn(0).displayTextFor(row), "[Factory] Init *");
}

// On the test display, where focus and the window's own mouse dispatch exist.
TEST_F(BrowserInEditor, OnScreenTheBrowserTakesTheKeysButSpaceStillReachesTheTransport)
{
    editor->setVisible(true);
    // On the desktop the editor gets a peer, so keys and clicks go through the window's own
    // dispatch.
    editor->addToDesktop(0);
    auto* peer = editor->getPeer();
    ASSERT_NE(peer, nullptr);
    ASSERT_NE(processor->internalClock, nullptr);
    const bool wasPlaying = processor->internalClock->isPlaying();

    editor->togglePresetBrowser();
    // Opening gives the browser keyboard focus, and the peer reports the down key as handled.
    EXPECT_TRUE(browser->hasKeyboardFocus(false));
    EXPECT_TRUE(peer->handleKeyPress(juce::KeyPress(juce::KeyPress::downKey)));
    // Space still toggles the internal clock while the browser holds focus.
    EXPECT_TRUE(peer->handleKeyPress(juce::KeyPress(' ')));
    EXPECT_NE(processor->internalClock->isPlaying(), wasPlaying);

    // A press on a button leaves the focus with the browser.
    clock.advance(1000);
    // A click on action button 6 neither closes the browser nor takes its focus.
    clickThroughPeer(*browser->getActionButtons()[6], {5, 5});
    EXPECT_TRUE(browser->isVisible());
    EXPECT_TRUE(browser->hasKeyboardFocus(false));

    // A press in the header, outside the browser, closes it through the window's dispatch.
    clickThroughPeer(*editor, {700, 20});
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(closes, 1);
    // After the close, space toggles the clock back to its starting state.
    EXPECT_TRUE(peer->handleKeyPress(juce::KeyPress(' ')));
    EXPECT_EQ(processor->internalClock->isPlaying(), wasPlaying);
    // Taken off the desktop before the fixture destroys the editor.
    editor->removeFromDesktop();
}
