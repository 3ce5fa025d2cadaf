// The browser on a large library: 5,000 presets in one folder, 5,000 at the top level and 200
// favourites. Opening the browser, a press on the large folder (the callback, the listing and
// the column's refill) and one repaint of a column, at either end of a long list.
#include "gui/editor/KorvelZQRMivoEditor.h"
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"
#include "managers/browser/PresetMenuAdapter.h"
#include "managers/presets/PresetManager.h"
#include "managers/storage/StorageManager.h"
#include "plugin/processor/PluginProcessor.h"
#include "tests/support/TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr int presetsPerPlace = 5000;
constexpr int favouriteCount = 200;
const juce::String bigFolderName = "Big";

// Returns the first ".xml" found by a recursive search of the factory folder, or a
// default-constructed File when there is none.
juce::File anyFactoryPreset()
{
    for (const auto& entry :
         juce::RangedDirectoryIterator(StorageManager::getInstance().getPresetsFactoryDirectory(), true,
                                       "*.xml", juce::File::findFiles))
        return entry.getFile();
    return {};
}

// One library for every benchmark here: writing 10,000 files takes a while.
struct LargeLibrary
{
    // Declared first, so it is constructed before and destroyed after the processor and editor.
    mivo::test::TemporaryHome home;
    std::unique_ptr<KorvelZQRMivoProcessor> processor;
    std::unique_ptr<KorvelZQRMivoEditor> editor;

    LargeLibrary()
    {
        processor = std::make_unique<KorvelZQRMivoProcessor>();
        const auto text = anyFactoryPreset().loadFileAsString();
        const auto user = StorageManager::getInstance().getPresetsUserDirectory();
        const auto big = user.getChildFile(bigFolderName);
        big.createDirectory();
        for (int i = 0; i < presetsPerPlace; ++i)
        {
            // Names are padded to four digits, so i = 7 gives "Preset 0007.xml", and 5000 gives at
            // most "4999".
            const auto name = "Preset " + juce::String(i).paddedLeft('0', 4) + ".xml";
            big.getChildFile(name).replaceWithText(text);
            // Each preset also gets a "Top " copy at the top level, so both places hold 5000
            // files.
            user.getChildFile("Top " + name).replaceWithText(text);
        }
        // The rescan comes after the writes, so the manager lists all 10,000 new files.
        processor->presetManager->scanUserPresets();
        editor.reset(dynamic_cast<KorvelZQRMivoEditor*>(processor->createEditor()));
        editor->setSize(1050, 467);

        auto& favourites = *editor->getPresetMenuAdapter()->getFavoritesStore();
        for (int i = 0; i < favouriteCount; ++i)
            favourites.toggleFavorite(bigFolderName + "/Preset " + juce::String(i * 7).paddedLeft('0', 4));
    }

    ~LargeLibrary()
    {
        // The editor, created by the processor, is released before it.
        editor.reset();
        processor.reset();
    }

    UnifiedBrowserOverlay& browser() { return *editor->getBrowserOverlay(); }

    // A linear search of the column's rows; returns -1 when no row has that name.
    int rowNamed(int column, const juce::String& name)
    {
        const auto& rows = browser().getColumn(column).getItems();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                return static_cast<int>(i);
        return -1;
    }

    void openBrowser()
    {
        // Toggling only when hidden keeps a second call from closing the browser again.
        if (!browser().isVisible())
            editor->togglePresetBrowser();
    }
};

LargeLibrary& library()
{
    // Built on the first call and shared by every benchmark in the run, so the files are written
    // once.
    static LargeLibrary shared;
    return shared;
}

void BrowserOpensOnALargeLibrary(benchmark::State& state)
{
    auto& lib = library();
    for (auto _ : state)
    {
        // Only the opening is timed; the close that restores the starting state is paused.
        lib.editor->togglePresetBrowser();
        state.PauseTiming();
        lib.browser().closeBrowser();
        state.ResumeTiming();
    }
}
BENCHMARK(BrowserOpensOnALargeLibrary)->Unit(benchmark::kMillisecond);

void BrowserPressOnAFolderOf5000(benchmark::State& state)
{
    auto& lib = library();
    lib.openBrowser();
    auto& column = lib.browser().getColumn(0);
    const int big = lib.rowNamed(0, bigFolderName);
    if (big < 0)
    {
        // Without the folder there is nothing to press, so the run reports an error instead of
        // timing.
        state.SkipWithError("the large folder is not listed");
        return;
    }
    for (auto _ : state)
        column.selectRow(big);
    // Column 1 holds the folder's listing after the press, so this reports how many rows were
    // refilled.
    state.counters["rows"] = static_cast<double>(lib.browser().getColumn(1).getItems().size());
}
BENCHMARK(BrowserPressOnAFolderOf5000)->Unit(benchmark::kMillisecond);

// A column's repaint as the window does it: the visible part of the list, at the top or at
// the bottom of 5,000 rows.
void BrowserColumnRepaint(benchmark::State& state)
{
    auto& lib = library();
    lib.openBrowser();
    const int big = lib.rowNamed(0, bigFolderName);
    // Selecting the big folder fills column 1 with its contents before the scroll.
    lib.browser().getColumn(0).selectRow(big);
    auto& column = lib.browser().getColumn(1);
    const auto rows = static_cast<int>(column.getItems().size());
    // Argument 1 scrolls to the last row, argument 0 to the first.
    if (state.range(0) != 0)
        column.scrollRowIntoView(rows - 1);
    else
        column.scrollRowIntoView(0);
    // The image matches the column's size, so a paint covers all of it.
    juce::Image image(juce::Image::ARGB, column.getWidth(), column.getHeight(), true);
    for (auto _ : state)
    {
        // A fresh Graphics each iteration starts every paint from a new context on the same image.
        juce::Graphics g(image);
        column.paintEntireComponent(g, false);
        benchmark::DoNotOptimize(image.getPixelAt(5, 5));
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BrowserColumnRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
