#pragma once

#include <juce_graphics/juce_graphics.h>

// The square the icon buttons draw in: side min(w - 4, h - 4), centred, and the 24-unit
// design grid inside it with a margin of 0.22 of the side.
struct IconSquare
{
    IconSquare(int width, int height)
    {
        side = float(juce::jmin(juce::jmax(width - 4, 0), juce::jmax(height - 4, 0)));
        corner = {(float(width) - side) / 2.0f, (float(height) - side) / 2.0f};
        const auto margin = 0.22f * side;
        unit = (side - 2.0f * margin) / 24.0f;
        gridOrigin = corner + juce::Point<float>(margin, margin);
    }

    juce::Rectangle<float> bounds() const { return {corner.x, corner.y, side, side}; }
    juce::Point<float> centre() const { return bounds().getCentre(); }
    // A point of the 24-unit grid.
    juce::Point<float> at(float gx, float gy) const
    {
        return gridOrigin + juce::Point<float>(gx * unit, gy * unit);
    }
    // Maps shapes drawn in grid units onto the square.
    juce::AffineTransform gridTransform() const
    {
        return juce::AffineTransform::scale(unit).translated(gridOrigin.x, gridOrigin.y);
    }
    juce::PathStrokeType stroke() const
    {
        return {2.0f * unit, juce::PathStrokeType::curved, juce::PathStrokeType::rounded};
    }

    float side = 0.0f;
    juce::Point<float> corner;
    float unit = 0.0f;
    juce::Point<float> gridOrigin;
};
