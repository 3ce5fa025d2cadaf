#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Play and stop for the internal clock. A press only asks for the opposite state; the shown
// state changes through setPlayingState or the 100 ms poll of the clock, which the owner
// starts with startTimer(pollMilliseconds).
class TransportButton : public juce::Component, public juce::Timer
{
public:
    TransportButton();
    ~TransportButton() override;

    std::function<void(bool)> onToggle;
    std::function<bool()> isPlayingProvider;

    void setPlayingState(bool shouldShowPlaying);
    bool isShowingPlaying() const noexcept { return playing; }

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics& g) override;
    void timerCallback() override;

    static constexpr int pollMilliseconds = 100;

private:
    bool playing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TransportButton)
};
