// What the settings overlay's presses, choices and refreshes do to the processor.
#include "gui/overlays/settings/SettingsOverlay.h"

#include "gui/platform/MillisecondClock.h"
#include "gui/platform/WebAddresses.h"
#include "gui/platform/WebPageOpener.h"
#include "gui/widgets/XYPadComponent.h"
#include "plugin/processor/PluginProcessor.h"

#include <cmath>

SettingsOverlay::ClickOutsideDetector::ClickOutsideDetector(SettingsOverlay& owner)
    : overlay(owner)
{
}

// Registered on the overlay's parent with children included, so it hears presses anywhere in that
// tree. It closes the overlay only when the overlay is visible, at least outsidePressGuardMs have
// passed since shownAtMs, and the press landed outside both the overlay and the about card.
void SettingsOverlay::ClickOutsideDetector::mouseDown(const juce::MouseEvent& event)
{
    if (!overlay.isVisible())
        return;
    // Unsigned, so the guard holds across the counter's wrap.
    if (MillisecondClock::now() - overlay.shownAtMs < outsidePressGuardMs)
        return;
    // Walks up from the pressed component through its parents. If any ancestor is the overlay or
    // the about card, the press was inside, so nothing closes; a press on a dropdown inside the
    // overlay, for example, finds the overlay in its chain.
    for (auto* c = event.eventComponent; c != nullptr; c = c->getParentComponent())
        if (c == &overlay || (overlay.aboutCard != nullptr && c == overlay.aboutCard))
            return;
    overlay.close();
}

void SettingsOverlay::CloseButton::mouseDown(const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

// Removes the rename editor first, so its backdrop on the top-level component does not outlive the
// overlay. Hiding then unhooks the outside-press detector through visibilityChanged, and only
// after that is onClose told.
void SettingsOverlay::close()
{
    dismissRenameEditor();
    setVisible(false);
    if (onClose)
        onClose();
}

// Removing before adding keeps the detector registered once however often this is called. The true
// flag makes it hear presses on the parent's children too. With no parent yet, nothing is watched.
void SettingsOverlay::watchPressesOutside()
{
    if (auto* parent = getParentComponent())
    {
        parent->removeMouseListener(&clickOutsideDetector);
        parent->addMouseListener(&clickOutsideDetector, true);
    }
}

// Hiding unhooks the detector, so a hidden overlay never reacts to outside presses; showing it
// again needs watchPressesOutside.
void SettingsOverlay::visibilityChanged()
{
    if (!isVisible())
        if (auto* parent = getParentComponent())
            parent->removeMouseListener(&clickOutsideDetector);
}

// Only Escape is consumed; any other key returns false so it passes on to other handlers.
bool SettingsOverlay::keyPressed(const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    close();
    return true;
}

// Compares the pressed component with each clickable label in turn and acts on the first match; a
// press that matches none does nothing.
void SettingsOverlay::mouseDown(const juce::MouseEvent& event)
{
    const auto* pressed = event.eventComponent;
    if (pressed == beatMonitorValue.get())
        toggleBeatMonitor();
    else if (pressed == animationValue.get())
        toggleAnimation();
    else if (pressed == windowSizeValue.get())
    {
        if (onResetWindowSize)
            onResetWindowSize();
    }
    else if (pressed == manualLink.get())
        WebPageOpener::openWebPage(WebAddresses::manualPage);
    else if (pressed == fullVersionLink.get())
        WebPageOpener::openWebPage(WebAddresses::fullVersionPage);
    else if (pressed == updateNotice.get())
        noticePressed();
    else if (pressed == tutorialLink.get())
    {
        if (onShowTutorial)
            onShowTutorial();
    }
    else if (pressed == aboutLink.get())
    {
        if (onShowAbout)
            onShowAbout();
    }
    else
    {
        // Three voices, indices 0 to 2, each with its own rename label.
        for (int voice = 0; voice < 3; ++voice)
            if (pressed == renameLabels[voice].get())
                showRenameEditor(voice);
    }
}

// The beat monitor is stored as a float and read as on at 0.5 or more, so a stored 0.7 counts as
// on and this turns it off. The label is set directly rather than waiting for a refresh.
void SettingsOverlay::toggleBeatMonitor()
{
    const bool on = !(processor.beatMonitor.load() >= 0.5f);
    processor.setBeatMonitorEnabled(on);
    beatMonitorValue->setText(on ? "ON" : "OFF", juce::dontSendNotification);
}

// The XY pad, when present, is switched along with the stored flag so its animation follows at
// once.
void SettingsOverlay::toggleAnimation()
{
    const bool on = !processor.xyMapAnimation.load();
    processor.setXyMapAnimation(on);
    animationValue->setText(on ? "ON" : "OFF", juce::dontSendNotification);
    if (xyPad != nullptr)
        xyPad->getAnimation().setAnimationEnabled(on);
}

// The choice index goes through the parameter's own range to a 0-to-1 value, so a parameter
// ranging 0 to 4 gets 0.5 for index 2. The gesture brackets the change so the host sees a single
// edit. An unknown ID does nothing.
void SettingsOverlay::setParameterFromChoice(const char* parameterId, int choiceIndex)
{
    auto* parameter = parameters.getParameter(parameterId);
    if (parameter == nullptr)
        return;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(parameter->convertTo0to1(static_cast<float>(choiceIndex)));
    parameter->endChangeGesture();
}

// The raw value is the unnormalised parameter value, truncated to an int and used as the dropdown
// ID, so IDs must equal choice values. An unknown parameter leaves the selection unchanged.
void SettingsOverlay::selectFromParameter(SettingsDropdown& dropdown, const char* parameterId)
{
    if (auto* value = parameters.getRawParameterValue(parameterId))
        dropdown.setSelectedId(static_cast<int>(value->load()));
}

// A NaN or infinite tempo shows fallbackTempo. A finite one is clamped to plus or minus one
// million before the int cast so the cast cannot overflow, and it truncates, so 120.7 shows 120.
void SettingsOverlay::refreshTempoDisplay()
{
    const float tempo = processor.internalClockBpm.load();
    const int shown =
        std::isfinite(tempo) ? static_cast<int>(juce::jlimit(-1.0e6f, 1.0e6f, tempo)) : fallbackTempo;
    tempoDisplay->valueSlider.setValue(shown, juce::dontSendNotification);
    tempoDisplay->repaint();
}

// Re-reads every control from the processor and its parameters; the MIDI-out list and the tempo
// display are refreshed only in the standalone build.
void SettingsOverlay::refreshAllStates()
{
    beatMonitorValue->setText(processor.beatMonitor.load() >= 0.5f ? "ON" : "OFF",
                              juce::dontSendNotification);
    animationValue->setText(processor.xyMapAnimation.load() ? "ON" : "OFF", juce::dontSendNotification);
    populateThemeDropdown();
    selectFromParameter(*linearGridDropdown, linearGridParameterId);
    chaosModeDropdown->setSelectedId(processor.chaosMode.load());
    selectFromParameter(*drumLengthDropdown, noteDurationParameterId);
    // The stored channel index is zero-based while the dropdown IDs start at 1, so index 0 selects
    // ID 1.
    channelDropdown->setSelectedId(processor.channels[0].midiChannelIndex.load() + 1);
    if (isStandaloneBuild())
    {
        updateMidiOutOptions();
        refreshTempoDisplay();
    }
    refreshVoiceNames();
    refreshUpdateNotice();
}

// Without a mapping manager the names already shown stay as they are.
void SettingsOverlay::refreshVoiceNames()
{
    auto* names = processor.midiMappingManager.get();
    if (names == nullptr)
        return;
    for (int voice = 0; voice < 3; ++voice)
        voiceNames[voice]->setText(names->getInstrumentName(voice), juce::dontSendNotification);
}

// The refresh is posted to the message loop. If the overlay is destroyed before it runs,
// selfReference yields null and the refresh is skipped.
void SettingsOverlay::instrumentNamesChanged()
{
    juce::MessageManager::callAsync(
        [safe = selfReference]
        {
            if (auto* overlay = safe.getComponent())
                overlay->refreshVoiceNames();
        });
}
