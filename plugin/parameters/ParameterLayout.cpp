/*
 * Builds the processor's parameter layout from the shared parameter table. Each row becomes an
 * integer, float or choice parameter according to its kind. The row's ID and version hint together
 * form the parameter ID, and the table's order becomes the layout's order.
 */
#include "plugin/processor/PluginProcessor.h"

#include "core/bindings/parameters/ParameterTable.h"

namespace
{

namespace params = core::bindings::parameters;

std::unique_ptr<juce::RangedAudioParameter> makeParameter(const params::ParameterRow& row)
{
    const juce::ParameterID id{row.id, row.versionHint};
    switch (row.kind)
    {
        case params::ParameterKind::integer:
            return std::make_unique<juce::AudioParameterInt>(id, row.name, static_cast<int>(row.minimum),
                                                             static_cast<int>(row.maximum),
                                                             static_cast<int>(row.defaultValue));
        case params::ParameterKind::decimal:
            // The row's step becomes the range's interval; an interval of 0 gives a continuous
            // range in JUCE.
            return std::make_unique<juce::AudioParameterFloat>(
                id, row.name, juce::NormalisableRange<float>(row.minimum, row.maximum, row.step),
                row.defaultValue);
        case params::ParameterKind::choice:
        {
            juce::StringArray labels;
            for (const char* label : row.choices)
                labels.add(label);
            // A choice default is a label index, so a row default of 2 selects the third label in
            // row.choices.
            return std::make_unique<juce::AudioParameterChoice>(id, row.name, labels,
                                                                static_cast<int>(row.defaultValue));
        }
    }
    // Reached only when a row's kind matches none of the three cases.
    return nullptr;
}

} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout KorvelZQRMivoProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const auto& row : params::parameterTable)
        layout.add(makeParameter(row));
    return layout;
}
