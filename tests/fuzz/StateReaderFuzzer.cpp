// libFuzzer target: arbitrary bytes through the reading layer of the saved plug-in state
// alone (plugin/StateReader.h), fast enough for millions of inputs; StateFuzzer.cpp drives
// whole restores into living processors. A processor built once supplies the parameters.
// Findings besides crashes: a value the readers pass on that is not finite, and a
// parameter child left outside its parameter's range or a parameter that no child names.
#include "plugin/processor/PluginProcessor.h"
#include "plugin/state/StateReader.h"
#include "support/FuzzRun.h"
#include "tools/offline/OfflineRenderer.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace
{

using mivo::fuzz::require;

std::unique_ptr<KorvelZQRMivoProcessor> processor;

void readEveryProperty(const juce::ValueTree& state)
{
    for (int i = 0; i < state.getNumProperties(); ++i)
    {
        const auto key = state.getPropertyName(i).toString();
        const auto* name = key.toRawUTF8();
        require(pluginstate::readText(state, name).has_value(), "a stored property reads as missing");
        const auto number = pluginstate::readNumber(state, name);
        require(!number || std::isfinite(*number), "a number that is not finite");
        const auto integer = pluginstate::readInteger(state, name);
        require(integer.has_value() == number.has_value(), "an integer where there is no number");
        (void)pluginstate::readFlag(state, name);
    }
}

void checkParameterChildren(const juce::ValueTree& state)
{
    const auto& all = processor->getParameters();
    std::vector<bool> named(static_cast<std::size_t>(all.size()), false);
    for (const auto& child : state)
    {
        if (!child.hasProperty(pluginstate::parameterIdKey))
            continue;
        auto* parameter =
            processor->apvts.getParameter(child.getProperty(pluginstate::parameterIdKey).toString());
        if (parameter == nullptr)
            continue;
        named[static_cast<std::size_t>(parameter->getParameterIndex())] = true;
        if (!child.hasProperty(pluginstate::parameterValueKey))
            continue;

        const auto& range = parameter->getNormalisableRange();
        const auto value = static_cast<double>(child.getProperty(pluginstate::parameterValueKey));
        require(std::isfinite(value) && value >= range.start && value <= range.end,
                "a parameter child outside its parameter's range");
    }
    for (const bool each : named)
        require(each, "a parameter that no child names");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mivo::fuzz::startRun();
    processor = mivo::offline::createProcessor(mivo::offline::ClockSource::host);
    mivo::fuzz::runPostedCalls();
    mivo::fuzz::endRunAtExit([] { processor.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return -1;
    auto state = pluginstate::readStateTree(data, static_cast<int>(size), KorvelZQRMivoProcessor::stateType);
    if (!state.isValid())
        return 0;

    readEveryProperty(state);
    pluginstate::prepareParameterChildren(state, processor->apvts, processor->getParameters());
    checkParameterChildren(state);
    return 0;
}
