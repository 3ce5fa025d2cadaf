/*
 * Computes the editor's grid quantities from the root component's size and derives every control's
 * rectangle from them. forSize fills all fields in one pass and the other methods only read them,
 * so a grid must come from forSize before its rectangles mean anything. Vertical sizes scale with
 * the height through fixed fractions, the column width follows the width, and the knob takes the
 * smaller of row and column.
 */
#include "gui/editor/LayoutGrid.h"

#include <algorithm>

namespace
{
// The design's 44/467, 21/467 and 9/467 as 32-bit floats; products are taken in 32-bit
// floats and truncated, so every size lands on the same pixel as the design intends.
constexpr float headerFraction = 0.0942184180021286f;
constexpr float headingFraction = 0.044967878609895706f;
constexpr float gapFraction = 0.01927194930613041f;

// Truncates toward zero: at height 467 this gives header 44, heading 21 and gap 9.
int truncatedProduct(int height, float fraction)
{
    return static_cast<int>(static_cast<float>(height) * fraction);
}
} // namespace

LayoutGrid LayoutGrid::forSize(int width, int height)
{
    LayoutGrid grid;
    grid.width = width;
    grid.height = height;
    // 30 pixels come off before dividing by 14: width 1050 gives (1050 - 30) / 14 = 72.
    grid.column = (width - 30) / 14;
    grid.header = truncatedProduct(height, headerFraction);
    grid.heading = truncatedProduct(height, headingFraction);
    grid.gap = truncatedProduct(height, gapFraction);
    // At 1050 x 467: rest = 467 - 44 - 18 - 42 - 10 = 353, row 58, firstHeadingY 63, upperRowsY
    // 84, secondHeadingY 267 and lowerRowsY 288, so the lower rows end at 462.
    grid.rest = height - grid.header - 2 * grid.gap - 2 * grid.heading - 10;
    grid.row = grid.rest / 6;
    grid.firstHeadingY = grid.header + grid.gap + 10;
    grid.upperRowsY = grid.firstHeadingY + grid.heading;
    grid.secondHeadingY = grid.upperRowsY + 3 * grid.row + grid.gap;
    grid.lowerRowsY = grid.secondHeadingY + grid.heading;
    // At the design size: knob = min(58, 72) - 10 = 48, knobInsetX 12, knobInsetY 5.
    grid.knob = std::min(grid.row, grid.column) - 10;
    grid.knobInsetX = (grid.column - grid.knob) / 2;
    grid.knobInsetY = (grid.row - grid.knob) / 2;
    // Never below 4 pixels; at rest 353 the dot is 9 and dotInsetY is 25.
    grid.dot = std::max(grid.rest / 36, 4);
    grid.dotHalf = grid.dot / 2;
    grid.dotInsetY = (grid.row - grid.dot) / 2 + 1;
    grid.halfRow = grid.rest / 12;
    return grid;
}

LayoutGrid::Bounds LayoutGrid::cell(int columnIndex, int rowTop) const
{
    return {columnX(columnIndex), rowTop, column, row};
}

LayoutGrid::Bounds LayoutGrid::knobIn(int columnIndex, int rowTop) const
{
    return {columnX(columnIndex) + knobInsetX, rowTop + knobInsetY, knob, knob};
}

LayoutGrid::Bounds LayoutGrid::dotAt(int x, int rowTop) const
{
    return {x, rowTop + dotInsetY, dot, dot};
}

LayoutGrid::Bounds LayoutGrid::presetPanel() const
{
    return {20, 10, 4 * column, header - 5};
}

LayoutGrid::Bounds LayoutGrid::titleLabel() const
{
    return {columnX(4), 10, 7 * column, header};
}

LayoutGrid::Bounds LayoutGrid::drumIconButton(bool hasTransport) const
{
    return {columnX(hasTransport ? 11 : 12), 10, column, header};
}

LayoutGrid::Bounds LayoutGrid::settingsButton(bool hasTransport) const
{
    return {columnX(hasTransport ? 12 : 13), 10, column, header};
}

LayoutGrid::Bounds LayoutGrid::transportButton() const
{
    return {columnX(13), 10, column, header};
}

LayoutGrid::Bounds LayoutGrid::xyMapHeader() const
{
    return {20, firstHeadingY, 3 * column - 42, heading};
}

LayoutGrid::Bounds LayoutGrid::columnHeaderLabel(int n) const
{
    return {columnX(n + 3), firstHeadingY, column, heading};
}

LayoutGrid::Bounds LayoutGrid::xyPad() const
{
    // At the design size both sides are 174, so the pad fills three rows and the header width
    // exactly.
    const int side = std::min(3 * row, 3 * column - 42);
    return {20, upperRowsY, side, side};
}

float LayoutGrid::xyPadInset() const
{
    // At row 58: (23.2 - 4) / 2 = 9.6.
    return (std::max(0.4f * static_cast<float>(row), 12.0f) - 4.0f) / 2.0f;
}

LayoutGrid::Bounds LayoutGrid::lowerHeaderLabel(int n) const
{
    static constexpr int firstColumns[] = {0, 1, 2, 5, 6, 7, 11};
    static constexpr int spans[] = {1, 1, 3, 1, 1, 1, 2};
    // An out-of-range n takes the first or last entry.
    const int i = std::clamp(n, 0, 6);
    return {columnX(firstColumns[i]), secondHeadingY, spans[i] * column, heading};
}

LayoutGrid::Bounds LayoutGrid::benderRateLabel(int n) const
{
    if (n < 3)
        return {columnX(8 + n), secondHeadingY, column, heading};
    // n = 3 and 4 go to columns 8 and 9, in the lower half of the middle lower row.
    return {columnX(8 + n - 3), lowerRowsY + row + halfRow, column, halfRow};
}

LayoutGrid::Bounds LayoutGrid::benderRandomizeLabel() const
{
    return {columnX(10), lowerRowsY + row + halfRow, column, halfRow};
}

LayoutGrid::Bounds LayoutGrid::linearMatrix() const
{
    // At the design size: x 189, width 166, three rows high.
    return {2 * column + 45, lowerRowsY, 3 * column - 50, 3 * row};
}

LayoutGrid::Bounds LayoutGrid::benderKnob(int n) const
{
    if (n < 3)
        return knobIn(8 + n, lowerRowTop(0));
    return knobIn(8 + n - 3, lowerRowTop(2));
}

LayoutGrid::Bounds LayoutGrid::benderResetButton() const
{
    // 90 percent of the knob (43 pixels at the design size), centred in column 10 of the bottom
    // lower row.
    const int side = static_cast<int>(0.9f * static_cast<float>(knob));
    return {columnX(10) + (column - side) / 2, lowerRowsY + 2 * row + (row - side) / 2, side, side};
}

float LayoutGrid::nameFontHeight() const
{
    // 40 percent of the row, never under 14: 23.2 at the design size.
    return std::max(0.4f * static_cast<float>(row), 14.0f);
}
