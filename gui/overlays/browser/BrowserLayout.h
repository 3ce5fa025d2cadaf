#pragma once

#include <juce_graphics/juce_graphics.h>

// The browser's geometry at one overlay size: every quantity scales with the width against
// the design width of 1050, with floors for narrow overlays.
struct BrowserLayout
{
    static constexpr float designWidth = 1050.0f;
    static constexpr int closeButtonSide = 39;
    static constexpr int actionButtonCount = 8;

    int width = 0;
    int height = 0;
    float scale = 1.0f;
    int rowHeight = 36;    // R
    int headerHeight = 64; // H
    int toggleWidth = 140; // T
    int leftWidth = 136;   // L
    int columnWidth = 228; // C
    int infoLeft = 820;    // I

    static BrowserLayout forSize(int width, int height);

    juce::Rectangle<int> keepOpenToggle() const;
    juce::Rectangle<int> closeButton() const;
    juce::Rectangle<int> headerEditor() const;
    juce::Rectangle<int> headerConfirmButton() const;
    // Slot 0..8 of the left panel: seven action buttons, the favourites toggle, RANDOMIZE.
    juce::Rectangle<int> leftSlot(int slot) const;
    juce::Rectangle<int> column(int index) const;
    // x of the four vertical dividers.
    int dividerX(int index) const { return leftWidth + index * columnWidth; }
};
