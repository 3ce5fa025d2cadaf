// The voice-name field that RENAME opens in the overlay's header.
#include "gui/overlays/settings/SettingsOverlay.h"

#include "gui/look/Fonts.h"
#include "plugin/processor/PluginProcessor.h"

SettingsOverlay::RenameBackdrop::RenameBackdrop(SettingsOverlay& owner)
    : overlay(owner)
{
}

// Presses over the name field and its confirm button go through to them.
bool SettingsOverlay::RenameBackdrop::hitTest(int x, int y)
{
    // The field and button bounds are in the overlay's coordinates, so the point is converted from
    // the backdrop's coordinates first.
    const auto point = overlay.getLocalPoint(this, juce::Point<int>(x, y));
    for (auto* passed : {static_cast<juce::Component*>(overlay.renameField.get()),
                         static_cast<juce::Component*>(overlay.renameButton.get())})
        if (passed != nullptr && passed->isVisible() && passed->getBounds().contains(point))
            return false;
    // Everywhere else the backdrop takes the press, so a press elsewhere dismisses the editor
    // instead of reaching the controls beneath.
    return true;
}

void SettingsOverlay::RenameBackdrop::mouseDown(const juce::MouseEvent&)
{
    // A copy: the call destroys this backdrop, and with it its own callback.
    if (auto callback = onClick)
        callback();
}

namespace
{
// The field and the button call their callbacks from their own members, and the action
// destroys them: it runs on the next message-loop turn, while the overlay still exists.
std::function<void()> renameActionLater(SettingsOverlay& overlay, void (SettingsOverlay::*action)())
{
    // The returned callback does not run the action itself; it posts it. The SafePointer turns
    // null if the overlay is destroyed before the message runs, and the action is then skipped.
    return [safe = juce::Component::SafePointer<SettingsOverlay>(&overlay), action]
    {
        juce::MessageManager::callAsync(
            [safe, action]
            {
                if (auto* target = safe.getComponent())
                    (target->*action)();
            });
    };
}
} // namespace

// Any open editor is dismissed first, so at most one exists. Without a mapping manager nothing
// opens and renamingVoice stays at -1, as dismissRenameEditor left it.
void SettingsOverlay::showRenameEditor(int voice)
{
    dismissRenameEditor();
    auto* names = processor.midiMappingManager.get();
    if (names == nullptr)
        return;
    renamingVoice = voice;

    auto startText = names->getInstrumentName(voice);
    // A trailing apostrophe is dropped from the starting text: a stored "KICK'" starts as "KICK".
    if (startText.endsWithChar('\''))
        startText = startText.dropLastCharacters(1);

    renameBackdrop = std::make_unique<RenameBackdrop>(*this);
    // A press on the backdrop dismisses without saving.
    renameBackdrop->onClick = [this] { dismissRenameEditor(); };

    renameField = std::make_unique<juce::TextEditor>();
    auto& field = *renameField;
    field.setInputRestrictions(maxVoiceNameLength);
    field.setFont(Fonts::fontTitle(*this));
    // Shown as stored: upper-casing starts with the user's first change.
    field.setText(startText, false);
    field.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    field.setColour(juce::TextEditor::textColourId, processor.colorScheme.textPrimary);
    field.setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    field.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    field.setJustification(juce::Justification::centred);
    field.onTextChange = [this] { upperCaseRenameField(); };
    // Return and the confirm button both commit, and Escape dismisses. All three are deferred,
    // because each destroys the widget whose callback is running.
    field.onReturnKey = renameActionLater(*this, &SettingsOverlay::commitRename);
    field.onEscapeKey = renameActionLater(*this, &SettingsOverlay::dismissRenameEditor);

    renameButton = std::make_unique<juce::TextButton>();
    renameButton->setColour(juce::TextButton::buttonColourId, processor.colorScheme.fill);
    renameButton->setColour(juce::TextButton::buttonOnColourId, processor.colorScheme.fill);
    renameButton->setColour(juce::TextButton::textColourOffId, juce::Colours::transparentBlack);
    renameButton->setColour(juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    renameButton->setWantsKeyboardFocus(false);
    renameButton->onClick = renameActionLater(*this, &SettingsOverlay::commitRename);

    // The field takes the header's middle third, leaving room for the button to its right. At a
    // width of 900 the field spans x 308 to 549 and the button starts at 553; y centres a
    // close-button-sized row in the header.
    const int width = getWidth();
    const int y = (headerHeight() - closeButtonSize) / 2;
    field.setBounds(width / 3 + 8, y, width / 3 - 59, closeButtonSize);
    renameButton->setBounds(2 * (width / 3) - 47, y, closeButtonSize, closeButtonSize);
    addAndMakeVisible(field);
    addAndMakeVisible(*renameButton);

    // The backdrop covers the whole top-level component so presses anywhere in the window reach
    // it. The host is remembered so dismissRenameEditor can detach the backdrop later.
    auto* top = getTopLevelComponent();
    renameBackdropHost = top;
    renameBackdrop->setBounds(0, 0, top->getWidth(), top->getHeight());
    top->addAndMakeVisible(*renameBackdrop);

    // Selecting everything lets the first keystroke replace the old name.
    field.grabKeyboardFocus();
    field.selectAll();
    repaint();
}

// Setting the text without a change message keeps this from triggering itself. The caret is
// restored, clamped to the new length.
void SettingsOverlay::upperCaseRenameField()
{
    if (renameField == nullptr)
        return;
    const auto text = renameField->getText();
    const auto upper = text.toUpperCase();
    if (upper == text)
        return;
    const int caret = renameField->getCaretPosition();
    renameField->setText(upper, false);
    renameField->setCaretPosition(juce::jlimit(0, upper.length(), caret));
}

void SettingsOverlay::commitRename()
{
    if (renamingVoice >= 0 && renameField != nullptr)
    {
        // A name that is empty after trimming keeps the old name; the editor is dismissed either
        // way.
        const auto name = renameField->getText().trim();
        if (name.isNotEmpty())
            if (auto* names = processor.midiMappingManager.get())
                names->setInstrumentName(renamingVoice, name);
    }
    dismissRenameEditor();
}

// Each part is checked before removal, so calling this again or with no editor open does nothing
// harmful. renamingVoice at -1 marks the editor as closed.
void SettingsOverlay::dismissRenameEditor()
{
    if (renameBackdrop != nullptr)
    {
        // The host may have been destroyed first (the window closing round the editor).
        if (auto* host = renameBackdropHost.getComponent())
            host->removeChildComponent(renameBackdrop.get());
        renameBackdrop.reset();
    }
    renameBackdropHost = nullptr;
    if (renameField != nullptr)
    {
        removeChildComponent(renameField.get());
        renameField.reset();
    }
    if (renameButton != nullptr)
    {
        removeChildComponent(renameButton.get());
        renameButton.reset();
    }
    renamingVoice = -1;
    repaint();
}
