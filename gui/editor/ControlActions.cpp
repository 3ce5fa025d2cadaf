#include "core/bindings/parameters/ParameterIds.h"
#include "gui/editor/KorvelZQRMivoEditor.h"
#include "plugin/processor/PluginProcessor.h"

namespace
{
// Values within this of zero count as zero when the bender decides between reset and
// randomise.
constexpr double benderZeroTolerance = 0.01;
constexpr std::uint8_t auditionVelocity = 100;
} // namespace

void KorvelZQRMivoEditor::auditionVoice(int voice)
{
    // -1: the voice's current note; the processor reports it back, which flashes the LED again.
    processor.triggerNoteFromUI(voice, auditionVelocity, -1);
    if (ledHeaderLabel == nullptr)
        return;
    auto& shared = getSharedLedHeaderText();
    shared = getRandomDrumWord(voice);
    ledHeaderLabel->setText(shared, juce::dontSendNotification);
}

void KorvelZQRMivoEditor::toggleTransport(bool requestedPlaying)
{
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
    // The settings overlay, the browser and the tutorial card close, open and refresh around
    // the mask here once they exist; until then the mask alone follows the button.
    if (settingsMask == nullptr)
        return;
    settingsMask->setVisible(open);
    if (open)
        settingsMask->toFront(false);
}

void KorvelZQRMivoEditor::stateRestored()
{
    // An open settings overlay refreshes its rows here.
}

void KorvelZQRMivoEditor::setBenderKnob(juce::Slider& knob, const char* parameterId, double value)
{
    auto* parameter = processor.apvts.getParameter(parameterId);
    if (parameter != nullptr)
        parameter->beginChangeGesture();
    knob.setValue(value, juce::sendNotificationSync);
    if (parameter != nullptr)
        parameter->endChangeGesture();
}

void KorvelZQRMivoEditor::runBenderAction()
{
    bool reset = false;
    for (auto& knob : benderKnobs)
        if (knob != nullptr && std::abs(knob->getValue()) > benderZeroTolerance)
        {
            reset = true;
            break;
        }

    juce::Random random;
    random.setSeedRandomly();
    for (std::size_t k = 0; k < benderKnobs.size(); ++k)
    {
        auto* knob = benderKnobs[k].get();
        if (knob == nullptr)
            continue;
        const double value =
            reset ? 0.0 : knob->getMinimum() + (knob->getMaximum() - knob->getMinimum()) * random.nextFloat();
        setBenderKnob(*knob, VELOCITY_BENDER_SLIDER_IDS[k], value);
    }

    if (benderResetButton != nullptr)
        benderResetButton->setMode(reset ? "RANDOM" : "RESET");
    if (benderRandomizeLabel != nullptr)
        benderRandomizeLabel->setText(reset ? "RANDOMIZE" : "RESET", juce::dontSendNotification);
}
