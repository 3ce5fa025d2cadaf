#include "gui/overlays/browser/UnifiedBrowserOverlay.h"

namespace
{
// The first selectable row from start going by step (+1 or -1); -1 when none.
int browserSelectableRowFrom(const BrowserColumn& column, int start, int step)
{
    const int count = static_cast<int>(column.getItems().size());
    for (int i = start; i >= 0 && i < count; i += step)
        if (column.isSelectable(i))
            return i;
    return -1;
}

// A move by delta rows that stops at the ends and passes over rows that cannot be selected.
int browserKeyTarget(const BrowserColumn& column, int current, int delta)
{
    const int count = static_cast<int>(column.getItems().size());
    if (count == 0)
        return -1;
    const int step = delta > 0 ? 1 : -1;
    const int from = current < 0 ? (delta > 0 ? -1 : count) : current;
    const int wanted = juce::jlimit(0, count - 1, from + delta);
    if (const int row = browserSelectableRowFrom(column, wanted, step); row >= 0)
        return row;
    return browserSelectableRowFrom(column, wanted, -step);
}
} // namespace

bool UnifiedBrowserOverlay::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::escapeKey)
    {
        closeBrowser();
        return true;
    }
    if (dataSource == nullptr || key.getModifiers().isAnyModifierKeyDown())
        return false;

    auto& column = columns[(size_t)activeColumn];
    const int current = column.highlightedRow();
    const int count = static_cast<int>(column.getItems().size());
    const int page = column.rowsPerPage();

    if (code == juce::KeyPress::downKey)
        return moveHighlight(activeColumn, browserKeyTarget(column, current, 1));
    if (code == juce::KeyPress::upKey)
        return moveHighlight(activeColumn, browserKeyTarget(column, current, -1));
    if (code == juce::KeyPress::pageDownKey)
        return moveHighlight(activeColumn, browserKeyTarget(column, current, page));
    if (code == juce::KeyPress::pageUpKey)
        return moveHighlight(activeColumn, browserKeyTarget(column, current, -page));
    if (code == juce::KeyPress::homeKey)
        return moveHighlight(activeColumn, browserSelectableRowFrom(column, 0, 1));
    if (code == juce::KeyPress::endKey)
        return moveHighlight(activeColumn, browserSelectableRowFrom(column, count - 1, -1));
    if (code == juce::KeyPress::rightKey)
        return stepIntoNextColumn();
    if (code == juce::KeyPress::leftKey)
        return stepBackToPreviousColumn();
    if (code == juce::KeyPress::returnKey)
    {
        if (selectedItemName.isEmpty())
            return false;
        openSelectedItem();
        return true;
    }
    return false;
}

// A move lands on the row as a press would, unless it is the row already highlighted (a
// second press would clear it).
bool UnifiedBrowserOverlay::moveHighlight(int k, int target)
{
    auto& column = columns[(size_t)k];
    if (target < 0 || target == column.highlightedRow())
        return true;
    column.scrollRowIntoView(target);
    column.selectRow(target);
    activeColumn = k;
    return true;
}

bool UnifiedBrowserOverlay::stepIntoNextColumn()
{
    auto& column = columns[(size_t)activeColumn];
    const int current = column.highlightedRow();
    if (activeColumn >= columnCount - 1 || current < 0 || !column.getItems()[(size_t)current].isFolder)
        return true;
    const int next = activeColumn + 1;
    if (const int first = browserSelectableRowFrom(columns[(size_t)next], 0, 1); first >= 0)
        moveHighlight(next, first);
    return true;
}

// The previous column's folder is selected again, which lists it afresh in this column. When
// that column highlights no folder (the current item was shown with its whole category),
// the folder is the first level of this column's path below the previous one's.
bool UnifiedBrowserOverlay::stepBackToPreviousColumn()
{
    if (activeColumn == 0)
        return true;
    const int previous = activeColumn - 1;
    auto& before = columns[(size_t)previous];
    int row = before.highlightedRow();
    if (row < 0 || !before.getItems()[(size_t)row].isFolder)
    {
        auto below = columns[(size_t)activeColumn].folderPath;
        if (before.folderPath.isNotEmpty())
            below = below.fromFirstOccurrenceOf(before.folderPath + "/", false, false);
        const auto folderName = below.upToFirstOccurrenceOf("/", false, false);
        row = -1;
        const auto& rows = before.getItems();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].isFolder && rows[i].name == folderName && folderName.isNotEmpty())
            {
                row = static_cast<int>(i);
                break;
            }
    }
    if (row < 0)
        return true;
    before.scrollRowIntoView(row);
    before.selectRow(row);
    activeColumn = previous;
    return true;
}
