#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The browser's line icons. Each is drawn in a 24 x 24 unit box whose top-left corner lies at
// (x, y) in pixels, s pixels to the unit, in the context's current colour; the caller passes
// the stroke. The paths are built on every call.
namespace BrowserIcons
{
inline constexpr float boxUnits = 24.0f;

// The five-pointed star as a closed path; draws nothing.
juce::Path makeStarPath(float x, float y, float s);

// The paths the draw functions stroke, for callers and tests that need the shape itself.
juce::Path makeXPath(float x, float y, float s);
juce::Path makePenLinePath(float x, float y, float s);
juce::Path makeArrowDownToLinePath(float x, float y, float s);
juce::Path makeSquareArrowOutUpRightPath(float x, float y, float s);
juce::Path makeFolderPlusPath(float x, float y, float s);
juce::Path makeTrashPath(float x, float y, float s);
// The die's outline and its six pips (filled, not stroked).
juce::Path makeDice6OutlinePath(float x, float y, float s);
juce::Path makeDice6PipsPath(float x, float y, float s);

void drawX(juce::Graphics& g, float x, float y, float s, const juce::PathStrokeType& stroke);
void drawPenLine(juce::Graphics& g, float x, float y, float s, const juce::PathStrokeType& stroke);
void drawArrowDownToLine(juce::Graphics& g, float x, float y, float s, const juce::PathStrokeType& stroke);
void drawSquareArrowOutUpRight(juce::Graphics& g, float x, float y, float s,
                               const juce::PathStrokeType& stroke);
void drawFolderPlus(juce::Graphics& g, float x, float y, float s, const juce::PathStrokeType& stroke);
void drawTrash(juce::Graphics& g, float x, float y, float s, const juce::PathStrokeType& stroke);
void drawStarOutline(juce::Graphics& g, float x, float y, float s, const juce::PathStrokeType& stroke);
void drawDice6(juce::Graphics& g, float x, float y, float s, const juce::PathStrokeType& stroke);

// What every caller strokes with: 2 units wide, curved joints, rounded ends.
juce::PathStrokeType iconStroke(float s);
} // namespace BrowserIcons
