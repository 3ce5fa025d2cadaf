/*
 * Spreads the processor's colour scheme over the editor and everything in it. applyColorScheme
 * first updates the editor's own look-and-feel. It then walks the component tree and applies the
 * scheme once to each distinct MivoLookAndFeel it finds. Next it sets explicit colours: the header
 * text colour for headings, the accent for the title and bender arcs, and each voice's own colour
 * for its labels, knob arcs, value displays, pattern LED and activity dots. The overlays, cards
 * and linear matrix refresh through their own methods, and a depth-first repaint of the whole tree
 * finishes the pass.
 */
#include "gui/editor/KorvelZQRMivoEditor.h"
#include "gui/look/SchemeColourId.h"
#include "gui/look/SchemeColours.h"
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"
#include "gui/overlays/settings/SettingsOverlay.h"
#include "plugin/processor/PluginProcessor.h"

#include <set>

namespace
{
void setLabelColourIfPresent(juce::Label* label, juce::Colour colour)
{
    if (label != nullptr)
        label->setColour(juce::Label::textColourId, colour);
}

void setArcColourIfPresent(juce::Slider* knob, juce::Colour colour)
{
    if (knob != nullptr)
        knob->setColour(juce::Slider::rotarySliderFillColourId, colour);
}

// Each component is repainted before its children, so every component in the tree is asked to
// redraw once.
void repaintTreeDepthFirst(juce::Component& component)
{
    component.repaint();
    for (auto* child : component.getChildren())
        repaintTreeDepthFirst(*child);
}
} // namespace

void KorvelZQRMivoEditor::applyColorScheme()
{
    const auto& scheme = processor.colorScheme;
    mivoLookAndFeel.applyScheme(scheme);
    // The set starts with the editor's own look-and-feel, so the walk below skips it. The set is
    // keyed by pointer, so a look shared by many knobs is updated only once.
    std::set<const juce::LookAndFeel*> applied{&mivoLookAndFeel};

    // Reaches the knobs' look-and-feels and any overlay's own.
    std::function<void(juce::Component&)> applyBelow = [&](juce::Component& component)
    {
        // Components using any other look-and-feel type fail the cast and are left alone, but
        // their children are still visited.
        if (auto* look = dynamic_cast<MivoLookAndFeel*>(&component.getLookAndFeel()))
            if (applied.insert(look).second)
                look->applyScheme(scheme);
        for (auto* child : component.getChildren())
            applyBelow(*child);
    };
    applyBelow(*this);
    applySchemeToCards();

    const auto header = findSchemeColour(*this, SchemeColourId::textHeader);
    setLabelColourIfPresent(xyMapHeader.get(), header);
    setLabelColourIfPresent(ledHeaderLabel.get(), header);
    setLabelColourIfPresent(benderRandomizeLabel.get(), header);
    for (auto& label : columnHeaderLabels)
        setLabelColourIfPresent(label.get(), header);
    for (auto& label : lowerHeaderLabels)
        setLabelColourIfPresent(label.get(), header);
    for (auto& label : benderRateLabels)
        setLabelColourIfPresent(label.get(), header);
    // The title uses the accent colour, not the header colour the other labels get.
    setLabelColourIfPresent(titleLabel.get(), findSchemeColour(*this, SchemeColourId::accent));

    const auto accent = findSchemeColour(*this, SchemeColourId::accent);
    for (auto& knob : benderKnobs)
        setArcColourIfPresent(knob.get(), accent);

    for (int v = 0; v < NUM_VOICES; ++v)
    {
        const auto i = std::size_t(v);
        const auto colour = findSchemeColour(*this, SchemeColourId::voice(v));
        setLabelColourIfPresent(voiceNameLabels[i].get(), colour);
        setLabelColourIfPresent(lowerVoiceNameLabels[i].get(), colour);
        // These are the ten per-voice knob arrays, and each one's arc at this index takes the
        // voice colour.
        for (auto* knobs : {&densityKnobs, &chaosKnobs, &blendKnobs, &swingKnobs, &shiftKnobs, &humanizeKnobs,
                            &probPreKnobs, &probPostKnobs, &levelKnobs, &velRandomKnobs})
            setArcColourIfPresent((*knobs)[i].get(), colour);
        recolourVoiceDisplays(v, colour);
        if (auto& led = patternLeds[i]; led != nullptr)
            led->setLedColour(colour);
        for (auto* dots : {&mapHitDots, &chaosHitDots, &blendOutDots, &euclidHitDots, &euclidStartDots,
                           &preGateDots, &postGateDots, &velocityDots})
            if (auto& dot = (*dots)[i]; dot != nullptr)
                dot->setBaseColour(colour);
    }

    if (settingsOverlay != nullptr)
        settingsOverlay->reapplyColors();
    // Scroll-bar thumbs keep a colour of their own; the rest is looked up at paint time.
    if (browserOverlay != nullptr)
        browserOverlay->reapplyColors(scheme);

    if (linearMatrix != nullptr)
    {
        linearMatrix->setVoiceColours(scheme);
        linearMatrix->repaint();
    }

    for (int v = 0; v < NUM_VOICES; ++v)
        recolourVoiceDisplays(v, findSchemeColour(*this, SchemeColourId::voice(v)));

    // The final repaint covers colours that are read at paint time as well as the ones set
    // explicitly above.
    repaintTreeDepthFirst(*this);
}

void KorvelZQRMivoEditor::recolourVoiceDisplays(int voice, juce::Colour colour)
{
    const auto i = std::size_t(voice);
    // The five display kinds are cast to their common base to share one initializer list. Null
    // entries are skipped.
    for (ScrollableValueDisplay* display : {static_cast<ScrollableValueDisplay*>(stepsDisplays[i].get()),
                                            static_cast<ScrollableValueDisplay*>(pulsesDisplays[i].get()),
                                            static_cast<ScrollableValueDisplay*>(startDisplays[i].get()),
                                            static_cast<ScrollableValueDisplay*>(clockDisplays[i].get()),
                                            static_cast<ScrollableValueDisplay*>(noteDisplays[i].get())})
        if (display != nullptr)
            display->setTextColour(colour);
}
