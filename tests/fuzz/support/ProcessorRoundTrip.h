#pragma once

// What the fuzz targets that load into the processor share: a plug-in and a standalone
// processor built once per process (building one installs the factory content; every input
// loads into the same ones, as into a living instance), and, for the browser's files, the
// check that a loaded file survives saving: what the program writes of it must load back to
// the same content.
#include "plugin/processor/PluginProcessor.h"
#include "support/FuzzRun.h"
#include "tools/offline/OfflineRenderer.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace mivo::fuzz
{

class ProcessorPair
{
public:
    // In LLVMFuzzerInitialize, after startRun.
    void build()
    {
        plugin = offline::createProcessor(offline::ClockSource::host);
        standalone = offline::createProcessor(offline::ClockSource::internal);
        runPostedCalls();
    }

    // From the release handed to endRunAtExit.
    void release()
    {
        plugin.reset();
        standalone.reset();
    }

    // One role per input, fixed by the input itself, so that a finding replays: 0 for the
    // plug-in, 1 for the standalone.
    static std::size_t roleFor(std::size_t inputSize) { return inputSize % 2; }

    KorvelZQRMivoProcessor& forInput(std::size_t inputSize)
    {
        return roleFor(inputSize) == 0 ? *plugin : *standalone;
    }

private:
    std::unique_ptr<KorvelZQRMivoProcessor> plugin;
    std::unique_ptr<KorvelZQRMivoProcessor> standalone;
};

class SavedFileRoundTrip
{
public:
    // noun names the kind of file in findings ("preset"); changedBySave is an attribute of
    // the saved root that differs from one save to the next (a time), left out of the
    // comparison.
    explicit SavedFileRoundTrip(const std::string& noun, const char* changedBySave = nullptr)
        : cannotSave("the " + noun + " cannot be saved")
        , doesNotLoad("a saved " + noun + " does not load")
        , loadsAsAnother("a saved " + noun + " loads as another " + noun)
        , changedBySave(changedBySave)
    {
    }

    // Writes what the processor holds to savedFile, loads that back and requires the same
    // content. load reads a file into the processor as the browser does, with the target's
    // own checks, and says whether it took it; save gives what the program writes now.
    template <typename Load, typename Save>
    void check(KorvelZQRMivoProcessor& processor, const juce::File& savedFile, Load&& load, Save&& save) const
    {
        auto saved = save(processor);
        require(saved != nullptr, cannotSave.c_str());
        writeInput(savedFile, saved->toString());
        require(load(processor, savedFile), doesNotLoad.c_str());
        auto reloaded = save(processor);
        if (changedBySave != nullptr)
        {
            saved->removeAttribute(changedBySave);
            if (reloaded != nullptr)
                reloaded->removeAttribute(changedBySave);
        }
        require(reloaded != nullptr && reloaded->isEquivalentTo(saved.get(), false), loadsAsAnother.c_str());
    }

private:
    std::string cannotSave;
    std::string doesNotLoad;
    std::string loadsAsAnother;
    const char* changedBySave;
};

} // namespace mivo::fuzz
