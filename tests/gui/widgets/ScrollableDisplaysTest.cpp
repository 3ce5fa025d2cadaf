/*
 * Checks the scrollable value displays, which show one number and change it by vertical drag,
 * mouse wheel, double-click or a kinetic fling run by KineticScrollHelper. While a drag or fling
 * is under way the shown value moves and the held value waits. A commit writes the held value to
 * the bound parameter inside one begin and end gesture pair. Two displays differ: the tempo
 * display reports through onValueChanged without gestures, and the live note display commits each
 * new note as the drag passes it. The fixture binds displays to a ParameterHost and counts
 * gestures on it, and flings advance only when a test calls timerCallback.
 */
#include "core/modules/timing/ClockRatioLadder.h"
#include "gui/look/SchemeColourId.h"
#include "gui/widgets/ScrollableBPMDisplay.h"
#include "gui/widgets/ScrollableClockDisplay.h"
#include "gui/widgets/ScrollableMidiNoteDisplay.h"
#include "gui/widgets/ScrollableNumberDisplay.h"
#include "tests/gui/widgets/WidgetFixture.h"
#include "tests/support/ParameterHost.h"

#include <algorithm>
#include <vector>

namespace mivo::gui_test
{
namespace
{
class ScrollableDisplays : public WidgetFixture
{
protected:
    // The press point stays at (20, 100), so y is measured against it: y = 90 is 10 pixels up.
    void dragTo(juce::Component& display, int y)
    {
        display.mouseDrag(mouseEvent(display, {20.0f, float(y)}, juce::ModifierKeys::leftButtonModifier, 1,
                                     {20.0f, 100.0f}));
    }

    // Binds display to its parameter as the control surface does: attachment first, range
    // after. The attachment must go before the display.
    template <typename Display>
    [[nodiscard]] std::unique_ptr<juce::SliderParameterAttachment>
    bind(Display& display, const juce::String& id, double minimum, double maximum)
    {
        // The returned attachment ties the slider to the parameter. Tests declare it after the
        // display so that it is destroyed first.
        auto* parameter = host.apvts.getParameter(id);
        auto attachment = std::make_unique<juce::SliderParameterAttachment>(*parameter, display.valueSlider);
        display.setRange(minimum, maximum);
        display.setParameter(parameter);
        return attachment;
    }

    // Declared before gestures, which listens to its parameters.
    test::ParameterHost host;
    GestureCounter gestures{host};
};
} // namespace

// The steps display moves one unit per 10 pixels from its value of 16. For example, 9 pixels up
// still shows 16, 10 shows 17, 30 shows 18, and 30 pixels down shows 15.
TEST_F(ScrollableDisplays, DragShowsTheNextValueAfterTenPixelsAndCommitsOnRelease)
{
    ScrollableNumberDisplay steps;
    const auto attachment = bind(steps, "bd_euclidean_steps", 2, 32);
    ASSERT_EQ(steps.getHeldValue(), 16.0);

    press(steps, {20.0f, 100.0f});
    const struct
    {
        int pixelsUp;
        double shown;
    } cases[] = {{9, 16}, {10, 17}, {29, 17}, {30, 18}, {-30, 15}};
    for (const auto& c : cases)
    {
        dragTo(steps, 100 - c.pixelsUp);
        EXPECT_EQ(steps.getDisplayValue(), c.shown) << c.pixelsUp;
    }
    EXPECT_EQ(steps.getHeldValue(), 16.0) << "the held value waits for the release";
    EXPECT_EQ(gestures.totalBegins(), 0);

    // 900 pixels up would go far past 32, so the shown value stops at the top of the range. The
    // release then commits it in one gesture.
    dragTo(steps, -900);
    EXPECT_EQ(steps.getDisplayValue(), 32.0) << "clamped to the range";
    release(steps, {20.0f, -900.0f});
    EXPECT_EQ(host.valueOf("bd_euclidean_steps"), 32.0f);
    EXPECT_EQ(gestures.begins("bd_euclidean_steps"), 1);
    EXPECT_EQ(gestures.ends("bd_euclidean_steps"), 1);
}

// A click with no movement still commits the held value with one gesture pair. Each wheel event
// steps by one in the sign of its vertical delta, however small. A purely horizontal delta changes
// nothing and begins no gesture, so the three begins are the click and two wheel steps.
TEST_F(ScrollableDisplays, EveryCommitIsOneGesturePairAlsoWithoutMovement)
{
    ScrollableClockDisplay ratio;
    const auto attachment = bind(ratio, "bd_clock_ratio", 0, 22);

    click(ratio, {20.0f, 100.0f});
    EXPECT_EQ(gestures.begins("bd_clock_ratio"), 1);
    EXPECT_EQ(gestures.ends("bd_clock_ratio"), 1);

    wheel(ratio, {20.0f, 100.0f}, 0.5f);
    wheel(ratio, {20.0f, 100.0f}, -0.01f);
    wheel(ratio, {20.0f, 100.0f}, 0.0f, 1.0f);
    EXPECT_EQ(ratio.getHeldValue(), 11.0) << "+1, -1, and a horizontal move changes nothing";
    EXPECT_EQ(gestures.begins("bd_clock_ratio"), 3);
    EXPECT_EQ(gestures.ends("bd_clock_ratio"), 3);
}

// In live mode the note moves one unit per 40 pixels and is rounded. The drag starts at 36, so 19
// pixels up gives 36.475 and stays at 36, while 20 pixels up gives 36.5 and rounds to 37.
TEST_F(ScrollableDisplays, LiveNoteDragCommitsAndAuditionsEachNewNoteOnce)
{
    ScrollableMidiNoteDisplay note;
    const auto attachment = bind(note, "bd_note", 0, 127);
    std::vector<int> auditioned, changed;
    note.onLiveNote = [&](int n) { auditioned.push_back(n); };
    note.onNoteChanged = [&](int n) { changed.push_back(n); };
    note.setLiveMode(true);

    press(note, {20.0f, 100.0f});
    dragTo(note, 81); // 19 px: 36.475
    dragTo(note, 80); // 20 px: 36.5 -> 37
    dragTo(note, 70);
    dragTo(note, 40); // 60 px: 37.5 -> 38
    dragTo(note, 80); // back to 37: auditioned again
    EXPECT_EQ(auditioned, (std::vector<int>{37, 38, 37}));
    EXPECT_EQ(changed, (std::vector<int>{37, 38, 37}));
    // Each newly reached note is committed at once with its own gesture, three in all.
    EXPECT_EQ(gestures.begins("bd_note"), 3);

    release(note, {20.0f, 80.0f});
    EXPECT_EQ(gestures.begins("bd_note"), 3) << "a live release commits nothing";
    EXPECT_FALSE(note.getScrollHelper().isFlinging());
    EXPECT_FALSE(note.isPressed());
    EXPECT_EQ(host.valueOf("bd_note"), 37.0f);
}

// A change that comes from the parameter is reported through onNoteChanged too.
TEST_F(ScrollableDisplays, NoteChangesFromTheParameterAreReported)
{
    ScrollableMidiNoteDisplay note;
    const auto attachment = bind(note, "bd_note", 0, 127);
    std::vector<int> changed;
    note.onNoteChanged = [&](int n) { changed.push_back(n); };
    host.set("bd_note", 40.0f);
    EXPECT_EQ(changed, std::vector<int>{40});
}

// A double-click commits each display's default in place of the value set: 11 for the clock ratio,
// 36 for the note and 120 for the tempo. Steps falls back to 16, and pulses and start use the
// defaults given to them.
TEST_F(ScrollableDisplays, DoubleClickCommitsTheDefault)
{
    ScrollableClockDisplay clockRatio;
    ScrollableMidiNoteDisplay note;
    ScrollableBPMDisplay tempo;
    ScrollableNumberDisplay steps, pulses, start;
    pulses.setRange(0, 16);
    pulses.setDefaultValue(4);
    start.setRange(1, 16);
    start.setDefaultValue(1);
    clockRatio.valueSlider.setValue(3, juce::dontSendNotification);
    note.valueSlider.setValue(60, juce::dontSendNotification);
    tempo.valueSlider.setValue(200, juce::dontSendNotification);
    steps.valueSlider.setValue(5, juce::dontSendNotification);
    pulses.valueSlider.setValue(9, juce::dontSendNotification);
    start.valueSlider.setValue(9, juce::dontSendNotification);

    const struct
    {
        ScrollableValueDisplay& display;
        double expected;
    } cases[] = {{clockRatio, 11}, {note, 36}, {tempo, 120}, {steps, 16}, {pulses, 4}, {start, 1}};
    for (const auto& c : cases)
    {
        c.display.mouseDoubleClick(mouseEvent(c.display, {5.0f, 5.0f}, juce::ModifierKeys(), 2));
        EXPECT_EQ(c.display.getHeldValue(), c.expected);
    }
}

TEST_F(ScrollableDisplays, ClockAndNoteDefaultsDrawTheirLabels)
{
    ScrollableClockDisplay clockRatio;
    ScrollableMidiNoteDisplay note;
    place(clockRatio, 80, 40);
    place(note, 120, 40);
    clockRatio.setTextColour(juce::Colours::white);
    note.setTextColour(juce::Colours::white);

    // The clock's "-" is a short bar in the middle; the note's halves sit either side of it.
    const auto ratioImage = render(clockRatio);
    EXPECT_GT(countPixels(ratioImage, juce::Colours::white, 40), 0);
    EXPECT_EQ(juce::String(core::modules::timing::displayLabel(11)), "-");

    // "36" is right-aligned against the middle and "-C1" left-aligned from it.
    const auto noteImage = render(note);
    // leftEnd is the rightmost white pixel left of x = 60, and rightStart is the leftmost white
    // pixel from x = 60 on. Both must lie within 6 pixels of the middle.
    int leftEnd = -1, rightStart = 120;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (near(pixel(noteImage, x, y), juce::Colours::white, 100))
            {
                if (x < 60)
                    leftEnd = std::max(leftEnd, x);
                else
                    rightStart = std::min(rightStart, x);
            }
    EXPECT_GE(leftEnd, 54);
    EXPECT_LE(rightStart, 66);
    saveToGallery(noteImage, "display-note-36");
}

// Velocity is pixels per millisecond, times 16, times the 0.05 units per pixel passed to dragTo,
// so 10 pixels in 16 ms gives 0.5. Only samples within 100 ms of the last one count. A result of
// 0.05 gives no fling while 0.15 does, so the cut-off lies between them, and the result is
// clamped.
TEST_F(ScrollableDisplays, ReleaseVelocityFollowsTheLastHundredMilliseconds)
{
    KineticScrollHelper helper;
    helper.setRange(0, 10000);
    const auto velocityAfter = [&](std::initializer_list<std::pair<int, juce::uint32>> moves)
    {
        // Every run presses at time 1000 with value 5000 and y 500. Each pair in moves is then a y
        // position and its time in ms after the press.
        clock.set(1000);
        helper.beginDrag(5000, 500);
        for (const auto& [y, at] : moves)
        {
            clock.set(1000 + at);
            helper.dragTo(y, 0.05);
        }
        clock.advance(500); // holding still before the release does not matter
        helper.endDrag();
        const auto v = helper.getVelocity();
        helper.stop();
        return v;
    };

    EXPECT_DOUBLE_EQ(velocityAfter({{490, 16}}), 0.5);
    EXPECT_DOUBLE_EQ(velocityAfter({{490, 16}, {480, 32}}), 0.5);
    EXPECT_DOUBLE_EQ(velocityAfter({{499, 16}}), 0.0) << "1 px per 16 ms is too slow";
    EXPECT_NEAR(velocityAfter({{497, 16}}), 0.15, 1e-12) << "3 px per 16 ms flings";
    // With the last two samples more than 100 ms apart, nothing is left to measure over.
    EXPECT_DOUBLE_EQ(velocityAfter({{490, 16}, {480, 117}}), 0.0) << "last two over 100 ms apart";
    EXPECT_DOUBLE_EQ(velocityAfter({{490, 16}, {440, 116}}), 50.0 / 100.0 * 16.0 * 0.05)
        << "the press, 116 ms before the last sample, is left out";
    EXPECT_DOUBLE_EQ(velocityAfter({{100, 16}}), 20.0) << "clamped";
    // With no moves after the press, there is no velocity.
    EXPECT_DOUBLE_EQ(velocityAfter({}), 0.0);
}

// 500 pixels in 16 ms at 0.05 gives 25, clamped to 20. The value at the release is 100 + 500 times
// 0.05 = 125, and the first tick adds the full velocity of 20. The fling ends after exactly 74
// ticks, and the last value reported is the helper's value rounded by nearest.
TEST_F(ScrollableDisplays, AFlickRunsAt20PerTickAndStopsOnTick74)
{
    KineticScrollHelper helper;
    helper.setRange(0, 100000);
    std::vector<double> reported;
    helper.onValueChanged = [&](double v) { reported.push_back(v); };
    helper.beginDrag(100, 500);
    clock.advance(16);
    helper.dragTo(0, 0.05);
    helper.endDrag();
    ASSERT_TRUE(helper.isFlinging());
    EXPECT_EQ(helper.getVelocity(), 20.0);

    int ticks = 0;
    while (helper.isFlinging() && ticks < 1000)
    {
        helper.timerCallback();
        ++ticks;
    }
    EXPECT_EQ(ticks, 74);
    EXPECT_FALSE(helper.isTimerRunning());
    EXPECT_EQ(reported.front(), 145.0) << "125 at the release, 145 after one tick";
    EXPECT_EQ(reported.back(), KineticScrollHelper::nearest(helper.getValue()));
}

// A fling toward the top of the 2..32 range starts from a held value of 18 and ends at the limit,
// 32.
TEST_F(ScrollableDisplays, AFlingIntoALimitStaysThereAndReportsItAgain)
{
    ScrollableNumberDisplay steps;
    const auto attachment = bind(steps, "bd_euclidean_steps", 2, 32);
    press(steps, {20.0f, 100.0f});
    clock.advance(16);
    dragTo(steps, 60); // 40 px in 16 ms: 2 units per tick
    release(steps, {20.0f, 60.0f});
    ASSERT_TRUE(steps.getScrollHelper().isFlinging());
    EXPECT_EQ(steps.getHeldValue(), 18.0);

    auto& helper = steps.getScrollHelper();
    std::vector<double> committed;
    // Wraps the display's own commit callback so that each value is recorded before it is passed
    // on.
    helper.onValueChanged = [&, commit = helper.onValueChanged](double v)
    {
        committed.push_back(v);
        commit(v);
    };
    const auto before = gestures.begins("bd_euclidean_steps");
    int ticks = 0;
    while (helper.isFlinging() && ticks++ < 1000)
        helper.timerCallback();
    EXPECT_EQ(steps.getHeldValue(), 32.0);
    EXPECT_EQ(host.valueOf("bd_euclidean_steps"), 32.0f);
    ASSERT_GE(committed.size(), 2u);
    EXPECT_EQ(committed[committed.size() - 1], 32.0);
    EXPECT_EQ(committed[committed.size() - 2], 32.0) << "the stop reports the limit again";
    EXPECT_TRUE(std::is_sorted(committed.begin(), committed.end()));
    // Every value the fling reports is committed as its own gesture.
    EXPECT_EQ(gestures.begins("bd_euclidean_steps") - before, int(committed.size()));
}

// A wheel event during a fling stops the fling and its timer, then steps down from the held 18 to
// 17.
TEST_F(ScrollableDisplays, WheelStopsAFlingAndStepsFromTheHeldValue)
{
    ScrollableNumberDisplay steps;
    press(steps, {20.0f, 100.0f});
    clock.advance(16);
    dragTo(steps, 60);
    release(steps, {20.0f, 60.0f});
    ASSERT_TRUE(steps.getScrollHelper().isFlinging());
    wheel(steps, {20.0f, 60.0f}, -1.0f);
    EXPECT_FALSE(steps.getScrollHelper().isFlinging());
    EXPECT_FALSE(steps.getScrollHelper().isTimerRunning());
    EXPECT_EQ(steps.getHeldValue(), 17.0);
}

// The number display paints its text in the scheme's fillLight while dragging or flinging and in
// its own colour otherwise. The note display keeps its own colour throughout.
TEST_F(ScrollableDisplays, TextTurnsFillLightWhileMovingButNeverOnTheNoteDisplay)
{
    const auto moving = scheme(SchemeColourId::fillLight);
    ASSERT_EQ(hex(moving), "#3c3c40");
    const auto paintsMoving = [&](juce::Component& display)
    { return countPixels(render(display), moving, 2) > 0; };

    ScrollableNumberDisplay steps;
    ScrollableMidiNoteDisplay note;
    for (auto* display : std::initializer_list<ScrollableValueDisplay*>{&steps, &note})
    {
        place(*display, 100, 40);
        display->setTextColour(juce::Colours::white);
        display->setFont(juce::Font(30.0f));
    }

    EXPECT_FALSE(paintsMoving(steps));
    press(steps, {20.0f, 100.0f});
    clock.advance(16);
    dragTo(steps, 60);
    EXPECT_TRUE(paintsMoving(steps)) << "dragging";
    release(steps, {20.0f, 60.0f});
    ASSERT_TRUE(steps.getScrollHelper().isFlinging());
    EXPECT_TRUE(paintsMoving(steps)) << "flinging";
    // Stopping the fling brings back the plain text colour.
    steps.getScrollHelper().stop();
    EXPECT_FALSE(paintsMoving(steps));

    press(note, {20.0f, 100.0f});
    clock.advance(16);
    dragTo(note, 60);
    EXPECT_FALSE(paintsMoving(note));
    release(note, {20.0f, 60.0f});
    EXPECT_FALSE(paintsMoving(note));
}

// Setting the slider from code reports nothing. A wheel step from 100 reports 101, and a drag far
// upward commits the tempo's top value of 240. Neither begins a gesture.
TEST_F(ScrollableDisplays, TempoCommitsWithoutGesturesAndReportsOnlyItsOwnChanges)
{
    ScrollableBPMDisplay tempo;
    std::vector<int> reported;
    tempo.onValueChanged = [&](int bpm) { reported.push_back(bpm); };

    tempo.valueSlider.setValue(100, juce::sendNotificationSync);
    EXPECT_TRUE(reported.empty()) << "a value set by the owner is not a commit";
    wheel(tempo, {5.0f, 5.0f}, 1.0f);
    press(tempo, {20.0f, 100.0f});
    dragTo(tempo, -10000);
    release(tempo, {20.0f, -10000.0f});
    EXPECT_EQ(reported, (std::vector<int>{101, 240}));
    EXPECT_EQ(gestures.totalBegins(), 0);
}

// Neither display takes keyboard focus when clicked, and the number display does not want focus at
// all.
TEST_F(ScrollableDisplays, DisplaysTakeNoKeyboardFocus)
{
    ScrollableNumberDisplay steps;
    ScrollableBPMDisplay tempo;
    EXPECT_FALSE(steps.getWantsKeyboardFocus());
    EXPECT_FALSE(steps.getMouseClickGrabsKeyboardFocus());
    EXPECT_FALSE(tempo.getMouseClickGrabsKeyboardFocus());
}

} // namespace mivo::gui_test
