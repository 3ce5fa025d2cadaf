/*
 * Derives the browser's pixel geometry from the overlay size. forSize computes the scale and every
 * band size once and stores them. The rectangle methods only combine those stored fields, so a
 * layout must come from forSize for its rectangles to fit that size.
 */
#include "gui/overlays/browser/BrowserLayout.h"

#include "gui/overlays/browser/BrowserColumn.h"

BrowserLayout BrowserLayout::forSize(int w, int h)
{
    BrowserLayout layout;
    layout.width = w;
    layout.height = h;
    // The scale has a floor. Example: w = 1050 gives 1.0, while w = 400 gives 0.38, which is
    // clamped to 0.5.
    layout.scale = juce::jmax(0.5f, static_cast<float>(w) / designWidth);
    layout.rowHeight = BrowserColumn::rowHeightFor(layout.scale);
    layout.headerHeight = juce::jmax(48, static_cast<int>(64.0f * layout.scale));
    layout.toggleWidth = juce::jmax(100, static_cast<int>(140.0f * layout.scale));
    // In float on purpose: at 2000 wide the float product gives 260 where a double gives 259.
    layout.leftWidth = juce::jmax(80, static_cast<int>(static_cast<float>(w) * 0.13f));
    // Integer division: up to three leftover pixels stay unused at the right edge. Example: w =
    // 1050 gives leftWidth 136, columnWidth 914 / 4 = 228 and infoLeft 820, the struct's defaults.
    layout.columnWidth = (w - layout.leftWidth) / 4;
    // The info panel takes the fourth band, after the three folder columns.
    layout.infoLeft = layout.leftWidth + 3 * layout.columnWidth;
    return layout;
}

juce::Rectangle<int> BrowserLayout::keepOpenToggle() const
{
    // Centred horizontally in the info band and vertically in the header.
    return {infoLeft + (width - infoLeft - toggleWidth) / 2, (headerHeight - rowHeight) / 2, toggleWidth,
            rowHeight};
}

juce::Rectangle<int> BrowserLayout::closeButton() const
{
    // The right-edge offset is a fixed 47 pixels and is not scaled.
    return {width - 47, (headerHeight - closeButtonSide) / 2, closeButtonSide, closeButtonSide};
}

juce::Rectangle<int> BrowserLayout::headerEditor() const
{
    // The editor spans the second and third column bands, less room for the confirm button at the
    // band's right end.
    return {leftWidth + columnWidth, (headerHeight - closeButtonSide) / 2, 2 * columnWidth - 47,
            closeButtonSide};
}

juce::Rectangle<int> BrowserLayout::headerConfirmButton() const
{
    return {leftWidth + 3 * columnWidth - 43, (headerHeight - closeButtonSide) / 2, closeButtonSide,
            closeButtonSide};
}

juce::Rectangle<int> BrowserLayout::leftSlot(int slot) const
{
    // Inset 8 pixels on each side; slots stack one row height apart below the header.
    return {8, headerHeight + slot * rowHeight, leftWidth - 16, rowHeight};
}

juce::Rectangle<int> BrowserLayout::column(int index) const
{
    // The +1 and −1 keep the divider pixel at dividerX(index) outside the column's bounds.
    return {leftWidth + 1 + index * columnWidth, headerHeight, columnWidth - 1, height - headerHeight};
}
