// libFuzzer target: arbitrary bytes as a kit-mapping file in the user's kit-mapping folder,
// loaded as the browser loads one, into a plug-in or a standalone processor built once per
// process. Findings besides crashes: a load that leaves a note, a channel or a voice name
// outside what the program can use, and a mapping that does not survive saving: once
// loaded, the mapping the program writes must load back to the same mapping.
#include "managers/kits/KitMappingFile.h"
#include "managers/kits/MidiMappingManager.h"
#include "managers/storage/StorageManager.h"
#include "plugin/processor/PluginProcessor.h"
#include "support/FuzzRun.h"
#include "tools/offline/OfflineRenderer.h"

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

void checkVoiceNames(const MidiMappingManager& mappings)
{
    for (int v = 0; v < NUM_VOICES; ++v)
        require(mappings.getInstrumentName(v).length() <= KitMappingFile::maxVoiceNameLength,
                "a voice name longer than the editor shows");
}

bool load(KorvelZQRMivoProcessor& processor, const juce::File& file)
{
    const bool loaded = processor.midiMappingManager->loadMappingFromFile(file);
    runPostedCalls();
    mivo::fuzz::checkWhatTheAudioThreadReads(processor);
    checkVoiceNames(*processor.midiMappingManager);
    return loaded;
}

// The save time differs from one save to the next.
std::unique_ptr<juce::XmlElement> currentMappingWithoutTime(const MidiMappingManager& mappings)
{
    auto xml = mappings.createMappingXml();
    require(xml != nullptr, "the mapping cannot be saved");
    xml->removeAttribute("timestamp");
    return xml;
}

void checkSavedMappingLoadsBack(KorvelZQRMivoProcessor& processor)
{
    auto& mappings = *processor.midiMappingManager;
    mivo::fuzz::writeInput(savedFile, mappings.createMappingXml()->toString());
    const auto saved = currentMappingWithoutTime(mappings);
    require(load(processor, savedFile), "a saved mapping does not load");
    require(currentMappingWithoutTime(mappings)->isEquivalentTo(saved.get(), false),
            "a saved mapping loads as another mapping");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mivo::fuzz::startRun();
    plugin = mivo::offline::createProcessor(mivo::offline::ClockSource::host);
    standalone = mivo::offline::createProcessor(mivo::offline::ClockSource::internal);
    runPostedCalls();

    const auto userMappings = StorageManager::getInstance().getMidiMappingsUserDirectory();
    inputFile = userMappings.getChildFile("Fuzz Input.xml");
    savedFile = userMappings.getChildFile("Fuzz Saved.xml");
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
        checkSavedMappingLoadsBack(processor);
    return 0;
}
