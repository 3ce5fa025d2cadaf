// libFuzzer target: arbitrary bytes as a preset file in the user's preset folder, loaded as
// the browser loads one, into a plug-in or a standalone processor built once per process.
// Findings besides crashes: a load that leaves a value the audio thread reads outside its
// range, and a preset that does not survive saving: once loaded, the preset the program
// writes must load back to the same preset.
#include "managers/presets/PresetManager.h"
#include "managers/storage/StorageManager.h"
#include "plugin/processor/PluginProcessor.h"
#include "support/FuzzRun.h"
#include "tools/offline/OfflineRenderer.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace
{

using mivo::fuzz::require;
using mivo::fuzz::runPostedCalls;

std::unique_ptr<KorvelZQRMivoProcessor> plugin;
std::unique_ptr<KorvelZQRMivoProcessor> standalone;
juce::File inputFile;
juce::File savedFile;

void checkTutorialLayout(const PresetManager& presets)
{
    for (const float each :
         {presets.tutorialX, presets.tutorialY, presets.tutorialW, presets.tutorialH, presets.tutorialTipY})
        require(std::isfinite(each), "tutorial layout not finite");
}

bool load(KorvelZQRMivoProcessor& processor, const juce::File& file)
{
    const bool loaded = processor.presetManager->loadPresetFromFile(file);
    runPostedCalls();
    mivo::fuzz::checkWhatTheAudioThreadReads(processor);
    checkTutorialLayout(*processor.presetManager);
    return loaded;
}

void checkSavedPresetLoadsBack(KorvelZQRMivoProcessor& processor)
{
    const auto saved = processor.presetManager->createPresetXml();
    require(saved != nullptr, "the preset cannot be saved");
    mivo::fuzz::writeInput(savedFile, saved->toString());
    require(load(processor, savedFile), "a saved preset does not load");
    const auto reloaded = processor.presetManager->createPresetXml();
    require(reloaded != nullptr && reloaded->isEquivalentTo(saved.get(), false),
            "a saved preset loads as another preset");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mivo::fuzz::startRun();
    plugin = mivo::offline::createProcessor(mivo::offline::ClockSource::host);
    standalone = mivo::offline::createProcessor(mivo::offline::ClockSource::internal);
    runPostedCalls();

    const auto userPresets = StorageManager::getInstance().getPresetsUserDirectory();
    inputFile = userPresets.getChildFile("Fuzz Input.xml");
    savedFile = userPresets.getChildFile("Fuzz Saved.xml");
    mivo::fuzz::endRunAtExit(
        []
        {
            plugin.reset();
            standalone.reset();
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One role per input, fixed by the input itself, so that a finding replays.
    auto& processor = size % 2 == 0 ? *plugin : *standalone;
    mivo::fuzz::writeInput(inputFile, data, size);
    if (load(processor, inputFile))
        checkSavedPresetLoadsBack(processor);
    return 0;
}
