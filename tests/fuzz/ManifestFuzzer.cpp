// libFuzzer target: arbitrary bytes as the update check meets them: as the body of a
// manifest download (decoded as the download decodes it; the download's own thread would
// cost more than everything else together), as the cache file "update-check.json" and as
// the marker "install-marker.json".
// Findings besides crashes: a decision whose version is not the offer's major.minor, and a
// cache that does not survive saving: what the check writes must load back the same.
#include "core/bindings/filesystem/TextDecoding.h"
#include "core/bindings/update/ManifestFiles.h"
#include "core/bindings/update/VersionRules.h"
#include "support/FuzzRun.h"

#include <cstdint>

namespace
{

namespace update = core::bindings::update;
using mivo::fuzz::require;

// The running version the decisions are made against.
constexpr const char* runningVersion = "1.0";

juce::File configFolder;
juce::File savedFolder;

void checkDecision(const update::UpdateManifest& manifest)
{
    const auto result = update::deriveResult(manifest, runningVersion);
    require(result.version == update::majorMinor(manifest.version), "a decision for another version");
    require(!result.updateAvailable || update::compareVersions(manifest.version, runningVersion) > 0,
            "an older version offered as an update");
}

void readAsDownloadBody(const std::uint8_t* data, std::size_t size)
{
    if (const auto body = core::bindings::filesystem::decodeText(data, size))
        if (const auto manifest = update::parseManifest(*body))
            checkDecision(*manifest);
}

void loadAsCache()
{
    const auto cached = update::loadCacheFile(configFolder);
    if (!cached)
        return;
    checkDecision(cached->manifest);

    update::saveCacheFile(savedFolder, *cached);
    const auto reloaded = update::loadCacheFile(savedFolder);
    require(reloaded.has_value(), "a saved cache does not load");
    require(*reloaded == *cached, "a saved cache loads as another");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mivo::fuzz::startRun();
    configFolder = mivo::fuzz::runHome().getChildFile("Config");
    savedFolder = mivo::fuzz::runHome().getChildFile("Saved");
    require(configFolder.createDirectory() && savedFolder.createDirectory(), "cannot make the folders");
    mivo::fuzz::endRunAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    readAsDownloadBody(data, size);

    mivo::fuzz::writeInput(configFolder.getChildFile(update::cacheFileName), data, size);
    loadAsCache();

    mivo::fuzz::writeInput(configFolder.getChildFile(update::markerFileName), data, size);
    (void)update::readMarkerFile(configFolder);
    return 0;
}
