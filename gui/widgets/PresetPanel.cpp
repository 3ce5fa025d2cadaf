/*
 * Shows the current preset's name, with a mark when it has been modified. The left and right zones
 * step through presets, and the middle zone calls onNameClicked. The panel listens to each
 * processor parameter that isListenedParameter accepts. A change marks the preset modified unless
 * the panel is ignoring changes or the manager is restoring state. Changes on the message thread
 * act at once. Changes from other threads post markModified to the message thread and reach the
 * panel only if it still exists.
 */
#include "gui/widgets/PresetPanel.h"

#include "gui/look/Fonts.h"
#include "gui/look/SchemeColourId.h"
#include "gui/look/SchemeColours.h"
#include "managers/presets/PresetManager.h"

#include <algorithm>

PresetPanel::PresetPanel(PresetManager& presetManager, juce::AudioProcessorValueTreeState& state)
    : manager(presetManager)
    , parameters(state)
{
    setOpaque(false);
    for (auto* parameter : parameters.processor.getParameters())
    {
        const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter);
        if (withId == nullptr || !isListenedParameter(withId->paramID))
            continue;
        // The IDs are stored so the destructor removes exactly the listeners it added.
        listenedIds.add(withId->paramID);
        parameters.addParameterListener(withId->paramID, this);
    }
    updatePresetDisplay();
}

PresetPanel::~PresetPanel()
{
    for (const auto& id : listenedIds)
        parameters.removeParameterListener(id, this);
}

PresetPanel::ScopedIgnoreChanges::ScopedIgnoreChanges(PresetPanel* quietPanel)
    : panel(quietPanel)
{
    if (panel == nullptr)
        return;
    // The earlier flag is saved, so nested scopes restore the outer one's setting instead of
    // clearing it. A null panel makes the scope do nothing.
    wasIgnoring = panel->ignoreChanges;
    panel->ignoreChanges = true;
}

PresetPanel::ScopedIgnoreChanges::~ScopedIgnoreChanges()
{
    if (panel != nullptr)
        panel->ignoreChanges = wasIgnoring;
}

bool PresetPanel::isListenedParameter(const juce::String& parameterId)
{
    // Empty IDs, IDs ending in "_note", and the two named IDs never mark the preset modified.
    return parameterId.isNotEmpty() && !parameterId.endsWith("_note") && parameterId != "beat_monitor" &&
           parameterId != "master_limit_tick";
}

void PresetPanel::updatePresetDisplay()
{
    const auto& name = manager.currentPresetName;
    // No preset name shows untitledText; the modified mark is added only to a real name.
    if (name.isEmpty())
        displayText = untitledText;
    else
        displayText = manager.modified.load() ? name + modifiedMark : name;
    repaint();
}

void PresetPanel::markModified()
{
    // While state is being restored, the flag is left alone but the display is still refreshed.
    if (!manager.restoringState.load())
        manager.modified.store(true);
    updatePresetDisplay();
}

void PresetPanel::parameterChanged(const juce::String&, float)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (!ignoreChanges)
            markModified();
        return;
    }
    // Automation on the audio thread: only the manager's atomics are touched here, and at most
    // one call is posted until the mark is set.
    if (manager.restoringState.load() || manager.modified.load())
        return;
    // The posted call may run after the panel is deleted, so it goes through self and acts only if
    // getComponent still returns the panel.
    juce::MessageManager::callAsync(
        [panel = self]
        {
            if (auto* live = panel.getComponent())
                live->markModified();
        });
}

void PresetPanel::step(bool forward)
{
    const bool wasIgnoring = ignoreChanges;
    // Parameter changes caused by loading the preset must not mark it modified. The earlier flag
    // is put back afterwards.
    ignoreChanges = true;
    // The display changes only when the manager reports that a preset was loaded.
    if (forward ? manager.loadNextPreset() : manager.loadPreviousPreset())
        updatePresetDisplay();
    ignoreChanges = wasIgnoring;
}

void PresetPanel::mouseDown(const juce::MouseEvent& event)
{
    // Zones are tested by integer position, half-open on the right and bottom.
    const auto at = event.getPosition();
    // The zones do not overlap; previous is tested first, then next, and the name zone calls back
    // only when a handler is set.
    if (previousZone.contains(at))
        step(false);
    else if (nextZone.contains(at))
        step(true);
    else if (nameZone.contains(at) && onNameClicked)
        onNameClicked();
}

void PresetPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int previousWidth = std::min(arrowZoneWidth, w);
    // A narrow panel gives the previous zone its full width first. If w is at most arrowZoneWidth,
    // the next and name zones are empty.
    const int nextWidth = std::min(arrowZoneWidth, w - previousWidth);
    previousZone = {0, 0, previousWidth, h};
    nextZone = {w - nextWidth, 0, nextWidth, h};
    nameZone = {previousWidth, 0, w - previousWidth - nextWidth, h};
}

float PresetPanel::cornerSize()
{
    const int reference = Fonts::detail::referenceWidth(*this);
    if (reference <= 0)
        return 6.0f;
    // The 6 px corner scales with the reference width; twice the design width gives 12. A
    // reference of zero or less keeps 6.
    return 6.0f * static_cast<float>(reference) / Fonts::designWidth;
}

namespace
{
void strokeArrow(juce::Graphics& g, juce::Point<float> centre, float direction)
{
    // direction -1 points left, +1 right.
    juce::Path arrow;
    // Each chevron is 4 wide and 8 tall, with its tip 2 px from the centre on the side that
    // direction points to.
    arrow.startNewSubPath(centre.x - 2.0f * direction, centre.y - 4.0f);
    arrow.lineTo(centre.x + 2.0f * direction, centre.y);
    arrow.lineTo(centre.x - 2.0f * direction, centre.y + 4.0f);
    g.strokePath(arrow,
                 juce::PathStrokeType(1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace

void PresetPanel::paint(juce::Graphics& g)
{
    const float corner = cornerSize();
    const auto bounds = getLocalBounds().toFloat();

    g.setColour(findSchemeColour(*this, SchemeColourId::background));
    g.fillRoundedRectangle(bounds, corner);

    const auto border = findSchemeColour(*this, SchemeColourId::border);
    g.setColour(border);
    // A half-pixel inset centres the 1 px border on whole pixels inside the bounds, and the max
    // calls keep a tiny panel's size from going negative.
    const juce::Rectangle<float> outline(bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                                         std::max(0.0f, bounds.getWidth() - 1.0f),
                                         std::max(0.0f, bounds.getHeight() - 1.0f));
    g.drawRoundedRectangle(outline, corner, 1.0f);

    // The arrows use the border colour set just above.
    strokeArrow(g, previousZone.toFloat().getCentre(), -1.0f);
    strokeArrow(g, nextZone.toFloat().getCentre(), 1.0f);

    g.setColour(findSchemeColour(*this, SchemeColourId::textPrimary));
    g.setFont(juce::Font(fontHeight));
    // A name too wide for the middle zone is cut short with an ellipsis.
    g.drawText(displayText, nameZone, juce::Justification::centred, true);
}
