// Keys and focus around the About and tutorial cards, with the editor on the test display
// (focus only exists for showing components).
#include "gui/overlays/AboutOverlay.h"
#include "gui/overlays/TutorialOverlay.h"
#include "tests/gui/support/GuiTestBed.h"

#include <gtest/gtest.h>

using namespace mivo::gui_test;

class EditorCardsFocus : public GuiTestBed
{
protected:
    // Shows the editor and adds it to the desktop so it has a peer and can take focus. The check
    // only records a failure, and the editor is returned either way.
    std::unique_ptr<KorvelZQRMivoEditor> openOnScreen()
    {
        auto editor = openEditor();
        editor->setVisible(true);
        editor->addToDesktop(0);
        EXPECT_TRUE(editor->isShowing());
        return editor;
    }

    // The internal clock is the state that the space key toggles in these tests.
    bool playing() const { return processor->internalClock->isPlaying(); }
};

TEST_F(EditorCardsFocus, EscapeOnTheAboutCardGivesTheKeysBackToTheOverlayUnderIt)
{
    auto editor = openOnScreen();
    // Stands in for the settings overlay, which holds the keys while it is open.
    juce::Component settings;
    // The component gets focus wishes, bounds inside the editor and the focus itself before the
    // card opens, so the About card opens over a component that already holds the keys.
    settings.setWantsKeyboardFocus(true);
    settings.setBounds(10, 73, 1030, 384);
    editor->getGuiRoot().addAndMakeVisible(settings);
    settings.grabKeyboardFocus();

    editor->showAboutOverlay();
    auto& about = *editor->getAboutOverlay();
    EXPECT_TRUE(about.hasKeyboardFocus(false));
    // Escape goes in through the peer and reaches the focused card. A true result means the key
    // was consumed.
    EXPECT_TRUE(editor->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(settings.isVisible());
    // The focus goes back to the component under the card, not to the editor.
    EXPECT_TRUE(settings.hasKeyboardFocus(false));

    // Removed before the local component goes out of scope, so the root is not left pointing at
    // it.
    editor->getGuiRoot().removeChildComponent(&settings);
    editor->removeFromDesktop();
}

TEST_F(EditorCardsFocus, ClosingTheAboutCardAloneGivesTheKeysToTheEditor)
{
    auto editor = openOnScreen();
    editor->showAboutOverlay();
    auto& about = *editor->getAboutOverlay();
    render(*editor);
    click(about, about.getCloseArea().getCentre().toFloat());
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(editor->hasKeyboardFocus(false));
    // With the editor focused again, space reaches the editor's key handler and starts the clock.
    EXPECT_TRUE(editor->getPeer()->handleKeyPress(juce::KeyPress(' ')));
    EXPECT_TRUE(playing());
    editor->removeFromDesktop();
}

TEST_F(EditorCardsFocus, TheTutorialCardTakesEscapeAndLeavesSpaceToTheClock)
{
    auto editor = openOnScreen();
    editor->showBuiltInTutorial();
    auto& card = *editor->getTutorialOverlay();
    ASSERT_TRUE(card.isVisible());
    EXPECT_TRUE(card.hasKeyboardFocus(false));

    auto* peer = editor->getPeer();
    // The card does not take space. The key passes on and starts the clock, and the card stays
    // open.
    EXPECT_TRUE(peer->handleKeyPress(juce::KeyPress(' ')));
    EXPECT_TRUE(playing());
    EXPECT_TRUE(card.isVisible());

    EXPECT_TRUE(peer->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(card.isVisible());
    EXPECT_TRUE(editor->hasKeyboardFocus(false));
    // Space now reaches the editor and toggles the clock again, stopping the clock started above.
    EXPECT_TRUE(peer->handleKeyPress(juce::KeyPress(' ')));
    EXPECT_FALSE(playing());
    editor->removeFromDesktop();
}
