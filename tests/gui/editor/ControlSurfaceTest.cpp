/*
 * Tests how the editor builds, lays out and wires its surface. The tests cover the order of the
 * GUI root's children and the binding of each parameter in parameterTable to at most one slider
 * titled with its name. They also cover label texts, the chaos heading per mode, the beat-monitor
 * threshold, bounds at several sizes and in the plug-in wrapper, knob styles, display ranges,
 * gestures and keyboard focus. collectSliders walks the component tree to find every slider, and
 * ParameterChangeCounter counts value changes of one parameter for as long as it exists.
 */
#include "core/bindings/parameters/ParameterIds.h"
#include "gui/look/Fonts.h"
#include "gui/overlays/AboutOverlay.h"
#include "gui/overlays/TutorialOverlay.h"
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"
#include "gui/overlays/settings/SettingsOverlay.h"
#include "gui/widgets/PresetPanel.h"
#include "tests/gui/editor/LayoutFigures.h"
#include "tests/gui/support/GuiTestBed.h"

#include <gtest/gtest.h>

#include <set>

using namespace mivo::gui_test;

namespace
{
using Bounds = juce::Rectangle<int>;

// Every slider below the root, hidden value holders of the displays included.
void collectSliders(juce::Component& component, std::vector<juce::Slider*>& sliders)
{
    // Depth-first walk that includes the root itself whenever the root is a slider.
    if (auto* slider = dynamic_cast<juce::Slider*>(&component))
        sliders.push_back(slider);
    for (auto* child : component.getChildren())
        collectSliders(*child, sliders);
}

// Listens from its constructor to its destructor, so its scope sets what is counted; it must not
// outlive the parameter it watches.
class ParameterChangeCounter : public juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterChangeCounter(juce::AudioProcessorParameter& watched)
        : parameter(watched)
    {
        parameter.addListener(this);
    }
    ~ParameterChangeCounter() override { parameter.removeListener(this); }
    // Counts every value change, including those from a host-notifying set; gesture calls are
    // ignored.
    void parameterValueChanged(int, float) override { ++changes; }
    void parameterGestureChanged(int, bool) override {}

    juce::AudioProcessorParameter& parameter;
    int changes = 0;
};
} // namespace

class ControlSurface : public GuiTestBed
{
};

TEST_F(ControlSurface, ChildrenOfTheRootLieInCreationOrder)
{
    auto editor = openEditor();
    auto& root = editor->getGuiRoot();
    std::vector<juce::Component*> order{editor->xyMapHeader.get(),     editor->xyPad.get(),
                                        editor->transportButton.get(), editor->settingsButton.get(),
                                        editor->titleLabel.get(),      editor->drumIconButton.get()};
    for (auto& label : editor->columnHeaderLabels)
        order.push_back(label.get());
    for (auto& label : editor->lowerHeaderLabels)
        order.push_back(label.get());
    order.push_back(editor->ledHeaderLabel.get());
    for (int n = 0; n < 3; ++n)
        order.push_back(editor->benderRateLabels[std::size_t(n)].get());
    for (std::size_t v = 0; v < 3; ++v)
        for (juce::Component* control : std::initializer_list<juce::Component*>{
                 editor->voiceNameLabels[v].get(), editor->lowerVoiceNameLabels[v].get(),
                 editor->densityKnobs[v].get(), editor->chaosKnobs[v].get(), editor->blendKnobs[v].get(),
                 editor->swingKnobs[v].get(), editor->shiftKnobs[v].get(), editor->humanizeKnobs[v].get(),
                 editor->stepsDisplays[v].get(), editor->pulsesDisplays[v].get(),
                 editor->startDisplays[v].get(), editor->clockDisplays[v].get(),
                 editor->probPreKnobs[v].get(), editor->probPostKnobs[v].get(), editor->levelKnobs[v].get(),
                 editor->velRandomKnobs[v].get(), editor->noteDisplays[v].get(),
                 editor->patternLeds[v].get()})
            order.push_back(control);
    order.push_back(editor->linearMatrix.get());
    for (auto& knob : editor->benderKnobs)
        order.push_back(knob.get());
    order.push_back(editor->benderRateLabels[3].get());
    order.push_back(editor->benderRateLabels[4].get());
    order.push_back(editor->benderRandomizeLabel.get());
    order.push_back(editor->benderResetButton.get());
    for (std::size_t v = 0; v < 3; ++v)
        for (auto* dots :
             {&editor->mapHitDots, &editor->chaosHitDots, &editor->blendOutDots, &editor->euclidHitDots,
              &editor->euclidStartDots, &editor->preGateDots, &editor->postGateDots, &editor->velocityDots})
            order.push_back((*dots)[v].get());

    // Counting starts from the preset panel, so the first control must sit directly above it.
    int previous = root.getIndexOfChildComponent(editor->getPresetPanel());
    for (std::size_t n = 0; n < order.size(); ++n)
    {
        ASSERT_NE(order[n], nullptr) << "control " << n;
        EXPECT_TRUE(order[n]->isVisible()) << "control " << n;
        const int index = root.getIndexOfChildComponent(order[n]);
        // Each control must be the next child index, with no component placed between two
        // controls.
        EXPECT_EQ(index, previous + 1) << "control " << n << " lies right above the one before";
        previous = index;
    }
    // All the masks must be stacked above the last control.
    EXPECT_LT(previous, root.getIndexOfChildComponent(editor->getSettingsMask())) << "the masks lie above";
}

TEST_F(ControlSurface, EachSurfaceParameterHasExactlyOneBoundControlTitledWithItsName)
{
    auto editor = openEditor();
    std::vector<juce::Slider*> sliders;
    collectSliders(editor->getGuiRoot(), sliders);

    namespace params = core::bindings::parameters;
    // These ids must have no slider titled with their name; the ids in ownWidgets are driven by
    // widgets of their own.
    const std::set<juce::String> elsewhere{"note_duration", "linear_grid"};
    const std::set<juce::String> ownWidgets{"topographic_x", "topographic_y", "linear_priority_bd",
                                            "linear_priority_sn", "linear_priority_hh"};
    // The displays' value holders are never on screen, so not among the children.
    for (std::size_t v = 0; v < 3; ++v)
        for (ScrollableValueDisplay* display : std::initializer_list<ScrollableValueDisplay*>{
                 editor->stepsDisplays[v].get(), editor->pulsesDisplays[v].get(),
                 editor->startDisplays[v].get(), editor->clockDisplays[v].get(),
                 editor->noteDisplays[v].get()})
            sliders.push_back(&display->valueSlider);
    int boundBySlider = 0;
    for (const auto& row : params::parameterTable)
    {
        auto& p = parameter(row.id);
        std::vector<juce::Slider*> titled;
        for (auto* slider : sliders)
            if (slider->getTitle() == row.name)
                titled.push_back(slider);
        if (elsewhere.count(row.id) != 0 || ownWidgets.count(row.id) != 0)
        {
            EXPECT_TRUE(titled.empty()) << row.id;
            continue;
        }
        // Exactly one slider: none means an unbound parameter, and two mean a duplicated title.
        ASSERT_EQ(titled.size(), 1u) << row.id;
        ++boundBySlider;
        // A bound slider follows its parameter.
        p.setValueNotifyingHost(0.75f);
        // Normalised 0.75 converted through the parameter's range must equal the slider's value in
        // real units.
        EXPECT_DOUBLE_EQ(titled[0]->getValue(), double(p.convertFrom0to1(0.75f))) << row.id;
    }
    // Pins how many parameters the surface covers, so adding a parameter without a control changes
    // the sum.
    EXPECT_EQ(boundBySlider + int(ownWidgets.size()), 55);
    EXPECT_EQ(editor->xyPad->getTitle(), "Map X");
    EXPECT_EQ(editor->densityKnobs[0]->getTitle(), "BD Density");
    EXPECT_EQ(editor->benderResetButton->getTitle(), "VELOCITY BENDER RANDOMIZE");
}

TEST_F(ControlSurface, TextsOfTheLabels)
{
    auto editor = openEditor();
    EXPECT_EQ(editor->xyMapHeader->getText(), "XY MAP");
    EXPECT_EQ(editor->xyMapHeader->getName(), "xyMapHeader");
    EXPECT_EQ(editor->titleLabel->getText(), "Korvel ZQR Mivo");
    EXPECT_EQ(editor->titleLabel->getName(), "title");
    const char* columns[] = {"CHANNEL",  "DENSITY", "CHAOS ZQR", "BLEND",    "STEPS", "PULSES",
                             "START ON", "SWING",   "SHIFT",     "HUMANIZE", "CLOCK"};
    // The eleven column headings must each be centred.
    for (std::size_t n = 0; n < 11; ++n)
    {
        EXPECT_EQ(editor->columnHeaderLabels[n]->getText(), columns[n]);
        EXPECT_EQ(editor->columnHeaderLabels[n]->getJustificationType(), juce::Justification::centred);
    }
    const char* lower[] = {"CHANNEL", "PROB", "LINEAR DRUMMING", "PROB", "LEVEL", "RANDOM", "DRUM NOTE"};
    for (std::size_t n = 0; n < 7; ++n)
        EXPECT_EQ(editor->lowerHeaderLabels[n]->getText(), lower[n]);
    const char* rates[] = {"1N", "2N", "4N", "4NT", "8N"};
    for (std::size_t n = 0; n < 5; ++n)
        EXPECT_EQ(editor->benderRateLabels[n]->getText(), rates[n]);
    EXPECT_EQ(editor->benderRandomizeLabel->getText(), "RANDOMIZE");
    EXPECT_TRUE(editor->benderResetButton->showsRandomLook());
    const char* names[] = {"BD", "SN", "HH"};
    for (std::size_t v = 0; v < 3; ++v)
    {
        // Voice names come from the MIDI mapping manager rather than fixed text, and the lower row
        // repeats them.
        EXPECT_EQ(editor->voiceNameLabels[v]->getText(),
                  processor->midiMappingManager->getInstrumentName(int(v)));
        EXPECT_EQ(editor->lowerVoiceNameLabels[v]->getText(), editor->voiceNameLabels[v]->getText());
        EXPECT_TRUE(editor->voiceNameLabels[v]->getText().isNotEmpty()) << names[v];
    }
}

TEST_F(ControlSurface, ChaosHeadingNamesTheChaosMode)
{
    auto& p = makeProcessor();
    for (const auto& [mode, text] :
         std::vector<std::pair<int, const char*>>{{0, "CHAOS ZQR"}, {1, "CHAOS HW"}, {5, "CHAOS ZQR"}})
    {
        p.chaosMode.store(mode);
        // A new editor is opened for each mode, because the heading is read from chaosMode when
        // the editor is built.
        auto editor = openEditor();
        auto& heading = *editor->columnHeaderLabels[2];
        EXPECT_EQ(heading.getText(), text) << mode;
        EXPECT_EQ(heading.getName(), "chaosHeader");
        // A minimum scale of 0.5 lets a long heading squeeze into its column.
        EXPECT_FLOAT_EQ(heading.getMinimumHorizontalScale(), 0.5f);
        EXPECT_EQ(editor->lastShownChaosMode, mode);
    }
}

TEST_F(ControlSurface, BeatMonitorFromHalfUpEnablesTheActivityDots)
{
    auto& p = makeProcessor();
    p.beatMonitor.store(0.5f);
    // The threshold is inclusive: 0.5 enables the dots and 0.49 does not.
    EXPECT_TRUE(openEditor()->activityLedsEnabled);
    p.beatMonitor.store(0.49f);
    auto editor = openEditor();
    EXPECT_FALSE(editor->activityLedsEnabled);
    ASSERT_TRUE(p.onBeatMonitorChanged);
    // The callback switches the dots on in an editor that is already open.
    p.onBeatMonitorChanged(true);
    EXPECT_TRUE(editor->activityLedsEnabled);
}

TEST_F(ControlSurface, ControlsSitOnTheGridAtTheThreeSizes)
{
    auto editor = openEditor();
    // Figures for each size come from LayoutFigures.h; SCOPED_TRACE names the width whenever one
    // of them fails.
    for (const auto& figures : layoutFiguresAtTheThreeSizes)
    {
        editor->setSize(figures.size.width, figures.size.height);
        SCOPED_TRACE(figures.size.width);
        EXPECT_EQ(editor->xyPad->getBounds(), figures.panels.pad);
        EXPECT_FLOAT_EQ(editor->xyPad->getInset(), figures.lengths.padInset);
        EXPECT_EQ(editor->densityKnobs[0]->getBounds(), figures.controls.densityKnob);
        EXPECT_EQ(editor->euclidHitDots[0]->getBounds(), figures.controls.euclidHitDot);
        EXPECT_EQ(editor->linearMatrix->getBounds(), figures.panels.matrix);
        EXPECT_EQ(editor->benderResetButton->getBounds(), figures.controls.benderButton);
        const auto nameFont = figures.lengths.nameFontHeight;
        const auto headingFont = figures.lengths.headingFontHeight;
        EXPECT_NEAR(editor->voiceNameLabels[0]->getFont().getHeight(), nameFont, 0.01f);
        EXPECT_NEAR(editor->titleLabel->getFont().getHeight(), nameFont, 0.01f);
        EXPECT_NEAR(editor->columnHeaderLabels[0]->getFont().getHeight(), headingFont, 0.01f);
        EXPECT_NEAR(editor->benderRandomizeLabel->getFont().getHeight(), headingFont, 0.01f);
    }
    // Standalone header: drum icon, settings and transport in the last three columns.
    editor->setSize(1050, 467);
    // In 72-pixel columns: 812 + 72 = 884, 884 + 72 = 956, and 956 + 72 = 1028, which leaves 22 of
    // the 1050 pixels as the margin.
    EXPECT_EQ(editor->drumIconButton->getBounds(), Bounds(812, 10, 72, 44));
    EXPECT_EQ(editor->settingsButton->getBounds(), Bounds(884, 10, 72, 44));
    EXPECT_EQ(editor->transportButton->getBounds(), Bounds(956, 10, 72, 44));
    // The title spans seven columns, 7 × 72 = 504, and ends at 812 where the drum icon begins.
    EXPECT_EQ(editor->titleLabel->getBounds(), Bounds(308, 10, 504, 44));
    // A note display is two columns wide, 144 pixels, running from 812 to 956.
    EXPECT_EQ(editor->noteDisplays[1]->getBounds(), Bounds(812, 346, 144, 58));
    EXPECT_EQ(editor->patternLeds[2]->getBounds(), Bounds(956, 404, 72, 58));
}

TEST_F(ControlSurface, PluginHasNoTransportAndItsNeighboursMoveRight)
{
    makeProcessor(Wrapper::plugin);
    auto editor = openEditor();
    // The plug-in wrapper has no transport button at all.
    EXPECT_EQ(editor->transportButton, nullptr);
    // Without the transport, the drum icon and the settings button each move one 72-pixel column
    // right, to 884 and 956.
    EXPECT_EQ(editor->drumIconButton->getBounds(), Bounds(884, 10, 72, 44));
    EXPECT_EQ(editor->settingsButton->getBounds(), Bounds(956, 10, 72, 44));
    EXPECT_EQ(editor->densityKnobs[0]->getBounds(), Bounds(320, 89, 48, 48));
}

TEST_F(ControlSurface, KnobsFollowTheRecipe)
{
    auto editor = openEditor();
    for (auto* knob :
         {editor->densityKnobs[0].get(), editor->shiftKnobs[1].get(), editor->benderKnobs[4].get()})
    {
        EXPECT_EQ(knob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ(knob->getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_FALSE(knob->isScrollWheelEnabled());
        // Knobs never take focus, which the focus test below also checks across the whole tree.
        EXPECT_FALSE(knob->getWantsKeyboardFocus());
    }
    EXPECT_EQ(&editor->densityKnobs[0]->getLookAndFeel(), &editor->getPatternKnobLookAndFeel());
    EXPECT_EQ(&editor->blendKnobs[0]->getLookAndFeel(), &editor->getBipolarKnobLookAndFeel());
    EXPECT_EQ(&editor->humanizeKnobs[2]->getLookAndFeel(), &editor->getPatternKnobLookAndFeel());
    EXPECT_EQ(&editor->benderKnobs[0]->getLookAndFeel(), &editor->getBipolarKnobLookAndFeel());

    // Swing, shift and humanize move finer and return to their defaults on double- and alt-click.
    for (auto* knob :
         {editor->swingKnobs[0].get(), editor->shiftKnobs[0].get(), editor->humanizeKnobs[0].get()})
    {
        // A sensitivity of 1350 against 250 asks for a longer drag to cover the range, so these
        // knobs move finer.
        EXPECT_EQ(knob->getMouseDragSensitivity(), 1350);
        EXPECT_TRUE(knob->isDoubleClickReturnEnabled());
    }
    EXPECT_DOUBLE_EQ(editor->swingKnobs[0]->getDoubleClickReturnValue(), 0.0);
    // Shift returns to 63, not to zero like swing and humanize.
    EXPECT_DOUBLE_EQ(editor->shiftKnobs[0]->getDoubleClickReturnValue(), 63.0);
    EXPECT_DOUBLE_EQ(editor->humanizeKnobs[0]->getDoubleClickReturnValue(), 0.0);
    for (auto* knob :
         {editor->densityKnobs[0].get(), editor->chaosKnobs[0].get(), editor->blendKnobs[0].get(),
          editor->levelKnobs[0].get(), editor->benderKnobs[0].get()})
    {
        // These knobs get no double-click return, so the gesture test below expects them to change
        // nothing.
        EXPECT_FALSE(knob->isDoubleClickReturnEnabled());
        EXPECT_EQ(knob->getMouseDragSensitivity(), 250);
    }
}

TEST_F(ControlSurface, DisplaysStartWithTheirRangesAndDefaults)
{
    auto editor = openEditor();
    auto& steps = *editor->stepsDisplays[0];
    // Steps runs from 2 to 32 with a default of 16.
    EXPECT_DOUBLE_EQ(steps.valueSlider.getMinimum(), 2.0);
    EXPECT_DOUBLE_EQ(steps.valueSlider.getMaximum(), 32.0);
    EXPECT_DOUBLE_EQ(steps.getDefaultValue(), 16.0);
    EXPECT_DOUBLE_EQ(editor->pulsesDisplays[0]->getDefaultValue(), 4.0);
    EXPECT_DOUBLE_EQ(editor->startDisplays[0]->getDefaultValue(), 1.0);
    EXPECT_DOUBLE_EQ(editor->clockDisplays[0]->valueSlider.getMaximum(), 22.0);
    // At the default 16 steps the dependent ranges are already narrowed.
    EXPECT_DOUBLE_EQ(editor->pulsesDisplays[0]->valueSlider.getMaximum(), 16.0);
    EXPECT_DOUBLE_EQ(editor->startDisplays[0]->valueSlider.getMinimum(), 1.0);
    EXPECT_DOUBLE_EQ(editor->startDisplays[0]->valueSlider.getMaximum(), 16.0);
    EXPECT_EQ(editor->stepsDisplays[1]->valueSlider.getTitle(), "SN Steps");
}

TEST_F(ControlSurface, GesturesOfKnobsAndDisplays)
{
    auto editor = openEditor();
    GestureCounter gestures(*processor);

    auto& density = *editor->densityKnobs[0];
    // A drag 20 pixels upwards raises density from its start, within a single gesture.
    drag(density, {24.0f, 24.0f}, {24.0f, 4.0f});
    EXPECT_EQ(gestures.begins("density_bd"), 1);
    EXPECT_EQ(gestures.ends("density_bd"), 1);
    EXPECT_GT(parameter("density_bd").convertFrom0to1(parameter("density_bd").getValue()), 0.0f);

    // A double-click is two presses and releases, then the double-click itself (the framework
    // calls it after the second release).
    auto& shift = *editor->shiftKnobs[0];
    // Set before the counter exists, so moving to 40 is not counted.
    parameter("bd_shift").setValueNotifyingHost(parameter("bd_shift").convertTo0to1(40.0f));
    {
        ParameterChangeCounter changes(parameter("bd_shift"));
        const juce::Point<float> centre{24.0f, 24.0f};
        click(shift, centre);
        const auto second = mouseEvent(shift, centre, juce::ModifierKeys::leftButtonModifier, 2);
        shift.mouseDown(second);
        shift.mouseUp(second);
        shift.mouseDoubleClick(second);
        // The first click makes one gesture, the second press another, and the double-click a
        // third.
        EXPECT_EQ(gestures.begins("bd_shift"), 3);
        EXPECT_EQ(gestures.ends("bd_shift"), 3);
        // Only the return to 63 changes the value, because the presses alone leave it where it is.
        EXPECT_EQ(changes.changes, 1);
        EXPECT_FLOAT_EQ(parameter("bd_shift").convertFrom0to1(parameter("bd_shift").getValue()), 63.0f);
    }

    // Double- and alt-click on a knob without a return value change nothing.
    auto& chaos = *editor->chaosKnobs[0];
    parameter("bd_chaos").setValueNotifyingHost(parameter("bd_chaos").convertTo0to1(40.0f));
    {
        ParameterChangeCounter changes(parameter("bd_chaos"));
        const juce::Point<float> centre{24.0f, 24.0f};
        const auto second = mouseEvent(chaos, centre, juce::ModifierKeys::leftButtonModifier, 2);
        click(chaos, centre);
        chaos.mouseDown(second);
        chaos.mouseUp(second);
        chaos.mouseDoubleClick(second);
        click(chaos, centre, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
        // Neither the double-click nor the alt-click may move a knob that has no return value.
        EXPECT_EQ(changes.changes, 0);
    }

    // A display commits once per press and release, even when nothing changed.
    auto& steps = *editor->stepsDisplays[0];
    click(steps, {10.0f, 10.0f});
    // The press begins a gesture and the release ends it, even though the value stays the same.
    EXPECT_EQ(gestures.begins("bd_euclidean_steps"), 1);
    EXPECT_EQ(gestures.ends("bd_euclidean_steps"), 1);
}

TEST_F(ControlSurface, NoControlTakesTheKeyboardFocus)
{
    auto editor = openEditor();
    // The browser takes the keys while it is open (Escape, the arrows), though nothing inside
    // it does; the settings overlay (its dropdowns are reached by Tab) and the two cards take
    // them too while they are open.
    const juce::Component* browser = editor->getBrowserOverlay();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->getWantsKeyboardFocus());
    const std::set<const juce::Component*> overlays{editor->getSettingsOverlay(), editor->getAboutOverlay(),
                                                    editor->getTutorialOverlay()};
    // Recursive check that skips each overlay's whole subtree; the browser itself may want focus,
    // but its children are checked.
    std::function<void(juce::Component&)> check = [&](juce::Component& component)
    {
        if (overlays.count(&component) != 0)
            return;
        if (&component != browser)
        {
            // The type name is printed because many components have no name.
            EXPECT_FALSE(component.getWantsKeyboardFocus())
                << component.getName() << " " << typeid(component).name();
        }
        for (auto* child : component.getChildren())
            check(*child);
    };
    check(editor->getGuiRoot());
}

TEST_F(ControlSurface, MatrixClicksWriteThreeGesturesAndRaiseTheLinearFlag)
{
    auto editor = openEditor();
    auto& overlay = editor->linearMatrix->getOverlay();
    // Integer division before the cast gives whole-pixel cells, and the +5 offsets below land
    // inside a cell.
    const auto cellWidth = float(overlay.getWidth() / 3);
    const auto cellHeight = float(overlay.getHeight() / 3);
    GestureCounter gestures(*processor);
    // Cleared so that only the click can raise the flag.
    processor->linearDirty.store(false);

    click(overlay, {2.0f * cellWidth + 5.0f, cellHeight + 5.0f}); // snare at the third level
    EXPECT_EQ(gestures.totalBegins(), 3);
    EXPECT_EQ(gestures.totalEnds(), 3);
    EXPECT_TRUE(processor->linearDirty.load());
    // Column 2, row 1 gives voice 1 the level 2.
    EXPECT_EQ(editor->linearMatrix->getLevel(1), 2);

    click(overlay, {2.0f * cellWidth + 5.0f, cellHeight + 5.0f}); // the lit LED
    // Clicking the cell that is already lit writes no further gestures; the total stays at 3.
    EXPECT_EQ(gestures.totalBegins(), 3);
}
