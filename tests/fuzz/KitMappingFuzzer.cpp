// libFuzzer target: arbitrary bytes as a kit-mapping file in the user's kit-mapping folder,
// loaded as the browser loads one, into a plug-in or a standalone processor built once per
// process. Findings besides crashes: a load that leaves a note, a channel or a voice name
// outside what the program can use, and a mapping that does not survive saving: once
// loaded, the mapping the program writes must load back to the same mapping.
#include "managers/kits/KitMappingFile.h"
#include "managers/kits/MidiMappingManager.h"
#include "managers/storage/StorageManager.h"
#include "support/ProcessorRoundTrip.h"

#include <cstdint>
#include <memory>

namespace
{

using mivo::fuzz::require;

mivo::fuzz::ProcessorPair processors;
// The save time differs from one save to the next.
const mivo::fuzz::SavedFileRoundTrip mappingRoundTrip("mapping", "timestamp");
juce::File inputFile;
juce::File savedFile;

void checkVoiceNames(const MidiMappingManager& mappings)
{
    for (int v = 0; v < NUM_VOICES; ++v)
        require(mappings.getInstrumentName(v).length() <= KitMappingFile::maxVoiceNameLength,
                "a voice name longer than the editor shows");
}

bool loadMapping(KorvelZQRMivoProcessor& processor, const juce::File& file)
{
    const bool loaded = processor.midiMappingManager->loadMappingFromFile(file);
    mivo::fuzz::runPostedCalls();
    mivo::fuzz::checkWhatTheAudioThreadReads(processor);
    checkVoiceNames(*processor.midiMappingManager);
    return loaded;
}

std::unique_ptr<juce::XmlElement> saveMapping(KorvelZQRMivoProcessor& processor)
{
    return processor.midiMappingManager->createMappingXml();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mivo::fuzz::startRun();
    processors.build();
    const auto userMappings = StorageManager::getInstance().getMidiMappingsUserDirectory();
    inputFile = userMappings.getChildFile("Fuzz Input.xml");
    savedFile = userMappings.getChildFile("Fuzz Saved.xml");
    mivo::fuzz::endRunAtExit([] { processors.release(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto& processor = processors.forInput(size);
    mivo::fuzz::writeInput(inputFile, data, size);
    if (loadMapping(processor, inputFile))
        mappingRoundTrip.check(processor, savedFile, loadMapping, saveMapping);
    return 0;
}
