#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Opens the browser on the kit mappings; drawn in the accent colour while that browser is
// open. It never changes its own state.
class DrumIconButton : public juce::Component
{
public:
    DrumIconButton();

    std::function<void()> onClick;

    void setActive(bool shouldBeActive);
    bool isActive() const noexcept { return active; }

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics& g) override;

private:
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DrumIconButton)
};
