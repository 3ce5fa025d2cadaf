#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace core::bindings::filesystem
{

// The input filter of every text editor that takes a file or folder name: typed and pasted
// text loses "/", ":" and control characters, and the text stops growing at
// maxItemNameLength characters. Setting the filter replaces any other (JUCE keeps one), so
// the length limit lives here. Input made only of forbidden characters leaves the selected
// text in place rather than deleting it. setText bypasses every filter.
class FileNameInputFilter : public juce::TextEditor::InputFilter
{
public:
    juce::String filterNewText(juce::TextEditor& editor, const juce::String& newInput) override;
};

} // namespace core::bindings::filesystem
