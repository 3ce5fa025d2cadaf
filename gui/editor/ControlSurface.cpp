/*
 * Builds the editor's control surface: headings, per-voice knobs and value displays bound to
 * parameters, the XY pad, the velocity bender, activity dots and the processor callbacks, then
 * releases it again. createLEDIndicators is the entry point; it calls createVoiceControls for
 * every voice and createActivityDots last. makeLabel and makeKnob create each component and add it
 * to guiRoot, and bind attaches a slider to its parameter. releaseControlSurface drops
 * attachments, listeners and look-and-feel links before the components go.
 */
#include "core/bindings/parameters/ParameterIds.h"
#include "gui/editor/KorvelZQRMivoEditor.h"
#include "gui/look/SchemeColourId.h"
#include "gui/look/SchemeColours.h"
#include "gui/widgets/PresetPanel.h"
#include "plugin/processor/PluginProcessor.h"

namespace
{
// Index order is the on-screen column order; the entry at surfaceChaosHeadingIndex is replaced by
// the chaos mode's text.
constexpr std::array<const char*, 11> surfaceColumnHeadings{"CHANNEL", "DENSITY",  "CHAOS",    "BLEND",
                                                            "STEPS",   "PULSES",   "START ON", "SWING",
                                                            "SHIFT",   "HUMANIZE", "CLOCK"};
constexpr std::array<const char*, 7> surfaceLowerHeadings{"CHANNEL", "PROB",   "LINEAR DRUMMING", "PROB",
                                                          "LEVEL",   "RANDOM", "DRUM NOTE"};
// One rate per bender curve, in the bender's curve order; the first three labels are made before
// the voice rows and the rest after the bender knobs.
constexpr std::array<const char*, 5> surfaceBenderRates{"1N", "2N", "4N", "4NT", "8N"};
constexpr int surfaceChaosHeadingIndex = 2;
// Swing, shift and humanize move finer than the other knobs.
constexpr int surfaceFineDragPixels = 1350;

// Builds "<channel name>_<suffix>", e.g. the voice's channel name followed by "_swing".
juce::String surfaceVoiceParameterId(int voice, const char* suffix)
{
    return juce::String(CHANNEL_NAMES[std::size_t(voice)]) + "_" + suffix;
}
} // namespace

juce::String& KorvelZQRMivoEditor::getSharedLedHeaderText()
{
    // A function-local static, so every editor instance reads and writes the same text, which
    // starts as "BOOM".
    static juce::String text("BOOM");
    return text;
}

juce::String KorvelZQRMivoEditor::chaosHeadingText(int chaosMode)
{
    // Mode 1 reads "CHAOS HW"; every other value reads "CHAOS ZQR".
    return juce::String("CHAOS ") + (chaosMode == 1 ? "HW" : "ZQR");
}

std::unique_ptr<juce::Label> KorvelZQRMivoEditor::makeLabel(const juce::String& text, juce::Colour colour,
                                                            const juce::String& name)
{
    // The returned pointer owns the label; guiRoot only holds it as a child, so the caller must
    // keep it alive as long as it is shown.
    auto label = std::make_unique<juce::Label>(name, text);
    label->setJustificationType(juce::Justification::centred);
    label->setColour(juce::Label::textColourId, colour);
    guiRoot.addAndMakeVisible(*label);
    return label;
}

std::unique_ptr<juce::Slider> KorvelZQRMivoEditor::makeKnob(juce::LookAndFeel& look, juce::Colour arcColour)
{
    auto knob =
        std::make_unique<juce::Slider>(juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob->setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    // Scrolling over the surface never changes a knob.
    knob->setScrollWheelEnabled(false);
    knob->setLookAndFeel(&look);
    knob->setColour(juce::Slider::rotarySliderFillColourId, arcColour);
    // Space must keep reaching the editor's transport key after a click on a knob.
    knob->setWantsKeyboardFocus(false);
    knob->setMouseClickGrabsKeyboardFocus(false);
    guiRoot.addAndMakeVisible(*knob);
    return knob;
}

juce::RangedAudioParameter* KorvelZQRMivoEditor::bind(juce::Slider& slider, const juce::String& parameterId,
                                                      std::unique_ptr<SliderAttachment>& attachment)
{
    // Assigning through the reference destroys any attachment the slot held before.
    attachment = std::make_unique<SliderAttachment>(processor.apvts, parameterId, slider);
    // The attachment turns double- and alt-click to the default on; only the knobs that ask
    // for it get it back, after binding.
    slider.setDoubleClickReturnValue(false, 0.0);
    // Returns null for an unknown id; the slider then keeps no title.
    auto* parameter = processor.apvts.getParameter(parameterId);
    if (parameter != nullptr)
        slider.setTitle(parameter->getName(1024));
    return parameter;
}

juce::RangedAudioParameter*
KorvelZQRMivoEditor::bind(juce::Slider& slider, const juce::String& parameterId,
                          std::vector<std::unique_ptr<SliderAttachment>>& attachments)
{
    // emplace_back adds an empty slot that the other overload fills; the reference is used before
    // the vector can grow again.
    return bind(slider, parameterId, attachments.emplace_back());
}

juce::String KorvelZQRMivoEditor::voiceName(int voice) const
{
    // Names from the MIDI mapping win over the fixed channel names when a mapping manager exists.
    if (processor.midiMappingManager != nullptr)
        return processor.midiMappingManager->getInstrumentName(voice);
    return CHANNEL_DISPLAY_NAMES[std::size_t(voice)];
}

void KorvelZQRMivoEditor::createLEDIndicators()
{
    const auto header = findSchemeColour(*this, SchemeColourId::textHeader);

    xyMapHeader = makeLabel("XY MAP", header, "xyMapHeader");

    namespace row = core::bindings::parameters::row;
    // The XY pad is only built when both map parameters exist, so xyPad may stay null.
    auto* mapX = processor.apvts.getParameter(core::bindings::parameters::idOf(row::topographicX));
    auto* mapY = processor.apvts.getParameter(core::bindings::parameters::idOf(row::topographicY));
    if (mapX != nullptr && mapY != nullptr)
    {
        xyPad = std::make_unique<XYPadComponent>(*mapX, *mapY, processor.apvts);
        xyPad->setTitle(mapX->getName(1024));
        guiRoot.addAndMakeVisible(*xyPad);
    }

    if (isStandalone())
    {
        // Only the standalone build gets a transport button; its timer polls isClockPlaying so the
        // button follows the clock when it changes elsewhere.
        transportButton = std::make_unique<TransportButton>();
        transportButton->onToggle = [this](bool requested) { toggleTransport(requested); };
        transportButton->isPlayingProvider = [this] { return isClockPlaying(); };
        transportButton->startTimer(TransportButton::pollMilliseconds);
        guiRoot.addAndMakeVisible(*transportButton);
    }

    settingsButton = std::make_unique<SettingsButton>();
    settingsButton->onToggle = [this](bool open) { toggleSettings(open); };
    guiRoot.addAndMakeVisible(*settingsButton);

    titleLabel = makeLabel("Korvel ZQR Mivo", findSchemeColour(*this, SchemeColourId::accent), "title");

    drumIconButton = std::make_unique<DrumIconButton>();
    drumIconButton->onClick = [this] { toggleKitMappingBrowser(); };
    guiRoot.addAndMakeVisible(*drumIconButton);

    for (std::size_t n = 0; n < columnHeaderLabels.size(); ++n)
        columnHeaderLabels[n] = makeLabel(surfaceColumnHeadings[n], header);
    // Stores the chaos mode the heading was built from.
    lastShownChaosMode = processor.chaosMode.load();
    auto& chaosHeading = *columnHeaderLabels[surfaceChaosHeadingIndex];
    chaosHeading.setName("chaosHeader");
    chaosHeading.setText(chaosHeadingText(lastShownChaosMode), juce::dontSendNotification);
    // A long heading may squeeze to half width instead of being cut off.
    chaosHeading.setMinimumHorizontalScale(0.5f);

    for (std::size_t n = 0; n < lowerHeaderLabels.size(); ++n)
        lowerHeaderLabels[n] = makeLabel(surfaceLowerHeadings[n], header);

    // Shows the shared text as it stands, e.g. the last audition word from another editor.
    ledHeaderLabel = makeLabel(getSharedLedHeaderText(), header);

    for (std::size_t n = 0; n < 3; ++n)
        benderRateLabels[n] = makeLabel(surfaceBenderRates[n], header);

    // Voice rows must exist before the loops below, which reach into noteDisplays and
    // stepsDisplays.
    for (int v = 0; v < NUM_VOICES; ++v)
        createVoiceControls(v);

    for (int v = 0; v < NUM_VOICES; ++v)
        noteDisplays[std::size_t(v)]->onLiveNote = [this, v](int note)
        { processor.triggerNoteFromUI(v, 100, note); };

    if (processor.midiMappingManager != nullptr)
        processor.midiMappingManager->addInstrumentNameListener(this);

    for (auto& steps : stepsDisplays)
        steps->valueSlider.addListener(this);
    {
        // A state or preset may hold pulses or a start above its steps; pulling them back in
        // is no edit of the preset, so opening a window never marks it modified.
        const PresetPanel::ScopedIgnoreChanges quiet(presetPanel.get());
        // Runs for every voice inside the scope, so the panel ignores these changes.
        for (int v = 0; v < NUM_VOICES; ++v)
            updateDependentRanges(v);
    }

    // Edits in the matrix only raise the processor's linearDirty flag.
    linearMatrix = std::make_unique<LinearDrummingMatrix>(
        processor.apvts, processor.colorScheme, [this] { processor.linearDirty.store(true); },
        processor.midiMappingManager.get());
    guiRoot.addAndMakeVisible(*linearMatrix);

    const auto accent = findSchemeColour(*this, SchemeColourId::accent);
    for (std::size_t k = 0; k < benderKnobs.size(); ++k)
    {
        // Bender knobs use the bipolar look and the accent colour, bound in the order of
        // VELOCITY_BENDER_SLIDER_IDS.
        benderKnobs[k] = makeKnob(bipolarKnobLookAndFeel, accent);
        bind(*benderKnobs[k], VELOCITY_BENDER_SLIDER_IDS[k], benderAttachments[k]);
    }

    for (std::size_t n = 3; n < benderRateLabels.size(); ++n)
        benderRateLabels[n] = makeLabel(surfaceBenderRates[n], header);
    benderRandomizeLabel = makeLabel("RANDOMIZE", header);

    benderResetButton = std::make_unique<VBRandomResetButton>();
    // Starts in randomise mode, the mode runBenderAction would pick when every knob is near 0.
    benderResetButton->setMode("RANDOM");
    benderResetButton->setTitle("VELOCITY BENDER RANDOMIZE");
    benderResetButton->onClick = [this] { runBenderAction(); };
    guiRoot.addAndMakeVisible(*benderResetButton);

    createActivityDots();

    // The beat-monitor value counts as on from 0.5 up.
    activityLedsEnabled = processor.beatMonitor.load() >= 0.5f;

    // The processor may call this after the editor is gone; the SafePointer then yields null and
    // the call does nothing.
    processor.onBeatMonitorChanged = [safe = SafePointer<KorvelZQRMivoEditor>(this)](bool enabled)
    {
        if (auto* editor = safe.getComponent())
            editor->activityLedsEnabled = enabled;
    };
    // Same guard for theme changes and state restores below.
    processor.onThemeChanged = [safe = SafePointer<KorvelZQRMivoEditor>(this)](const juce::String&)
    {
        if (auto* editor = safe.getComponent())
            editor->applyColorScheme();
    };
    processor.onStateRestored = [safe = SafePointer<KorvelZQRMivoEditor>(this)]
    {
        if (auto* editor = safe.getComponent())
            editor->stateRestored();
    };
}

void KorvelZQRMivoEditor::createVoiceControls(int v)
{
    const auto i = std::size_t(v);
    // The voice colour is looked up once and shared by the row's labels, knob arcs, displays and
    // LED.
    const auto colour = findSchemeColour(mivoLookAndFeel, SchemeColourId::voice(v));
    const auto name = voiceName(v);
    auto& attachments = voiceAttachments;

    voiceNameLabels[i] = makeLabel(name, colour);
    lowerVoiceNameLabels[i] = makeLabel(name, colour);

    // Makes a knob in the voice colour, binds it into the shared voiceAttachments vector and
    // returns the raw pointer for further setup.
    auto knob = [&](PerVoice<Knob>& knobs, juce::LookAndFeel& look, const juce::String& parameterId)
    {
        knobs[i] = makeKnob(look, colour);
        bind(*knobs[i], parameterId, attachments);
        return knobs[i].get();
    };
    // Fine knobs also get a double-click reset value, e.g. shift returns to 63 while swing and
    // humanize return to 0.
    auto fineKnob =
        [&](PerVoice<Knob>& knobs, juce::LookAndFeel& look, const char* suffix, double doubleClickValue)
    {
        auto* k = knob(knobs, look, surfaceVoiceParameterId(v, suffix));
        k->setDoubleClickReturnValue(true, doubleClickValue);
        k->setMouseDragSensitivity(surfaceFineDragPixels);
    };
    // The display type comes from the container's element type, so one lambda serves steps,
    // pulses, start, clock and note displays.
    auto display = [&](auto& displays, const char* suffix, double minimum, double maximum)
    {
        using Display = typename std::decay_t<decltype(displays)>::value_type::element_type;
        displays[i] = std::make_unique<Display>();
        auto& shown = *displays[i];
        shown.setParameter(bind(shown.valueSlider, surfaceVoiceParameterId(v, suffix), attachments));
        // The attachment replaced the holder's range; the display's own comes after it.
        shown.setRange(minimum, maximum);
        shown.setTextColour(colour);
        guiRoot.addAndMakeVisible(shown);
        return displays[i].get();
    };

    knob(densityKnobs, patternKnobLookAndFeel, DENSITY_PARAM_IDS[i]);
    knob(chaosKnobs, patternKnobLookAndFeel, surfaceVoiceParameterId(v, "chaos"));
    knob(blendKnobs, bipolarKnobLookAndFeel, surfaceVoiceParameterId(v, "engine_probability"));
    fineKnob(swingKnobs, bipolarKnobLookAndFeel, "swing", 0.0);
    fineKnob(shiftKnobs, bipolarKnobLookAndFeel, "shift", 63.0);
    fineKnob(humanizeKnobs, patternKnobLookAndFeel, "humanize", 0.0);

    display(stepsDisplays, "euclidean_steps", 2.0, 32.0);
    // Pulses default to 4 and start to 1; steps and clock keep no default here.
    display(pulsesDisplays, "euclidean_pulses", 0.0, 32.0)->setDefaultValue(4.0);
    display(startDisplays, "euclidean_start", 1.0, 32.0)->setDefaultValue(1.0);
    // Spans 0..22, as many steps as ClockRatioLadder holds.
    display(clockDisplays, "clock_ratio", 0.0, 22.0);

    knob(probPreKnobs, patternKnobLookAndFeel, surfaceVoiceParameterId(v, "probability_pre"));
    knob(probPostKnobs, patternKnobLookAndFeel, surfaceVoiceParameterId(v, "probability_post"));
    knob(levelKnobs, patternKnobLookAndFeel, surfaceVoiceParameterId(v, "vel_value"));
    knob(velRandomKnobs, patternKnobLookAndFeel, surfaceVoiceParameterId(v, "vel_randomize"));

    // Covers the full MIDI note range 0..127.
    display(noteDisplays, "note", 0.0, 127.0);

    patternLeds[i] = std::make_unique<PatternLED>();
    auto& led = *patternLeds[i];
    led.setLedColour(colour);
    // A click auditions the voice; holding the LED puts the note display into live mode until
    // release.
    led.onClick = [this, v] { auditionVoice(v); };
    led.onPress = [this, v] { noteDisplays[std::size_t(v)]->setLiveMode(true); };
    led.onRelease = [this, v] { noteDisplays[std::size_t(v)]->setLiveMode(false); };
    guiRoot.addAndMakeVisible(led);
}

void KorvelZQRMivoEditor::createActivityDots()
{
    for (int v = 0; v < NUM_VOICES; ++v)
    {
        const auto colour = findSchemeColour(mivoLookAndFeel, SchemeColourId::voice(v));
        // Eight dot rows per voice, each in that voice's colour.
        for (auto* dots : {&mapHitDots, &chaosHitDots, &blendOutDots, &euclidHitDots, &euclidStartDots,
                           &preGateDots, &postGateDots, &velocityDots})
        {
            auto& dot = (*dots)[std::size_t(v)];
            dot = std::make_unique<ActivityDot>();
            dot->setBaseColour(colour);
            guiRoot.addAndMakeVisible(*dot);
        }
    }
}

// The processor's callbacks are emptied by the destructor before this runs.
void KorvelZQRMivoEditor::releaseControlSurface()
{
    // Attachments go first, while the sliders they reference still exist.
    voiceAttachments.clear();
    for (auto& attachment : benderAttachments)
        attachment.reset();

    // Listeners registered in createLEDIndicators are removed here, so nothing calls back into a
    // closing editor.
    if (processor.midiMappingManager != nullptr)
        processor.midiMappingManager->removeInstrumentNameListener(this);

    for (auto& steps : stepsDisplays)
        if (steps != nullptr)
            steps->valueSlider.removeListener(this);

    // Every knob drops its look-and-feel, so none still refers to a look-and-feel object once
    // those objects are destroyed.
    for (auto* knobs : {&densityKnobs, &chaosKnobs, &blendKnobs, &swingKnobs, &shiftKnobs, &humanizeKnobs,
                        &probPreKnobs, &probPostKnobs, &levelKnobs, &velRandomKnobs})
        for (auto& knob : *knobs)
            if (knob != nullptr)
                knob->setLookAndFeel(nullptr);
    for (auto& knob : benderKnobs)
        if (knob != nullptr)
            knob->setLookAndFeel(nullptr);
}
