#include "tests/gui/support/Pixels.h"
#include "tools/mivo-snapshot/Gallery.h"

#include <gtest/gtest.h>

using mivo::gui_test::hex;
using mivo::gui_test::near;
using mivo::gui_test::pixel;
using mivo::snapshot::KnobKind;

namespace
{
const juce::Colour kick{0xffff4757};

juce::Image knob(KnobKind kind, double position, juce::Colour arc = kick)
{
    return mivo::snapshot::renderKnob(kind, position, arc, ColorScheme::dark());
}

// Points on the value arc's circle (radius 18 around (24, 24) in a 48-pixel knob): the top,
// nine o'clock and three o'clock.
constexpr int topX = 24, topY = 6;
constexpr int leftX = 6, leftY = 23;
constexpr int rightX = 41, rightY = 23;

bool isArc(const juce::Image& image, int x, int y, juce::Colour arc = kick)
{
    return near(pixel(image, x, y), arc, 12);
}
} // namespace

TEST(KnobLookAndFeels, GalleryHoldsBothKindsAtFourPositions)
{
    auto images = mivo::snapshot::renderGallery(ColorScheme::dark());
    std::erase_if(images, [](const auto& entry) { return !entry.name.startsWith("knob-"); });
    ASSERT_EQ(images.size(), 8u);
    for (const auto& entry : images)
    {
        EXPECT_EQ(entry.image.getWidth(), 48) << entry.name;
        EXPECT_EQ(entry.image.getHeight(), 48) << entry.name;
        mivo::gui_test::saveToGallery(entry.image, entry.name);
    }
    EXPECT_EQ(images.front().name, "knob-pattern-0");
    EXPECT_EQ(images.back().name, "knob-bipolar-1");
}

TEST(KnobLookAndFeels, PatternArcRunsFromTheStartAndIsAbsentAtZero)
{
    const auto full = knob(KnobKind::pattern, 1.0);
    EXPECT_TRUE(isArc(full, topX, topY)) << hex(pixel(full, topX, topY));
    EXPECT_TRUE(isArc(full, leftX, leftY));
    EXPECT_TRUE(isArc(full, rightX, rightY));

    // At 0 the body shows where the arc would be; only the pointer (towards the start angle,
    // down and left) and the centre dot carry the arc colour.
    const auto empty = knob(KnobKind::pattern, 0.0);
    EXPECT_TRUE(near(pixel(empty, topX, topY), ColorScheme::dark().fill, 8)) << hex(pixel(empty, topX, topY));
    EXPECT_FALSE(isArc(empty, leftX, leftY));
    EXPECT_TRUE(isArc(empty, 18, 31)) << hex(pixel(empty, 18, 31));
    EXPECT_GT(mivo::gui_test::countPixels(full, kick, 12), 3 * mivo::gui_test::countPixels(empty, kick, 12));

    // A quarter reaches nine o'clock but not the top.
    const auto quarter = knob(KnobKind::pattern, 0.25);
    EXPECT_TRUE(isArc(quarter, leftX, leftY + 4));
    EXPECT_FALSE(isArc(quarter, rightX, rightY));
}

TEST(KnobLookAndFeels, BipolarArcGrowsFromTheMiddleAndVanishesNearIt)
{
    const auto low = knob(KnobKind::bipolar, 0.0);
    EXPECT_TRUE(isArc(low, leftX, leftY)) << hex(pixel(low, leftX, leftY));
    EXPECT_FALSE(isArc(low, rightX, rightY));

    const auto high = knob(KnobKind::bipolar, 1.0);
    EXPECT_TRUE(isArc(high, rightX, rightY)) << hex(pixel(high, rightX, rightY));
    EXPECT_FALSE(isArc(high, leftX, leftY));

    for (const double middle : {0.5, 0.5005, 0.4995})
    {
        const auto image = knob(KnobKind::bipolar, middle);
        EXPECT_FALSE(isArc(image, leftX, leftY)) << middle;
        EXPECT_FALSE(isArc(image, rightX, rightY)) << middle;
    }
    // Just past the dead zone the arc is back, however short.
    EXPECT_GT(mivo::gui_test::countPixels(knob(KnobKind::bipolar, 0.52), kick, 12),
              mivo::gui_test::countPixels(knob(KnobKind::bipolar, 0.5), kick, 12));
}

TEST(KnobLookAndFeels, ArcPointerAndDotTakeTheSlidersFillColourAndTheBodyTheScheme)
{
    const juce::Colour snare{0xff5f9fec};
    const auto image = knob(KnobKind::pattern, 1.0, snare);
    EXPECT_TRUE(isArc(image, topX, topY, snare));
    EXPECT_EQ(mivo::gui_test::countPixels(image, kick, 12), 0);
    // Anti-aliased: the dot and the pointer's round end cover most of this pixel.
    EXPECT_TRUE(near(pixel(image, 23, 23), snare, 50)) << "centre dot: " << hex(pixel(image, 23, 23));
    EXPECT_EQ(pixel(image, 18, 18), ColorScheme::dark().fill) << "body";
    EXPECT_EQ(pixel(image, 1, 1), ColorScheme::dark().background) << "outside the ring";
}
