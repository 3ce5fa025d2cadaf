#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// The settings overlay's choice box. Closed, it shows only the selected option's label; a
// press (or Return, Space or Down while it has the keyboard focus) opens a modal list
// directly below it on the window's top-level component, ending at least 5 pixels above the
// bottom of the editor's root content. Choosing a row reports the row's id through onChange.
class SettingsDropdown : public juce::Component
{
public:
    struct Option
    {
        int id = 0;
        juce::String label;

        bool operator==(const Option&) const = default;
    };

    class DropdownList;

    static constexpr const char* guiRootId = "zqrMivoGuiRoot";
    static constexpr int listBottomMargin = 5;
    static constexpr int listInset = 2;
    static constexpr int minimumRowHeight = 22;
    static constexpr int dragThreshold = 6;
    static constexpr float initialFontHeight = 14.0f;

    SettingsDropdown();
    ~SettingsDropdown() override;

    // After the user chose a row; the selection is already updated and repainted.
    std::function<void(int)> onChange;

    void setOptions(std::vector<Option> newOptions);
    const std::vector<Option>& getOptions() const noexcept { return options; }
    // Never calls onChange; an id no option has shows an empty box.
    void setSelectedId(int id);
    int getSelectedId() const noexcept { return selectedId; }
    // The label of the first option with the selected id; empty when none has it.
    juce::String getSelectedLabel() const;
    void setTextColour(juce::Colour colour);
    juce::Colour getTextColour() const noexcept { return textColour; }
    void setFont(const juce::Font& newFont);
    const juce::Font& getFont() const noexcept { return font; }

    // Opens the list (Algorithms of the overlay's dropdown). Does nothing while a list exists.
    void showDropdown();
    // The open list, or a dismissed one whose clean-up has not run yet; null when closed.
    DropdownList* getPopup() const noexcept { return popup.get(); }

    // max(trunc(1.8 x the font's height), 22): 25 for the 14-point font.
    static int rowHeightFor(const juce::Font& font);

    void mouseDown(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void paint(juce::Graphics& g) override;

private:
    std::unique_ptr<DropdownList> popup;
    std::vector<Option> options;
    int selectedId = 0;
    juce::Colour textColour{juce::Colours::transparentBlack};
    juce::Font font{initialFontHeight};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SettingsDropdown)
};

// The open list: modal, on the top-level component, taking the keyboard focus. Options,
// selection and font are copies taken when it opened.
class SettingsDropdown::DropdownList : public juce::Component
{
public:
    class ListContent;

    DropdownList(std::vector<Option> options, int selectedId, const juce::Font& font);
    ~DropdownList() override;

    std::function<void(int)> onSelect;
    std::function<void()> onDismiss;
    // Takes the keyboard focus back when the list closes, while it is on screen.
    juce::Component::SafePointer<juce::Component> focusReturn;

    // Leaves the modal state, hides the list and takes it off its parent; posts onDismiss.
    // Only the first call does anything.
    void dismiss();
    bool isDismissed() const noexcept { return dismissed; }

    const std::vector<Option>& getOptions() const noexcept { return options; }
    int getSelectedId() const noexcept { return selectedId; }
    int getHoverIndex() const noexcept { return hoverIndex; }
    int getRowHeight() const noexcept { return rowHeight; }
    const juce::Font& getFont() const noexcept { return font; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    ListContent& getContent() noexcept { return *content; }

    // Highlights row (clamped to the rows) and scrolls it into view.
    void moveHighlightTo(int row);
    // Chooses the row (a valid row only) and dismisses the list.
    void chooseRow(int row);
    void setHoverIndex(int row);

    void paint(juce::Graphics& g) override;
    void resized() override;
    void inputAttemptWhenModal() override;
    bool keyPressed(const juce::KeyPress& key) override;

private:
    int rowOfSelection() const;

    std::vector<Option> options;
    int selectedId;
    juce::Font font;
    int rowHeight;
    int hoverIndex = -1;
    bool dismissed = false;
    std::unique_ptr<ListContent> content;
    juce::Viewport viewport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DropdownList)
};

// Draws the rows and takes the mouse; the row chosen is the one under the press.
class SettingsDropdown::DropdownList::ListContent : public juce::Component
{
public:
    explicit ListContent(DropdownList& owner);

    bool wasDragged() const noexcept { return dragged; }

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

private:
    DropdownList& list;
    bool dragged = false;
};
