#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mivo::snapshot
{

struct SnapshotOptions
{
    std::string outFile;    // --out: the editor's PNG
    int width = 0;          // --size WxH: the stored editor size (0 x 0: none stored)
    int height = 0;         //
    std::string theme;      // --theme: applied before the editor opens
    std::string preset;     // --preset: loaded before the editor opens
    bool plugin = false;    // --plugin: the processor as a plug-in, not the standalone
    std::string homeFolder; // --home: the home folder to use; a temporary one otherwise
    std::string galleryDir; // --gallery: where the widget gallery goes
    std::string overlay;    // --overlay: "presets" or "kits" opens that browser in the editor
};

struct SnapshotParseResult
{
    std::optional<SnapshotOptions> options;
    std::string error; // set when options is empty; names the offending argument
};

SnapshotParseResult parseSnapshotOptions(const std::vector<std::string>& arguments);

std::string snapshotUsage();

} // namespace mivo::snapshot
