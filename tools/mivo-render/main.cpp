// mivo-render: runs the processor offline and writes the MIDI it produces.
#include "tools/mivo-render/MidiWriters.h"
#include "tools/mivo-render/ParameterListing.h"
#include "tools/mivo-render/RenderOptions.h"

#include "core/modules/SeedSource.h"

#include <iostream>

namespace
{

// Applies --set values as real parameter values; the name of an unknown ID is returned.
std::optional<std::string> applyParameterValues(KorvelZQRMivoProcessor& processor,
                                                const mivo::render::RenderOptions& options)
{
    for (const auto& [id, value] : options.parameterValues)
    {
        auto* parameter = processor.apvts.getParameter(juce::String(id));
        if (parameter == nullptr)
            return id;
        parameter->setValueNotifyingHost(parameter->convertTo0to1(static_cast<float>(value)));
    }
    return std::nullopt;
}

// Applies --kit through the processor's kit-mapping manager, as the browser would.
bool loadKitMapping(KorvelZQRMivoProcessor& processor, const mivo::render::RenderOptions& options)
{
    if (options.kitFile.empty())
        return true;
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile(options.kitFile);
    return processor.midiMappingManager->loadMappingFromFile(file);
}

int run(const mivo::render::RenderOptions& options)
{
    juce::ScopedJuceInitialiser_GUI juce;

    if (options.seed)
        core::modules::setSeedProvider(core::modules::makeSequentialSeedProvider(*options.seed));

    auto processor = mivo::offline::createProcessor(options.settings.clock);
    if (!loadKitMapping(*processor, options))
    {
        std::cerr << "mivo-render: cannot load the kit mapping '" << options.kitFile
                  << "' (missing, unreadable or not a kit-mapping file)\n";
        return 1;
    }
    if (!options.presetFile.empty())
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile(options.presetFile);
        if (!processor->presetManager->loadPresetFromFile(file))
        {
            std::cerr << "mivo-render: cannot load preset '" << options.presetFile
                      << "': no such file, or not a readable XML document\n";
            return 1;
        }
    }
    if (auto unknown = applyParameterValues(*processor, options))
    {
        std::cerr << "mivo-render: unknown parameter ID '" << *unknown << "'\n";
        return 2;
    }
    if (options.printParameters)
    {
        mivo::render::writeParameterValues(std::cout, *processor);
        return 0;
    }

    std::vector<mivo::offline::RenderedMessage> messages;
    double tempo = options.settings.bpm;
    {
        mivo::offline::OfflineRenderer renderer(*processor, options.settings);
        renderer.render(options.blocks, options.stopAt);
        messages = renderer.getMessages();
        tempo = renderer.getTempo();
    }

    if (options.csv || options.midiFile.empty())
        mivo::render::writeCsv(std::cout, messages);

    if (!options.midiFile.empty())
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile(options.midiFile);
        if (!mivo::render::writeMidiFile(file, messages, options.settings.sampleRate, tempo))
        {
            std::cerr << "mivo-render: cannot write '" << options.midiFile << "'\n";
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto parsed = mivo::render::parseRenderOptions(arguments);
    if (!parsed.options)
    {
        std::cerr << "mivo-render: " << parsed.error << '\n' << mivo::render::usage();
        return 2;
    }
    return run(*parsed.options);
}
