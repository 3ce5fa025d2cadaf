#pragma once

#include <juce_core/juce_core.h>

namespace core::bindings::filesystem
{

// The base folder for per-user data: $XDG_DATA_HOME when it holds an absolute path, else
// ~/.local/share. Read from the environment on every call.
juce::File getUserDataHome();

} // namespace core::bindings::filesystem
