/*
 * A dropdown opened by click or key whose list is a separate DropdownList, added to the top-level
 * component and made modal. At most one list exists, held in popup: a click while open dismisses
 * it, and picking an option sets selectedId, repaints and calls onChange. Dismissal releases the
 * list through a callback guarded by a SafePointer, and the destructor also takes the list out of
 * modal state and releases it. The list opens below the control, cut short to stay
 * listBottomMargin above the GUI root's bottom edge.
 */
#include "gui/overlays/settings/SettingsDropdown.h"

#include "gui/look/SchemeColourId.h"
#include "gui/look/SchemeColours.h"

#include <cmath>

namespace
{
// The bottom edge, in top's coordinates, that an open list must stay 5 pixels above: the
// editor's root content, or the top-level component itself when the dropdown is not in one.
int dropdownListLimit(juce::Component& dropdown, juce::Component& top)
{
    for (auto* c = &dropdown; c != nullptr; c = c->getParentComponent())
        if (c->getComponentID() == SettingsDropdown::guiRootId)
            return top.getLocalArea(c, c->getLocalBounds()).getBottom();
    return top.getHeight();
}
} // namespace

SettingsDropdown::SettingsDropdown()
{
    // Clicks are taken by the dropdown itself, not by any child.
    setInterceptsMouseClicks(true, false);
    setWantsKeyboardFocus(true);
}

SettingsDropdown::~SettingsDropdown()
{
    if (popup != nullptr)
    {
        // A list that is still modal leaves modal state before it is destroyed, so no modal state
        // outlasts it.
        if (popup->isCurrentlyModal(false))
            popup->exitModalState(0);
        // The list is detached from the look-and-feel given in showDropdown before it is released.
        popup->setLookAndFeel(nullptr);
        popup.reset();
    }
}

void SettingsDropdown::setOptions(std::vector<Option> newOptions)
{
    options = std::move(newOptions);
    repaint();
}

void SettingsDropdown::setSelectedId(int id)
{
    selectedId = id;
    repaint();
}

juce::String SettingsDropdown::getSelectedLabel() const
{
    for (const auto& option : options)
        if (option.id == selectedId)
            return option.label;
    return {};
}

void SettingsDropdown::setTextColour(juce::Colour colour)
{
    textColour = colour;
    repaint();
}

void SettingsDropdown::setFont(const juce::Font& newFont)
{
    font = newFont;
}

int SettingsDropdown::rowHeightFor(const juce::Font& f)
{
    // Rows are 1.8 times the font height, never below minimumRowHeight; a 14-pixel font gives 25.
    return juce::jmax(static_cast<int>(1.8f * f.getHeight()), minimumRowHeight);
}

void SettingsDropdown::mouseDown(const juce::MouseEvent&)
{
    // A click toggles: it dismisses an open list, or opens one.
    if (popup != nullptr)
        popup->dismiss();
    else
        showDropdown();
}

bool SettingsDropdown::keyPressed(const juce::KeyPress& key)
{
    const bool opens =
        key == juce::KeyPress::returnKey || key == juce::KeyPress::spaceKey || key == juce::KeyPress::downKey;
    // Return, Space and Down open the list; while it is open they are still consumed, but nothing
    // reopens.
    if (!opens)
        return false;
    if (popup == nullptr)
        showDropdown();
    return true;
}

void SettingsDropdown::showDropdown()
{
    if (popup != nullptr)
        return;

    popup = std::make_unique<DropdownList>(options, selectedId, font);
    popup->onSelect = [this](int id)
    {
        selectedId = id;
        repaint();
        if (onChange)
            onChange(id);
    };
    // The list dismisses itself from inside its own event handling, so it is destroyed
    // later; the dropdown may be gone by then.
    popup->onDismiss = [safe = juce::Component::SafePointer<SettingsDropdown>(this), list = popup.get()]
    {
        auto* dropdown = safe.getComponent();
        // Nothing happens if the dropdown is gone or holds a different list than the one
        // dismissed.
        if (dropdown == nullptr || dropdown->popup == nullptr || dropdown->popup.get() != list)
            return;
        dropdown->popup->setLookAndFeel(nullptr);
        dropdown->popup.reset();
    };
    popup->focusReturn = this;
    popup->setLookAndFeel(&getLookAndFeel());

    auto* top = getTopLevelComponent();
    // The control's area is taken into top-level coordinates, because the list becomes a child of
    // the top-level component.
    const auto r = top->getLocalArea(this, getLocalBounds());
    const int limit = dropdownListLimit(*this, *top);
    const int wanted = static_cast<int>(options.size()) * rowHeightFor(font) + 2 * listInset;
    // The list is cut to fit above the limit; with a limit of 600, a control bottom of 500 and a
    // margin of 5, it is at most 95 high, and a negative room becomes 0.
    const int height = juce::jmin(wanted, limit - r.getBottom() - listBottomMargin);
    popup->setBounds(r.getX(), r.getBottom(), juce::jmax(0, r.getWidth() - 2), juce::jmax(0, height));

    popup->getViewport().getVerticalScrollBar().setColour(
        juce::ScrollBar::thumbColourId, findSchemeColour(*this, SchemeColourId::border).brighter(0.01f));

    popup->setVisible(true);
    top->addChildComponent(*popup);
    // The list goes modal without taking focus and without deletion on dismiss, so popup keeps
    // ownership of it.
    popup->enterModalState(false, nullptr, false);
    popup->toFront(true);
    // A row already under the mouse is highlighted at once.
    if (popup->getHoverIndex() >= 0)
        popup->moveHighlightTo(popup->getHoverIndex());
}

void SettingsDropdown::paint(juce::Graphics& g)
{
    g.setColour(textColour);
    g.setFont(font);
    g.drawText(getSelectedLabel(), juce::Rectangle<int>(2, 0, juce::jmax(getWidth() - 4, 0), getHeight()),
               juce::Justification::centredLeft, true);
}
