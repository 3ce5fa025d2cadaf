/*
 * Checks the BrowserIcons path builders and drawers by measuring geometry: bounds against a
 * 24-unit box, exact vertices, containment of chosen points, and pixels drawn into an image. Every
 * builder takes an x, y origin and a scale, so most expected values are box coordinates multiplied
 * by the scale and shifted by the origin. The two helpers read a path's straight-line vertices so
 * the star's corners can be compared within a small tolerance.
 */
#include "gui/overlays/browser/BrowserIcons.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// Keeps only points that start a subpath or end a straight segment; curve control points are
// skipped.
std::vector<juce::Point<float>> iconVertices(const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it(path);
    while (it.next())
        if (it.elementType == juce::Path::Iterator::startNewSubPath ||
            it.elementType == juce::Path::Iterator::lineTo)
            points.push_back({it.x1, it.y1});
    return points;
}

// A vertex matches when within a thousandth of a unit, which absorbs float rounding in computed
// corners.
bool iconHasVertex(const juce::Path& path, juce::Point<float> wanted)
{
    for (const auto& p : iconVertices(path))
        if (p.getDistanceFrom(wanted) < 1.0e-3f)
            return true;
    return false;
}
} // namespace

// Each icon built at the origin at scale 1 must lie inside the 24-by-24 box, and once stroked with
// iconStroke(1) it may spill at most 1 unit past any edge.
TEST(BrowserIcons, EveryIconStaysInItsBoxPlusHalfAStroke)
{
    const std::vector<std::pair<const char*, std::function<juce::Path()>>> icons = {
        {"star", [] { return BrowserIcons::makeStarPath(0, 0, 1); }},
        {"x", [] { return BrowserIcons::makeXPath(0, 0, 1); }},
        {"pen", [] { return BrowserIcons::makePenLinePath(0, 0, 1); }},
        {"arrow", [] { return BrowserIcons::makeArrowDownToLinePath(0, 0, 1); }},
        {"open", [] { return BrowserIcons::makeSquareArrowOutUpRightPath(0, 0, 1); }},
        {"folder", [] { return BrowserIcons::makeFolderPlusPath(0, 0, 1); }},
        {"trash", [] { return BrowserIcons::makeTrashPath(0, 0, 1); }},
        {"die", [] { return BrowserIcons::makeDice6OutlinePath(0, 0, 1); }},
        {"pips", [] { return BrowserIcons::makeDice6PipsPath(0, 0, 1); }},
    };
    const juce::Rectangle<float> box(0, 0, 24, 24);
    for (const auto& [name, make] : icons)
    {
        const auto path = make();
        EXPECT_TRUE(box.contains(path.getBounds())) << name;
        juce::Path stroked;
        BrowserIcons::iconStroke(1.0f).createStrokedPath(stroked, path);
        EXPECT_TRUE(box.expanded(1.0f).contains(stroked.getBounds())) << name;
    }
}

TEST(BrowserIcons, TheDieScalesFromItsBoxCorner)
{
    // At origin (100, 1000) and scale 2 the square spans box units 3 to 21: 100 + 3 * 2 = 106 and
    // 18 * 2 = 36.
    const auto square = BrowserIcons::makeDice6OutlinePath(100, 1000, 2);
    EXPECT_EQ(square.getBounds(), juce::Rectangle<float>(106, 1006, 36, 36));
    // Corner 4: the square's very corner is cut, a point 4 along its top edge is not.
    EXPECT_FALSE(square.contains(106.3f, 1006.3f));
    EXPECT_TRUE(square.contains(110.5f, 1006.3f));

    // The pips span 113.6 to 134.4: the first centre is box unit 8, 100 + 8 * 2 = 116, the last is
    // 16, giving 132, and each pip adds a radius of 2.4.
    const auto pips = BrowserIcons::makeDice6PipsPath(100, 1000, 2);
    const auto bounds = pips.getBounds();
    EXPECT_NEAR(bounds.getX(), 113.6f, 1.0e-3f);
    EXPECT_NEAR(bounds.getY(), 1013.6f, 1.0e-3f);
    EXPECT_NEAR(bounds.getRight(), 134.4f, 1.0e-3f);
    EXPECT_NEAR(bounds.getBottom(), 1034.4f, 1.0e-3f);
    // The first pip: centre (116, 1016), diameter 4.8.
    EXPECT_TRUE(pips.contains(116.0f, 1016.0f));
    // 118.3 is 2.3 from the centre, inside the 2.4 radius; 118.5 is just outside.
    EXPECT_TRUE(pips.contains(118.3f, 1016.0f));
    EXPECT_FALSE(pips.contains(118.5f, 1016.0f));
}

TEST(BrowserIcons, TheStarsPointsFollowItsPlace)
{
    // The top point sits at box x 12 shifted by the origin's 2, giving (14, 2); the two lower
    // points mirror each other about x 14.
    const auto star = BrowserIcons::makeStarPath(2, 0, 1);
    const auto points = iconVertices(star);
    ASSERT_EQ(points.size(), 10u);
    EXPECT_EQ(points.front(), juce::Point<float>(14.0f, 2.0f));
    EXPECT_TRUE(iconHasVertex(star, {20.18f, 21.02f}));
    EXPECT_TRUE(iconHasVertex(star, {7.82f, 21.02f}));
    EXPECT_TRUE(star.isEmpty() == false && star.contains(14.0f, 12.0f));
}

TEST(BrowserIcons, DrawingLeavesTheColourAndDrawsInIt)
{
    // The image starts transparent, so red proves drawing used the Graphics colour; X still draws
    // red after the die, so the die leaves that colour unchanged. X's centre is box 12 * 2 = 24.
    juce::Image image(juce::Image::ARGB, 48, 48, true);
    juce::Graphics g(image);
    g.setColour(juce::Colours::red);
    BrowserIcons::drawDice6(g, 0, 0, 2, BrowserIcons::iconStroke(2));
    // A pip's centre is filled in the current colour.
    EXPECT_EQ(image.getPixelAt(16, 16), juce::Colours::red);
    BrowserIcons::drawX(g, 0, 0, 2, BrowserIcons::iconStroke(2));
    EXPECT_EQ(image.getPixelAt(24, 24), juce::Colours::red);
}
