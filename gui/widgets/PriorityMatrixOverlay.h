#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The transparent layer over the matrix that turns presses, drags and double-clicks into
// cells. Until the first layout it has no cells and ignores everything.
class PriorityMatrixOverlay : public juce::Component
{
public:
    PriorityMatrixOverlay();

    std::function<void(int row, int column)> onCellPressed;
    std::function<void(int column)> onColumnDoubleClicked;

    void setCells(int rows, int columns, int cellWidth, int cellHeight);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

private:
    // The cell under position, or (-1, -1) outside the cells.
    juce::Point<int> cellAt(juce::Point<int> position) const;

    int rows = 0;
    int columns = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    juce::Point<int> lastCell{-1, -1};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PriorityMatrixOverlay)
};
