/*
 * Maps mouse positions to matrix cells by integer division by the cell size given to setCells.
 * Each press, and each new cell entered during a drag, reaches onCellPressed as row then column; a
 * double-click reaches onColumnDoubleClicked with its column. lastCell stops a drag from reporting
 * the same cell again, and it is cleared on press and on release.
 */
#include "gui/widgets/PriorityMatrixOverlay.h"

PriorityMatrixOverlay::PriorityMatrixOverlay()
{
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

void PriorityMatrixOverlay::setCells(int newRows, int newColumns, int newCellWidth, int newCellHeight)
{
    rows = newRows;
    columns = newColumns;
    cellWidth = newCellWidth;
    cellHeight = newCellHeight;
}

juce::Point<int> PriorityMatrixOverlay::cellAt(juce::Point<int> position) const
{
    const juce::Point<int> none{-1, -1};
    // Negative coordinates are rejected here because integer division truncates toward zero: -10 /
    // 40 is 0 and would otherwise land in the first cell.
    if (columns < 1 || cellWidth < 1 || cellHeight < 1 || position.x < 0 || position.y < 0)
        return none;
    // For example, with 40 by 30 cells, position (95, 65) gives column 2 and row 2.
    const auto row = position.y / cellHeight;
    const auto column = position.x / cellWidth;
    if (row >= rows || column >= columns)
        return none;
    return {column, row};
}

void PriorityMatrixOverlay::mouseDown(const juce::MouseEvent& event)
{
    // Cleared first, so that a press outside the cells leaves no old cell for a later drag to
    // compare against.
    lastCell = {-1, -1};
    const auto cell = cellAt(event.getPosition());
    if (cell.x < 0)
        return;
    lastCell = cell;
    if (onCellPressed)
        onCellPressed(cell.y, cell.x);
}

void PriorityMatrixOverlay::mouseDrag(const juce::MouseEvent& event)
{
    const auto cell = cellAt(event.getPosition());
    if (cell.x < 0 || cell == lastCell)
        return;
    lastCell = cell;
    if (onCellPressed)
        onCellPressed(cell.y, cell.x);
}

void PriorityMatrixOverlay::mouseUp(const juce::MouseEvent&)
{
    lastCell = {-1, -1};
}

void PriorityMatrixOverlay::mouseDoubleClick(const juce::MouseEvent& event)
{
    // Only x is used, so a double-click at any height picks the column under it.
    if (columns < 1 || cellWidth < 1 || event.x < 0)
        return;
    const auto column = event.x / cellWidth;
    if (column < columns && onColumnDoubleClicked)
        onColumnDoubleClicked(column);
}
