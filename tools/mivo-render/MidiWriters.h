#pragma once

#include "tools/offline/OfflineRenderer.h"

#include <ostream>
#include <vector>

namespace mivo::render
{

// One line per message: sample,status,data1,data2 (status as two upper-case hex digits).
void writeCsv(std::ostream& out, const std::vector<offline::RenderedMessage>& messages);

// A standard MIDI file at 960 ticks per quarter note; false when the file cannot be written.
bool writeMidiFile(const juce::File& file, const std::vector<offline::RenderedMessage>& messages,
                   double sampleRate, double bpm);

} // namespace mivo::render
