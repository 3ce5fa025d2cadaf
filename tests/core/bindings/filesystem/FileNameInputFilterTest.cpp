/*
 * Drives a real single-line TextEditor with typed keys and inserted text to check the file-name
 * input filter. Typed separators change nothing, inserted text loses separators and control
 * characters, and input stops at the item name length limit. The fixture attaches the filter in
 * its constructor, so every test sees it.
 */
#include "core/bindings/filesystem/FileNameInputFilter.h"

#include "core/bindings/filesystem/ItemNameRules.h"

#include <gtest/gtest.h>

namespace fsb = core::bindings::filesystem;

namespace
{
// A single-line editor with the filter, as the browser's name editor is set up.
class NameEditor : public testing::Test
{
protected:
    NameEditor() { editor.setInputFilter(&filter, false); }

    // Sends c as both key code and text character with no modifiers, like a typed key.
    void type(juce::juce_wchar c) { editor.keyPressed(juce::KeyPress(static_cast<int>(c), 0, c)); }

    fsb::FileNameInputFilter filter;
    juce::TextEditor editor{"NAME"};
};
} // namespace

TEST_F(NameEditor, TypedSeparatorsInsertNothingAndKeepTheSelectedText)
{
    editor.setText("Groove", false);
    // The first three characters are selected so the test can show that a refused separator does
    // not replace the selection, unlike the letter typed after the whole text is selected.
    editor.setHighlightedRegion({0, 3});

    for (const auto c : {juce::juce_wchar('/'), juce::juce_wchar(':')})
    {
        type(c);
        EXPECT_EQ(editor.getText(), "Groove") << static_cast<int>(c);
    }

    editor.setHighlightedRegion({0, 6});
    type('x');
    EXPECT_EQ(editor.getText(), "x");
}

TEST_F(NameEditor, PastedTextLosesSeparatorsAndControlCharacters)
{
    editor.insertTextAtCaret("a/b:c");
    EXPECT_EQ(editor.getText(), "abc");

    editor.setText({}, false);
    // Line breaks would otherwise become blanks in a single-line editor.
    editor.insertTextAtCaret("x\ty\r\nz\x01");
    EXPECT_EQ(editor.getText(), "xyz");
}

TEST_F(NameEditor, StopsAtOneHundredCharacters)
{
    // 99 characters leave room for one more, so only the first inserted character fits the limit
    // of 100.
    editor.insertTextAtCaret(juce::String::repeatedString("a", 99));
    editor.insertTextAtCaret("bcd");
    EXPECT_EQ(editor.getText(), juce::String::repeatedString("a", 99) + "b");

    type('z');
    EXPECT_EQ(editor.getTotalNumChars(), fsb::maxItemNameLength);
    EXPECT_FALSE(editor.getText().containsChar('z'));

    // Replacing a selection frees its room.
    editor.setHighlightedRegion({0, 2});
    // Two selected characters are replaced, so two of the three inserted ones fit and the text
    // stays at the limit.
    editor.insertTextAtCaret("xyz");
    EXPECT_EQ(editor.getTotalNumChars(), fsb::maxItemNameLength);
    EXPECT_TRUE(editor.getText().startsWith("xya"));
}
