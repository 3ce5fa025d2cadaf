/*
 * Builds the browser's line icons as juce::Path objects in a 24-unit design space and strokes or
 * fills them into a Graphics context. The anonymous IconBox maps each design point (u, v) to
 * pixels as (x + u·s, y + v·s). Each make*Path function passes IconBox polylines or rounded
 * rectangles. Each draw* function draws the matching path with the stroke the caller hands in,
 * usually the one from iconStroke. Every call builds a fresh path; nothing is cached or shared
 * between calls.
 */
#include "gui/overlays/browser/BrowserIcons.h"

#include <initializer_list>
#include <utility>

namespace BrowserIcons
{
namespace
{
using UnitPoint = std::pair<float, float>;

// Maps design units into pixels for one icon box.
struct IconBox
{
    // x and y are the pixel top-left of the icon box; s is pixels per design unit.
    float x, y, s;

    // Example: with the box {10, 20, 2}, at(12, 2) gives the pixel point (34, 24).
    juce::Point<float> at(float u, float v) const { return {x + u * s, y + v * s}; }

    // Open polylines, each a sub-path of one path.
    void addLines(juce::Path& path, std::initializer_list<std::initializer_list<UnitPoint>> lines) const
    {
        // Each inner list becomes its own sub-path, so separate strokes are never joined by a
        // connecting line; an empty inner list adds nothing.
        for (const auto& line : lines)
        {
            bool first = true;
            for (const auto& [u, v] : line)
            {
                // The first point of a polyline moves the pen without drawing, and later points
                // draw segments from it.
                if (first)
                    path.startNewSubPath(at(u, v));
                else
                    path.lineTo(at(u, v));
                first = false;
            }
        }
    }

    // The corner radius is scaled with the rest, so a rounded box keeps its proportions at any s.
    void addRoundedBox(juce::Path& path, float u, float v, float w, float h, float corner) const
    {
        path.addRoundedRectangle(x + u * s, y + v * s, w * s, h * s, corner * s);
    }
};
} // namespace

juce::Path makeStarPath(float x, float y, float s)
{
    const IconBox box{x, y, s};
    juce::Path star;
    // The ten vertices go once round the star as one open polyline; the closeSubPath below adds
    // the last edge back to the first vertex.
    box.addLines(star, {{{12.0f, 2.0f},
                         {15.09f, 8.26f},
                         {22.0f, 9.27f},
                         {17.0f, 14.14f},
                         {18.18f, 21.02f},
                         {12.0f, 17.77f},
                         {5.82f, 21.02f},
                         {7.0f, 14.14f},
                         {2.0f, 9.27f},
                         {8.91f, 8.26f}}});
    // Without closing, the stroke would leave a gap between the final vertex and the first, and
    // the corner there would get round end caps instead of a joint.
    star.closeSubPath();
    return star;
}

juce::Path makeXPath(float x, float y, float s)
{
    juce::Path path;
    // Two separate sub-paths, one per diagonal, crossing at the box centre (12, 12).
    IconBox{x, y, s}.addLines(path, {{{18.0f, 6.0f}, {6.0f, 18.0f}}, {{6.0f, 6.0f}, {18.0f, 18.0f}}});
    return path;
}

juce::Path makePenLinePath(float x, float y, float s)
{
    juce::Path path;
    // The first polyline and the second stay unjoined, so the stroke shows two distinct pen
    // strokes.
    IconBox{x, y, s}.addLines(path, {{{12.0f, 20.0f}, {20.56f, 11.44f}, {16.56f, 7.44f}},
                                     {{13.45f, 9.55f}, {5.0f, 18.0f}, {5.0f, 22.0f}, {9.0f, 22.0f}}});
    return path;
}

juce::Path makeArrowDownToLinePath(float x, float y, float s)
{
    juce::Path path;
    IconBox{x, y, s}.addLines(path, {{{12.0f, 17.0f}, {12.0f, 3.0f}},
                                     {{7.0f, 12.0f}, {12.0f, 17.0f}, {17.0f, 12.0f}},
                                     {{5.0f, 21.0f}, {19.0f, 21.0f}}});
    return path;
}

juce::Path makeSquareArrowOutUpRightPath(float x, float y, float s)
{
    const IconBox box{x, y, s};
    juce::Path path;
    // The rounded rectangle is its own closed sub-path, added before the open lines that overlap
    // its upper-right corner.
    box.addRoundedBox(path, 3.0f, 5.0f, 18.0f, 16.0f, 2.0f);
    box.addLines(
        path,
        {{{21.0f, 13.0f}, {21.0f, 19.0f}}, {{21.0f, 3.0f}, {13.0f, 3.0f}}, {{21.0f, 3.0f}, {13.0f, 11.0f}}});
    return path;
}

juce::Path makeFolderPlusPath(float x, float y, float s)
{
    const IconBox box{x, y, s};
    juce::Path path;
    // The plus sign goes in first as two open sub-paths, so the closeSubPath below affects only
    // the folder outline added after it.
    box.addLines(path, {{{12.0f, 10.0f}, {12.0f, 16.0f}}, {{9.0f, 13.0f}, {15.0f, 13.0f}}});
    box.addLines(
        path, {{{20.0f, 20.0f}, {4.0f, 20.0f}, {4.0f, 4.0f}, {10.0f, 4.0f}, {12.0f, 7.0f}, {20.0f, 7.0f}}});
    // Closes only the current sub-path, the folder outline, joining (20, 7) back down to (20, 20).
    path.closeSubPath();
    return path;
}

juce::Path makeTrashPath(float x, float y, float s)
{
    juce::Path path;
    IconBox{x, y, s}.addLines(path, {{{3.0f, 6.0f}, {21.0f, 6.0f}},
                                     {{19.0f, 6.0f}, {18.0f, 20.0f}, {6.0f, 20.0f}, {5.0f, 6.0f}},
                                     {{8.0f, 6.0f}, {8.0f, 4.0f}, {16.0f, 4.0f}, {16.0f, 6.0f}}});
    return path;
}

juce::Path makeDice6OutlinePath(float x, float y, float s)
{
    juce::Path path;
    IconBox{x, y, s}.addRoundedBox(path, 3.0f, 3.0f, 18.0f, 18.0f, 2.0f);
    return path;
}

juce::Path makeDice6PipsPath(float x, float y, float s)
{
    // Diameter is in design units. Centres sit at u in {8, 16} and v in {8, 12, 16}, giving six
    // pips. Example: with x = y = 0 and s = 1, the first pip's ellipse starts at (6.8, 6.8) with
    // size 2.4.
    constexpr float pipDiameter = 2.4f;
    juce::Path pips;
    for (const float u : {8.0f, 16.0f})
        for (const float v : {8.0f, 12.0f, 16.0f})
            pips.addEllipse(x + (u - pipDiameter / 2.0f) * s, y + (v - pipDiameter / 2.0f) * s,
                            pipDiameter * s, pipDiameter * s);
    return pips;
}

// The draw functions use the context's current colour, so callers set the colour before calling.
void drawX(juce::Graphics& g, float x, float y, float s, const juce::PathStrokeType& stroke)
{
    g.strokePath(makeXPath(x, y, s), stroke);
}

void drawPenLine(juce::Graphics& g, float x, float y, float s, const juce::PathStrokeType& stroke)
{
    g.strokePath(makePenLinePath(x, y, s), stroke);
}

void drawArrowDownToLine(juce::Graphics& g, float x, float y, float s, const juce::PathStrokeType& stroke)
{
    g.strokePath(makeArrowDownToLinePath(x, y, s), stroke);
}

void drawSquareArrowOutUpRight(juce::Graphics& g, float x, float y, float s,
                               const juce::PathStrokeType& stroke)
{
    g.strokePath(makeSquareArrowOutUpRightPath(x, y, s), stroke);
}

void drawFolderPlus(juce::Graphics& g, float x, float y, float s, const juce::PathStrokeType& stroke)
{
    g.strokePath(makeFolderPlusPath(x, y, s), stroke);
}

void drawTrash(juce::Graphics& g, float x, float y, float s, const juce::PathStrokeType& stroke)
{
    g.strokePath(makeTrashPath(x, y, s), stroke);
}

void drawStarOutline(juce::Graphics& g, float x, float y, float s, const juce::PathStrokeType& stroke)
{
    g.strokePath(makeStarPath(x, y, s), stroke);
}

void drawDice6(juce::Graphics& g, float x, float y, float s, const juce::PathStrokeType& stroke)
{
    // The outline is stroked but the pips are filled, so the pips stay solid dots whatever stroke
    // width the caller passes.
    g.strokePath(makeDice6OutlinePath(x, y, s), stroke);
    g.fillPath(makeDice6PipsPath(x, y, s));
}

juce::PathStrokeType iconStroke(float s)
{
    // The width scales with s. Example: s = 0.75 gives a 1.5-pixel line, matching 2 design units.
    return juce::PathStrokeType(2.0f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}
} // namespace BrowserIcons
