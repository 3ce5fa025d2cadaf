#pragma once

#include "plugin/processor/PluginProcessor.h"

#include <ostream>

namespace mivo::render
{

// One line "ID=value" per parameter in layout order, each value as the audio thread reads it
// (a real value; a choice's index), in the classic "C" locale.
void writeParameterValues(std::ostream& out, KorvelZQRMivoProcessor& processor);

} // namespace mivo::render
