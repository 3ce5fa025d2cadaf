/*
 * Shows and drives the open list of a SettingsDropdown. DropdownList puts a ListContent, holding
 * one row per option and rowHeight pixels per row, inside a viewport that scrolls only vertically.
 * The mouse and the arrow keys move hoverIndex. chooseRow reports the row's id through onSelect
 * and then dismisses the list. dismiss runs once: it leaves the modal state, hands the focus back,
 * detaches the list and posts onDismiss. A press outside the modal list posts a dismissal for
 * after that press is delivered.
 */
#include "gui/look/SchemeColourId.h"
#include "gui/look/SchemeColours.h"
#include "gui/overlays/settings/SettingsDropdown.h"

#include <cmath>

namespace
{
// Radius shared by the list's background fill and its border.
constexpr float dropdownListCornerSize = 6.0f;
// Gap left and right of each row's label, so the text area is the row's width minus 24.
constexpr int dropdownRowTextInset = 12;

// Halves go up: a press at y 24.5 counts as pixel 25.
int nearestWholePixel(float y)
{
    return static_cast<int>(std::floor(y + 0.5f));
}
} // namespace

SettingsDropdown::DropdownList::DropdownList(std::vector<Option> listOptions, int selected,
                                             const juce::Font& listFont)
    : options(std::move(listOptions))
    , selectedId(selected)
    , font(listFont)
    , rowHeight(SettingsDropdown::rowHeightFor(listFont))
    , content(std::make_unique<ListContent>(*this))
{
    // Keys reach the list only while it holds the focus; toFront(true) gives it only to a
    // component that wants it.
    setWantsKeyboardFocus(true);
    // Hover starts on the selected row, or -1 when no option has that id; Down then goes to row 0
    // (-1 + 1).
    hoverIndex = rowOfSelection();

    // Vertical bar only; resized narrows the content by the bar's thickness when the rows
    // overflow.
    viewport.setScrollBarsShown(true, false);
    // Drag-scrolling works for every input type; ListContent's dragged flag keeps such a drag from
    // choosing a row.
    viewport.setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::all);
    // false: the viewport does not own the content; the unique_ptr member does.
    viewport.setViewedComponent(content.get(), false);
    addAndMakeVisible(viewport);
}

SettingsDropdown::DropdownList::~DropdownList()
{
    // viewport is declared after content and is destroyed first, so it is detached here while
    // content still exists.
    viewport.setViewedComponent(nullptr, false);
}

// Linear search; the first option with the selected id wins, -1 when none has it.
int SettingsDropdown::DropdownList::rowOfSelection() const
{
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].id == selectedId)
            return static_cast<int>(i);
    return -1;
}

void SettingsDropdown::DropdownList::dismiss()
{
    // chooseRow, Escape and the posted outside-press call can each reach here; the flag makes the
    // later calls no-ops.
    if (dismissed)
        return;
    dismissed = true;
    // false checks for modal state at any depth, not only as the foremost modal component.
    if (isCurrentlyModal(false))
        exitModalState(0);
    // Before the list goes: the framework would hand the focus to the top-level component,
    // and the keys (a second Escape, Tab) belong to the control the list came from.
    if (auto* owner = focusReturn.getComponent();
        owner != nullptr && owner->isShowing() && hasKeyboardFocus(true))
        owner->grabKeyboardFocus();
    // Hidden and taken off its parent, but not deleted here; the object lives until whoever owns
    // it frees it.
    setVisible(false);
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
    // Posted, so the handler runs only after this call and its caller (chooseRow, keyPressed) have
    // returned.
    if (onDismiss)
        juce::MessageManager::callAsync(onDismiss);
}

// The framework delivers the press to its target after all when this call ends the modal
// state, so the list closes just after the press: a press outside only closes the list.
void SettingsDropdown::DropdownList::inputAttemptWhenModal()
{
    // The SafePointer turns the posted call into a no-op if the list has been deleted before it
    // runs.
    juce::MessageManager::callAsync(
        [safe = juce::Component::SafePointer<DropdownList>(this)]
        {
            if (auto* list = safe.getComponent())
                list->dismiss();
        });
}

// Repaints only on a real change, so mouse moves within one row cost nothing.
void SettingsDropdown::DropdownList::setHoverIndex(int row)
{
    if (row == hoverIndex)
        return;
    hoverIndex = row;
    content->repaint();
}

void SettingsDropdown::DropdownList::moveHighlightTo(int row)
{
    const int count = static_cast<int>(options.size());
    if (count == 0)
        return;
    // With 5 rows, 7 clamps to 4 and -1 to 0.
    const int clamped = juce::jlimit(0, count - 1, row);
    setHoverIndex(clamped);

    // Scrolls the least needed: rowHeight 25, row 4 spans 100 to 125; with view top 0 and height
    // 80, the view moves to 125 - 80 = 45.
    const int top = clamped * rowHeight;
    const int bottom = top + rowHeight;
    const int viewTop = viewport.getViewPositionY();
    const int viewHeight = viewport.getViewHeight();
    if (top < viewTop)
        viewport.setViewPosition(0, top);
    else if (bottom > viewTop + viewHeight)
        viewport.setViewPosition(0, bottom - viewHeight);
}

void SettingsDropdown::DropdownList::chooseRow(int row)
{
    // A row past the last option (a press below the rows) or -1 (nothing highlighted) only closes
    // the list.
    if (row >= 0 && row < static_cast<int>(options.size()) && onSelect)
        onSelect(options[static_cast<std::size_t>(row)].id);
    dismiss();
}

bool SettingsDropdown::DropdownList::keyPressed(const juce::KeyPress& key)
{
    // -1 with no options; moveHighlightTo ignores every move then.
    const int last = static_cast<int>(options.size()) - 1;
    if (key == juce::KeyPress::escapeKey)
        dismiss();
    else if (key == juce::KeyPress::upKey)
        moveHighlightTo(hoverIndex < 0 ? 0 : hoverIndex - 1);
    else if (key == juce::KeyPress::downKey)
        moveHighlightTo(hoverIndex + 1);
    else if (key == juce::KeyPress::homeKey)
        moveHighlightTo(0);
    else if (key == juce::KeyPress::endKey)
        moveHighlightTo(last);
    else if (key == juce::KeyPress::returnKey || key == juce::KeyPress::spaceKey)
        chooseRow(hoverIndex);
    // Every key stays with the open list: none may reach the controls it covers.
    return true;
}

void SettingsDropdown::DropdownList::paint(juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    // Background first, then a 1-pixel border on half-pixel coordinates so the stroke lands on
    // whole pixels.
    g.setColour(findSchemeColour(*this, SchemeColourId::background));
    g.fillRoundedRectangle(area, dropdownListCornerSize);
    g.setColour(findSchemeColour(*this, SchemeColourId::border));
    g.drawRoundedRectangle(juce::Rectangle<float>(0.5f, 0.5f, juce::jmax(area.getWidth() - 1.0f, 0.0f),
                                                  juce::jmax(area.getHeight() - 1.0f, 0.0f)),
                           dropdownListCornerSize, 1.0f);
}

void SettingsDropdown::DropdownList::resized()
{
    viewport.setBounds(getLocalBounds().reduced(SettingsDropdown::listInset));
    // 16 options at 25 pixels give 400; if that exceeds the viewport, the rows give up the scroll
    // bar's width so none lies under it.
    const int contentHeight = static_cast<int>(options.size()) * rowHeight;
    int contentWidth = viewport.getWidth();
    if (contentHeight > viewport.getHeight())
        contentWidth -= viewport.getScrollBarThickness();
    content->setSize(juce::jmax(0, contentWidth), contentHeight);
}

SettingsDropdown::DropdownList::ListContent::ListContent(DropdownList& owner)
    : list(owner)
{
}

void SettingsDropdown::DropdownList::ListContent::mouseMove(const juce::MouseEvent& event)
{
    // y 49.6 rounds to 50, and 50 / 25 gives row 2; below the last row the index passes the count
    // and paint highlights nothing.
    list.setHoverIndex(nearestWholePixel(event.position.y) / list.getRowHeight());
}

void SettingsDropdown::DropdownList::ListContent::mouseExit(const juce::MouseEvent&)
{
    // Set directly rather than through setHoverIndex, then this content repaints itself.
    list.hoverIndex = -1;
    repaint();
}

void SettingsDropdown::DropdownList::ListContent::mouseDown(const juce::MouseEvent&)
{
    // Each press starts as a potential choice until it moves too far.
    dragged = false;
}

void SettingsDropdown::DropdownList::ListContent::mouseDrag(const juce::MouseEvent& event)
{
    // More than 6 pixels from the press counts as a scroll, never a choice.
    if (event.getDistanceFromDragStart() > SettingsDropdown::dragThreshold)
        dragged = true;
}

void SettingsDropdown::DropdownList::ListContent::mouseUp(const juce::MouseEvent& event)
{
    if (dragged)
        return;
    // Uses where the press began, not where it ended: a press at y 60 with 25-pixel rows chooses
    // row 2.
    const int row = nearestWholePixel(event.mouseDownPosition.y) / list.getRowHeight();
    list.chooseRow(row);
}

void SettingsDropdown::DropdownList::ListContent::paint(juce::Graphics& g)
{
    const int rowPixels = list.getRowHeight();
    const auto& rows = list.getOptions();
    // The selected row's colour takes priority over the hover colour on the same row.
    const auto selected = findSchemeColour(*this, SchemeColourId::fillLighter);
    const auto hovered = findSchemeColour(*this, SchemeColourId::fillLight).darker(0.06f);
    const auto plain = findSchemeColour(*this, SchemeColourId::background);
    const auto text = findSchemeColour(*this, SchemeColourId::textPrimary);
    g.setFont(list.getFont());

    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    {
        const auto& option = rows[static_cast<std::size_t>(i)];
        const juce::Rectangle<int> row(0, i * rowPixels, getWidth(), rowPixels);
        g.setColour(option.id == list.getSelectedId() ? selected
                    : i == list.getHoverIndex()       ? hovered
                                                      : plain);
        g.fillRect(row);
        g.setColour(text);
        // true puts an ellipsis on labels wider than the inset text area; jmax keeps that area
        // from a negative width.
        g.drawText(option.label,
                   juce::Rectangle<int>(dropdownRowTextInset, row.getY(),
                                        juce::jmax(getWidth() - 2 * dropdownRowTextInset, 0), rowPixels),
                   juce::Justification::centredLeft, true);
    }
}
