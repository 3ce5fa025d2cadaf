// mivo-render: runs the processor offline and writes the MIDI it produces.
#include "tools/mivo-render/MidiWriters.h"
#include "tools/mivo-render/ParameterListing.h"
#include "tools/mivo-render/RenderOptions.h"

#include "core/bindings/filesystem/AtomicFileWriter.h"
#include "core/bindings/filesystem/SafeReaders.h"
#include "core/bindings/parameters/ParameterTable.h"
#include "core/modules/SeedSource.h"

#include <iostream>
#include <memory>

namespace
{

// Relative names resolve against the current working directory; an absolute path is used as given.
juce::File fileNamed(const std::string& name)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(name));
}

// Applies --set values as real parameter values; the name of an unknown ID is returned.
std::optional<std::string> applyParameterValues(KorvelZQRMivoProcessor& processor,
                                                const mivo::render::RenderOptions& options)
{
    // Values are applied in command-line order, so a later --set of the same ID wins. The first
    // unknown ID stops the loop, and the values before it stay applied.
    for (const auto& [id, value] : options.parameterValues)
    {
        if (core::bindings::parameters::indexOf(id) < 0)
            return id;
        auto* parameter = processor.apvts.getParameter(juce::String(id));
        if (parameter == nullptr)
            return id;
        // convertTo0to1 maps the real value into the parameter's normalized range, so a choice
        // takes its index, as in linear_grid=2.
        parameter->setValueNotifyingHost(parameter->convertTo0to1(static_cast<float>(value)));
    }
    return std::nullopt;
}

// Applies --kit through the processor's kit-mapping manager, as the browser would.
bool loadKitMapping(KorvelZQRMivoProcessor& processor, const mivo::render::RenderOptions& options)
{
    if (options.kitFile.empty())
        return true;
    const auto file = fileNamed(options.kitFile);
    return processor.midiMappingManager->loadMappingFromFile(file);
}

// Runs every call posted to the message thread so far; a state restore leaves its last
// steps to such calls.
void runPostedCalls()
{
    // Calls posted to the message thread run in order, so once this marker has run, every call
    // posted before it has run too.
    auto reached = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([reached] { *reached = true; });
    while (!*reached)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
}

// Restores --load-state as a host would. A file that is not a saved state changes nothing,
// as in a host; only a file that cannot be read at all is an error.
bool loadState(KorvelZQRMivoProcessor& processor, const mivo::render::RenderOptions& options)
{
    if (options.loadStateFile.empty())
        return true;
    const auto file = fileNamed(options.loadStateFile);
    // existsAsFile refuses a directory, and a file larger than defaultMaxFileBytes is refused
    // before it is read.
    if (!file.existsAsFile() || file.getSize() > core::bindings::filesystem::defaultMaxFileBytes)
        return false;
    juce::MemoryBlock state;
    if (!file.loadFileAsData(state))
        return false;
    // setStateInformation reports nothing back, so bytes that are not a state are not treated as a
    // fault.
    processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    runPostedCalls();
    return true;
}

bool saveState(KorvelZQRMivoProcessor& processor, const mivo::render::RenderOptions& options)
{
    if (options.saveStateFile.empty())
        return true;
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    return core::bindings::filesystem::writeFileAtomically(fileNamed(options.saveStateFile), state.getData(),
                                                           state.getSize())
        .wasOk();
}

int run(const mivo::render::RenderOptions& options)
{
    // Starts JUCE and its MessageManager, which runPostedCalls relies on; it shuts down when run
    // returns.
    juce::ScopedJuceInitialiser_GUI juce;

    // The provider is set before the processor is created, so every seed drawn from here on
    // follows the sequence.
    if (options.seed)
        core::modules::setSeedProvider(core::modules::makeSequentialSeedProvider(*options.seed));

    // The order below matters: saved state, then kit mapping, then preset, then --set values, each
    // step overriding what the ones before set. File faults exit with 1 and an unknown parameter
    // ID with 2.
    auto processor = mivo::offline::createProcessor(options.settings.clock);
    if (!loadState(*processor, options))
    {
        std::cerr << "mivo-render: cannot read the state '" << options.loadStateFile
                  << "' (missing, unreadable or larger than any saved state)\n";
        return 1;
    }
    if (!loadKitMapping(*processor, options))
    {
        std::cerr << "mivo-render: cannot load the kit mapping '" << options.kitFile
                  << "' (missing, unreadable or not a kit-mapping file)\n";
        return 1;
    }
    if (!options.presetFile.empty())
    {
        const auto file = fileNamed(options.presetFile);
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
    // The state is saved last on both the listing path and the render path, so it holds every
    // value applied above.
    const auto writeState = [&]
    {
        if (saveState(*processor, options))
            return 0;
        std::cerr << "mivo-render: cannot write the state '" << options.saveStateFile << "'\n";
        return 1;
    };

    if (options.printParameters)
    {
        mivo::render::writeParameterValues(std::cout, *processor);
        return writeState();
    }

    std::vector<mivo::offline::RenderedMessage> messages;
    double tempo = options.settings.bpm;
    {
        // The renderer lives only in this scope; its messages and tempo are copied out before it
        // is destroyed.
        mivo::offline::OfflineRenderer renderer(*processor, options.settings);
        renderer.render(options.blocks, options.stopAt);
        messages = renderer.getMessages();
        // The tempo can differ from --bpm, e.g. 240 when 300 is asked of the internal clock, and
        // the MIDI file uses this tempo.
        tempo = renderer.getTempo();
    }

    // CSV goes to standard output with --csv or when no MIDI file is named, so both outputs appear
    // when both are asked for.
    if (options.csv || options.midiFile.empty())
        mivo::render::writeCsv(std::cout, messages);

    if (!options.midiFile.empty())
    {
        const auto file = fileNamed(options.midiFile);
        if (!mivo::render::writeMidiFile(file, messages, options.settings.sampleRate, tempo))
        {
            std::cerr << "mivo-render: cannot write '" << options.midiFile << "'\n";
            return 1;
        }
    }
    return writeState();
}

} // namespace

int main(int argc, char* argv[])
{
    // argv + 1 skips the program's own name.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto parsed = mivo::render::parseRenderOptions(arguments);
    if (!parsed.options)
    {
        // A parse error prints its message and the usage text and exits with 2.
        std::cerr << "mivo-render: " << parsed.error << '\n' << mivo::render::usage();
        return 2;
    }
    return run(*parsed.options);
}
