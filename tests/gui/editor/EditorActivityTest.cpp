/*
 * Tests how the editor turns activity records from the processor into lights: per-voice dots,
 * pattern LEDs, the linear-drumming matrix and pulses on the XY pad. The ActivityDisplay fixture
 * builds a processor and opens an editor. Each test writes records with the activity* builders,
 * then ticks the editor so it drains the processor's FIFO. It reads each light back as dark,
 * bright or dim, and darkenEverything advances the shared clock and runs every timer so each case
 * starts dark. ActivityDisplayOffline drives processBlock under a scripted 120 BPM host, so real
 * kick notes produce the records end to end.
 */
#include "gui/look/SchemeColourId.h"
#include "tests/gui/support/GuiTestBed.h"
#include "tests/gui/widgets/WidgetFixture.h"
#include "tests/plugin/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace mivo::gui_test
{
namespace
{
// Builds a Note record; the defaults give 120 BPM, position 0 and velocity 100. The velocity is
// narrowed to one byte.
ActivityEvent activityNote(int voice, double bpm = 120.0, double ppq = 0.0, int velocity = 100)
{
    ActivityEvent event;
    event.kind = ActivityEvent::Note;
    event.voice = voice;
    event.bpm = bpm;
    event.ppqPosition = ppq;
    event.velocity = static_cast<std::uint8_t>(velocity);
    return event;
}

// Brace lists in the tests fill these fields in declaration order: gridHit, chaosHit, gridChosen,
// euclidHit, euclidChosen, euclidStart.
struct BlendFlags
{
    bool gridHit = false, chaosHit = false, gridChosen = false;
    bool euclidHit = false, euclidChosen = false, euclidStart = false;
};

// Copies the flags onto the record under its own field names: euclidHit becomes euclidPresent and
// gridHit becomes gridLevelHit.
ActivityEvent activityBlend(int voice, BlendFlags flags, double bpm = 120.0)
{
    ActivityEvent event;
    event.kind = ActivityEvent::Blend;
    event.voice = voice;
    event.bpm = bpm;
    event.gridLevelHit = flags.gridHit;
    event.gridChaosHit = flags.chaosHit;
    event.gridChosen = flags.gridChosen;
    event.euclidPresent = flags.euclidHit;
    event.euclidChosen = flags.euclidChosen;
    event.euclidStartStep = flags.euclidStart;
    return event;
}

// Takes the kind as a raw byte so tests can also write kinds with no named constant. A blocking
// value of -1 means no blocking voice, which the matrix test expects to flash nothing.
ActivityEvent activityStage(std::uint8_t kind, int voice, bool passed, double bpm = 120.0, int blocking = -1)
{
    ActivityEvent event;
    event.kind = kind;
    event.voice = voice;
    event.bpm = bpm;
    event.passed = passed;
    event.blockingVoice = blocking;
    return event;
}

// Sets or clears the window's ICCCM iconic state, as a window manager does when it
// minimises or restores the window.
void markIconic(::Window window, bool iconic)
{
    // Opens a separate display connection and writes WM_STATE directly. The two 32-bit items are
    // the state and the icon window (None). XSync pushes the change to the server before the
    // connection closes, so the caller's next isMinimised query already sees it.
    auto* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const auto wmState = XInternAtom(display, "WM_STATE", False);
    const long state[2] = {iconic ? IconicState : NormalState, None};
    XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(state), 2);
    XSync(display, False);
    XCloseDisplay(display);
}

// What a dot shows: dark, bright (its own colour, fading) or dim (a steady colour).
enum class Lit
{
    dark,
    bright,
    dim
};

// Fixture shared by every test: one processor, one open editor, and helpers that classify and
// count lights across all three voices.
class ActivityDisplay : public GuiTestBed
{
protected:
    using Dots = KorvelZQRMivoEditor::PerVoice<ActivityDot>;

    // The processor must exist before openEditor, which builds the editor against it.
    ActivityDisplay()
    {
        makeProcessor(Wrapper::plugin);
        editor = openEditor();
    }

    // The body runs before the GuiTestBed base destructor, so the editor is closed before anything
    // the base tears down.
    ~ActivityDisplay() override { editor.reset(); }

    // One record followed by one tick, which is enough for the editor to drain and display it.
    void show(const ActivityEvent& event)
    {
        processor->writeActivityEvent(event);
        tick(*editor);
    }

    // Any zero brightness counts as dark, whatever the steady flag says. A lit dot is dim when
    // steady and bright when fading.
    Lit state(const ActivityDot& dot) const
    {
        if (dot.getBrightness() <= 0.0f)
            return Lit::dark;
        return dot.isSteady() ? Lit::dim : Lit::bright;
    }

    // The pointer-to-member selects one PerVoice array, for example
    // &KorvelZQRMivoEditor::preGateDots, and the voice indexes into it.
    Lit state(Dots KorvelZQRMivoEditor::*dots, int voice) const
    {
        return state(*((*editor).*dots)[std::size_t(voice)]);
    }

    // Lets every light of the window run out.
    void darkenEverything()
    {
        // 5000 ms is far past the longest step the tempo test sees (250 ms at 60 BPM), so every
        // timer finds its light finished.
        clock.advance(5000);
        for (auto dots : allDots())
            for (auto& dot : (*editor).*dots)
                dot->timerCallback();
        for (auto& led : editor->patternLeds)
            led->timerCallback();
        // Only matrix LEDs that are flashing get a callback.
        for (int v = 0; v < 3; ++v)
            for (int c = 0; c < 3; ++c)
                if (editor->linearMatrix->getLed(v, c).isFlashing())
                    editor->linearMatrix->getLed(v, c).timerCallback();
        // A hundred animation ticks run out every pulse and ripple on the pad.
        tick(editor->xyPad->getAnimation(), 100);
    }

    // All eight dot arrays. litDots and darkenEverything both walk this list, so a new dot array
    // has to be added here to be counted or darkened.
    static std::vector<Dots KorvelZQRMivoEditor::*> allDots()
    {
        return {&KorvelZQRMivoEditor::mapHitDots,      &KorvelZQRMivoEditor::chaosHitDots,
                &KorvelZQRMivoEditor::blendOutDots,    &KorvelZQRMivoEditor::euclidHitDots,
                &KorvelZQRMivoEditor::euclidStartDots, &KorvelZQRMivoEditor::preGateDots,
                &KorvelZQRMivoEditor::postGateDots,    &KorvelZQRMivoEditor::velocityDots};
    }

    // Counts up to 24 dots: eight arrays times three voices.
    int litDots() const
    {
        int lit = 0;
        for (auto dots : allDots())
            for (int v = 0; v < 3; ++v)
                lit += state(dots, v) != Lit::dark ? 1 : 0;
        return lit;
    }

    // Counts any of the 3×3 matrix LEDs with brightness above zero.
    int flashingMatrixLeds() const
    {
        int flashing = 0;
        for (int v = 0; v < 3; ++v)
            for (int c = 0; c < 3; ++c)
                flashing += editor->linearMatrix->getLed(v, c).getBrightness() > 0.0f ? 1 : 0;
        return flashing;
    }

    int litLeds() const
    {
        int lit = 0;
        for (const auto& led : editor->patternLeds)
            lit += led->getBrightness() > 0.0f ? 1 : 0;
        return lit;
    }

    XYPadAnimation& pad() { return editor->xyPad->getAnimation(); }

    // Held by pointer so tests can close the editor and open a fresh one against the same
    // processor.
    std::unique_ptr<KorvelZQRMivoEditor> editor;
};
} // namespace

TEST_F(ActivityDisplay, BlendRecordsLightTheirDotsBrightOrDimByWhatTheBlendChose)
{
    using E = KorvelZQRMivoEditor;
    // Each row gives the blend flags, then the expected state of the five blend dots for voice 1.
    // In the first row, the grid hit that was not chosen shows dim, while the chosen euclid hit
    // and the blend output show bright.
    const struct
    {
        const char* name;
        BlendFlags flags;
        Lit mapHit, chaosHit, blendOut, euclidHit, euclidStart;
    } cases[] = {
        {"grid hit not chosen, euclid chosen",
         {true, false, false, true, true, false},
         Lit::dim,
         Lit::dark,
         Lit::bright,
         Lit::bright,
         Lit::dark},
        {"euclid start without a euclid hit",
         {true, false, true, false, false, true},
         Lit::bright,
         Lit::dark,
         Lit::bright,
         Lit::dark,
         Lit::dark},
        {"grid chosen through chaos",
         {false, true, true, false, false, false},
         Lit::dark,
         Lit::bright,
         Lit::bright,
         Lit::dark,
         Lit::dark},
        {"euclid present on its start, not chosen",
         {false, false, false, true, false, true},
         Lit::dark,
         Lit::dark,
         Lit::dark,
         Lit::dim,
         Lit::dim},
        {"both chosen on the start step",
         {true, true, true, true, true, true},
         Lit::bright,
         Lit::bright,
         Lit::bright,
         Lit::bright,
         Lit::bright},
        {"grid chosen without a hit",
         {false, false, true, false, false, false},
         Lit::dark,
         Lit::dark,
         Lit::dark,
         Lit::dark,
         Lit::dark},
    };
    // Dim dots use the scheme's fillLight colour, and the test pins its value.
    const auto dim = editor->getMivoLookAndFeel().findColour(SchemeColourId::fillLight);
    EXPECT_EQ(hex(dim), "#3c3c40");
    for (const auto& c : cases)
    {
        // Each case starts dark, so lights left from the previous row cannot satisfy this row's
        // expectations.
        darkenEverything();
        show(activityBlend(1, c.flags));
        EXPECT_EQ(state(&E::mapHitDots, 1), c.mapHit) << c.name << ": map hit";
        EXPECT_EQ(state(&E::chaosHitDots, 1), c.chaosHit) << c.name << ": chaos hit";
        EXPECT_EQ(state(&E::blendOutDots, 1), c.blendOut) << c.name << ": blend out";
        EXPECT_EQ(state(&E::euclidHitDots, 1), c.euclidHit) << c.name << ": euclid hit";
        EXPECT_EQ(state(&E::euclidStartDots, 1), c.euclidStart) << c.name << ": euclid start";
        // The number of lit dots must equal the row's non-dark entries. This proves a voice-1
        // record lights nothing on other voices or in other dot arrays.
        EXPECT_EQ(litDots(), int(c.mapHit != Lit::dark) + int(c.chaosHit != Lit::dark) +
                                 int(c.blendOut != Lit::dark) + int(c.euclidHit != Lit::dark) +
                                 int(c.euclidStart != Lit::dark))
            << c.name << ": no other voice, no other dot";
        // Each lit dot's colour is checked too: dim dots use fillLight and bright dots use the sn
        // colour.
        for (auto dots : allDots())
        {
            const auto& dot = *((*editor).*dots)[1];
            if (state(dot) == Lit::dim)
            {
                EXPECT_EQ(dot.getCurrentColour(), dim) << c.name;
            }
            else if (state(dot) == Lit::bright)
            {
                EXPECT_EQ(dot.getCurrentColour(), editor->getMivoLookAndFeel().findColour(SchemeColourId::sn))
                    << c.name;
            }
        }
    }
}

TEST_F(ActivityDisplay, GateAndVelocityRecordsLightBrightWhenPassedAndDimWhenNot)
{
    using E = KorvelZQRMivoEditor;
    // Pairs each stage kind with the dot array it lights.
    const struct
    {
        std::uint8_t kind;
        Dots E::*dots;
    } stages[] = {{ActivityEvent::PreGate, &E::preGateDots},
                  {ActivityEvent::PostProbability, &E::postGateDots},
                  {ActivityEvent::Velocity, &E::velocityDots}};
    for (const auto& stage : stages)
        for (const bool passed : {true, false})
        {
            darkenEverything();
            show(activityStage(stage.kind, 2, passed));
            // A passed stage shows bright and a failed one dim, and in both cases exactly one of
            // the 24 dots is lit.
            EXPECT_EQ(state(stage.dots, 2), passed ? Lit::bright : Lit::dim) << int(stage.kind);
            EXPECT_EQ(litDots(), 1);
        }
}

TEST_F(ActivityDisplay, LinearDrummingRecordsFlashTheMatrix)
{
    auto& matrix = *editor->linearMatrix;
    // Kick at level 0, snare at level 2.
    processor->apvts.getParameter("linear_priority_sn")->setValueNotifyingHost(1.0f);
    tick(*editor);

    show(activityStage(ActivityEvent::LinearDrumming, 0, true, 120.0));
    // A passed record lights voice 0's row at its own level with a plain flash.
    EXPECT_EQ(matrix.getLed(0, 0).getBrightness(), 1.0f);
    EXPECT_FALSE(matrix.getLed(0, 0).isBlockFlash());

    show(activityStage(ActivityEvent::LinearDrumming, 0, false, 120.0, 1));
    // A blocked record with blocker voice 1 lights voice 0's row in the blocker's column (2),
    // marked as a block flash.
    EXPECT_EQ(matrix.getLed(0, 2).getBrightness(), 1.0f) << "kick's row, under the snare's level";
    EXPECT_TRUE(matrix.getLed(0, 2).isBlockFlash());

    darkenEverything();
    show(activityStage(ActivityEvent::LinearDrumming, 2, false, 120.0, -1));
    EXPECT_EQ(flashingMatrixLeds(), 0) << "a block without a blocker flashes nothing";
}

TEST_F(ActivityDisplay, NotesFlashTheLedAndAddAPulseEvenWithTheBeatMonitorOff)
{
    // The test cannot switch the beat monitor without this callback, so it stops here when the
    // callback is unset.
    ASSERT_TRUE(processor->onBeatMonitorChanged);
    processor->onBeatMonitorChanged(false);
    show(activityBlend(0, {true, true, true, true, true, true}));
    for (const auto kind : {ActivityEvent::PreGate, ActivityEvent::PostProbability, ActivityEvent::Velocity})
        show(activityStage(kind, 0, true));
    show(activityStage(ActivityEvent::LinearDrumming, 0, true));
    // With the beat monitor off, blend, stage and linear-drumming records all light nothing.
    EXPECT_EQ(litDots(), 0);
    EXPECT_EQ(flashingMatrixLeds(), 0);

    // Voice 1, position 1.75 beats, velocity 127. It should light only that voice's LED and add
    // one pulse with three ripples.
    show(activityNote(1, 120.0, 1.75, 127));
    EXPECT_EQ(editor->patternLeds[1]->getBrightness(), 1.0f);
    EXPECT_EQ(litLeds(), 1);
    EXPECT_EQ(pad().countActivePulses(), 1);
    EXPECT_EQ(pad().countActiveRipples(), 3);
    // Voice 1 sits at half the pad's height, which fits the quarter-height-per-voice spacing the
    // ring test checks.
    EXPECT_FLOAT_EQ(pad().getPulses()[0].y, 0.5f * float(pad().getHeight()));

    processor->onBeatMonitorChanged(true);
    show(activityStage(ActivityEvent::PreGate, 0, true));
    // With the monitor back on, the same kind of stage record lights its dot again.
    EXPECT_EQ(litDots(), 1);
}

TEST_F(ActivityDisplay, RecordsOfAnotherVoiceOrKindChangeNothing)
{
    // Voices outside 0..2. INT_MIN is written as -2147483647 - 1 because the literal 2147483648
    // does not fit in an int.
    for (const int voice : {3, -1, 1000, -2147483647 - 1})
    {
        processor->writeActivityEvent(activityNote(voice));
        processor->writeActivityEvent(activityBlend(voice, {true, true, true, true, true, true}));
        for (const auto kind : {ActivityEvent::PreGate, ActivityEvent::PostProbability,
                                ActivityEvent::LinearDrumming, ActivityEvent::Velocity})
            processor->writeActivityEvent(activityStage(kind, voice, true));
    }
    // Kind bytes with no named constant.
    for (const auto kind : std::initializer_list<std::uint8_t>{6, 7, 255})
        processor->writeActivityEvent(activityStage(kind, 0, true));
    tick(*editor);
    // Every bad record is still drained from the FIFO, yet nothing anywhere lights.
    EXPECT_EQ(processor->activityFifo.getNumReady(), 0);
    EXPECT_EQ(litDots(), 0);
    EXPECT_EQ(litLeds(), 0);
    EXPECT_EQ(flashingMatrixLeds(), 0);
    EXPECT_EQ(pad().countActivePulses() + pad().countActiveRipples(), 0);
}

TEST_F(ActivityDisplay, StepLengthsFollowTheRecordsTempo)
{
    const struct
    {
        double bpm;
        // Step and hold are in ms. At 120 BPM a sixteenth is 60000 / 120 / 4 = 125 ms with a 75 ms
        // hold. At 150 BPM the step is exactly 100 ms, and faster, zero or negative tempos also
        // give 100 ms. The hold is 60% of the step in every row.
        juce::uint32 step, hold;
    } cases[] = {{0, 100, 60}, {-5, 100, 60}, {60, 250, 150}, {120, 125, 75}, {150, 100, 60}, {240, 100, 60}};
    auto& bright = *editor->preGateDots[0];
    auto& dim = *editor->postGateDots[0];
    for (const auto& c : cases)
    {
        darkenEverything();
        show(activityStage(ActivityEvent::PreGate, 0, true, c.bpm));
        show(activityStage(ActivityEvent::PostProbability, 0, false, c.bpm));
        // One ms short of the hold, the bright dot is still at full brightness.
        clock.advance(c.hold - 1);
        bright.timerCallback();
        dim.timerCallback();
        EXPECT_EQ(bright.getBrightness(), 1.0f) << c.bpm << " BPM: held";
        // 17 ms more puts the clock 16 ms past the hold, where the bright dot has begun to fade.
        clock.advance(17);
        bright.timerCallback();
        EXPECT_FLOAT_EQ(bright.getBrightness(), 0.78f) << c.bpm << " BPM: 16 ms past the hold";
        // Brings the total to step − 1 ms: (hold − 1) + 17 + (step − hold − 17).
        clock.advance(c.step - c.hold - 17);
        dim.timerCallback();
        EXPECT_EQ(dim.getBrightness(), 1.0f) << c.bpm << " BPM: dim lit 1 ms before the step ends";
        // At exactly one step, the dim dot goes out at once rather than fading.
        clock.advance(1);
        dim.timerCallback();
        EXPECT_EQ(dim.getBrightness(), 0.0f) << c.bpm << " BPM: dim dark when the step ends";
        EXPECT_FALSE(dim.isFading());
    }
}

TEST_F(ActivityDisplay, ALitDotLitAgainStartsOverWithTheNewColour)
{
    auto& dot = *editor->euclidHitDots[0];
    show(activityBlend(0, {false, false, false, true, false, false}));
    EXPECT_EQ(state(dot), Lit::dim);
    clock.advance(50);
    // A bright record arriving 50 ms into a dim light replaces it and restarts the timing.
    show(activityBlend(0, {false, false, false, true, true, false}));
    EXPECT_EQ(state(dot), Lit::bright);
    EXPECT_TRUE(dot.isFading());
    // 74 ms is still inside the 75 ms hold at 120 BPM, counted from the second record, not the
    // first.
    clock.advance(74);
    dot.timerCallback();
    EXPECT_EQ(dot.getBrightness(), 1.0f) << "its hold counts from the second record";
}

TEST_F(ActivityDisplay, EachTickShowsEverythingReadyInRingOrder)
{
    auto& layer = pad();
    // The kick lane leaves an 8% margin on each side of the 174-pixel pad and spreads 16 steps
    // over 15 gaps. Note 0 lands at x = 13.92.
    const auto lanePosition = [&](int note)
    {
        // Notes step one sixteenth each on the kick's 16-step lane.
        return 0.08f * 174.0f + float(note % 16) / 15.0f * (174.0f - 0.16f * 174.0f);
    };
    ASSERT_EQ(layer.getWidth(), 174);

    // Moves the FIFO's read and write position 500 records in, so the next batch wraps around.
    for (int i = 0; i < 500; ++i)
        processor->writeActivityEvent(activityStage(ActivityEvent::PreGate, 0, true));
    tick(*editor);
    EXPECT_EQ(processor->activityFifo.getNumReady(), 0);

    // 30 notes from slot 500 run over the end of the storage into its start.
    for (int note = 0; note < 30; ++note)
        processor->writeActivityEvent(activityNote(0, 120.0, double(note) * 0.25));
    ASSERT_EQ(processor->activityFifo.getNumReady(), 30);
    tick(*editor);
    EXPECT_EQ(processor->activityFifo.getNumReady(), 0);
    // The pad keeps 24 pulse slots, so 30 notes wrap, and the next slot is 6.
    EXPECT_EQ(layer.getNextPulseSlot(), 30 % 24);
    for (int slot = 0; slot < 24; ++slot)
    {
        // Slots 0..5 were overwritten by notes 24..29; slots 6..23 still hold notes 6..23.
        const int note = slot < 6 ? 24 + slot : slot;
        EXPECT_NEAR(layer.getPulses()[std::size_t(slot)].x, lanePosition(note), 1.0e-4f) << "slot " << slot;
    }

    // A full ring: 511 records wait, the 512th is dropped and counted.
    darkenEverything();
    const auto droppedBefore = processor->droppedActivityEvents.load();
    // 512 writes into a ring that holds 511: the last write is refused and counted as dropped.
    for (int note = 0; note < 512; ++note)
        processor->writeActivityEvent(activityNote(note % 3, 120.0, double(note) * 0.25));
    EXPECT_EQ(processor->activityFifo.getNumReady(), 511);
    EXPECT_EQ(processor->droppedActivityEvents.load(), droppedBefore + 1);
    const auto slotBefore = layer.getNextPulseSlot();
    tick(*editor);
    EXPECT_EQ(processor->activityFifo.getNumReady(), 0);
    // One tick shows all 511 waiting records, leaving the slot 511 mod 24 places on.
    EXPECT_EQ(layer.getNextPulseSlot(), (slotBefore + 511) % 24) << "every one of the 511 in one tick";
    const auto& last = layer.getPulses()[std::size_t((slotBefore + 510) % 24)];
    // Note 510 belongs to voice 510 % 3 = 0, so its pulse sits at 174 × 0.25 = 43.5.
    EXPECT_FLOAT_EQ(last.y, 174.0f * 0.25f * float(510 % 3 + 1)) << "note 510 was the last shown";
}

TEST_F(ActivityDisplay, RecordsFromBeforeTheEditorOpenedNeverShow)
{
    editor.reset();
    // Records written now, with no editor open, must not be shown by the next editor.
    processor->editorOpen.store(true); // an audio thread still writing as the window opens
    for (int voice = 0; voice < 3; ++voice)
    {
        processor->writeActivityEvent(activityNote(voice));
        processor->writeActivityEvent(activityStage(ActivityEvent::PreGate, voice, true));
    }
    editor = openEditor();
    tick(*editor);
    EXPECT_EQ(litLeds(), 0);
    EXPECT_EQ(litDots(), 0);
    EXPECT_EQ(pad().countActivePulses(), 0);
}

TEST_F(ActivityDisplay, TheChaosHeadingFollowsTheModeAndIsRewrittenOnlyWhenItChanges)
{
    auto& heading = *editor->columnHeaderLabels[2];
    EXPECT_EQ(heading.getName(), "chaosHeader");
    // The third column header starts in the mode-0 text.
    EXPECT_EQ(heading.getText(), "CHAOS ZQR");
    const struct
    {
        int mode;
        const char* text;
    } cases[] = {{1, "CHAOS HW"}, {0, "CHAOS ZQR"}, {7, "CHAOS ZQR"}, {1, "CHAOS HW"}};
    for (const auto& c : cases)
    {
        processor->chaosMode.store(c.mode);
        tick(*editor);
        EXPECT_EQ(heading.getText(), juce::String(c.text)) << c.mode;
    }
    // Overwrites the label by hand to detect any rewrite. Three ticks with the mode unchanged must
    // leave it untouched.
    heading.setText("untouched", juce::dontSendNotification);
    tick(*editor, 3);
    EXPECT_EQ(heading.getText(), "untouched") << "the same mode again writes nothing";
}

TEST_F(ActivityDisplay, APriorityAHostWritesShowsOnTheNextTick)
{
    auto& matrix = *editor->linearMatrix;
    auto* priority = processor->apvts.getParameter("linear_priority_sn");
    // A host-style write, mapped through the parameter's own text. "Priority 2" is matrix level 1,
    // counted from zero.
    priority->setValueNotifyingHost(priority->getValueForText("Priority 2"));
    // The matrix updates only on a tick, not on the parameter write itself.
    EXPECT_EQ(matrix.getLevel(1), 0);
    tick(*editor);
    EXPECT_EQ(matrix.getLevel(1), 1);
    EXPECT_TRUE(matrix.getLed(1, 1).isLit());
    EXPECT_FALSE(matrix.getLed(1, 0).isLit());
}

TEST_F(ActivityDisplay, AHiddenEditorDrainsAndSyncsButLightsNothingAndShowsNothingStaleLater)
{
    // A window's content: the editor inside a parent that is itself placed.
    juce::Component window, content;
    // The editor sits inside content, which sits inside window, so hiding either the editor or its
    // parent makes it invisible.
    window.addAndMakeVisible(content);
    content.addAndMakeVisible(*editor);
    show(activityNote(0));
    ASSERT_EQ(litLeds(), 1) << "shown while placed and visible";
    darkenEverything();

    // First pass hides the editor itself, second pass hides its parent. Each pass changes the mode
    // and the hi-hat priority so the sync can be observed.
    for (auto* hidden : {static_cast<juce::Component*>(editor.get()), &content})
    {
        const bool second = hidden == &content;
        hidden->setVisible(false);
        processor->chaosMode.store(second ? 0 : 1);
        processor->apvts.getParameter("linear_priority_hh")->setValueNotifyingHost(second ? 0.0f : 1.0f);
        processor->writeActivityEvent(activityNote(0));
        processor->writeActivityEvent(activityStage(ActivityEvent::PreGate, 0, true));
        processor->writeActivityEvent(activityStage(ActivityEvent::LinearDrumming, 0, true));
        tick(*editor);
        EXPECT_EQ(processor->activityFifo.getNumReady(), 0) << "drained";
        // With a normalised value of 1.0, the hi-hat priority is level 2.
        EXPECT_EQ(editor->linearMatrix->getLevel(2), second ? 0 : 2) << "synced";
        EXPECT_EQ(editor->columnHeaderLabels[2]->getText(), second ? "CHAOS ZQR" : "CHAOS HW");
        EXPECT_EQ(litLeds() + litDots() + flashingMatrixLeds(), 0);
        EXPECT_EQ(pad().countActivePulses(), 0);

        // After the editor is shown again, a tick must not replay records it drained while hidden.
        hidden->setVisible(true);
        tick(*editor);
        EXPECT_EQ(litLeds() + litDots() + flashingMatrixLeds(), 0) << "nothing stale";
        EXPECT_EQ(pad().countActivePulses(), 0);
    }
    show(activityNote(0));
    EXPECT_EQ(litLeds(), 1) << "shown again, it lights";
    // Detaches the editor before content is destroyed at the end of the body, because the fixture
    // still owns the editor.
    content.removeChildComponent(editor.get());
}

TEST_F(ActivityDisplay, AMinimisedWindowLightsNothing)
{
    editor->setVisible(true);
    // Puts the editor on the desktop so it has a native peer whose minimised state can be set.
    editor->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    auto* peer = editor->getPeer();
    ASSERT_NE(peer, nullptr);
    // What a window manager does on minimising; the test's X server runs none.
    markIconic(reinterpret_cast<::Window>(peer->getNativeHandle()), true);
    ASSERT_TRUE(peer->isMinimised());
    show(activityNote(0));
    EXPECT_EQ(litLeds(), 0);
    // A minimised window still drains the FIFO, so nothing piles up to be shown later.
    EXPECT_EQ(processor->activityFifo.getNumReady(), 0);

    markIconic(reinterpret_cast<::Window>(peer->getNativeHandle()), false);
    ASSERT_FALSE(peer->isMinimised());
    tick(*editor);
    EXPECT_EQ(litLeds(), 0) << "nothing stale";
    show(activityNote(0));
    EXPECT_EQ(litLeds(), 1);
    editor->removeFromDesktop();
}

TEST_F(ActivityDisplay, TheLayerStartsFromTheAnimationSetting)
{
    EXPECT_TRUE(pad().isAnimationEnabled());
    editor.reset();
    // The animation setting is read when the editor opens, so it is changed with no editor open.
    processor->setXyMapAnimation(false);
    editor = openEditor();
    EXPECT_FALSE(pad().isAnimationEnabled());
    show(activityNote(0));
    EXPECT_EQ(pad().countActivePulses(), 0);
    // With animation off, a note still lights its LED but adds no pulse.
    EXPECT_EQ(litLeds(), 1);
}

} // namespace mivo::gui_test

namespace mivo::gui_test
{
namespace
{
// The processor in its plug-in role at 48 kHz in blocks of 512, following a host that plays
// at 120 BPM from position 0, with the editor ticking after every block.
class ActivityDisplayOffline : public ActivityDisplay
{
protected:
    // 48 kHz with 512-sample blocks.
    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 512;

    ActivityDisplayOffline()
    {
        // Attaches the scripted host before prepareToPlay, so processBlock reads tempo and
        // position from it.
        processor->setPlayHead(&head);
        processor->setPlayConfigDetails(0, 2, rate, blockSize);
        processor->prepareToPlay(rate, blockSize);
        midi.ensureSize(4096);
        // Probability 1 means every kick step plays.
        test::setParameter(*processor, "bd_engine_probability", 1.0f);
    }

    ~ActivityDisplayOffline() override { processor->setPlayHead(nullptr); }

    // One block, then one editor tick; true when it played a kick note-on.
    bool blockThenTick()
    {
        // 24000 samples is one beat at 48 kHz and 120 BPM, so the host moves on by block length
        // between calls.
        head.set(double(samplesDone) / 24000.0, 120.0, true);
        midi.clear();
        processor->processBlock(audio, midi);
        samplesDone += blockSize;
        tick(*editor);
        bool kick = false;
        // Looks only for a note-on with the kick's note number, which is read from the bd_note
        // parameter.
        for (const auto event : midi)
            kick =
                kick || (event.getMessage().isNoteOn() && event.getMessage().getNoteNumber() == kickNote());
        return kick;
    }

    int kickNote() const { return int(processor->apvts.getRawParameterValue("bd_note")->load()); }

    test::ScriptedPlayHead head;
    juce::AudioBuffer<float> audio{2, blockSize};
    juce::MidiBuffer midi;
    std::int64_t samplesDone = 0;
};
} // namespace

TEST_F(ActivityDisplayOffline, EveryKickLightsItsWholePathAndAPulseOnItsLane)
{
    using E = KorvelZQRMivoEditor;
    // Kicks fall on each beat, at sample 24000·n, in block floor(24000·n / 512). For n = 1 that is
    // 46.875 → 46, then 93, 140 and 187.
    const std::vector<int> kickBlocks{0, 46, 93, 140, 187};
    // Lane positions for sixteenth steps 0, 4, 8 and 12, then 0 again: 13.92 + step × 146.16 / 15.
    const std::vector<float> pulseX{13.92f, 52.904f, 91.872f, 130.848f, 13.92f};
    std::vector<int> ledBlocks, noteBlocks;
    for (int block = 0; block < 200; ++block)
    {
        darkenEverything();
        if (blockThenTick())
            noteBlocks.push_back(block);
        // Only voice 0 plays, so voices 1 and 2 stay dark.
        for (const int v : {1, 2})
            EXPECT_EQ(editor->patternLeds[std::size_t(v)]->getBrightness(), 0.0f)
                << "voice " << v << " block " << block;
        if (editor->patternLeds[0]->getBrightness() <= 0.0f)
        {
            EXPECT_EQ(pad().countActivePulses(), 0) << block;
            continue;
        }
        const auto shown = int(ledBlocks.size());
        ledBlocks.push_back(block);
        // Only the first five shown kicks, one for each pulseX entry, are checked in detail.
        if (shown >= int(pulseX.size()))
            continue;
        for (auto dots :
             {&E::euclidHitDots, &E::blendOutDots, &E::preGateDots, &E::postGateDots, &E::velocityDots})
            EXPECT_EQ(state(dots, 0), Lit::bright) << "block " << block;
        // The euclid start dot lights on the first and fifth kicks only.
        EXPECT_EQ(state(&E::euclidStartDots, 0), block == 0 || block == 187 ? Lit::bright : Lit::dark)
            << block;
        EXPECT_EQ(editor->linearMatrix->getLed(0, 0).getBrightness(), 1.0f) << block;
        EXPECT_FALSE(editor->linearMatrix->getLed(0, 0).isBlockFlash()) << block;
        ASSERT_EQ(pad().countActivePulses(), 1) << block;
        // The newest pulse sits one slot behind the next slot. Adding 23 before the modulo keeps
        // the index non-negative when the next slot is 0.
        const auto& pulse = pad().getPulses()[std::size_t((pad().getNextPulseSlot() + 23) % 24)];
        EXPECT_NEAR(pulse.x, pulseX[std::size_t(shown)], 0.01f) << block;
        EXPECT_FLOAT_EQ(pulse.y, 43.5f) << block;
    }
    // LEDs lit in the same tick as the note's block: the display lags the audio by no block.
    EXPECT_EQ(ledBlocks, kickBlocks);
    EXPECT_EQ(noteBlocks, kickBlocks);

    // A press on the kick's LED auditions it: the next block plays it and reports it back.
    press(*editor->patternLeds[0], {10.0f, 10.0f});
    release(*editor->patternLeds[0], {10.0f, 10.0f});
    darkenEverything();
    blockThenTick();
    EXPECT_GT(editor->patternLeds[0]->getBrightness(), 0.0f);
    EXPECT_EQ(pad().countActivePulses(), 1);

    // Hidden in its window, the next kick (block 234) lights nothing and leaves nothing
    // waiting.
    juce::Component window;
    window.addAndMakeVisible(*editor);
    editor->setVisible(false);
    darkenEverything();
    for (int block = 201; block < 240; ++block)
    {
        blockThenTick();
        EXPECT_EQ(processor->activityFifo.getNumReady(), 0) << block;
    }
    EXPECT_EQ(litLeds() + litDots() + flashingMatrixLeds(), 0);
    EXPECT_EQ(pad().countActivePulses(), 0);
    editor->setVisible(true);
    tick(*editor);
    EXPECT_EQ(litLeds() + litDots() + flashingMatrixLeds(), 0) << "nothing stale";
    EXPECT_EQ(pad().countActivePulses(), 0);
    // Detaches the editor before window is destroyed, because the fixture still owns the editor.
    window.removeChildComponent(editor.get());
}

} // namespace mivo::gui_test
