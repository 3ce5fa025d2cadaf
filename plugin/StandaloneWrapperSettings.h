#pragma once

#include <juce_core/juce_core.h>

// JUCE's standalone wrapper keeps the audio and MIDI device set-up and the plug-in state in a
// settings file of its own, "~/.config/Korvel ZQR Mivo.settings", and reads it with the
// framework's recursive parser before the processor exists: a deeply nested file would
// crash every start.

// Where the wrapper keeps that file: the same options it gives the framework.
juce::File getWrapperSettingsFile();

// Checks file with the safe reader; one it refuses (too large, too deep, not well-formed,
// not UTF-8) is not one the wrapper wrote, and goes to the Trash whole, so the wrapper starts
// afresh and nothing is lost. Returns false only when a refused file is still in place
// because it could not be moved.
bool setAsideUnreadableWrapperSettings(const juce::File& file);
