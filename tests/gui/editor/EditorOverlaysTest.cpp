/*
 * Tests how the settings overlay, the preset browser, the tutorial card and the about card replace
 * one another or sit over one another in an editor opened by the test bed. The fixture opens one
 * editor for each test. It keeps raw pointers to three overlays that the editor owns, so these
 * pointers are valid only while the editor lives. Presses call mouseDown directly with built
 * events, so no window or message loop takes part.
 */
#include "gui/overlays/AboutOverlay.h"
#include "gui/overlays/TutorialOverlay.h"
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"
#include "gui/overlays/settings/SettingsOverlay.h"
#include "gui/widgets/SettingsButton.h"
#include "managers/presets/PresetManager.h"
#include "tests/gui/support/GuiTestBed.h"
#include "tests/gui/support/Mouse.h"

#include <gtest/gtest.h>

using namespace mivo::gui_test;

// One panel at a time over the controls: the settings overlay, the browser and the tutorial
// card take each other's place, and the settings overlay's ABOUT and BUILT-IN TUTORIAL rows
// reach the two cards.
class EditorOverlays : public GuiTestBed
{
protected:
    void SetUp() override
    {
        // The editor is held in a unique_ptr and is destroyed with the fixture; the three overlay
        // pointers below borrow from it.
        editor = openEditor();
        settings = editor->getSettingsOverlay();
        browser = editor->getBrowserOverlay();
        tutorial = editor->getTutorialOverlay();
        // A fatal failure in SetUp skips the test body, so no test dereferences a null overlay.
        ASSERT_NE(settings, nullptr);
        ASSERT_NE(browser, nullptr);
        ASSERT_NE(tutorial, nullptr);
    }

    void pressSettingsButton()
    {
        auto& button = *editor->settingsButton;
        // The event is placed at the button's centre and goes straight to the button's mouseDown.
        button.mouseDown(mouseEvent(button, button.getLocalBounds().getCentre().toFloat()));
    }

    void pressRow(const char* name)
    {
        auto* row = settings->getLabel(name);
        // An ASSERT in a void helper returns only from the helper, so the calling test carries on
        // after a missing row, with the row name in the failure.
        ASSERT_NE(row, nullptr) << name;
        // The event is positioned 3 px inside the row's top-left corner but is delivered to the
        // overlay's own mouseDown, not to the label's.
        settings->mouseDown(mouseEvent(*row, {3.0f, 3.0f}));
    }

    std::unique_ptr<KorvelZQRMivoEditor> editor;
    SettingsOverlay* settings = nullptr;
    UnifiedBrowserOverlay* browser = nullptr;
    TutorialOverlay* tutorial = nullptr;
};

TEST_F(EditorOverlays, SettingsAndTheBrowserTakeEachOthersPlace)
{
    pressSettingsButton();
    ASSERT_TRUE(settings->isVisible());
    EXPECT_TRUE(editor->getSettingsMask()->isVisible());
    EXPECT_TRUE(editor->settingsButton->isOpen());

    // Opening the browser over open settings closes the settings overlay and its mask, and the
    // button shows the overlay as closed.
    editor->togglePresetBrowser();
    EXPECT_TRUE(browser->isVisible());
    EXPECT_FALSE(settings->isVisible());
    EXPECT_FALSE(editor->getSettingsMask()->isVisible());
    EXPECT_FALSE(editor->settingsButton->isOpen()) << "the button shows the overlay closed";

    pressSettingsButton();
    EXPECT_TRUE(settings->isVisible());
    EXPECT_FALSE(browser->isVisible());
    EXPECT_FALSE(editor->getBrowserMask()->isVisible());
    // The settings button in turn closes the browser and its mask, and leaves the drum icon button
    // inactive.
    EXPECT_FALSE(editor->drumIconButton->isActive());

    pressSettingsButton();
    EXPECT_FALSE(settings->isVisible());
    EXPECT_FALSE(editor->getSettingsMask()->isVisible());
}

TEST_F(EditorOverlays, TheTutorialRowClosesSettingsAndShowsTheFirstStep)
{
    pressSettingsButton();
    pressRow("tutorial");
    EXPECT_FALSE(settings->isVisible());
    EXPECT_FALSE(editor->settingsButton->isOpen());
    // Besides closing settings, the tutorial row loads the tutorial's welcome preset.
    EXPECT_EQ(processor->presetManager->currentPresetName, "00 - WELCOME TO THE TUTORIAL");
    EXPECT_TRUE(tutorial->isVisible());

    // Settings and the browser each hide the card; closing the browser brings it back.
    pressSettingsButton();
    EXPECT_FALSE(tutorial->isVisible());
    editor->togglePresetBrowser();
    EXPECT_FALSE(tutorial->isVisible());
    browser->closeBrowser();
    EXPECT_TRUE(tutorial->isVisible());
}

TEST_F(EditorOverlays, TheAboutRowOpensTheCardOverTheOpenSettings)
{
    pressSettingsButton();
    pressRow("about");
    ASSERT_NE(editor->getAboutOverlay(), nullptr);
    EXPECT_TRUE(editor->getAboutOverlay()->isVisible());
    EXPECT_TRUE(settings->isVisible()) << "the settings overlay stays open under the card";
    // The card the row opened is the same object that the editor reports, and settings keeps it as
    // aboutCard.
    EXPECT_EQ(settings->aboutCard, editor->getAboutOverlay());
}
