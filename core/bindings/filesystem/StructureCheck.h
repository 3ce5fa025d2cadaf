#pragma once

#include <juce_core/juce_core.h>

namespace core::bindings::filesystem
{

// Iterative pre-checks that make JUCE's recursive parsers safe to call. Each accepts a
// subset of what JUCE accepts, chosen so that on every accepted text JUCE's parser meets
// no error (after an error JUCE parses on from a different point than a checker would
// assume) and recurses no deeper than the depth checked here.

// Well-formed XML: an optional declaration, comments and processing instructions before
// one root element (none inside it, where JUCE can loop forever on them), no DOCTYPE,
// matching end tags, quoted attributes, only the five predefined and numeric entities,
// elements nested at most maxDepth deep. Text after the root element is not looked at, as
// JUCE ignores it.
bool isWellFormedXml(const juce::String& text, int maxDepth);

// An object or array whose brackets nest at most maxDepth deep, with no integer part longer
// than 18 digits and no exponent of more than 9 significant digits.
bool isSafeJson(const juce::String& text, int maxDepth);

} // namespace core::bindings::filesystem
