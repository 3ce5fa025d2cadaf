#pragma once

#include "gui/platform/WebPageOpener.h"

#include <vector>

namespace mivo::gui_test
{

// Stands in for the desktop's opener: remembers every argument vector it was asked to start
// and starts nothing, so no test ever opens a browser.
class WebPageRecorder : public WebPageOpener::Launcher
{
public:
    bool launch(const juce::StringArray& arguments) override
    {
        launches.push_back(arguments);
        return true;
    }

    // The addresses asked for, in order.
    juce::StringArray pages() const
    {
        juce::StringArray result;
        for (const auto& arguments : launches)
            result.add(arguments[arguments.size() - 1]);
        return result;
    }

    std::vector<juce::StringArray> launches;
};

} // namespace mivo::gui_test
