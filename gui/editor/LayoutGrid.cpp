#include "gui/editor/LayoutGrid.h"

#include <algorithm>

namespace
{
// The design's 44/467, 21/467 and 9/467 as 32-bit floats; products are taken in 32-bit
// floats and truncated, so every size lands on the same pixel as the design intends.
constexpr float headerFraction = 0.0942184180021286f;
constexpr float headingFraction = 0.044967878609895706f;
constexpr float gapFraction = 0.01927194930613041f;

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
    grid.column = (width - 30) / 14;
    grid.header = truncatedProduct(height, headerFraction);
    grid.heading = truncatedProduct(height, headingFraction);
    grid.gap = truncatedProduct(height, gapFraction);
    grid.rest = height - grid.header - 2 * grid.gap - 2 * grid.heading - 10;
    grid.row = grid.rest / 6;
    grid.firstHeadingY = grid.header + grid.gap + 10;
    grid.upperRowsY = grid.firstHeadingY + grid.heading;
    grid.secondHeadingY = grid.upperRowsY + 3 * grid.row + grid.gap;
    grid.lowerRowsY = grid.secondHeadingY + grid.heading;
    grid.knob = std::min(grid.row, grid.column) - 10;
    grid.knobInsetX = (grid.column - grid.knob) / 2;
    grid.knobInsetY = (grid.row - grid.knob) / 2;
    grid.dot = std::max(grid.rest / 36, 4);
    grid.dotHalf = grid.dot / 2;
    grid.dotInsetY = (grid.row - grid.dot) / 2 + 1;
    grid.halfRow = grid.rest / 12;
    return grid;
}
