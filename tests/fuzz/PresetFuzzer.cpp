// libFuzzer target: arbitrary bytes as a preset file in the user's preset folder, loaded as
// the browser loads one, into a plug-in or a standalone processor built once per process.
// Findings besides crashes: a load that leaves a value the audio thread reads outside its
// range, and a preset that does not survive saving: once loaded, the preset the program
// writes must load back to the same preset.
#include "managers/presets/PresetManager.h"
#include "managers/storage/StorageManager.h"
#include "support/ProcessorRoundTrip.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace
{

using mivo::fuzz::require;

mivo::fuzz::ProcessorPair processors;
const mivo::fuzz::SavedFileRoundTrip presetRoundTrip("preset");
juce::File inputFile;
juce::File savedFile;

void checkTutorialLayout(const PresetManager& presets)
{
    for (const float each :
         {presets.tutorialX, presets.tutorialY, presets.tutorialW, presets.tutorialH, presets.tutorialTipY})
        require(std::isfinite(each), "tutorial layout not finite");
}

bool loadPreset(KorvelZQRMivoProcessor& processor, const juce::File& file)
{
    const bool loaded = processor.presetManager->loadPresetFromFile(file);
    mivo::fuzz::runPostedCalls();
    mivo::fuzz::checkWhatTheAudioThreadReads(processor);
    checkTutorialLayout(*processor.presetManager);
    return loaded;
}

std::unique_ptr<juce::XmlElement> savePreset(KorvelZQRMivoProcessor& processor)
{
    return processor.presetManager->createPresetXml();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mivo::fuzz::startRun();
    processors.build();
    const auto userPresets = StorageManager::getInstance().getPresetsUserDirectory();
    inputFile = userPresets.getChildFile("Fuzz Input.xml");
    savedFile = userPresets.getChildFile("Fuzz Saved.xml");
    mivo::fuzz::endRunAtExit([] { processors.release(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto& processor = processors.forInput(size);
    mivo::fuzz::writeInput(inputFile, data, size);
    if (loadPreset(processor, inputFile))
        presetRoundTrip.check(processor, savedFile, loadPreset, savePreset);
    return 0;
}
