#pragma once

#include "tools/mivo-snapshot/SnapshotOptions.h"

#include <juce_core/juce_core.h>

namespace mivo::snapshot
{

// Builds the processor in the current home, applies the options' theme, preset and size,
// opens the editor and writes what was asked. Fails, naming it, on an unknown theme or
// preset and on a file that cannot be written. Needs the message manager, not a display.
juce::Result runSnapshot(const SnapshotOptions& options);

} // namespace mivo::snapshot
