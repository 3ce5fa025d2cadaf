#pragma once

#include "tools/offline/OfflineRenderer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mivo::render
{

struct RenderOptions
{
    offline::RenderSettings settings;
    int blocks = 200;
    int stopAt = -1;
    std::optional<std::uint32_t> seed;
    std::vector<std::pair<std::string, double>> parameterValues; // --set, in command-line order
    bool csv = false;
    std::string midiFile;
    std::string kitFile;          // --kit: a kit-mapping file, applied before any parameter value
    std::string presetFile;       // --preset, loaded after construction and before --set
    bool printParameters = false; // --print-params: list the values and render nothing
    std::string loadStateFile;    // --load-state: a saved state, restored before --kit
    std::string saveStateFile;    // --save-state: where the state goes once the run is done
};

struct ParseResult
{
    std::optional<RenderOptions> options;
    std::string error; // set when options is empty
};

ParseResult parseRenderOptions(const std::vector<std::string>& arguments);

std::string usage();

} // namespace mivo::render
