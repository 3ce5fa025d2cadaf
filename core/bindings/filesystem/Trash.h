#pragma once

#include <juce_core/juce_core.h>

namespace core::bindings::filesystem
{

// The user's freedesktop.org Trash: "Trash" in the user data folder (see UserDataHome.h).
juce::File getTrashDirectory();

// Moves a file or a folder (with its content) into the Trash's "files" folder and records
// where it came from in "info/NAME.trashinfo", so desktop file managers can restore it.
// Creates the Trash's folders when missing and picks a free name when NAME is taken. Never
// deletes anything: when the move fails (for example across file systems) the item stays
// where it was and the result says why. JUCE's File::moveToTrash is not used because it
// fails without an existing Trash folder and writes no info file.
juce::Result moveToTrash(const juce::File& item);

} // namespace core::bindings::filesystem
