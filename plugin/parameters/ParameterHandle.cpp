/*
 * Resolves a parameter ID once to a pointer to its atomic raw value, its range bounds and its
 * plain default. Later reads load the atomic and use the fallback when the handle is empty or the
 * default when the value is not finite.
 */
#include "plugin/parameters/ParameterHandle.h"

#include <algorithm>
#include <cmath>

ParameterHandle ParameterHandle::find(const juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    ParameterHandle handle;
    auto* parameter = state.getParameter(id);
    if (parameter == nullptr)
        return handle;

    const auto& range = parameter->getNormalisableRange();
    handle.raw = state.getRawParameterValue(id);
    handle.minValue = range.start;
    handle.maxValue = range.end;
    // The parameter reports its default on the normalised 0..1 scale, so it is converted to the
    // plain scale that the raw value uses.
    handle.defaultValue = parameter->convertFrom0to1(parameter->getDefaultValue());
    return handle;
}

float ParameterHandle::valueOr(float fallback) const noexcept
{
    if (raw == nullptr)
        return fallback;
    const float value = raw->load();
    return std::isfinite(value) ? value : defaultValue;
}

int ParameterHandle::wholePartOr(int fallback) const noexcept
{
    if (raw == nullptr)
        return fallback;
    return static_cast<int>(std::trunc(std::clamp(valueOr(defaultValue), minValue, maxValue)));
}
