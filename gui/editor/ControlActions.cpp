/*
 * Editor handlers behind the buttons and LEDs: auditioning a voice, starting and stopping the
 * standalone clock, opening and closing settings, refreshing settings after a state restore, and
 * the velocity bender's randomise-or-reset button. Each handler checks its components and the
 * processor's clock for null, because some exist only in some setups, such as the transport button
 * outside a plugin host.
 */
#include "core/bindings/parameters/ParameterIds.h"
#include "gui/editor/KorvelZQRMivoEditor.h"
#include "gui/overlays/TutorialOverlay.h"
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"
#include "gui/overlays/settings/SettingsOverlay.h"
#include "plugin/processor/PluginProcessor.h"

namespace
{
// Values within this of zero count as zero when the bender decides between reset and
// randomise.
constexpr double benderZeroTolerance = 0.01;
// Fixed velocity for auditions started from the LED.
constexpr std::uint8_t auditionVelocity = 100;
} // namespace

void KorvelZQRMivoEditor::auditionVoice(int voice)
{
    // -1: the voice's current note; the processor reports it back, which flashes the LED again.
    processor.triggerNoteFromUI(voice, auditionVelocity, -1);
    if (ledHeaderLabel == nullptr)
        return;
    // The header text is one static shared by every editor, so the audition word also becomes what
    // a newly opened editor shows.
    auto& shared = getSharedLedHeaderText();
    shared = getRandomDrumWord(voice);
    ledHeaderLabel->setText(shared, juce::dontSendNotification);
}

void KorvelZQRMivoEditor::toggleTransport(bool requestedPlaying)
{
    // The button is set straight away instead of waiting for its next poll of isClockPlaying.
    if (processor.internalClock != nullptr)
        processor.internalClock->setPlaying(requestedPlaying);
    if (transportButton != nullptr)
        transportButton->setPlayingState(requestedPlaying);
}

bool KorvelZQRMivoEditor::isClockPlaying() const
{
    return processor.internalClock != nullptr && processor.internalClock->isPlaying();
}

void KorvelZQRMivoEditor::toggleSettings(bool open)
{
    if (!open)
    {
        // The overlay's own close is preferred; the mask is only the fallback when no overlay
        // exists.
        if (settingsOverlay != nullptr)
            settingsOverlay->close();
        else if (settingsMask != nullptr)
            settingsMask->setVisible(false);
        return;
    }

    // The settings overlay takes the place of whatever else was open over the controls.
    if (browserOverlay != nullptr && browserOverlay->isVisible())
        browserOverlay->closeBrowser();
    if (tutorialOverlay != nullptr && tutorialOverlay->isVisible())
        tutorialOverlay->setVisible(false);

    // Without an overlay the mask is raised to the front without taking focus.
    if (settingsOverlay != nullptr)
        setSettingsOpen(true);
    else if (settingsMask != nullptr)
    {
        settingsMask->setVisible(true);
        settingsMask->toFront(false);
    }
}

void KorvelZQRMivoEditor::stateRestored()
{
    // Only a visible overlay is refreshed.
    if (settingsOverlay != nullptr && settingsOverlay->isVisible())
        settingsOverlay->refreshAllStates();
}

void KorvelZQRMivoEditor::setBenderKnob(juce::Slider& knob, const char* parameterId, double value)
{
    // Without a matching parameter the knob still moves, just without a host gesture.
    auto* parameter = processor.apvts.getParameter(parameterId);
    if (parameter != nullptr)
        parameter->beginChangeGesture();
    // The synchronous notification lets the attachment write the parameter between begin and end,
    // so the host sees one gesture per knob.
    knob.setValue(value, juce::sendNotificationSync);
    if (parameter != nullptr)
        parameter->endChangeGesture();
}

void KorvelZQRMivoEditor::runBenderAction()
{
    // One button does two jobs: if any knob sits away from zero beyond the tolerance, every knob
    // resets to 0, otherwise all are randomised, e.g. knobs at 0 and 0.005 randomise, one at -0.3
    // resets.
    bool reset = false;
    for (auto& knob : benderKnobs)
        if (knob != nullptr && std::abs(knob->getValue()) > benderZeroTolerance)
        {
            reset = true;
            break;
        }

    juce::Random random;
    // A fresh seed per press, so successive randomisations differ.
    random.setSeedRandomly();
    for (std::size_t k = 0; k < benderKnobs.size(); ++k)
    {
        auto* knob = benderKnobs[k].get();
        if (knob == nullptr)
            continue;
        // Spread over each knob's own range: a knob spanning -1..1 with a draw of 0.75 gets 0.5.
        const double value =
            reset ? 0.0 : knob->getMinimum() + (knob->getMaximum() - knob->getMinimum()) * random.nextFloat();
        // benderKnobs and VELOCITY_BENDER_SLIDER_IDS share one order, as they were bound by the
        // same index.
        setBenderKnob(*knob, VELOCITY_BENDER_SLIDER_IDS[k], value);
    }

    // The labels show the next press's action: after a reset the button offers randomise again.
    if (benderResetButton != nullptr)
        benderResetButton->setMode(reset ? "RANDOM" : "RESET");
    if (benderRandomizeLabel != nullptr)
        benderRandomizeLabel->setText(reset ? "RANDOMIZE" : "RESET", juce::dontSendNotification);
}
