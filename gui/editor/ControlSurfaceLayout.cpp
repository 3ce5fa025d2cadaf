/*
 * Places each control-surface component in the rectangles a LayoutGrid gives it, and sets fonts
 * sized from that grid. layoutControlSurface works down the surface in order: the title row, the
 * upper header and per-voice rows, the lower header and per-voice rows, and then the bender
 * column. Each placement and font change skips a component that was never created.
 * setControlSurfaceFonts gives the headings the parameter-name font. It gives the names, the title
 * and the value displays a regular-typeface font at the grid's name height. Both methods read the
 * same grid, so it should describe the current size before either one runs.
 */
#include "gui/editor/KorvelZQRMivoEditor.h"
#include "gui/editor/LayoutGrid.h"
#include "gui/look/Fonts.h"

namespace
{
// A component that was never created is skipped, so the layout copes with an editor that builds
// only some controls.
void placeIfPresent(juce::Component* component, juce::Rectangle<int> bounds)
{
    if (component != nullptr)
        component->setBounds(bounds);
}

// A label's font changes only when it differs, which also repaints it.
void setLabelFontIfPresent(juce::Label* label, const juce::Font& font)
{
    if (label != nullptr && label->getFont() != font)
        label->setFont(font);
}

// Unlike a label, a display takes the font on every call and is always repainted, with no check
// for change.
void setDisplayFontIfPresent(ScrollableValueDisplay* display, const juce::Font& font)
{
    if (display == nullptr)
        return;
    display->setFont(font);
    display->repaint();
}
} // namespace

void KorvelZQRMivoEditor::layoutControlSurface(const LayoutGrid& grid)
{
    // The positions of the drum icon and settings buttons depend on whether a transport button
    // exists, so the grid is told this first.
    const bool hasTransport = transportButton != nullptr;
    placeIfPresent(titleLabel.get(), grid.titleLabel());
    placeIfPresent(drumIconButton.get(), grid.drumIconButton(hasTransport));
    placeIfPresent(settingsButton.get(), grid.settingsButton(hasTransport));
    placeIfPresent(transportButton.get(), grid.transportButton());

    placeIfPresent(xyMapHeader.get(), grid.xyMapHeader());
    // The number of headers comes from the container's size, and each index is passed to the grid
    // as an int.
    for (std::size_t n = 0; n < columnHeaderLabels.size(); ++n)
        placeIfPresent(columnHeaderLabels[n].get(), grid.columnHeaderLabel(int(n)));

    // The inset can change while the bounds stay the same. setBounds repaints only when the bounds
    // move, so the pad is repainted explicitly here.
    if (xyPad != nullptr)
    {
        xyPad->setBounds(grid.xyPad());
        xyPad->setInset(grid.xyPadInset());
        xyPad->repaint();
    }

    // The voice index reaches the grid as an int and the member arrays as a size_t. Each per-voice
    // array must hold at least NUM_VOICES entries.
    for (int v = 0; v < NUM_VOICES; ++v)
    {
        const auto i = std::size_t(v);
        placeIfPresent(voiceNameLabels[i].get(), grid.voiceNameLabel(v));
        placeIfPresent(densityKnobs[i].get(), grid.densityKnob(v));
        placeIfPresent(chaosKnobs[i].get(), grid.chaosKnob(v));
        placeIfPresent(blendKnobs[i].get(), grid.blendKnob(v));
        placeIfPresent(stepsDisplays[i].get(), grid.stepsDisplay(v));
        placeIfPresent(pulsesDisplays[i].get(), grid.pulsesDisplay(v));
        placeIfPresent(startDisplays[i].get(), grid.startDisplay(v));
        placeIfPresent(swingKnobs[i].get(), grid.swingKnob(v));
        placeIfPresent(shiftKnobs[i].get(), grid.shiftKnob(v));
        placeIfPresent(humanizeKnobs[i].get(), grid.humanizeKnob(v));
        placeIfPresent(clockDisplays[i].get(), grid.clockDisplay(v));
        placeIfPresent(mapHitDots[i].get(), grid.mapHitDot(v));
        placeIfPresent(chaosHitDots[i].get(), grid.chaosHitDot(v));
        placeIfPresent(blendOutDots[i].get(), grid.blendOutDot(v));
        placeIfPresent(euclidHitDots[i].get(), grid.euclidHitDot(v));
        placeIfPresent(euclidStartDots[i].get(), grid.euclidStartDot(v));
    }

    for (std::size_t n = 0; n < lowerHeaderLabels.size(); ++n)
        placeIfPresent(lowerHeaderLabels[n].get(), grid.lowerHeaderLabel(int(n)));
    placeIfPresent(ledHeaderLabel.get(), grid.ledHeaderLabel());
    // Only bender rate labels 0 to 2 are placed with the lower header. Labels 3 and 4 are placed
    // further down, after the first three bender knobs.
    for (int n = 0; n < 3; ++n)
        placeIfPresent(benderRateLabels[std::size_t(n)].get(), grid.benderRateLabel(n));

    for (int v = 0; v < NUM_VOICES; ++v)
    {
        const auto i = std::size_t(v);
        placeIfPresent(lowerVoiceNameLabels[i].get(), grid.lowerVoiceNameLabel(v));
        placeIfPresent(probPreKnobs[i].get(), grid.probPreKnob(v));
        placeIfPresent(probPostKnobs[i].get(), grid.probPostKnob(v));
        placeIfPresent(levelKnobs[i].get(), grid.levelKnob(v));
        placeIfPresent(velRandomKnobs[i].get(), grid.velRandomKnob(v));
        placeIfPresent(noteDisplays[i].get(), grid.noteDisplay(v));
        placeIfPresent(patternLeds[i].get(), grid.patternLed(v));
        placeIfPresent(preGateDots[i].get(), grid.preGateDot(v));
        placeIfPresent(postGateDots[i].get(), grid.postGateDot(v));
        placeIfPresent(velocityDots[i].get(), grid.velocityDot(v));
    }

    // The bender column alternates in this order: knobs 0 to 2, rate labels 3 and 4, the randomize
    // label, knobs 3 and 4, and then the reset button.
    placeIfPresent(linearMatrix.get(), grid.linearMatrix());
    for (int n = 0; n < 3; ++n)
        placeIfPresent(benderKnobs[std::size_t(n)].get(), grid.benderKnob(n));
    for (int n = 3; n < 5; ++n)
        placeIfPresent(benderRateLabels[std::size_t(n)].get(), grid.benderRateLabel(n));
    placeIfPresent(benderRandomizeLabel.get(), grid.benderRandomizeLabel());
    for (int n = 3; n < 5; ++n)
        placeIfPresent(benderKnobs[std::size_t(n)].get(), grid.benderKnob(n));
    placeIfPresent(benderResetButton.get(), grid.benderResetButton());
}

void KorvelZQRMivoEditor::setControlSurfaceFonts(const LayoutGrid& grid)
{
    // One heading font is shared by the map header, both header rows, the LED header, all five
    // bender rate labels and the randomize label.
    const auto heading = Fonts::fontParameterName(*this);
    setLabelFontIfPresent(xyMapHeader.get(), heading);
    for (auto& label : columnHeaderLabels)
        setLabelFontIfPresent(label.get(), heading);
    for (auto& label : lowerHeaderLabels)
        setLabelFontIfPresent(label.get(), heading);
    setLabelFontIfPresent(ledHeaderLabel.get(), heading);
    // Rate labels 0 to 2 are set here and labels 3 and 4 are set further down, so all five end up
    // with the heading font.
    for (std::size_t n = 0; n < 3; ++n)
        setLabelFontIfPresent(benderRateLabels[n].get(), heading);

    // The default typeface is the embedded regular face (the editor makes it so).
    const auto name = juce::Font(Fonts::getRegularTypeface()).withHeight(grid.nameFontHeight());
    // The upper and lower name labels of each voice share one font, which the title label also
    // uses.
    for (std::size_t v = 0; v < std::size_t(NUM_VOICES); ++v)
    {
        setLabelFontIfPresent(voiceNameLabels[v].get(), name);
        setLabelFontIfPresent(lowerVoiceNameLabels[v].get(), name);
    }
    setLabelFontIfPresent(titleLabel.get(), name);

    setLabelFontIfPresent(benderRandomizeLabel.get(), heading);
    for (std::size_t n = 3; n < 5; ++n)
        setLabelFontIfPresent(benderRateLabels[n].get(), heading);

    // The five display kinds are cast to their common base so that one initializer list can hold
    // them. Null entries are skipped inside setDisplayFontIfPresent.
    for (std::size_t v = 0; v < std::size_t(NUM_VOICES); ++v)
        for (ScrollableValueDisplay* display : {static_cast<ScrollableValueDisplay*>(stepsDisplays[v].get()),
                                                static_cast<ScrollableValueDisplay*>(pulsesDisplays[v].get()),
                                                static_cast<ScrollableValueDisplay*>(startDisplays[v].get()),
                                                static_cast<ScrollableValueDisplay*>(clockDisplays[v].get()),
                                                static_cast<ScrollableValueDisplay*>(noteDisplays[v].get())})
            setDisplayFontIfPresent(display, name);
}
