// The editor's 16 ms tick: the linear-drumming levels, the drain of the activity feed into
// the lights, the pad and the matrix, and the chaos heading.
#include "gui/editor/KorvelZQRMivoEditor.h"
#include "gui/platform/MinimisedWindow.h"

#include "gui/look/SchemeColourId.h"
#include "gui/look/SchemeColours.h"
#include "plugin/processor/PluginProcessor.h"

namespace
{
constexpr std::size_t activityChaosHeadingIndex = 2;

// Bright: the dot's own colour, held and fading. Dim: the given colour, one whole step.
void lightActivityDot(std::unique_ptr<ActivityDot>& dot, bool bright, juce::Colour dim, double bpm)
{
    if (dot == nullptr)
        return;
    if (bright)
        dot->trigger(bpm);
    else
        dot->trigger(dim, bpm);
}
} // namespace

void KorvelZQRMivoEditor::timerCallback()
{
    if (linearMatrix != nullptr)
        linearMatrix->updateFromParameters();

    // Records that arrive while nobody can see them are read and dropped, so the ring never
    // holds a backlog that would flash all at once when the window comes back.
    const bool shown = isShownToUser();
    processor.readActivityEvents(
        [this, shown](const ActivityEvent& event)
        {
            if (shown)
                dispatchActivity(event);
        });

    showChaosMode();
}

// A component's own flag counts once something holds it: a parent or the desktop. An editor
// fresh from createEditor is neither, and its host has not made it visible yet; it counts as
// shown. isShowing() would also say no for every editor that has no window.
bool KorvelZQRMivoEditor::isShownToUser() const
{
    for (const auto* component = static_cast<const juce::Component*>(this); component != nullptr;
         component = component->getParentComponent())
    {
        const bool placed = component->getParentComponent() != nullptr || component->isOnDesktop();
        if (placed && !component->isVisible())
            return false;
    }
    if (const auto* peer = getPeer())
        return !isWindowMinimised(*peer);
    return true;
}

void KorvelZQRMivoEditor::showChaosMode()
{
    auto& heading = columnHeaderLabels[activityChaosHeadingIndex];
    const auto mode = processor.chaosMode.load();
    if (heading == nullptr || mode == lastShownChaosMode)
        return;
    lastShownChaosMode = mode;
    heading->setText(chaosHeadingText(mode), juce::dontSendNotification);
}

bool KorvelZQRMivoEditor::isDisplayableActivity(const ActivityEvent& event) noexcept
{
    return event.kind <= ActivityEvent::lastKind && event.voice >= 0 && event.voice < NUM_VOICES;
}

void KorvelZQRMivoEditor::dispatchActivity(const ActivityEvent& event)
{
    if (!isDisplayableActivity(event))
        return;
    if (event.kind == ActivityEvent::Note)
    {
        showNote(event);
        return;
    }
    if (!activityLedsEnabled)
        return;

    const auto voice = std::size_t(event.voice);
    const auto bpm = event.bpm;
    const auto dim = findSchemeColour(*this, SchemeColourId::fillLight);
    switch (event.kind)
    {
        case ActivityEvent::Blend:
        {
            if (event.gridLevelHit)
                lightActivityDot(mapHitDots[voice], event.gridChosen, dim, bpm);
            if (event.gridChaosHit)
                lightActivityDot(chaosHitDots[voice], event.gridChosen, dim, bpm);
            if (event.euclidPresent)
            {
                lightActivityDot(euclidHitDots[voice], event.euclidChosen, dim, bpm);
                if (event.euclidStartStep)
                    lightActivityDot(euclidStartDots[voice], event.euclidChosen, dim, bpm);
            }
            const bool produced = (event.euclidPresent && event.euclidChosen) ||
                                  (event.gridChosen && (event.gridLevelHit || event.gridChaosHit));
            if (produced)
                lightActivityDot(blendOutDots[voice], true, dim, bpm);
            break;
        }
        case ActivityEvent::PreGate:
            lightActivityDot(preGateDots[voice], event.passed, dim, bpm);
            break;
        case ActivityEvent::PostProbability:
            lightActivityDot(postGateDots[voice], event.passed, dim, bpm);
            break;
        case ActivityEvent::LinearDrumming:
            if (linearMatrix == nullptr)
                break;
            if (event.passed)
                linearMatrix->triggerPass(event.voice, bpm);
            else
                linearMatrix->triggerBlock(event.voice, event.blockingVoice, bpm);
            break;
        case ActivityEvent::Velocity:
            lightActivityDot(velocityDots[voice], event.passed, dim, bpm);
            break;
        default:
            break;
    }
}

void KorvelZQRMivoEditor::showNote(const ActivityEvent& event)
{
    if (xyPad != nullptr)
        xyPad->getAnimation().triggerNotePulse(event.voice, event.ppqPosition, int(event.velocity));
    if (auto& led = patternLeds[std::size_t(event.voice)])
        led->trigger(event.bpm);
}
