#pragma once

#include "managers/browser/FileMenuDataSource.h"

#include <juce_core/juce_core.h>

// What the browser checks before it writes an entry under a name the user typed.
namespace browsernames
{

// A name the user may give a new or renamed item or folder in folder ("" is the top level):
// an acceptable file name (core::bindings::filesystem::isAcceptableItemName) that, at the
// top level, does not start with "[Factory]", which marks read-only content there.
bool isWritableEntryName(const juce::String& name, const juce::String& folder);

// Whether saving under name into folder would overwrite an existing item: after a rescan,
// folder lists an item of exactly that name, other than the current item itself (saving
// over one's own file is what SAVE does).
bool saveAsWouldReplace(FileMenuDataSource& source, const juce::String& name, const juce::String& folder);

} // namespace browsernames
