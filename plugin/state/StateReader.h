#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// The reading side of the plug-in state: a block from outside (a host, a file, the wrapper's
// settings) turned into a value tree, and each stored value read as text and checked.
// Numbers that are not finite count as missing, integers saturate, and parameter values are
// clamped to their ranges, so nothing read here can hand the audio thread a value outside
// its range.
namespace pluginstate
{

// The block's tree, under rootType whatever the case of the block's root tag, with no text
// between elements (a value tree has nowhere to keep it). Invalid when the block is not JUCE's
// binary XML form of a rootType document that the safe reader accepts.
juce::ValueTree readStateTree(const void* data, int sizeInBytes, const juce::Identifier& rootType);

// A stored value as text; nothing when the key is missing.
std::optional<juce::String> readText(const juce::ValueTree& state, const char* key);

// A finite number; "nan", "inf" and text that is not a number count as missing.
std::optional<double> readNumber(const juce::ValueTree& state, const char* key);

// A number's whole part (toward 0), saturated to the range of an int.
std::optional<int> readInteger(const juce::ValueTree& state, const char* key);

// The framework's reading of a text as a bool ("1", "true", "yes"), with the whole-number
// value saturated so that a long digit string cannot wrap round to 0.
std::optional<bool> readFlag(const juce::ValueTree& state, const char* key);

// Readies the tree's parameter children for the parameter state, which takes each
// parameter's value from the child naming it. A stored value becomes a finite number within
// the parameter's range; a value that is not a finite number gives the parameter's default,
// as does a child without a value. A parameter that no child names keeps its value: it gets
// a child holding it (the parameter state would otherwise reset it to its default).
void prepareParameterChildren(juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters,
                              const juce::Array<juce::AudioProcessorParameter*>& all);

inline constexpr const char* parameterIdKey = "id";
inline constexpr const char* parameterValueKey = "value";
inline constexpr const char* parameterChildType = "PARAM";

} // namespace pluginstate
