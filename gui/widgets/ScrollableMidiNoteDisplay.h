#pragma once

#include "gui/widgets/ScrollableValueDisplay.h"

#include <functional>

// A MIDI note: its number left of the middle, "-" and its name right of it. In live mode
// (while the voice's LED is held) a drag commits and auditions each new note at once, at
// half the usual speed, and the release neither commits nor flings.
class ScrollableMidiNoteDisplay : public ScrollableValueDisplay
{
public:
    ScrollableMidiNoteDisplay();

    void setParameter(juce::RangedAudioParameter* parameter) { setGestureParameter(parameter); }
    void setLiveMode(bool shouldBeLive) { liveMode = shouldBeLive; }
    bool isLiveMode() const noexcept { return liveMode; }
    bool isPressed() const noexcept { return pressed; }

    // After every real change of the held note, whatever caused it.
    std::function<void(int)> onNoteChanged;
    // Each new note of a live drag, after it is committed.
    std::function<void(int)> onLiveNote;

    void mouseDrag(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    static constexpr double liveUnitsPerPixel = 0.025;

private:
    void pressStarted() override { pressed = true; }
    void released() override;
    void heldValueChanged() override;

    bool pressed = false;
    bool liveMode = false;
};
