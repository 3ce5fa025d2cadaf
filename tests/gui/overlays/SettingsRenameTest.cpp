/*
 * Drives the settings overlay's instrument-name editor and checks where the field, confirm button
 * and window-wide backdrop sit, how typed text is cased and capped, and which ways of closing
 * store a name. Each test opens the overlay, then shows the editor for a voice, either by pressing
 * a label or by calling showRenameEditor. Text goes in through setText or type, and keys go in
 * through pressKey. Both helpers then run the calls posted so far, so the checks see the settled
 * state.
 */
#include "gui/look/SchemeColourId.h"
#include "tests/gui/overlays/SettingsOverlayFixture.h"

namespace mivo::gui_test
{
namespace
{
class SettingsRename : public SettingsOverlayFixture
{
protected:
    // Shorthand for the processor's mapping manager, which holds the stored instrument names that
    // the editor reads and writes.
    MidiMappingManager& names() { return *processor->midiMappingManager; }

    juce::TextEditor& field()
    {
        // A missing field is recorded as a failure here. gtest's ASSERT macros only work in
        // functions returning void, so this helper cannot stop early.
        auto* f = overlay().getRenameField();
        EXPECT_NE(f, nullptr);
        return *f;
    }

    // Types text at the caret the way a key press does, then lets the posted callbacks run.
    void type(const juce::String& text)
    {
        field().insertTextAtCaret(text);
        mivo::test::runCallsPostedSoFar();
    }

    void pressKey(int keyCode)
    {
        field().keyPressed(juce::KeyPress(keyCode));
        // Posted calls are run a second time so that any call posted while the first batch ran has
        // also run before the checks.
        mivo::test::runCallsPostedSoFar();
        mivo::test::runCallsPostedSoFar();
    }
};
} // namespace

TEST_F(SettingsRename, FieldAndButtonSitInTheHeaderOverTheDarkenedFill)
{
    auto& settings = openSettings();
    // A press at (3, 3) inside the rename0 label opens the editor for voice 0.
    settings.mouseDown(mouseEvent(*settings.getLabel("rename0"), {3.0f, 3.0f}));
    ASSERT_NE(settings.getRenameField(), nullptr);
    EXPECT_EQ(settings.getRenamingVoice(), 0);
    // The field and the 39-pixel square button share the header row. The field ends at 351 + 284 =
    // 635, and the button starts four pixels later, at 639.
    EXPECT_EQ(field().getBounds(), juce::Rectangle<int>(351, 11, 284, 39));
    EXPECT_EQ(settings.getRenameButton()->getBounds(), juce::Rectangle<int>(639, 11, 39, 39));
    EXPECT_EQ(settings.getRenameBackdrop()->getParentComponent(), &host) << "over the whole window";
    EXPECT_EQ(settings.getRenameBackdrop()->getBounds(), host.getLocalBounds());

    // Behind the field's transparent background, clear of the centred text.
    const auto image = render(settings);
    saveToGallery(image, "settings-rename");
    EXPECT_EQ(hex(pixel(image, 356, 14)), "#2f2f33");
    // The backdrop refuses hits over the field and the button so presses pass through to them, but
    // it takes hits over the close cross.
    EXPECT_FALSE(settings.getRenameBackdrop()->hitTest(400, 73 + 20)) << "presses reach the field";
    EXPECT_FALSE(settings.getRenameBackdrop()->hitTest(10 + 650, 73 + 30)) << "and the button";
    EXPECT_TRUE(settings.getRenameBackdrop()->hitTest(10 + 995, 73 + 30)) << "the close cross is covered";
}

TEST_F(SettingsRename, TypingUpperCasesKeepingTheCaretAndApostropheNamesOpenWithoutIt)
{
    auto& settings = openSettings();
    names().setInstrumentName(1, "AB'");
    settings.showRenameEditor(1);
    EXPECT_EQ(field().getText(), "AB") << "the trailing apostrophe is dropped";

    field().setText("", false);
    type("ab");
    EXPECT_EQ(field().getText(), "AB");
    EXPECT_EQ(field().getCaretPosition(), 2);
    // Typing at caret 1 inserts between A and B. The caret then ends after the inserted X, at 2,
    // not at the end of the text.
    field().setCaretPosition(1);
    type("x");
    EXPECT_EQ(field().getText(), "AXB");
    EXPECT_EQ(field().getCaretPosition(), 2) << "the caret stays where the typing left it";
    // AXB plus six more letters would be nine characters, and the field stops at six.
    type("cdefgh");
    EXPECT_EQ(field().getText().length(), 6) << "six characters at most";
}

TEST_F(SettingsRename, ReturnStoresTheTrimmedNameAndEveryLabelFollows)
{
    auto& settings = openSettings();
    settings.showRenameEditor(2);
    // The surrounding spaces are trimmed before storing, so "  KK  " is stored as "KK".
    field().setText("  KK  ", false);
    pressKey(juce::KeyPress::returnKey);
    EXPECT_EQ(names().getInstrumentName(2), "KK");
    EXPECT_EQ(settings.getRenameField(), nullptr) << "closed";
    EXPECT_EQ(settings.getRenamingVoice(), -1);
    // The inst2 label is updated by another posted call, which has to run before the label is
    // read.
    mivo::test::runCallsPostedSoFar();
    EXPECT_EQ(settings.getLabel("inst2")->getText(), "KK");
}

TEST_F(SettingsRename, BlanksEscapeAndPressesElsewhereStoreNothing)
{
    auto& settings = openSettings();
    const auto before = names().getInstrumentName(0);

    settings.showRenameEditor(0);
    // A blank name closes the field without storing anything, as the check against the name read
    // before confirms at the end.
    field().setText("   ", false);
    pressKey(juce::KeyPress::returnKey);
    EXPECT_EQ(settings.getRenameField(), nullptr);

    settings.showRenameEditor(0);
    field().setText("ZZ", false);
    pressKey(juce::KeyPress::escapeKey);
    EXPECT_EQ(settings.getRenameField(), nullptr);
    EXPECT_TRUE(settings.isVisible()) << "Escape in the field closes only the field";

    settings.showRenameEditor(0);
    field().setText("YY", false);
    // A press on the backdrop at (995, 100), away from the field, cancels the typed YY.
    settings.getRenameBackdrop()->mouseDown(mouseEvent(*settings.getRenameBackdrop(), {995.0f, 100.0f}));
    EXPECT_EQ(settings.getRenameField(), nullptr);
    EXPECT_EQ(settings.getRenameBackdrop(), nullptr);
    EXPECT_TRUE(settings.isVisible()) << "a press elsewhere only cancels the edit";
    EXPECT_EQ(names().getInstrumentName(0), before);

    settings.showRenameEditor(0);
    auto* first = settings.getRenameField();
    // Showing the editor for voice 1 while voice 0's editor is open moves the edit. The host then
    // holds the editor plus exactly one backdrop, so the first backdrop is gone.
    settings.showRenameEditor(1);
    EXPECT_NE(settings.getRenameField(), nullptr);
    EXPECT_EQ(settings.getRenamingVoice(), 1);
    EXPECT_EQ(host.getNumChildComponents(), 2) << "the editor and one backdrop";
    (void)first;

    // Closing settings from the editor also tears down the field and the backdrop, leaving only
    // the editor in the host.
    editor->setSettingsOpen(false);
    EXPECT_EQ(settings.getRenameField(), nullptr) << "hiding the overlay cancels the edit";
    EXPECT_EQ(host.getNumChildComponents(), 1);
}

TEST_F(SettingsRename, TheConfirmButtonCommits)
{
    auto& settings = openSettings();
    settings.showRenameEditor(0);
    field().setText("TOM", false);
    // The posted calls are run twice, so the click and anything it posts have run. After the
    // commit the button is gone.
    settings.getRenameButton()->triggerClick();
    mivo::test::runCallsPostedSoFar();
    mivo::test::runCallsPostedSoFar();
    EXPECT_EQ(names().getInstrumentName(0), "TOM");
    EXPECT_EQ(settings.getRenameButton(), nullptr);
}

} // namespace mivo::gui_test
