#pragma once

#include "managers/browser/FavoritesStore.h"
#include "managers/browser/FileMenuDataSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

// One level of the browser's folder tree: a scrolling list of rows that turns presses into
// callbacks and paints what the overlay tells it (selection, rename target, modified mark,
// factory prefix, favourite stars). Knows nothing about files. Message thread only.
class BrowserColumn : public juce::Component
{
public:
    using Item = FileMenuDataSource::Item;

    // Paints the rows and takes the presses.
    class ListContent : public juce::Component
    {
    public:
        explicit ListContent(BrowserColumn& owner);
        ~ListContent() override;

        void mouseDown(const juce::MouseEvent& event) override;
        void mouseDrag(const juce::MouseEvent& event) override;
        void mouseUp(const juce::MouseEvent& event) override;
        void mouseDoubleClick(const juce::MouseEvent& event) override;
        void paint(juce::Graphics& g) override;

        bool wasDragged() const { return dragged; }

    private:
        void paintRow(juce::Graphics& g, const juce::Font& font, int index);

        BrowserColumn& column;
        bool dragged = false;
    };

    // A press moving further than this (rounded) scrolls instead of pressing.
    static constexpr int dragThreshold = 6;

    BrowserColumn();
    ~BrowserColumn() override;

    void parentHierarchyChanged() override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

    // Each callback gets the pressed row's name and the row itself.
    std::function<void(const juce::String& name, const Item& row)> onFolderSelected;
    std::function<void()> onFolderDeselected;
    std::function<void(const juce::String& name, const Item& row)> onItemSelected;
    std::function<void()> onItemDeselected;
    std::function<void(const juce::String& name, const Item& row)> onItemDoubleClicked;
    std::function<void()> onEmptyClick;

    void setItems(const std::vector<Item>& newItems, const juce::String& itemToSelect,
                  const juce::String& folderToSelect);
    void clear();

    // Sizes the list for the current rows, scale and viewport.
    void resizeListContent();

    // Row geometry.
    static int rowHeightFor(float layoutScale);
    int rowHeight() const { return rowHeightFor(scale); }
    // The first index whose row is an item after a folder row; the gap row lies before it.
    std::optional<int> boundaryIndex() const { return boundary; }
    int rowTop(int index) const;
    int contentHeight() const;
    // The row under y (list coordinates), or -1.
    int rowAt(int y) const;

    // The press rules of one released, undragged press on row index (-1: empty space).
    void pressRow(int index);
    // A press that selects row index whatever its state: the keyboard's moves and the
    // re-selection of a folder. Inert rows and -1 count as empty space.
    void selectRow(int index);
    // The highlighted row (the item first when both are), or -1.
    int highlightedRow() const;
    bool isSelectable(int index) const;
    void scrollRowIntoView(int index);
    // Whole rows the viewport shows at once, at least 1.
    int rowsPerPage() const;

    const std::vector<Item>& getItems() const { return items; }
    ListContent& getListContent() { return listContent; }
    juce::Viewport& getViewport() { return viewport; }

    // The favourites key a row is starred by.
    juce::String favoriteKeyFor(const Item& row) const;
    // The row's text as painted: factory prefix and modified mark applied.
    juce::String displayTextFor(const Item& row) const;

    juce::String selectedItemName;
    juce::String selectedFolderName;
    juce::String editName;
    bool editIsFolder = false;
    bool editTarget = false;
    float scale = 1.0f;
    FavoritesStore* favoritesStore = nullptr;
    juce::String folderPath;
    juce::String modifiedName;
    juce::String modifiedCategory;
    bool showModified = false;
    bool showFactoryPrefix = false;

private:
    void repaintList();
    void findBoundary();

    std::vector<Item> items;
    std::optional<int> boundary;
    ListContent listContent{*this};
    juce::Viewport viewport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BrowserColumn)
};
