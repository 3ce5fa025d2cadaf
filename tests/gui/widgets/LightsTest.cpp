/*
 * Checks the light widgets against the fixture's fake clock. LightTiming turns a tempo into a
 * step, a hold and alpha bytes, and PatternLED, ActivityDot and VBRandomResetButton use those
 * numbers to hold, fade, flash or show a border. Time moves only when a test sets or advances
 * clock, and a light changes only when tick is called on it, so each brightness check follows a
 * clock change and a tick. The pixel tests render with snapshot::renderWidget in the dark scheme
 * and compare single pixels by hex value.
 */
#include "gui/look/SchemeColourId.h"
#include "gui/widgets/ActivityDot.h"
#include "gui/widgets/LightTiming.h"
#include "gui/widgets/PatternLED.h"
#include "gui/widgets/VBRandomResetButton.h"
#include "tests/gui/widgets/WidgetFixture.h"
#include "tools/mivo-snapshot/WidgetGallery.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace mivo::gui_test
{
namespace
{
using Lights = WidgetFixture;
} // namespace

// The step is a sixteenth note, 60000 / bpm / 4 ms, and the hold is 0.6 of it, so 120 bpm gives
// 125 and 75. Steps below 100 ms are raised to 100; for example, 240 bpm would give 62.5. Zero,
// negative, NaN and infinite tempos fall back to the same 100 ms step with a 60 ms hold.
TEST(LightTiming, StepIsASixteenthNoteOfAtLeast100Milliseconds)
{
    const struct
    {
        double bpm, step, hold;
    } cases[] = {{120, 125, 75},
                 {150, 100, 60},
                 {240, 100, 60},
                 {60, 250, 150},
                 {0, 100, 60},
                 {-5, 100, 60},
                 {std::numeric_limits<double>::quiet_NaN(), 100, 60},
                 {std::numeric_limits<double>::infinity(), 100, 60}};
    for (const auto& c : cases)
    {
        EXPECT_DOUBLE_EQ(LightTiming::stepMilliseconds(c.bpm), c.step) << c.bpm;
        EXPECT_DOUBLE_EQ(LightTiming::holdMilliseconds(c.bpm), c.hold) << c.bpm;
    }
}

TEST(LightTiming, AlphaBytesClampAndRound)
{
    // alphaByte scales 0..1 to 0..255 and rounds, clamping values outside the range and sending
    // NaN to 0. For example, 0.5 gives 127.5, rounded to 128, and 0.78 gives 198.9, rounded to
    // 199.
    EXPECT_EQ(LightTiming::alphaByte(-0.1f), 0);
    EXPECT_EQ(LightTiming::alphaByte(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(LightTiming::alphaByte(1.5f), 255);
    EXPECT_EQ(LightTiming::alphaByte(0.5f), 128);
    EXPECT_EQ(LightTiming::alphaByte(0.78f), 199);
}

TEST_F(Lights, AFadingLedFallsBy078PerTickAndStopsItsTimerWhenDark)
{
    PatternLED led;
    led.trigger(120.0);
    EXPECT_EQ(led.getHold(), 75.0);
    EXPECT_EQ(led.getBrightness(), 1.0f);
    EXPECT_TRUE(led.isFading());

    clock.advance(74);
    tick(led);
    EXPECT_EQ(led.getBrightness(), 1.0f) << "held";
    clock.set(100000 + 75 + 16);
    tick(led);
    EXPECT_FLOAT_EQ(led.getBrightness(), 0.78f);
    clock.set(100000 + 75 + 32);
    tick(led);
    EXPECT_FLOAT_EQ(led.getBrightness(), 0.6084f);

    clock.set(100000 + 75 + 296);
    tick(led);
    EXPECT_GT(led.getBrightness(), 0.0f) << "0.78^18.5 is just above 0.01";
    EXPECT_TRUE(led.isFading());
    // Between 296 and 297 ms past the hold, the brightness would fall under 0.01. It snaps to zero
    // there, and the fade ends along with its timer.
    clock.set(100000 + 75 + 297);
    tick(led);
    EXPECT_EQ(led.getBrightness(), 0.0f);
    EXPECT_FALSE(led.isFading());
    // 0.78 ^ (e / 16) = 0.01 at e = 296.6 ms past the hold.
    EXPECT_NEAR(16.0 * std::log(0.01) / std::log(0.78), 296.6, 0.05);
}

// A trigger in the middle of a fade sets brightness back to full and keeps fading at the tick
// interval.
TEST_F(Lights, ARetriggerBringsFullBrightnessBackOnTheSameTimer)
{
    ActivityDot dot;
    dot.trigger(120.0);
    clock.advance(200);
    tick(dot);
    ASSERT_LT(dot.getBrightness(), 1.0f);
    dot.trigger(120.0);
    EXPECT_EQ(dot.getBrightness(), 1.0f);
    EXPECT_TRUE(dot.isFading());
    EXPECT_EQ(dot.getTimerInterval(), LightTiming::tickMilliseconds);
}

// A trigger with a colour is steady. It shows that colour at full brightness for one step, 125 ms
// at 120 bpm, with no fade, and then goes dark in one tick.
TEST_F(Lights, ASteadyDotShowsItsColourForOneStepThenGoesDarkAtOnce)
{
    ActivityDot dot;
    dot.setBaseColour(juce::Colours::red);
    dot.trigger(juce::Colours::green, 120.0);
    EXPECT_TRUE(dot.isSteady());
    EXPECT_EQ(dot.getCurrentColour(), juce::Colours::green);
    clock.advance(124);
    tick(dot);
    EXPECT_EQ(dot.getBrightness(), 1.0f);
    clock.advance(1);
    tick(dot);
    EXPECT_EQ(dot.getBrightness(), 0.0f);
    EXPECT_FALSE(dot.isFading());

    // A plain trigger clears the steady state and returns to the base colour.
    dot.trigger(120.0);
    EXPECT_FALSE(dot.isSteady());
    EXPECT_EQ(dot.getCurrentColour(), juce::Colours::red);
}

TEST_F(Lights, ADotLetsClicksThrough)
{
    ActivityDot dot;
    // Both flags start true, so the check proves that the dot clears them.
    bool self = true, children = true;
    dot.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
}

// A press fires onClick before onPress and lights the LED with the 60 ms hold that goes with the
// 100 ms minimum step. The release only calls onRelease.
TEST_F(Lights, PressingAnLedAuditionsThenGoesLiveAndTheReleaseOnlyReleases)
{
    PatternLED led;
    std::vector<std::string> calls;
    led.onClick = [&] { calls.push_back("click"); };
    led.onPress = [&] { calls.push_back("press"); };
    led.onRelease = [&] { calls.push_back("release"); };

    press(led, {5.0f, 5.0f});
    EXPECT_EQ(calls, (std::vector<std::string>{"click", "press"}));
    EXPECT_EQ(led.getHold(), 60.0);
    EXPECT_TRUE(led.isFading());
    release(led, {5.0f, 5.0f});
    EXPECT_EQ(calls, (std::vector<std::string>{"click", "press", "release"}));
    EXPECT_TRUE(led.isFading()) << "the release leaves the light alone";
}

// Each press sets the pressed border and starts a 100 ms timer. One tick then clears the border
// and stops the timer.
TEST_F(Lights, BenderBorderFlashesUntil100MillisecondsAfterTheLastPress)
{
    VBRandomResetButton bender;
    int clicks = 0;
    bender.onClick = [&] { ++clicks; };
    press(bender, {5.0f, 5.0f});
    EXPECT_TRUE(bender.isPressed());
    EXPECT_EQ(bender.getTimerInterval(), 100);
    // A second press restarts the 100 ms count (startTimer on a running timer), so the border
    // stays until 100 ms after it.
    press(bender, {5.0f, 5.0f});
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(bender.isPressed());
    EXPECT_EQ(bender.getTimerInterval(), 100);
    tick(bender);
    EXPECT_FALSE(bender.isPressed());
    EXPECT_FALSE(bender.isTimerRunning());
}

// The default mode shows the die, and afterwards only the exact upper-case "RANDOM" does. Other
// words, lower case and the empty string all hide it.
TEST_F(Lights, BenderModeShowsTheDieOnlyForRandom)
{
    VBRandomResetButton bender;
    EXPECT_TRUE(bender.showsRandomLook());
    for (const auto* mode : {"RESET", "", "random"})
    {
        bender.setMode(mode);
        EXPECT_FALSE(bender.showsRandomLook()) << mode;
    }
    bender.setMode("RANDOM");
    EXPECT_TRUE(bender.showsRandomLook());
}

TEST_F(Lights, LedPixelsLitAndDark)
{
    const auto& dark = ColorScheme::dark();
    PatternLED led;
    // At 72 by 58, (36, 29) is the LED's centre and (36, 20) lies above it.
    led.setBounds(0, 0, 72, 58);
    led.setLedColour(dark.bd);
    const auto unlit = snapshot::renderWidget(led, dark);
    EXPECT_EQ(hex(pixel(unlit, 36, 29)), hex(dark.background));
    EXPECT_EQ(hex(pixel(unlit, 36, 20)), "#313135");
    led.trigger(120.0);
    const auto lit = snapshot::renderWidget(led, dark);
    EXPECT_EQ(hex(pixel(lit, 36, 29)), "#ff4757");

    clock.advance(75 + 16);
    tick(led);
    const auto fading = snapshot::renderWidget(led, dark);
    // One tick past the hold the brightness is 0.78, which alphaByte turns into 199. The centre is
    // therefore the background blended 199/255 of the way to the LED colour.
    EXPECT_EQ(hex(pixel(fading, 36, 29)), hex(dark.background.interpolatedWith(dark.bd, 199.0f / 255.0f)));
}

TEST_F(Lights, BenderPixels)
{
    const auto& dark = ColorScheme::dark();
    VBRandomResetButton bender;
    bender.setBounds(0, 0, 43, 43);
    // s = 39 from (2, 2); border line from 3.25 to 5.75 wide of the square's edge, at x = 21.
    const auto idle = snapshot::renderWidget(bender, dark);
    EXPECT_EQ(hex(pixel(idle, 21, 3)), hex(dark.fill));
    bender.mouseDown(mouseEvent(bender, {5.0f, 5.0f}));
    const auto pressed = snapshot::renderWidget(bender, dark);
    EXPECT_EQ(hex(pixel(pressed, 21, 3)), hex(dark.accent));
    // The die's middle-left pip at grid (8, 12): origin 2 + 8.58, unit 0.9015.
    EXPECT_TRUE(near(pixel(pressed, 17, 21), dark.accent, 8)) << hex(pixel(pressed, 17, 21));
    bender.setMode("RESET");
    const auto reset = snapshot::renderWidget(bender, dark);
    // In RESET mode the centre pixel lies on the dash. The tolerance of 8 allows for smoothed
    // edges.
    EXPECT_TRUE(near(pixel(reset, 21, 21), dark.accent, 8)) << hex(pixel(reset, 21, 21));
    // With a tolerance as wide as 60, a pixel in the pip area still must not match the accent.
    EXPECT_FALSE(near(pixel(reset, 17, 24), dark.accent, 60)) << "no pips on the dash";
}

} // namespace mivo::gui_test
