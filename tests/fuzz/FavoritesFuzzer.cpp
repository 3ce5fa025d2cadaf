// libFuzzer target: arbitrary bytes as a favourites file, loaded as a browser data source
// loads its store, then saved. Findings besides crashes: favourites that do not survive
// saving (what the store writes must load back to the same favourites), and a file the
// reader refuses that is not kept whole in the Trash when the store writes a fresh one.
#include "core/bindings/filesystem/SafeReaders.h"
#include "core/bindings/filesystem/Trash.h"
#include "managers/browser/FavoritesStore.h"
#include "support/FuzzRun.h"

#include <cstdint>
#include <cstring>

namespace
{

namespace files = core::bindings::filesystem;
using mivo::fuzz::require;

juce::File inputFile;

// Checks the one file the store kept, then empties the Trash for the next input: each input
// meets an empty Trash, so that what one keeps there is easy to find. Emptied file by file;
// walking the whole Trash for every input made it the slowest part of the run.
void checkKeptInTrashAndEmptyIt(const std::uint8_t* data, std::size_t size)
{
    const auto trash = files::getTrashDirectory();
    const auto kept = trash.getChildFile("files").findChildFiles(juce::File::findFiles, false);
    require(kept.size() == 1, "a refused favourites file is not in the Trash");
    juce::MemoryBlock bytes;
    // Compared by hand: the framework's comparison hands an empty block's null data to memcmp.
    require(kept.getFirst().loadFileAsData(bytes) && bytes.getSize() == size &&
                (size == 0 || std::memcmp(bytes.getData(), data, size) == 0),
            "a refused favourites file is not kept whole");

    const auto info = trash.getChildFile("info").getChildFile(kept.getFirst().getFileName() + ".trashinfo");
    require(kept.getFirst().deleteFile() && info.deleteFile(), "cannot empty the Trash");
}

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
    const bool refused = files::readJsonFile(inputFile).status == files::ReadStatus::unreadable;

    FavoritesStore store(inputFile);
    store.load();
    const auto loaded = store.getSortedFavorites();
    for (const auto& key : loaded)
        require(store.isFavorite(key), "a listed favourite that is not one");

    store.save();
    if (refused)
        checkKeptInTrashAndEmptyIt(data, size);

    FavoritesStore reloaded(inputFile);
    reloaded.load();
    require(reloaded.getSortedFavorites() == loaded, "saved favourites load as others");
    return 0;
}
