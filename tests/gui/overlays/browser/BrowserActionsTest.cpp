/*
 * Exercises the preset browser overlay inside a full editor: its action buttons, header name
 * editor, info panel and favourites view. All of them work on the real preset adapter over a fresh
 * user folder and a Trash folder under the test home. SetUp loads the factory Init preset and
 * opens the editor. Each test then opens the browser, selects rows with pressRowNamed, and fires
 * buttons or keys through helpers that run posted calls, so the checks see the finished action.
 * Results are read from the files on disk, the Trash's info records, the favourites store and the
 * browser's getters, and a scoped file-size limit makes writes fail as on a full disk.
 */
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"
#include "managers/browser/MidiMappingMenuAdapter.h"
#include "managers/browser/PresetMenuAdapter.h"
#include "managers/presets/PresetManager.h"
#include "managers/storage/StorageManager.h"
#include "tests/gui/support/GuiTestBed.h"
#include "tests/managers/browser/BrowserTestSupport.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <vector>

using namespace mivo::gui_test;

// The browser's buttons, name editor, info panel and favourites view in the editor, on the
// real adapters over a fresh data folder and Trash, driven by clicks and typed keys.
namespace
{
// These are positions in getActionButtons, and button() casts them straight to an index.
enum ActionButton
{
    openAction,
    saveAction,
    saveAsAction,
    renameAction,
    newFolderAction,
    deleteAction,
    favoriteAction,
    randomizeAction
};

// Lets writes of more than a few bytes fail with EFBIG, as on a full disk.
class ActionsFileSizeLimit
{
public:
    explicit ActionsFileSizeLimit(rlim_t bytes)
    {
        // SIGXFSZ is ignored first, so an oversized write returns EFBIG instead of the signal's
        // default action ending the process. The current limits are saved, and only the soft limit
        // is lowered.
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restores the saved limits; the signal stays ignored afterwards.
    ~ActionsFileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved); }

private:
    rlimit saved{};
};

class BrowserActions : public GuiTestBed
{
protected:
    void SetUp() override
    {
        auto& p = makeProcessor();
        // The factory Init preset is loaded before the editor opens, so the browser starts with a
        // factory item as the current one.
        ASSERT_TRUE(p.presetManager->loadPreset("[Factory] Init", {}));
        editor = openEditor();
        browser = editor->getBrowserOverlay();
        presets = editor->getPresetMenuAdapter();
        ASSERT_NE(browser, nullptr);
        ASSERT_NE(presets, nullptr);
    }

    // The editor is destroyed here, at the end of each test, rather than left to the fixture's own
    // teardown.
    void TearDown() override { editor.reset(); }

    // This is the storage singleton's user preset folder, and addPreset and the file checks all
    // resolve paths against it.
    static juce::File userRoot() { return StorageManager::getInstance().getPresetsUserDirectory(); }

    juce::TextButton& button(ActionButton which) { return *browser->getActionButtons()[(size_t)which]; }

    // A click as the framework delivers it: posted, then run.
    void clickButton(ActionButton which)
    {
        // triggerClick posts the click, and running the posted calls makes the action happen
        // before the next line.
        button(which).triggerClick();
        mivo::test::runCallsPostedSoFar();
    }

    void pressRowNamed(int column, const juce::String& name)
    {
        // Presses the first row whose name matches. A missing name records a failure but lets the
        // test run on.
        const auto& rows = browser->getColumn(column).getItems();
        for (int i = 0; i < (int)rows.size(); ++i)
            if (rows[(size_t)i].name == name)
            {
                browser->getColumn(column).pressRow(i);
                return;
            }
        ADD_FAILURE() << "no row " << name << " in column " << column;
    }

    juce::StringArray names(int column)
    {
        juce::StringArray result;
        for (const auto& row : browser->getColumn(column).getItems())
            result.add(row.name);
        return result;
    }

    void typeIntoHeader(const juce::String& text)
    {
        // Each character goes in as its own key press, so it meets the same filtering a typed key
        // does.
        auto* nameEditor = browser->getHeaderEditor();
        ASSERT_NE(nameEditor, nullptr);
        for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
            nameEditor->keyPressed(juce::KeyPress(static_cast<int>(*p), 0, *p));
    }

    void confirmHeader()
    {
        ASSERT_NE(browser->getHeaderEditor(), nullptr);
        // Return confirms the header editor, and the work it posts runs before the helper returns.
        browser->getHeaderEditor()->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        mivo::test::runCallsPostedSoFar();
    }

    juce::File addPreset(const juce::String& relativePath, const juce::String& extra = {})
    {
        // Writes a minimal preset file, with any extra root attributes and with its folders
        // created on the way, then rescans so the adapter lists it.
        const auto file = userRoot().getChildFile(relativePath);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE(file.replaceWithText("<KorvelZQRMivo" + extra +
                                         "><PARAM id=\"map_x\" value=\"3\"/></KorvelZQRMivo>"));
        presets->rescan();
        return file;
    }

    juce::StringArray trashedPaths() const
    {
        juce::StringArray paths;
        // Each .trashinfo record in the home's Trash info folder holds the original location on a
        // percent-encoded Path= line, following the freedesktop Trash layout. These lines are
        // decoded and collected.
        for (const auto& entry : juce::RangedDirectoryIterator(
                 home.path().getChildFile(".local/share/Trash/info"), false, "*.trashinfo"))
            for (const auto& line : juce::StringArray::fromLines(entry.getFile().loadFileAsString()))
                if (line.startsWith("Path="))
                    paths.add(juce::URL::removeEscapeChars(line.fromFirstOccurrenceOf("=", false, false)));
        return paths;
    }

    std::unique_ptr<KorvelZQRMivoEditor> editor;
    UnifiedBrowserOverlay* browser = nullptr;
    PresetMenuAdapter* presets = nullptr;
};
} // namespace

TEST_F(BrowserActions, EnabledStatesFollowTheCurrentItemAndTheSelection)
{
    editor->togglePresetBrowser();
    EXPECT_FALSE(button(saveAction).isEnabled()) << "a factory preset is loaded";
    EXPECT_TRUE(button(saveAsAction).isEnabled());

    // The factory item selected: readable, not writable.
    EXPECT_EQ(browser->getSelectedItemName(), "[Factory] Init");
    EXPECT_FALSE(button(deleteAction).isEnabled());
    EXPECT_FALSE(button(renameAction).isEnabled());
    EXPECT_TRUE(button(openAction).isEnabled());
    EXPECT_TRUE(button(favoriteAction).isEnabled());

    // The folder is made through the adapter. Closing and reopening the browser makes it list the
    // rescanned tree.
    ASSERT_TRUE(presets->createFolder("Mine", {}));
    presets->rescan();
    editor->togglePresetBrowser();
    editor->togglePresetBrowser();
    pressRowNamed(0, "Mine");
    EXPECT_TRUE(button(newFolderAction).isEnabled());
    EXPECT_TRUE(button(deleteAction).isEnabled());
    EXPECT_TRUE(button(renameAction).isEnabled());

    // [Factory] Simple is a factory folder: nothing can be made in it, renamed or deleted, and it
    // cannot be opened as a preset.
    pressRowNamed(0, "[Factory] Simple");
    EXPECT_FALSE(button(newFolderAction).isEnabled());
    EXPECT_FALSE(button(renameAction).isEnabled());
    EXPECT_FALSE(button(deleteAction).isEnabled());
    EXPECT_FALSE(button(openAction).isEnabled());
}

TEST_F(BrowserActions, DeleteArmsFirstThenTrashesTheFileAndDropsItsFavourite)
{
    const auto file = addPreset("Mine/Doomed.xml");
    presets->getFavoritesStore()->toggleFavorite("Mine/Doomed");
    editor->togglePresetBrowser();
    pressRowNamed(0, "Mine");
    pressRowNamed(1, "Doomed");

    // The first click only arms the delete, and the file stays.
    clickButton(deleteAction);
    EXPECT_TRUE(browser->isDeleteArmed());
    EXPECT_TRUE(file.existsAsFile());

    // A new selection disarms.
    browser->getColumn(1).pressRow(0);
    // Pressing another row and then Doomed again clears the armed state.
    pressRowNamed(1, "Doomed");
    EXPECT_FALSE(browser->isDeleteArmed());

    // Two clicks, arming and then confirming, move the file to the Trash, drop its favourite key,
    // remove the row and clear the selection.
    clickButton(deleteAction);
    clickButton(deleteAction);
    EXPECT_FALSE(file.exists());
    EXPECT_TRUE(trashedPaths().contains(file.getFullPathName()));
    EXPECT_FALSE(presets->getFavoritesStore()->isFavorite("Mine/Doomed"));
    EXPECT_FALSE(names(1).contains("Doomed"));
    EXPECT_EQ(browser->getSelectedItemName(), "");
}

TEST_F(BrowserActions, AFailedDeleteKeepsTheFavourite)
{
    const auto file = addPreset("Kept.xml");
    presets->getFavoritesStore()->toggleFavorite("Kept");
    editor->togglePresetBrowser();
    pressRowNamed(0, "Kept");
    // The Trash cannot be made: a file stands where its folder would go.
    const auto trash = home.path().getChildFile(".local/share/Trash");
    // Any existing Trash folder is removed before the blocking file is written in its place.
    trash.deleteRecursively();
    ASSERT_TRUE(trash.replaceWithText("not a folder"));

    clickButton(deleteAction);
    clickButton(deleteAction);
    // The file did not leave, so its favourite is kept too.
    EXPECT_TRUE(file.existsAsFile());
    EXPECT_TRUE(presets->getFavoritesStore()->isFavorite("Kept"));
}

TEST_F(BrowserActions, DeletingAFolderClearsTheDeeperColumns)
{
    addPreset("Mine/Deep/Inside.xml");
    editor->togglePresetBrowser();
    pressRowNamed(0, "Mine");
    pressRowNamed(1, "Deep");
    ASSERT_EQ(names(2), juce::StringArray("Inside"));
    // Mine is pressed again, twice, before the delete, so that the folder itself is the item that
    // Delete acts on.
    pressRowNamed(0, "Mine");
    pressRowNamed(0, "Mine");

    clickButton(deleteAction);
    clickButton(deleteAction);
    EXPECT_FALSE(userRoot().getChildFile("Mine").exists());
    // Deleting the folder empties the column path and both deeper columns instead of leaving Deep
    // and Inside listed.
    EXPECT_EQ(browser->getColumnPath(0), "");
    EXPECT_TRUE(browser->getColumn(1).getItems().empty());
    EXPECT_TRUE(browser->getColumn(2).getItems().empty());
    EXPECT_FALSE(names(0).contains("Mine"));
}

TEST_F(BrowserActions, SaveShowsSavedForItsTimeAndAFullDiskKeepsTheOldFile)
{
    const auto file = addPreset("Mine.xml");
    ASSERT_TRUE(presets->loadItem("Mine", {}));
    editor->togglePresetBrowser();
    ASSERT_TRUE(button(saveAction).isEnabled());

    clickButton(saveAction);
    EXPECT_TRUE(browser->isSavedFlashShown());
    // Saved shows for 1500 ms from the latest save. It still shows 1000 ms after the second save
    // and is gone 1900 ms after it.
    mivo::test::pumpMessages(1000);
    clickButton(saveAction);
    mivo::test::pumpMessages(1000);
    EXPECT_TRUE(browser->isSavedFlashShown()) << "1500 ms run from the second save";
    mivo::test::pumpMessages(900);
    EXPECT_FALSE(browser->isSavedFlashShown());

    const auto before = file.loadFileAsString();
    {
        // With writes capped at 16 bytes the save fails, no Saved flash appears, and the file on
        // disk keeps its old text.
        ActionsFileSizeLimit full(16);
        clickButton(saveAction);
    }
    EXPECT_FALSE(browser->isSavedFlashShown());
    EXPECT_EQ(file.loadFileAsString(), before);
}

TEST_F(BrowserActions, SaveAsFromTheFactoryInitWritesAUserCopyAtTheRoot)
{
    addPreset("Mine/Other.xml");
    editor->togglePresetBrowser();
    pressRowNamed(0, "[Factory] Simple");
    // With a factory folder picked, Save As aims at the root, and column 0 is marked as the column
    // where the copy will land.
    clickButton(saveAsAction);
    ASSERT_EQ(browser->getHeaderEditorMode(), UnifiedBrowserOverlay::headerSaveAs);
    EXPECT_TRUE(browser->getColumn(0).editTarget) << "a factory folder is never the target";

    // The leading and trailing spaces are trimmed, so the file becomes Copy.xml.
    typeIntoHeader(" Copy ");
    confirmHeader();
    const auto copy = userRoot().getChildFile("Copy.xml");
    ASSERT_TRUE(copy.existsAsFile());
    const auto xml = juce::parseXML(copy);
    ASSERT_NE(xml, nullptr);
    // The copy carries the User author and the factory preset's description, and it becomes the
    // current item.
    EXPECT_EQ(xml->getStringAttribute("author"), "User");
    EXPECT_EQ(xml->getChildByName("Description")->getAllSubText(), "Every parameter at its default value.");
    EXPECT_EQ(presets->getCurrentItemName(), "Copy");
    EXPECT_EQ(browser->getHeaderEditor(), nullptr);
}

TEST_F(BrowserActions, SaveAsOntoAnExistingItemAsksFirst)
{
    const auto existing = addPreset("Taken.xml");
    const auto before = existing.loadFileAsString();
    editor->togglePresetBrowser();

    clickButton(saveAsAction);
    typeIntoHeader("Taken");
    confirmHeader();
    // Confirming onto a taken name only asks. A second confirm while the question stands replaces
    // the file.
    EXPECT_EQ(browser->getReplaceQuestion(), "Replace Taken?");
    ASSERT_NE(browser->getHeaderEditor(), nullptr) << "the editor stays";
    EXPECT_EQ(existing.loadFileAsString(), before);

    confirmHeader();
    EXPECT_NE(existing.loadFileAsString(), before);
    EXPECT_EQ(browser->getHeaderEditor(), nullptr);
}

TEST_F(BrowserActions, AFailedSaveAsKeepsTheLoadedItemsMetadata)
{
    addPreset("Mine.xml", " author=\"Ann\"");
    ASSERT_TRUE(presets->loadItem("Mine", {}));
    editor->togglePresetBrowser();
    // A folder where the new file would go: the write fails.
    ASSERT_TRUE(userRoot().getChildFile("Blocked.xml").createDirectory());

    clickButton(saveAsAction);
    typeIntoHeader("Blocked");
    confirmHeader();
    // After the failed write, the loaded item's author and name stay as they were.
    EXPECT_EQ(presets->getCurrentItemMetadata().author, "Ann");
    EXPECT_EQ(presets->getCurrentItemName(), "Mine");
}

TEST_F(BrowserActions, TheNameEditorFiltersTrimsAndRefusesUnsafeNames)
{
    editor->togglePresetBrowser();
    clickButton(saveAsAction);
    auto* nameEditor = browser->getHeaderEditor();
    ASSERT_NE(nameEditor, nullptr);
    typeIntoHeader("abc");
    // With abc all selected, typing / and : is refused outright, so the selection is not replaced.
    nameEditor->selectAll();
    typeIntoHeader("/:");
    EXPECT_EQ(nameEditor->getText(), "abc");
    nameEditor->setText({}, false);
    // Inserted text loses the same characters, so a/b:c becomes abc.
    nameEditor->insertTextAtCaret("a/b:c");
    EXPECT_EQ(nameEditor->getText(), "abc");

    const auto before = mivo::test::snapshotOf(userRoot());
    // Two dots, a leading dot, 101 characters and a factory-style prefix are each refused.
    for (const auto& refused : {juce::String(".."), juce::String(".x"),
                                juce::String::repeatedString("n", 101), juce::String("[Factory] X")})
    {
        nameEditor->setText(refused, false);
        confirmHeader();
        ASSERT_EQ(browser->getHeaderEditor(), nameEditor) << refused << ": the editor stays";
        // A refused name stays in the editor, selected, so that the next keystroke replaces it.
        EXPECT_EQ(nameEditor->getHighlightedText(), refused) << "its text selected";
    }
    // Nothing was written for any of the refused names.
    EXPECT_EQ(mivo::test::snapshotOf(userRoot()), before);

    // Empty text cancels and takes the accent bar away.
    nameEditor->setText("  ", false);
    confirmHeader();
    EXPECT_EQ(browser->getHeaderEditor(), nullptr);
    EXPECT_FALSE(browser->getColumn(0).editTarget);

    clickButton(saveAsAction);
    // Escape cancels as well, and again nothing is written.
    browser->getHeaderEditor()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    mivo::test::runCallsPostedSoFar();
    EXPECT_EQ(browser->getHeaderEditor(), nullptr);
    EXPECT_EQ(mivo::test::snapshotOf(userRoot()), before);
}

TEST_F(BrowserActions, RenamesCarryFavouritesAlong)
{
    addPreset("Mine/Song.xml");
    presets->getFavoritesStore()->toggleFavorite("Mine/Song");
    editor->togglePresetBrowser();
    pressRowNamed(0, "Mine");
    pressRowNamed(1, "Song");

    clickButton(renameAction);
    // Rename marks the row in column 1 as the one being edited, under its old name.
    ASSERT_EQ(browser->getColumn(1).editName, "Song");
    browser->getHeaderEditor()->setText("song", false);
    confirmHeader();
    // A change of case alone still renames the file, and the favourite key and selection follow
    // it.
    EXPECT_TRUE(userRoot().getChildFile("Mine/song.xml").existsAsFile()) << "a case-only rename is made";
    EXPECT_TRUE(presets->getFavoritesStore()->isFavorite("Mine/song"));
    EXPECT_EQ(browser->getSelectedItemName(), "song");

    pressRowNamed(0, "Mine");
    pressRowNamed(0, "Mine");
    clickButton(renameAction);
    // Pressing Mine twice turns the action into a folder rename.
    ASSERT_EQ(browser->getHeaderEditorMode(), UnifiedBrowserOverlay::headerRenameFolder);
    browser->getHeaderEditor()->setText("Ours", false);
    confirmHeader();
    EXPECT_TRUE(userRoot().getChildFile("Ours/song.xml").existsAsFile());
    EXPECT_TRUE(presets->getFavoritesStore()->isFavorite("Ours/song"));
    EXPECT_EQ(browser->getColumnPath(0), "Ours");
    EXPECT_EQ(browser->getColumn(1).folderPath, "Ours") << "the next column lists the renamed folder";
    // The favourites file in the config folder now holds the new path.
    EXPECT_TRUE(home.dataFolder()
                    .getChildFile("Config/favorites_presets.json")
                    .loadFileAsString()
                    .contains("Ours/song"));
}

TEST_F(BrowserActions, ANewRootFolderIsSelectedWithAnEmptyNextColumn)
{
    editor->togglePresetBrowser();
    clickButton(newFolderAction);
    typeIntoHeader("Fresh");
    confirmHeader();
    // A new folder at the root is selected, with an empty next column.
    EXPECT_TRUE(userRoot().getChildFile("Fresh").isDirectory());
    EXPECT_EQ(browser->getColumn(0).selectedFolderName, "Fresh");
    EXPECT_EQ(browser->getColumnPath(0), "Fresh");
    EXPECT_TRUE(browser->getColumn(1).getItems().empty());
}

// Save As and New Folder aim at the deepest user folder pressed since the browser showed and
// mark the column the new entry will land in; a factory folder is never a target, and New
// Folder makes nothing below the third level.
TEST_F(BrowserActions, SaveAsAndNewFolderAimAtTheDeepestPickedUserFolder)
{
    addPreset("Mine/Deep/Deeper/Inside.xml");
    // Each case presses rows from left to right, then checks the prompt and the marked column for
    // Save As and for New Folder. A null New Folder prompt means no editor appears: for a factory
    // folder, and for Mine/Deep/Deeper, which is already at the third level. Save As from
    // Mine/Deep/Deeper still targets column 2.
    const struct
    {
        std::vector<const char*> presses; // a row name per column, from the left
        const char* saveAsPrompt;
        int saveAsColumn;
        const char* newFolderPrompt; // nullptr: no name editor
        int newFolderColumn;
    } cases[] = {
        {{}, "Save to root...", 0, "New folder in root...", 0},
        {{"[Factory] Simple"}, "Save to root...", 0, nullptr, -1},
        {{"Mine"}, "Save to Mine...", 1, "New folder in Mine...", 1},
        {{"Mine", "Deep"}, "Save to Mine/Deep...", 2, "New folder in Mine/Deep...", 2},
        {{"Mine", "Deep", "Deeper"}, "Save to Mine/Deep/Deeper...", 2, nullptr, -1},
    };
    // Returns the first column flagged as the edit target, or -1 when none is.
    const auto markedColumn = [this]
    {
        for (int k = 0; k < UnifiedBrowserOverlay::columnCount; ++k)
            if (browser->getColumn(k).editTarget)
                return k;
        return -1;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::StringArray(c.presses.data(), (int)c.presses.size()).joinIntoString("/"));
        // The browser is reshown before each case, which resets what counts as picked since it
        // showed.
        browser->showWithDataSource(presets);
        for (size_t k = 0; k < c.presses.size(); ++k)
            pressRowNamed((int)k, c.presses[k]);

        clickButton(saveAsAction);
        ASSERT_NE(browser->getHeaderEditor(), nullptr);
        EXPECT_EQ(browser->getHeaderEditor()->getTextToShowWhenEmpty(), c.saveAsPrompt);
        EXPECT_EQ(markedColumn(), c.saveAsColumn);
        // The editor is hidden without confirming, so nothing is created.
        browser->hideHeaderEditor();

        clickButton(newFolderAction);
        if (c.newFolderPrompt == nullptr)
        {
            EXPECT_EQ(browser->getHeaderEditor(), nullptr);
            EXPECT_EQ(markedColumn(), -1);
            continue;
        }
        ASSERT_NE(browser->getHeaderEditor(), nullptr);
        EXPECT_EQ(browser->getHeaderEditor()->getTextToShowWhenEmpty(), c.newFolderPrompt);
        EXPECT_EQ(markedColumn(), c.newFolderColumn);
        browser->hideHeaderEditor();
    }
}

TEST_F(BrowserActions, TheInfoPanelWarnsOnlyForFullProductPresets)
{
    // The three files differ only in their root element. Only the exact full-product name triggers
    // the warning, so the match is case-sensitive.
    const auto write = [](const juce::File& file, const juce::String& root)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText("<" + root + " author=\"A\"/>");
    };
    write(userRoot().getChildFile("Full.xml"), "KorvelZQR");
    write(userRoot().getChildFile("Own.xml"), "KorvelZQRMivo");
    write(userRoot().getChildFile("Lower.xml"), "korvelzqr");
    presets->rescan();
    editor->togglePresetBrowser();

    pressRowNamed(0, "Full");
    EXPECT_TRUE(browser->getProvenanceText().startsWith("Preset saved by Korvel ZQR. "));
    EXPECT_TRUE(browser->getProvenanceText().endsWith(
        " are not available in Korvel ZQR Mivo - this preset will sound different."));
    for (const auto* name : {"Own", "Lower"})
    {
        pressRowNamed(0, name);
        EXPECT_EQ(browser->getProvenanceText(), "") << name;
    }
}

TEST_F(BrowserActions, InfoEditsAreLimitedTrimmedAndWrittenOnlyWhenChanged)
{
    const auto file = userRoot().getChildFile("Described.xml");
    // The 1200-character description is longer than the 1000 characters a write keeps.
    file.replaceWithText("<KorvelZQRMivo author=\"Ann\"><Description>" +
                         juce::String::repeatedString("d", 1200) + "</Description></KorvelZQRMivo>");
    presets->rescan();
    editor->togglePresetBrowser();
    pressRowNamed(0, "Described");
    const auto before = file.loadFileAsString();

    browser->getInfoEditButton().mouseDown(mouseEvent(browser->getInfoEditButton(), {2.0f, 2.0f}));
    ASSERT_TRUE(browser->isInfoEditMode());
    browser->exitInfoEditMode();
    EXPECT_EQ(file.loadFileAsString(), before) << "an unchanged edit writes nothing";

    browser->getInfoEditButton().mouseDown(mouseEvent(browser->getInfoEditButton(), {2.0f, 2.0f}));
    auto* author = browser->getAuthorEditor();
    ASSERT_NE(author, nullptr);
    author->setText(juce::String::repeatedString("a", 100), false);
    author->moveCaretToEnd();
    // A key typed at the 100-character author limit is refused.
    author->keyPressed(juce::KeyPress('z', 0, 'z'));
    EXPECT_EQ(author->getTotalNumChars(), 100) << "the 101st character is refused";
    browser->exitInfoEditMode();

    const auto xml = juce::parseXML(file);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getStringAttribute("author"), juce::String::repeatedString("a", 100));
    // The write that follows a real change also cuts the description to 1000 characters.
    EXPECT_EQ(xml->getChildByName("Description")->getAllSubText().length(), 1000);
}

TEST_F(BrowserActions, AnInfoEditStaysWithItsItemThroughSaveAs)
{
    addPreset("B.xml", " author=\"Bea\"");
    ASSERT_TRUE(presets->loadItem("B", {}));
    editor->togglePresetBrowser();
    ASSERT_EQ(browser->getSelectedItemName(), "B");

    browser->getInfoEditButton().mouseDown(mouseEvent(browser->getInfoEditButton(), {2.0f, 2.0f}));
    ASSERT_NE(browser->getAuthorEditor(), nullptr);
    browser->getAuthorEditor()->setText("Edited", false);

    // Save As while B's info is being edited writes the edit into B.xml. The new C file gets the
    // default User author, not the edited one.
    clickButton(saveAsAction);
    typeIntoHeader("C");
    confirmHeader();

    EXPECT_EQ(juce::parseXML(userRoot().getChildFile("B.xml"))->getStringAttribute("author"), "Edited");
    EXPECT_EQ(juce::parseXML(userRoot().getChildFile("C.xml"))->getStringAttribute("author"), "User");
}

TEST_F(BrowserActions, TheFavouritesViewListsByNameAndActsOnEachRowsOwnFile)
{
    editor->togglePresetBrowser();
    browser->getFavoritesToggle().mouseDown(mouseEvent(browser->getFavoritesToggle(), {2.0f, 2.0f}));
    // An empty favourites view shows one placeholder row, and pressing it selects nothing.
    EXPECT_EQ(names(0), juce::StringArray("(No favorites)"));
    browser->getColumn(0).pressRow(0);
    EXPECT_EQ(browser->getSelectedItemName(), "") << "the placeholder is inert";

    const auto a = addPreset("A/Groove.xml");
    const auto b = addPreset("B/Groove.xml");
    addPreset("z/apple.xml");
    addPreset("a/Banana.xml");
    // None of these keys is a favourite yet, so each toggle adds one.
    for (const auto* key : {"A/Groove", "B/Groove", "z/apple", "a/Banana", "[Factory] Init"})
        presets->getFavoritesStore()->toggleFavorite(key);
    browser->showFavoritesView();

    // Rows sort by name ignoring case, and equal names from different folders stay as separate
    // rows. The factory favourite comes last and is shown with an [F] prefix.
    EXPECT_EQ(names(0), juce::StringArray({"apple", "Banana", "Groove", "Groove", "[Factory] Init"}));
    EXPECT_EQ(browser->getColumn(0).displayTextFor(browser->getColumn(0).getItems()[4]),
              "[F] [Factory] Init");

    // The second "Groove" is B's: deleting it leaves A's file alone.
    browser->getColumn(0).pressRow(3);
    // The selection's folder confirms that row 3 is B's entry.
    EXPECT_EQ(browser->getSelectedItemFolder(), "B");
    clickButton(deleteAction);
    clickButton(deleteAction);
    EXPECT_FALSE(b.exists());
    EXPECT_TRUE(a.existsAsFile());
    // Only B's row leaves the list.
    EXPECT_EQ(names(0), juce::StringArray({"apple", "Banana", "Groove", "[Factory] Init"}));
}
