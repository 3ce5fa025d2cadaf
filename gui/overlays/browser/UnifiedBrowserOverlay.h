#pragma once

#include "gui/overlays/browser/BrowserColumn.h"
#include "gui/overlays/browser/BrowserLayout.h"
#include "managers/browser/FileMenuDataSource.h"
#include "managers/themes/ColorScheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

// The one browser for presets and kit mappings: three folder columns, the action buttons,
// the header and the info panel over one FileMenuDataSource at a time. It never touches files
// itself. The editor shows it with a source and learns of its closing through onClose.
// Message thread only.
class UnifiedBrowserOverlay : public juce::Component, private juce::Timer
{
public:
    static constexpr int columnCount = 3;
    // A press outside sooner than this after showing is the press that opened the browser.
    static constexpr juce::uint32 clickOutsideGraceMs = 100;
    static constexpr int savedFlashMs = 1500;
    static constexpr juce::uint32 deleteArmedColour = 0xffff6666;
    static constexpr juce::uint32 savedColour = 0xff4caf50;

    enum HeaderEditorMode : int
    {
        headerNone = 0,
        headerSaveAs = 1,
        headerNewFolder = 2,
        headerRenameItem = 3,
        headerRenameFolder = 4,
    };

    // Listens on the parent and all its children while the browser shows.
    class ClickOutsideDetector : public juce::MouseListener
    {
    public:
        explicit ClickOutsideDetector(UnifiedBrowserOverlay& owner)
            : overlay(owner)
        {
        }
        void mouseDown(const juce::MouseEvent& event) override;

    private:
        UnifiedBrowserOverlay& overlay;
    };

    class CloseButtonComponent : public juce::Component
    {
    public:
        CloseButtonComponent();
        ~CloseButtonComponent() override;
        void mouseDown(const juce::MouseEvent&) override;
        void paint(juce::Graphics&) override {}

        std::function<void()> onClick;
    };

    // An icon and a label that flip on a press.
    class ToggleBase : public juce::Component
    {
    public:
        ToggleBase();
        ~ToggleBase() override;
        void mouseDown(const juce::MouseEvent&) override;

        bool isOn = false;
        juce::Font font{14.0f};
        std::function<void(bool)> onToggle;

    protected:
        // The icon box's scale and top; the colour for icon and text.
        float iconScale() const;
        float iconTop() const;
        juce::Colour stateColour() const;
        void paintLabel(juce::Graphics& g, const juce::String& text) const;
    };

    class KeepOpenToggle : public ToggleBase
    {
    public:
        void paint(juce::Graphics& g) override;
    };

    class FavoritesToggle : public ToggleBase
    {
    public:
        void paint(juce::Graphics& g) override;
    };

    class InfoEditButton : public juce::Component
    {
    public:
        InfoEditButton();
        ~InfoEditButton() override;
        void mouseDown(const juce::MouseEvent&) override;
        void paint(juce::Graphics& g) override;

        bool editing = false;
        bool enabled = true;
        juce::Font font{14.0f};
        std::function<void()> onClick;
    };

    // The read-only description of the selected item: word-wrapped text that the description
    // viewport scrolls.
    class DescriptionContent : public juce::Component
    {
    public:
        void paint(juce::Graphics& g) override;
        // Takes the parent's width less room for the scroll bar and the height the text needs.
        void recalcHeight();

        juce::String text;
        juce::Font font{14.0f};
    };

    UnifiedBrowserOverlay();
    ~UnifiedBrowserOverlay() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void visibilityChanged() override;
    bool hitTest(int x, int y) override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override;

    std::function<void()> onClose;

    void showWithDataSource(FileMenuDataSource* source);
    void navigateToCurrentItem();
    void refreshColumnInPlace(int column, const juce::String& selectName);
    void refreshModifiedMarker();
    // The close sequence: cancels the name editor, stores a pending info edit, hides, tells
    // the owner.
    void closeBrowser();

    void showHeaderEditor(int mode, const juce::String& initialText, const juce::String& targetFolder,
                          int column, const juce::String& oldName, const juce::String& oldFolder);
    void hideHeaderEditor();
    // Return in the name editor and its confirm button.
    void commitHeaderEditor();
    void exitInfoEditMode();
    void updateInfoPanel();
    void createDescriptionViewer();
    void showFavoritesView();
    void updateActionButtonStates();
    void onSaveAsClicked();
    void reapplyColors(const ColorScheme& scheme);
    static void setScrollBarColour(juce::Component* component, const ColorScheme& scheme);

    int getProvenanceWarningHeight(int width);
    juce::AttributedString makeProvenanceWarningText();

    FileMenuDataSource* getDataSource() const { return dataSource; }
    BrowserColumn& getColumn(int index) { return columns[(size_t)index]; }
    const juce::String& getColumnPath(int index) const { return columnPaths[(size_t)index]; }
    const juce::String& getSelectedItemName() const { return selectedItemName; }
    const juce::String& getSelectedItemFolder() const { return selectedItemFolder; }
    bool hasUserPickedFolder() const { return userPickedFolder; }
    bool isFavouritesView() const { return favouritesView; }
    // The column the keyboard moves in: the last one pressed or moved in.
    int getActiveColumn() const { return activeColumn; }
    juce::uint32 getShownAtMs() const { return shownAtMs; }
    BrowserLayout getLayout() const { return BrowserLayout::forSize(getWidth(), getHeight()); }

    // The eight action buttons in member order.
    std::array<juce::TextButton*, BrowserLayout::actionButtonCount> getActionButtons();
    CloseButtonComponent& getCloseButton() { return closeButton; }
    KeepOpenToggle& getKeepOpenToggle() { return keepOpenToggle; }
    FavoritesToggle& getFavoritesToggle() { return favoritesToggle; }
    InfoEditButton& getInfoEditButton() { return infoEditButton; }
    ClickOutsideDetector& getClickOutsideDetector() { return clickOutsideDetector; }
    juce::TextEditor* getHeaderEditor() const { return headerEditor.get(); }
    juce::TextButton* getHeaderConfirmButton() const { return headerConfirmButton.get(); }
    int getHeaderEditorMode() const { return headerEditorMode; }
    // "Replace <name>?" while a Save As waits for a second confirm, else empty.
    const juce::String& getReplaceQuestion() const { return replaceQuestion; }
    bool isDeleteArmed() const { return deleteConfirmPending; }
    bool isSavedFlashShown() const { return savedFlash; }
    bool isInfoShown() const { return infoShown; }
    bool isInfoEditMode() const { return infoEditMode; }
    bool isInfoReadOnly() const { return infoReadOnly; }
    const juce::String& getInfoAuthor() const { return infoAuthor; }
    const juce::String& getInfoDescription() const { return infoDescription; }
    const juce::String& getProvenanceText() const { return provenanceText; }
    juce::TextEditor* getAuthorEditor() const { return authorEditor.get(); }
    juce::TextEditor* getDescriptionEditor() const { return descriptionEditor.get(); }
    juce::Viewport* getDescriptionViewport() const { return descriptionViewport.get(); }

    // The warning for an item saved by the full product.
    static const char* const provenanceWarning;

private:
    friend class ClickOutsideDetector;

    void timerCallback() override;

    void wireColumn(int index);
    void folderSelected(int column, const juce::String& name);
    void folderDeselected(int column);
    void itemSelected(int column, const juce::String& name, const BrowserColumn::Item& row);
    void itemDeselected();
    void itemDoubleClicked(int column, const juce::String& name, const BrowserColumn::Item& row);
    void emptyClicked();
    // Before column 0 is listed afresh: stores a pending info edit, then clears every column
    // path and the selected item.
    void clearSelectionForRelisting();
    // The folder an item chosen in column k lies in.
    juce::String folderForItemIn(int column, const juce::String& name, const BrowserColumn::Item& row) const;
    // Loads the selected item; keeps the browser open only with KEEP OPEN on.
    void openSelectedItem();
    void pruneStaleFavorites();

    // The action buttons (their clicks) and their helpers.
    void wireActionButtons();
    void openClicked();
    void saveClicked();
    void renameClicked();
    void newFolderClicked();
    void deleteClicked();
    void favoriteClicked();
    void randomizeClicked();
    // The column of the deepest folder the user picked that takes new entries, or -1.
    int deepestWritablePickedColumn() const;
    // True when this press only armed DELETE; false when it confirms an armed one.
    bool armDeleteOnFirstPress();
    // After a delete or rename: the source lists afresh and the view (the favourites or the
    // columns up to column, selecting selectName there) follows.
    void relistAfterChange(int column, const juce::String& selectName);
    // The last non-empty column path, or empty.
    juce::String deepestSelectedFolder() const;
    // 3, 2, 1 or 0 by the deepest non-empty column path.
    int selectionDepth() const;
    bool isFactoryEntry(const juce::String& name, const juce::String& folder) const;
    juce::String selectedFavoriteKey() const;

    // The name editor's writes.
    void commitSaveAs(const juce::String& name, const juce::String& targetFolder);
    void commitNewFolder(const juce::String& name, const juce::String& targetFolder, int column);
    void commitRenameItem(const juce::String& name, const juce::String& oldName,
                          const juce::String& oldFolder, int column);
    void commitRenameFolder(const juce::String& name, int column);
    // A refused name: the editor stays with its text selected.
    void keepHeaderEditorForCorrection();

    // The info panel's pen.
    void infoEditClicked();
    void stopListeningOutside();

    // Keyboard navigation.
    bool moveHighlight(int column, int target);
    bool stepIntoNextColumn();
    bool stepBackToPreviousColumn();

    // Painting.
    void paintHeader(juce::Graphics& g, const BrowserLayout& layout);
    void paintRules(juce::Graphics& g, const BrowserLayout& layout);
    void paintInfoPanel(juce::Graphics& g, const BrowserLayout& layout);
    void paintActionButtons(juce::Graphics& g);
    void paintActionButton(juce::Graphics& g, int index, juce::TextButton& button);

    ClickOutsideDetector clickOutsideDetector{*this};
    FileMenuDataSource* dataSource = nullptr;
    juce::uint32 shownAtMs = 0;
    CloseButtonComponent closeButton;
    juce::TextButton openButton{"OPEN"};
    juce::TextButton saveButton{"SAVE"};
    juce::TextButton saveAsButton{"SAVE AS"};
    juce::TextButton renameButton{"RENAME"};
    juce::TextButton newFolderButton{"NEW FOLDER"};
    juce::TextButton deleteButton{"DELETE"};
    juce::TextButton favoriteButton{"FAVORITE"};
    juce::TextButton randomizeButton{"RANDOMIZE"};

    bool favouritesView = false;
    KeepOpenToggle keepOpenToggle;
    FavoritesToggle favoritesToggle;
    bool deleteConfirmPending = false;
    bool savedFlash = false;
    std::array<BrowserColumn, columnCount> columns;
    std::array<juce::String, columnCount> columnPaths;
    juce::String selectedItemName;
    juce::String selectedItemFolder;
    bool userPickedFolder = false;
    int headerEditorMode = headerNone;
    juce::String headerTargetFolder;
    juce::String headerOldName;
    juce::String headerOldFolder;
    juce::String renameFolderPath;
    int headerColumn = -1;
    std::unique_ptr<juce::TextEditor> headerEditor;
    std::unique_ptr<juce::TextButton> headerConfirmButton;
    juce::String infoAuthor;
    juce::String infoDescription;
    juce::String provenanceText;
    bool infoShown = false;
    bool infoEditMode = false;
    bool infoReadOnly = false;
    std::unique_ptr<juce::TextEditor> authorEditor;
    std::unique_ptr<juce::TextEditor> descriptionEditor;
    std::unique_ptr<juce::Viewport> descriptionViewport;
    std::unique_ptr<DescriptionContent> descriptionContent;
    InfoEditButton infoEditButton;
    // The item an info edit belongs to, fixed when editing starts.
    juce::String infoEditName;
    juce::String infoEditFolder;
    juce::String replaceQuestion;
    juce::String replaceConfirmName;
    int activeColumn = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UnifiedBrowserOverlay)
};
