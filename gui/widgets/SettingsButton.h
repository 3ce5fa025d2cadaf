#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Opens and closes the settings overlay: a gear, or a download arrow while an update is
// offered.
class SettingsButton : public juce::Component
{
public:
    SettingsButton();

    std::function<void(bool)> onToggle;

    void setOpen(bool shouldBeOpen);
    bool isOpen() const noexcept { return open; }
    void setShowDownloadIcon(bool shouldShow);
    bool isShowingDownloadIcon() const noexcept { return downloadIcon; }

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics& g) override;

    // The download arrow in grid units, built once for the life of the process.
    static const juce::Path& downloadIconPath();

private:
    bool open = false;
    bool downloadIcon = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SettingsButton)
};
