/*
 * A column stores its rows in items. When folders are followed by items, an empty gap row, one
 * rowHeight tall, sits before the first item. rowTop, contentHeight, rowAt and paint all allow for
 * that gap and must agree with each other. ListContent sits inside the viewport, paints the rows
 * the clip reaches and turns an undragged release into pressRow. pressRow either clears a repeated
 * selection or hands over to selectRow, which stores the selected name, repaints and fires the
 * matching callback. Selection, rename target, favourites, prefix and modified mark are all read
 * from public fields set by the owner.
 */
#include "gui/overlays/browser/BrowserColumn.h"

#include "gui/look/Fonts.h"
#include "gui/look/MivoLookAndFeel.h"
#include "gui/look/SchemeColourId.h"
#include "gui/look/SchemeColours.h"
#include "gui/overlays/browser/BrowserIcons.h"
#include "gui/overlays/browser/BrowserScrollBarColour.h"

#include <cmath>

BrowserColumn::ListContent::ListContent(BrowserColumn& owner)
    : column(owner)
{
    // The list never takes keyboard focus, so key handling stays with whichever component already
    // has it.
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

BrowserColumn::ListContent::~ListContent() = default;

void BrowserColumn::ListContent::mouseDown(const juce::MouseEvent&)
{
    // Every press starts out as a potential click. Only mouseDrag can turn it into a scroll.
    dragged = false;
}

void BrowserColumn::ListContent::mouseDrag(const juce::MouseEvent& event)
{
    // Once a press counts as a drag it stays a drag until the next mouseDown, even if the pointer
    // comes back.
    if (dragged)
        return;
    // std::nearbyint rounds halves to even, so a move of exactly 6.5 still counts as a press.
    const auto distance =
        static_cast<int>(std::nearbyint(event.position.getDistanceFrom(event.mouseDownPosition)));
    if (distance > dragThreshold)
        dragged = true;
}

void BrowserColumn::ListContent::mouseUp(const juce::MouseEvent& event)
{
    if (dragged)
        return;
    // The row comes from the press position, not the release position. A small wobble under the
    // threshold cannot move the press onto a neighbouring row.
    const auto y = static_cast<int>(std::nearbyint(event.mouseDownPosition.y));
    column.pressRow(column.rowAt(y));
}

void BrowserColumn::ListContent::mouseDoubleClick(const juce::MouseEvent& event)
{
    const int index = column.rowAt(event.getPosition().y);
    // Double-clicks on folders, inert rows and empty space do nothing. isSelectable checks the
    // index first, so items is never read out of range.
    if (!column.isSelectable(index) || column.items[(size_t)index].isFolder)
        return;
    if (column.onItemDoubleClicked)
    {
        // The row is copied before the callback runs.
        const auto row = column.items[(size_t)index];
        column.onItemDoubleClicked(row.name, row);
    }
}

void BrowserColumn::ListContent::paint(juce::Graphics& g)
{
    const int width = getWidth();
    const int rowH = column.rowHeight();
    const auto font = Fonts::fontBody(column);

    if (const auto gapAfter = column.boundaryIndex(); gapAfter && width > 0)
    {
        g.setColour(findSchemeColour(*this, SchemeColourId::fill));
        // The divider is 1 px in the middle of the gap row. With rowH 36 and a boundary of 3, the
        // gap covers y 108 to 143 and the line is drawn at 4 * 36 - 18 = 126.
        g.fillRect(0, (*gapAfter + 1) * rowH - rowH / 2, width, 1);
    }

    // Large folders: only the rows the clip reaches are drawn.
    const auto clip = g.getClipBounds();
    const int count = static_cast<int>(column.items.size());
    // Rows before this one end above the clip even when the gap row pushes them down.
    const int first = juce::jmax(0, clip.getY() / rowH - 2);
    for (int i = first; i < count; ++i)
    {
        const int top = column.rowTop(i);
        // Rows are in ascending order, so the first row that starts below the clip ends the loop.
        if (top >= clip.getBottom())
            break;
        if (top + rowH <= clip.getY())
            continue;
        paintRow(g, font, i);
    }
}

void BrowserColumn::ListContent::paintRow(juce::Graphics& g, const juce::Font& font, int index)
{
    const auto& row = column.items[(size_t)index];
    const int width = getWidth();
    const int rowH = column.rowHeight();
    const int top = column.rowTop(index);
    // The fill is inset by 2 px at the sides and 1 px at the top and bottom, so neighbouring
    // highlights do not touch.
    const juce::Rectangle<int> area(2, top + 1, juce::jmax(0, width - 4), rowH - 2);

    const bool selected = !row.isInert && (row.isFolder ? row.name == column.selectedFolderName
                                                        : row.name == column.selectedItemName);
    if (selected)
    {
        g.setColour(findSchemeColour(*this, SchemeColourId::fillLight).darker(0.06f));
        g.fillRect(area);
    }

    auto textColour = findSchemeColour(*this, SchemeColourId::textPrimary);
    // The rename target is drawn over any selection fill. It matches on both name and kind, so a
    // folder and an item with the same name are not confused.
    if (column.editName.isNotEmpty() && row.name == column.editName && row.isFolder == column.editIsFolder)
    {
        g.setColour(findSchemeColour(*this, SchemeColourId::accent));
        g.fillRect(area);
        textColour = findSchemeColour(*this, SchemeColourId::background);
    }

    g.setFont(font);
    g.setColour(textColour);
    // The text stops 24 px short of the right edge, leaving room for the chevron or star.
    g.drawText(column.displayTextFor(row), juce::Rectangle<int>(8, top, width - 32, rowH),
               juce::Justification::centredLeft, true);

    if (row.isFolder)
    {
        const float d = 0.4f * font.getHeight();
        const float middle = static_cast<float>(top) + 0.5f * static_cast<float>(rowH);
        const float x = static_cast<float>(width - 16);
        juce::Path chevron;
        chevron.startNewSubPath(x, middle - d);
        chevron.lineTo(x + d, middle);
        chevron.lineTo(x, middle + d);
        g.strokePath(chevron,
                     juce::PathStrokeType(1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        // Folders return here, so they never get a favourite star.
        return;
    }

    if (column.favoritesStore != nullptr && !row.isInert &&
        column.favoritesStore->isFavorite(column.favoriteKeyFor(row)))
    {
        // The star's box side is 0.45 of the row height, whatever boxUnits is. It is placed 8 px
        // from the right edge and centred vertically.
        const float s = 0.45f * static_cast<float>(rowH) / BrowserIcons::boxUnits;
        const float boxSide = BrowserIcons::boxUnits * s;
        g.setColour(findSchemeColour(*this, SchemeColourId::textPrimary));
        g.fillPath(BrowserIcons::makeStarPath(
            static_cast<float>(width) - boxSide - 8.0f,
            static_cast<float>(top) + (static_cast<float>(rowH) - boxSide) / 2.0f, s));
    }
}

BrowserColumn::BrowserColumn()
{
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    viewport.setViewedComponent(&listContent, false);
    viewport.setScrollBarsShown(true, false);
    viewport.setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::all);
    viewport.setWantsKeyboardFocus(false);
    viewport.setMouseClickGrabsKeyboardFocus(false);
    viewport.getVerticalScrollBar().setWantsKeyboardFocus(false);
    addAndMakeVisible(viewport);
}

BrowserColumn::~BrowserColumn()
{
    // The list is detached before either member is destroyed, so the viewport never refers to a
    // list that has already been destroyed.
    viewport.setViewedComponent(nullptr, false);
}

void BrowserColumn::parentHierarchyChanged()
{
    // The look is inherited from the parent, so the scroll bar can only be coloured once there is
    // a parent.
    if (getParentComponent() == nullptr)
        return;
    if (auto* look = dynamic_cast<MivoLookAndFeel*>(&getLookAndFeel()))
        viewport.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId,
                                                  browserScrollBarColour(look->getAppliedScheme()));
}

void BrowserColumn::paintOverChildren(juce::Graphics& g)
{
    if (!editTarget)
        return;
    g.setColour(findSchemeColour(*this, SchemeColourId::accent));
    // The edit bar is painted over the viewport, so rows scrolling underneath cannot hide it.
    g.fillRect(0, 0, getWidth(), 3);
}

void BrowserColumn::resized()
{
    viewport.setBounds(getLocalBounds());
    resizeListContent();
}

void BrowserColumn::setItems(const std::vector<Item>& newItems, const juce::String& itemToSelect,
                             const juce::String& folderToSelect)
{
    // The rename fields are kept here. Only clear() resets them.
    items = newItems;
    findBoundary();
    selectedItemName = itemToSelect;
    selectedFolderName = folderToSelect;
    resizeListContent();
}

void BrowserColumn::clear()
{
    items.clear();
    boundary.reset();
    selectedItemName = {};
    selectedFolderName = {};
    editName = {};
    editTarget = false;
    resizeListContent();
}

void BrowserColumn::resizeListContent()
{
    const int contentH = contentHeight();
    const int viewH = viewport.getHeight();
    const int viewW = viewport.getWidth();
    // The vertical scroll bar takes its room from the list rather than covering the rows.
    constexpr int scrollBarRoom = 10;
    // The list is at least as tall as the viewport. A press below the last row therefore still
    // reaches ListContent, rowAt returns -1 and onEmptyClick fires.
    listContent.setSize(contentH > viewH ? viewW - scrollBarRoom : viewW, juce::jmax(contentH, viewH));
    repaintList();
}

void BrowserColumn::repaintList()
{
    listContent.repaint();
    viewport.repaint();
}

int BrowserColumn::rowHeightFor(float layoutScale)
{
    // The height scales from 36 px but never drops below 26. At scale 0.5 the computed 18 is
    // raised to 26.
    return juce::jmax(26, static_cast<int>(36.0f * layoutScale));
}

void BrowserColumn::findBoundary()
{
    boundary.reset();
    // Only the first folder-to-item change gets a gap. A list with only folders, or only items,
    // has no gap.
    for (size_t i = 1; i < items.size(); ++i)
        if (!items[i].isFolder && items[i - 1].isFolder)
        {
            boundary = static_cast<int>(i);
            return;
        }
}

int BrowserColumn::rowTop(int index) const
{
    // Every row from the boundary onwards moves down by one row for the gap. With rowH 36 and a
    // boundary of 3, row 3 starts at 144 instead of 108.
    return index * rowHeight() + (boundary && index >= *boundary ? rowHeight() : 0);
}

int BrowserColumn::contentHeight() const
{
    // The gap row adds one extra rowHeight. For example, 5 rows with a boundary give 6 * 36 = 216.
    return static_cast<int>(items.size()) * rowHeight() + (boundary ? rowHeight() : 0);
}

// The gap row's upper half belongs to the folder above it, its lower half to the item below.
int BrowserColumn::rowAt(int y) const
{
    if (y < 0)
        return -1;
    const int rowH = rowHeight();
    int index = 0;
    if (boundary && y >= *boundary * rowH)
    {
        const int intoGap = y - *boundary * rowH;
        if (intoGap < rowH)
            index = intoGap < rowH / 2 ? *boundary - 1 : *boundary;
        else
            index = (y - rowH) / rowH;
    }
    else
    {
        index = y / rowH;
    }
    return index < static_cast<int>(items.size()) ? index : -1;
}

bool BrowserColumn::isSelectable(int index) const
{
    return index >= 0 && index < static_cast<int>(items.size()) && !items[(size_t)index].isInert;
}

void BrowserColumn::pressRow(int index)
{
    if (!isSelectable(index))
    {
        if (onEmptyClick)
            onEmptyClick();
        return;
    }

    const auto& row = items[(size_t)index];
    // Pressing the selected folder or item again clears that selection and fires the matching
    // deselect callback instead of selecting it again.
    if (row.isFolder && row.name == selectedFolderName)
    {
        selectedFolderName = {};
        repaintList();
        if (onFolderDeselected)
            onFolderDeselected();
        return;
    }
    if (!row.isFolder && row.name == selectedItemName)
    {
        selectedItemName = {};
        repaintList();
        if (onItemDeselected)
            onItemDeselected();
        return;
    }
    selectRow(index);
}

void BrowserColumn::selectRow(int index)
{
    if (!isSelectable(index))
    {
        if (onEmptyClick)
            onEmptyClick();
        return;
    }

    // A copy: the callback may refill this column.
    const auto row = items[(size_t)index];
    if (row.isFolder)
    {
        // A folder and an item are never selected at the same time. Selecting one clears the
        // other.
        selectedFolderName = row.name;
        selectedItemName = {};
        repaintList();
        if (onFolderSelected)
            onFolderSelected(row.name, row);
    }
    else
    {
        selectedItemName = row.name;
        selectedFolderName = {};
        repaintList();
        if (onItemSelected)
            onItemSelected(row.name, row);
    }
}

int BrowserColumn::highlightedRow() const
{
    int folderRow = -1;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& row = items[i];
        if (row.isInert)
            continue;
        // A matching item wins at once. A matching folder is only remembered, so a later item can
        // still take precedence.
        if (!row.isFolder && selectedItemName.isNotEmpty() && row.name == selectedItemName)
            return static_cast<int>(i);
        if (row.isFolder && folderRow < 0 && selectedFolderName.isNotEmpty() &&
            row.name == selectedFolderName)
            folderRow = static_cast<int>(i);
    }
    return folderRow;
}

void BrowserColumn::scrollRowIntoView(int index)
{
    if (index < 0 || index >= static_cast<int>(items.size()))
        return;
    const int top = rowTop(index);
    const int bottom = top + rowHeight();
    const int viewTop = viewport.getViewPositionY();
    const int viewH = viewport.getViewHeight();
    // The view scrolls only as far as needed: a row above the view goes to the top edge, a row
    // below goes to the bottom edge, and a visible row causes no scroll.
    if (top < viewTop)
        viewport.setViewPosition(viewport.getViewPositionX(), top);
    else if (bottom > viewTop + viewH)
        viewport.setViewPosition(viewport.getViewPositionX(), bottom - viewH);
}

int BrowserColumn::rowsPerPage() const
{
    // A viewport shorter than one row still counts as one row per page.
    return juce::jmax(1, viewport.getHeight() / rowHeight());
}

juce::String BrowserColumn::favoriteKeyFor(const Item& row) const
{
    // An explicit path is used first. Without one, the column's folderPath and the name make the
    // key. Failing both, the bare name is used.
    if (row.path.isNotEmpty())
        return row.path;
    if (folderPath.isNotEmpty())
        return folderPath + "/" + row.name;
    return row.name;
}

juce::String BrowserColumn::displayTextFor(const Item& row) const
{
    // Folders never get the factory prefix or the modified mark.
    if (row.isFolder)
        return row.name;
    auto text = row.isFactory && showFactoryPrefix ? "[F] " + row.name : row.name;
    // The mark needs both the name and this column's folderPath to match, so a same-named preset
    // in another category is not marked.
    if (showModified && row.name == modifiedName && folderPath == modifiedCategory)
        text += " *";
    return text;
}
