// libFuzzer target: arbitrary bytes as a favourites file, loaded as a browser data source
// loads its store. Findings besides crashes: favourites that do not survive saving: what
// the store writes must load back to the same favourites.
#include "managers/FavoritesStore.h"
#include "support/FuzzRun.h"

#include <cstdint>

namespace
{

using mivo::fuzz::require;

juce::File inputFile;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mivo::fuzz::startRun();
    inputFile = mivo::fuzz::runHome().getChildFile("favorites_presets.json");
    mivo::fuzz::endRunAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    mivo::fuzz::writeInput(inputFile, data, size);
    FavoritesStore store(inputFile);
    store.load();
    const auto loaded = store.getSortedFavorites();
    for (const auto& key : loaded)
        require(store.isFavorite(key), "a listed favourite that is not one");

    store.save();
    FavoritesStore reloaded(inputFile);
    reloaded.load();
    require(reloaded.getSortedFavorites() == loaded, "saved favourites load as others");
    return 0;
}
