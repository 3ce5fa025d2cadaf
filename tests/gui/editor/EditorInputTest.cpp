/*
 * Checks the editor's key handling. In the standalone wrapper, space toggles the internal clock
 * and is consumed, with or without shift or command, while other keys pass on; in the plug-in
 * every key passes on. The on-screen tests show the editor on the test display and check the focus
 * rule. The standalone editor takes the focus when shown and keeps it after a click, a focused
 * descendant is left alone, and a plug-in editor never takes the focus, even after delayed steps
 * had time to run.
 */
#include "tests/gui/support/GuiTestBed.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

using namespace mivo::gui_test;

class EditorInput : public GuiTestBed
{
protected:
    bool playing() const { return processor->internalClock->isPlaying(); }
};

TEST_F(EditorInput, SpaceTogglesTheClockInTheStandaloneAndEveryOtherKeyPassesOn)
{
    const struct
    {
        Wrapper wrapper;
        juce::KeyPress key;
        bool consumed;
    } cases[] = {
        {Wrapper::standalone, juce::KeyPress(' '), true},
        {Wrapper::standalone, juce::KeyPress(' ', juce::ModifierKeys::shiftModifier, 0), true},
        {Wrapper::standalone, juce::KeyPress(' ', juce::ModifierKeys::commandModifier, 0), true},
        {Wrapper::standalone, juce::KeyPress(juce::KeyPress::returnKey), false},
        {Wrapper::standalone, juce::KeyPress('a'), false},
        {Wrapper::standalone, juce::KeyPress(juce::KeyPress::escapeKey), false},
        {Wrapper::plugin, juce::KeyPress(' '), false},
        {Wrapper::plugin, juce::KeyPress('a'), false},
    };
    for (const auto& c : cases)
    {
        // Each case builds its processor and editor anew, so the clock is stopped at the start of
        // every case.
        makeProcessor(c.wrapper);
        ASSERT_NE(processor->internalClock, nullptr);
        auto editor = openEditor();
        EXPECT_EQ(editor->keyPressed(c.key), c.consumed) << c.key.getTextDescription();
        EXPECT_EQ(playing(), c.consumed) << c.key.getTextDescription();
        // A consumed press is sent a second time to show that the key toggles the clock rather
        // than only starting it.
        if (c.consumed)
        {
            EXPECT_TRUE(editor->keyPressed(c.key));
            EXPECT_FALSE(playing()) << "a second press stops the clock again";
        }
    }
}

TEST_F(EditorInput, WithoutAnInternalClockSpaceIsNotTaken)
{
    // With the clock removed there is nothing for space to toggle, so the key passes on.
    makeProcessor().internalClock.reset();
    auto editor = openEditor();
    EXPECT_FALSE(editor->keyPressed(juce::KeyPress(' ')));
}

TEST_F(EditorInput, OnlyTheStandaloneEditorWantsTheKeyboard)
{
    makeProcessor(Wrapper::standalone);
    EXPECT_TRUE(openEditor()->getWantsKeyboardFocus());
    makeProcessor(Wrapper::plugin);
    EXPECT_FALSE(openEditor()->getWantsKeyboardFocus());
}

// The rest put the editor on the test display: focus only exists for showing components.
TEST_F(EditorInput, OnScreenSpaceWorksAtOnceAndAfterAClick)
{
    auto editor = openEditor();
    editor->setVisible(true);
    editor->addToDesktop(0);
    ASSERT_TRUE(editor->isShowing());
    EXPECT_TRUE(editor->hasKeyboardFocus(false)) << "taken as soon as it shows";

    auto* peer = editor->getPeer();
    ASSERT_NE(peer, nullptr);
    EXPECT_TRUE(peer->handleKeyPress(juce::KeyPress(' ')));
    EXPECT_TRUE(playing());

    clickThroughPeer(*editor, {500, 300});
    EXPECT_TRUE(editor->hasKeyboardFocus(false)) << "a click on the surface leaves the focus with the editor";
    EXPECT_TRUE(peer->handleKeyPress(juce::KeyPress(' ')));
    EXPECT_FALSE(playing());
    // Other keys still pass on while the editor holds the focus.
    EXPECT_FALSE(peer->handleKeyPress(juce::KeyPress('x')));
    editor->removeFromDesktop();
}

TEST_F(EditorInput, TheFocusRuleLeavesAFocusedDescendantAlone)
{
    auto editor = openEditor();
    juce::TextEditor field;
    field.setBounds(10, 10, 100, 20);
    editor->getGuiRoot().addAndMakeVisible(field);
    editor->setVisible(true);
    editor->addToDesktop(0);

    field.grabKeyboardFocus();
    ASSERT_TRUE(field.hasKeyboardFocus(false));
    // parentHierarchyChanged is called by hand to run the focus rule again. The rule must not take
    // the focus from the field.
    editor->parentHierarchyChanged();
    EXPECT_TRUE(field.hasKeyboardFocus(false));

    editor->getGuiRoot().removeChildComponent(&field);
    // With the field gone, the rule gives the focus to the editor.
    editor->parentHierarchyChanged();
    EXPECT_TRUE(editor->hasKeyboardFocus(false));
    editor->removeFromDesktop();
}

TEST_F(EditorInput, APluginEditorNeverTakesTheFocus)
{
    makeProcessor(Wrapper::plugin);
    auto editor = openEditor();
    editor->setVisible(true);
    editor->addToDesktop(0);
    ASSERT_TRUE(editor->isShowing());
    EXPECT_FALSE(editor->hasKeyboardFocus(true));
    // Pumping 1300 ms of messages lets any delayed focus step fire before the second check.
    mivo::test::pumpMessages(1300);
    EXPECT_FALSE(editor->hasKeyboardFocus(true)) << "no delayed focus step either";
    editor->removeFromDesktop();
}
