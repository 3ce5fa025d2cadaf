/*
 * Tests the XY pad's animation layer: where a note pulse lands, its colour, size and lifetime, and
 * what ripples a note or a touch starts. It also covers how ticks age and end pulses and ripples,
 * how the fixed rings reuse slots, and when triggers are refused (switched off, no area, unknown
 * voice). The last tests check that spawning and ticking allocate nothing and what the painted
 * image shows. The PadAnimation fixture places the layer at 174 x 174 with base size 9.6 and the
 * dark scheme, and every figure below comes from those numbers. Lanes run across x 13.92 to 160.08
 * (a span of 146.16), and voices 0, 1 and 2 sit at y 43.5, 87 and 130.5.
 */
#include "gui/widgets/XYPadAnimation.h"
#include "gui/look/SchemeColourId.h"
#include "gui/widgets/XYPadComponent.h"
#include "tests/gui/widgets/WidgetFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ParameterHost.h"
#include "tools/mivo-snapshot/WidgetGallery.h"

#include <cmath>
#include <limits>

namespace mivo::gui_test
{
namespace
{
// The layer at its size in the default layout (174 x 174, base size 9.6), drawing with the
// dark scheme.
class PadAnimation : public WidgetFixture
{
protected:
    PadAnimation()
    {
        place(layer, 174, 174);
        layer.setBaseSize(9.6f);
    }
    ~PadAnimation() override { layer.setLookAndFeel(nullptr); }

    // Both helpers read ring entries straight from the layer's arrays by slot index; tests take
    // the slot from getNextPulseSlot or getNextRippleSlot before triggering, because a trigger
    // moves that index on.
    const XYPadAnimation::Pulse& pulse(int slot) const { return layer.getPulses()[std::size_t(slot)]; }
    const XYPadAnimation::Ripple& ripple(int slot) const { return layer.getRipples()[std::size_t(slot)]; }

    test::ParameterHost host;
    XYPadAnimation layer{host.apvts};
};

// Positions that divide the span, such as 146.16 / 15, are not exact in float, so they are
// compared within this margin.
constexpr float figureTolerance = 1.0e-4f;
} // namespace

// A layer built here has not had the fixture's setBaseSize(9.6), so it still shows the
// constructor's 12.5; its 16 ms timer already runs without any trigger.
TEST_F(PadAnimation, StartsEmptyTickingAndTransparentToClicks)
{
    XYPadAnimation fresh(host.apvts);
    EXPECT_EQ(fresh.getBaseSize(), 12.5f);
    EXPECT_TRUE(fresh.isAnimationEnabled());
    EXPECT_TRUE(fresh.isTimerRunning());
    EXPECT_EQ(fresh.getTimerInterval(), 16);
    EXPECT_FALSE(fresh.isOpaque());
    bool self = true, children = true;
    fresh.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
    EXPECT_EQ(fresh.countActivePulses(), 0);
    EXPECT_EQ(fresh.countActiveRipples(), 0);
    EXPECT_EQ(XYPadAnimation::pulseCount, 24);
    EXPECT_EQ(XYPadAnimation::rippleCount, 48);
}

TEST_F(PadAnimation, APadsLayerKeepsItsOwnBaseSizeUntilTheLayoutSetsTheInset)
{
    XYPadComponent pad(*host.apvts.getParameter("topographic_x"), *host.apvts.getParameter("topographic_y"),
                       host.apvts);
    EXPECT_EQ(pad.getInset(), 8.0f);
    EXPECT_EQ(pad.getAnimation().getBaseSize(), 12.5f);
    pad.setInset(9.6f);
    EXPECT_EQ(pad.getAnimation().getBaseSize(), 9.6f);
}

// x is 13.92 + 146.16 x slot / (lane - 1), where slot is round(ppq x 4) wrapped into the lane.
// With 16 steps, ppq 3.75 gives step 15 and x 160.08, ppq 4.0 gives step 16, which wraps to 0, and
// ppq -0.25 gives step -1, which wraps to 15. Blend 0 keeps the 16-slot lane whatever the steps
// (voice 2 with 7 steps lands on slot 2 of 16). At blend 0.5 or 1 the steps count sets the lane:
// 1.75 on 5 steps is slot 2, x = 13.92 + 146.16 x 2/4 = 87.
TEST_F(PadAnimation, PulsesStepAlongTheirVoicesLane)
{
    const struct
    {
        int voice;
        float blend, steps;
        double ppq;
        float x, y;
    } cases[] = {
        {0, 0.0f, 16.0f, 0.0, 13.92f, 43.5f},
        {0, 0.0f, 16.0f, 3.75, 160.08f, 43.5f},
        {0, 0.0f, 16.0f, 4.0, 13.92f, 43.5f},
        {0, 0.0f, 16.0f, -0.25, 160.08f, 43.5f},
        {1, 0.5f, 5.0f, 1.75, 87.0f, 87.0f},
        {2, 0.0f, 7.0f, 0.5, 13.92f + 2.0f * 146.16f / 15.0f, 130.5f},
        {2, 1.0f, 7.0f, 0.5, 13.92f + 146.16f / 3.0f, 130.5f},
    };
    for (const auto& c : cases)
    {
        const juce::String prefix(CHANNEL_NAMES[std::size_t(c.voice)]);
        // The voice's probability and steps parameters are set through the host before the
        // trigger, because the layer reads them when the pulse spawns.
        host.set(prefix + "_engine_probability", c.blend);
        host.set(prefix + "_euclidean_steps", c.steps);
        const auto slot = layer.getNextPulseSlot();
        layer.triggerNotePulse(c.voice, c.ppq, 100);
        EXPECT_NEAR(pulse(slot).x, c.x, figureTolerance) << c.voice << " at " << c.ppq;
        EXPECT_FLOAT_EQ(pulse(slot).y, c.y) << c.voice << " at " << c.ppq;
    }
}

// laneSlot multiplies ppq by four, rounds halves away from zero and wraps into 0..lane-1, so
// negative steps count back from the lane's end: -0.25 on 5 is step -1, slot 4. Steps beyond the
// int range still wrap as exact integers, and NaN and both infinities give slot 0.
TEST_F(PadAnimation, LaneSlotsRoundHalvesAwayAndNeverOverflow)
{
    constexpr auto maxDouble = std::numeric_limits<double>::max();
    const struct
    {
        double ppq;
        int lane, slot;
    } cases[] = {
        {0.0, 16, 0},
        {3.75, 16, 15},
        {0.125, 16, 1},   // step 0.5 rounds away from zero
        {-0.125, 16, 15}, // step -0.5 rounds to -1
        {-0.25, 5, 4},
        {1.75, 5, 2},
        {536870911.75, 16, 15},       // step 2^31 - 1
        {536870912.0, 16, 0},         // step 2^31: one past the int range
        {2147483648.25, 16, 1},       // step 2^33 + 1
        {1099511627776.125, 16, 1},   // 2^40 + 1/8: the half rounds up
        {-1099511627776.125, 16, 15}, // and down below zero
        {maxDouble, 16, 0},
        {-maxDouble, 16, 0},
        {maxDouble, 5, 2}, // 4 x DBL_MAX = 2 (mod 5), worked out in exact integers
        {-maxDouble, 5, 3},
        {std::numeric_limits<double>::quiet_NaN(), 16, 0},
        {std::numeric_limits<double>::infinity(), 16, 0},
        {-std::numeric_limits<double>::infinity(), 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XYPadAnimation::laneSlot(c.ppq, c.lane), c.slot) << c.ppq << " on " << c.lane;
}

TEST_F(PadAnimation, AHugeOrNonFinitePositionStillLandsOnTheLane)
{
    // Each position must still give an x inside the lane; the fixture's rings start empty, so
    // these three pulses take slots 0, 1 and 2.
    for (const auto ppq : {1.0e300, -1.0e300, std::numeric_limits<double>::quiet_NaN()})
    {
        const auto slot = layer.getNextPulseSlot();
        layer.triggerNotePulse(0, ppq, 127);
        EXPECT_GE(pulse(slot).x, 13.92f - figureTolerance) << ppq;
        EXPECT_LE(pulse(slot).x, 160.08f + figureTolerance) << ppq;
    }
    EXPECT_NEAR(pulse(2).x, 13.92f, figureTolerance) << "NaN sits on the first sixteenth";
}

// The layer starts empty, so voice v's first note fills pulse slot v and ripple slots 3v to 3v+2.
// The pulse is a darkened, fully opaque form of the voice colour, sized 9.6 / 2 = 4.8, holding 3
// ticks and fading over 3, while its ripples keep the plain scheme colour.
TEST_F(PadAnimation, APulseIsTheDarkenedVoiceColourAtHalfTheBaseSize)
{
    const char* darkened[] = {"#b6323e", "#4371a8", "#b5903e"};
    for (int voice = 0; voice < 3; ++voice)
    {
        layer.triggerNotePulse(voice, 0.0, 64);
        const auto& p = pulse(voice);
        EXPECT_TRUE(p.active);
        EXPECT_EQ(hex(juce::Colour(p.colour)), darkened[voice]) << voice;
        EXPECT_EQ(juce::Colour(p.colour).getAlpha(), 255);
        EXPECT_FLOAT_EQ(p.size, 4.8f);
        EXPECT_EQ(p.alpha, 1.0f);
        EXPECT_EQ(p.age, 0.0f);
        EXPECT_EQ(p.hold, 3.0f);
        EXPECT_EQ(p.fade, 3.0f);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(ripple(3 * voice + k).colour, scheme(SchemeColourId::voice(voice)).getARGB())
                << "ripples keep the voice colour";
    }
    // Pins the BD scheme colour the darkened BD pulse is checked against, so a change of scheme
    // shows up here.
    EXPECT_EQ(hex(scheme(SchemeColourId::bd)), "#ff4757");
}

// Velocity 127 gives growth 3 and a reach of 87, velocity 0 gives growth 2 and 26.1, both at this
// 174-pixel size. The three ripples start 8 apart at 2.88, 10.88 and 18.88. Their alphas are 1,
// 0.76 and 0.52 times a start of 0.5 or 0.3 (0.3 x 0.76 = 0.228), and each loses a 45th of its own
// start per tick.
TEST_F(PadAnimation, NoteRipplesGrowAndFadeWithTheVelocity)
{
    const struct
    {
        int velocity;
        float growth, maxRadius, alphas[3];
    } cases[] = {{127, 3.0f, 87.0f, {0.5f, 0.38f, 0.26f}}, {0, 2.0f, 26.1f, {0.3f, 0.228f, 0.156f}}};
    const float radii[] = {2.88f, 10.88f, 18.88f};
    for (const auto& c : cases)
    {
        const auto first = layer.getNextRippleSlot();
        layer.triggerNotePulse(0, 0.0, c.velocity);
        for (int k = 0; k < 3; ++k)
        {
            const auto& r = ripple(first + k);
            EXPECT_TRUE(r.active);
            EXPECT_NEAR(r.growth, c.growth, figureTolerance) << c.velocity;
            EXPECT_NEAR(r.maxRadius, c.maxRadius, figureTolerance) << c.velocity;
            EXPECT_NEAR(r.alpha, c.alphas[k], figureTolerance) << c.velocity << " ripple " << k;
            EXPECT_NEAR(r.alphaDecay, c.alphas[k] / 45.0f, 1.0e-6f) << c.velocity << " ripple " << k;
            EXPECT_NEAR(r.radius, radii[k], figureTolerance) << c.velocity << " ripple " << k;
            // All three ripples start at the pulse's own point, so the two cases here share x with
            // pulse slot 0.
            EXPECT_EQ(r.x, pulse(0).x);
            EXPECT_EQ(r.y, 43.5f);
        }
    }
}

// A touch makes no pulse, only three ripples at the touched point in the accent colour. They use
// the full-velocity alphas but growth 2 and a reach of 60.9.
TEST_F(PadAnimation, TouchesSendThreeAccentRipples)
{
    layer.triggerUserRipple(40.0f, 50.0f);
    EXPECT_EQ(layer.countActivePulses(), 0);
    EXPECT_EQ(layer.countActiveRipples(), 3);
    const float radii[] = {2.88f, 10.88f, 18.88f};
    const float alphas[] = {0.5f, 0.38f, 0.26f};
    for (int k = 0; k < 3; ++k)
    {
        const auto& r = ripple(k);
        EXPECT_EQ(r.x, 40.0f);
        EXPECT_EQ(r.y, 50.0f);
        EXPECT_NEAR(r.radius, radii[k], figureTolerance);
        EXPECT_NEAR(r.maxRadius, 60.9f, figureTolerance);
        EXPECT_EQ(r.growth, 2.0f);
        EXPECT_EQ(r.alpha, alphas[k]);
        EXPECT_NEAR(r.alphaDecay, alphas[k] / 45.0f, 1.0e-6f);
        EXPECT_EQ(juce::Colour(r.colour), scheme(SchemeColourId::accent));
    }
}

TEST_F(PadAnimation, APulseHoldsThreeTicksThenFadesOverThree)
{
    // countRepaints hangs a counter on the layer as its cached image; it is taken off at the end
    // so the layer is not left holding it.
    auto& repaints = countRepaints(layer);
    layer.triggerNotePulse(1, 0.0, 127);
    // Alpha after each of the first five ticks: three ticks of hold at 1, then a third less per
    // tick; the sixth tick ends the pulse.
    const float expected[] = {1.0f, 1.0f, 1.0f, 2.0f / 3.0f, 1.0f / 3.0f};
    for (const auto alpha : expected)
    {
        tick(layer);
        EXPECT_TRUE(pulse(0).active);
        EXPECT_NEAR(pulse(0).alpha, alpha, 1.0e-6f);
    }
    tick(layer);
    EXPECT_FALSE(pulse(0).active);

    // The ripples outlive the pulse: growth 3 from 2.88 reaches 87 on the 29th tick.
    while (layer.countActiveRipples() > 0)
        tick(layer);
    // The first ripple stops only once its radius passes 87: 28 steps give 86.88, and the 29th
    // gives 89.88, the value that stays.
    EXPECT_NEAR(ripple(0).radius, 2.88f + 29 * 3.0f, 1.0e-3f) << "the growth step past the end is kept";
    const auto whileActive = repaints.repaints;
    EXPECT_GT(whileActive, 0);
    // With everything ended, five more ticks must not raise the repaint count.
    tick(layer, 5);
    EXPECT_EQ(repaints.repaints, whileActive) << "an idle layer asks for no repaint";
    layer.setCachedComponentImage(nullptr);
}

TEST_F(PadAnimation, RipplesEndWhenFadedOrFullGrown)
{
    layer.setSize(4, 4); // max radius 1.4, below every start radius
    layer.triggerUserRipple(2.0f, 2.0f);
    EXPECT_EQ(layer.countActiveRipples(), 3);
    tick(layer);
    EXPECT_EQ(layer.countActiveRipples(), 0) << "gone on the first tick";

    layer.setSize(1000, 1000); // room to grow: only the fading ends them
    layer.triggerUserRipple(500.0f, 500.0f);
    int ticks = 0;
    while (layer.countActiveRipples() > 0 && ticks < 100)
    {
        tick(layer);
        ++ticks;
    }
    // The fading ripple loses 0.5 / 45 per tick, so it reaches zero near the 45th tick; float
    // rounding can need one more, which is why both 45 and 46 pass.
    EXPECT_GE(ticks, 45);
    EXPECT_LE(ticks, 46) << "alpha falls by start/45 per tick";
}

TEST_F(PadAnimation, RingsOverwriteTheirOldestSlot)
{
    // 25 notes on the 24-slot pulse ring: note 25 overwrites slot 0. Its ppq 6.0 is step 24, which
    // is slot 8 of 16, so x = 13.92 + 146.16 x 8/15.
    for (int note = 0; note < 25; ++note)
        layer.triggerNotePulse(0, double(note) * 0.25, 127);
    EXPECT_EQ(layer.countActivePulses(), 24);
    EXPECT_EQ(layer.getNextPulseSlot(), 1);
    EXPECT_NEAR(pulse(0).x, 13.92f + 146.16f * 8.0f / 15.0f, figureTolerance)
        << "pulse 25 (step 24) in slot 0";
    EXPECT_EQ(layer.countActiveRipples(), 48);
    // 25 notes gave 75 ripples: the last 16 notes' ripples, note 17's in slots 0..2 again.
    EXPECT_EQ(layer.getNextRippleSlot(), 75 % 48);
    EXPECT_NEAR(ripple(0).x, 13.92f, figureTolerance) << "note 17 (step 16, lane slot 0)";
    EXPECT_NEAR(ripple(3).x, 13.92f + 146.16f / 15.0f, figureTolerance) << "note 18";

    // A slot is taken whether or not its entry still shows.
    XYPadAnimation other(host.apvts);
    place(other, 174, 174);
    // This velocity-0 pulse has ended by the sixth tick, yet the next trigger still takes slot 1
    // instead of reusing 0, so the next free slot becomes 2.
    other.triggerNotePulse(0, 0.0, 0);
    tick(other, 6);
    ASSERT_EQ(other.countActivePulses(), 0);
    other.triggerNotePulse(0, 0.0, 0);
    EXPECT_EQ(other.getNextPulseSlot(), 2);
    other.setLookAndFeel(nullptr);
}

TEST_F(PadAnimation, SwitchedOffOrWithoutAreaItTakesNothingNewButFinishesWhatRuns)
{
    // The first two triggers happen while enabled and give one pulse and six ripples. Once the
    // layer is switched off, the next two add nothing, and what already runs keeps ticking until
    // it ends.
    layer.triggerNotePulse(0, 0.0, 127);
    layer.triggerUserRipple(10.0f, 10.0f);
    layer.setAnimationEnabled(false);
    layer.triggerNotePulse(1, 0.0, 127);
    layer.triggerUserRipple(20.0f, 20.0f);
    EXPECT_EQ(layer.countActivePulses(), 1);
    EXPECT_EQ(layer.countActiveRipples(), 6);
    tick(layer, 3);
    EXPECT_EQ(layer.countActivePulses(), 1) << "what runs goes on";
    tick(layer, 60);
    EXPECT_EQ(layer.countActivePulses() + layer.countActiveRipples(), 0);
    // After 63 ticks every entry has ended, so the rendered image must be background in all 174 x
    // 174 pixels.
    const auto image = snapshot::renderWidget(layer, ColorScheme::dark());
    EXPECT_EQ(countPixels(image, ColorScheme::dark().background), 174 * 174)
        << "nothing drawn once all ended";

    layer.setAnimationEnabled(true);
    // A zero or negative width or height means the layer has no area, so neither kind of trigger
    // adds anything; a height of zero does the same.
    for (const auto size : {juce::Point<int>(0, 174), juce::Point<int>(174, 0), juce::Point<int>(-3, 10)})
    {
        layer.setSize(size.x, size.y);
        layer.triggerNotePulse(0, 0.0, 127);
        layer.triggerUserRipple(1.0f, 1.0f);
        EXPECT_EQ(layer.countActivePulses() + layer.countActiveRipples(), 0) << size.toString();
    }
    // Voices outside 0..2 are refused, whether 3 or -1.
    layer.triggerNotePulse(3, 0.0, 127);
    layer.triggerNotePulse(-1, 0.0, 127);
    EXPECT_EQ(layer.countActivePulses(), 0);
}

TEST_F(PadAnimation, SpawningAndTickingAllocateNothing)
{
    // The framework names each colour id in its string pool on the first lookup, once per
    // process; every colour the layer reads is looked up once before counting.
    for (int voice = 0; voice < 3; ++voice)
        layer.triggerNotePulse(voice, 0.0, 100);
    layer.triggerUserRipple(10.0f, 10.0f);
    tick(layer);

    // Inside the counted span the loop cycles voices and velocities 0..127 and adds a touch every
    // fourth pass, so both rings wrap many times; the 60 closing ticks end every entry before the
    // count is read.
    test::AllocationCounter allocations;
    for (int i = 0; i < 200; ++i)
    {
        layer.triggerNotePulse(i % 3, double(i) * 0.25, i % 128);
        if (i % 4 == 0)
            layer.triggerUserRipple(float(i % 174), 80.0f);
        tick(layer);
    }
    tick(layer, 60);
    EXPECT_EQ(allocations.count(), 0u);
}

TEST_F(PadAnimation, PaintsRipplesUnderPulsesInsideThePadShape)
{
    const auto& dark = ColorScheme::dark();
    // At base size 9.6 the BD pulse sits at (13.92, 43.5), so pixel (14, 43) lies under the dot.
    layer.triggerNotePulse(0, 0.0, 127); // x 13.92, y 43.5
    auto image = snapshot::renderWidget(layer, dark);
    const auto dot = pixel(image, 14, 43);
    EXPECT_EQ(hex(dot), "#b6323e") << "the darkened dot on top";
    // The first ripple's middle ring at radius 2.88 + 0 in BD at alpha 0.5 lies under the dot;
    // the third, at 18.88, shows to the right of the centre.
    const auto ring = pixel(image, 14 + 18, 43);
    EXPECT_GT(ring.getRed(), dark.background.getRed()) << hex(ring);
    // The corner pixel lies outside the pad shape, so clipping must leave it background even
    // though ripples spread that way.
    EXPECT_EQ(hex(pixel(image, 0, 0)), hex(dark.background)) << "the corner stays clipped";
    EXPECT_EQ(hex(pixel(image, 170, 170)), hex(dark.background));
    saveToGallery(image, "pad-animation-pulse-bd");

    layer.triggerUserRipple(120.0f, 120.0f);
    // Eight ticks pass the pulse's six-tick life, so the dot is gone while the touch ripples still
    // grow.
    tick(layer, 8);
    image = snapshot::renderWidget(layer, dark);
    EXPECT_EQ(hex(pixel(image, 14, 43)), hex(dark.background)) << "the pulse has gone";
    saveToGallery(image, "pad-animation-ripples");
}

} // namespace mivo::gui_test
