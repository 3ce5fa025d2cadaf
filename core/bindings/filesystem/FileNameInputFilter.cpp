#include "core/bindings/filesystem/FileNameInputFilter.h"

#include "core/bindings/filesystem/ItemNameRules.h"

#include <algorithm>

namespace core::bindings::filesystem
{

juce::String FileNameInputFilter::filterNewText(juce::TextEditor& editor, const juce::String& newInput)
{
    const auto filtered = withoutForbiddenNameCharacters(newInput);

    // What the editor inserts replaces the selection: handing the selection back keeps it.
    if (newInput.isNotEmpty() && filtered.isEmpty())
        return editor.getHighlightedText();

    const auto kept = editor.getTotalNumChars() - editor.getHighlightedRegion().getLength();
    return filtered.substring(0, std::max(0, maxItemNameLength - kept));
}

} // namespace core::bindings::filesystem
