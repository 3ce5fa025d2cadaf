#pragma once

#include <juce_core/juce_core.h>

// Content files are matched on element names ignoring case. juce::XmlElement's own lookups
// do that too, but assert in debug builds on every mismatch of case, which files written by
// hand do have.

inline bool hasTagIgnoringCase(const juce::XmlElement& element, juce::StringRef name)
{
    return element.getTagName().equalsIgnoreCase(name);
}

// The first child element (in document order) whose tag equals name ignoring case.
inline const juce::XmlElement* findChildIgnoringCase(const juce::XmlElement& parent, juce::StringRef name)
{
    for (const auto* child : parent.getChildIterator())
        if (hasTagIgnoringCase(*child, name))
            return child;
    return nullptr;
}
