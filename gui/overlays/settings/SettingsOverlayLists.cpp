// The two lists that come from outside the parameters: MIDI output ports and themes.
#include "gui/overlays/settings/SettingsOverlay.h"

#include "plugin/processor/PluginProcessor.h"

// Entry 0 is always the built-in port, labelled by whether the virtual output exists, followed by
// the processor's devices. The list is kept in midiOutDevices so chooseMidiOutput can map an ID
// back to a device.
void SettingsOverlay::updateMidiOutOptions()
{
    if (portDropdown == nullptr)
        return;

    const juce::String builtInLabel = processor.virtualMidiOutput != nullptr
                                          ? juce::String(KorvelZQRMivoProcessor::virtualMidiOutputName) +
                                                KorvelZQRMivoProcessor::virtualPortShownSuffix
                                          : juce::String(KorvelZQRMivoProcessor::noVirtualPortText);

    juce::Array<juce::MidiDeviceInfo> devices;
    devices.add(juce::MidiDeviceInfo(builtInLabel, {}));
    devices.addArray(processor.getAvailableMidiOutputDevices());
    midiOutDevices = devices;

    // A status of 1 or more means a device is chosen, so its name is matched; otherwise the
    // built-in entry is. With no match the selection stays at 0.
    const auto currentName = processor.midiOutputStatus.load() >= 1 ? processor.midiOutputName : builtInLabel;

    std::vector<SettingsDropdown::Option> options;
    int selection = 0;
    for (int i = 0; i < midiOutDevices.size(); ++i)
    {
        options.push_back({i, midiOutDevices[i].name});
        if (midiOutDevices[i].name == currentName)
            selection = i;
    }
    // The extra option's ID equals the list size, so with three entries it is 3, which
    // chooseMidiOutput rejects as out of range.
    if (processor.midiOutputMissing)
    {
        // The chosen device is shown, greyed, as an extra option that chooses nothing.
        selection = midiOutDevices.size();
        options.push_back({selection, currentName});
    }

    portDropdown->setOptions(std::move(options));
    portDropdown->setSelectedId(selection);
    const auto& scheme = processor.colorScheme;
    portDropdown->setTextColour(processor.midiOutputMissing ? scheme.textInactive : scheme.accent);
}

// ID 0 passes an empty device info, standing for the built-in port. Any other valid ID passes the
// stored device, and the list is rebuilt afterwards to show the new state.
void SettingsOverlay::chooseMidiOutput(int id)
{
    if (id < 0 || id >= midiOutDevices.size())
        return;
    processor.setMidiOutputDevice(id == 0 ? juce::MidiDeviceInfo() : midiOutDevices[id]);
    updateMidiOutOptions();
}

// Theme IDs are indices into the theme list and names are shown upper-cased. The first theme whose
// name matches the current one is selected, and with no match ID 0 is.
void SettingsOverlay::populateThemeDropdown()
{
    if (processor.themeManager == nullptr || themeDropdown == nullptr)
        return;

    const auto& themes = processor.themeManager->getThemes();
    std::vector<SettingsDropdown::Option> options;
    int selection = -1;
    for (int i = 0; i < static_cast<int>(themes.size()); ++i)
    {
        const auto& name = themes[static_cast<std::size_t>(i)].name;
        options.push_back({i, name.toUpperCase()});
        if (selection < 0 && name == processor.currentThemeName)
            selection = i;
    }
    themeDropdown->setOptions(std::move(options));
    themeDropdown->setSelectedId(juce::jmax(selection, 0));
}

// An out-of-range ID passes an empty name to selectTheme.
void SettingsOverlay::chooseTheme(int id)
{
    if (processor.themeManager == nullptr)
        return;
    const auto& themes = processor.themeManager->getThemes();
    const bool known = id >= 0 && id < static_cast<int>(themes.size());
    const auto name = known ? themes[static_cast<std::size_t>(id)].name : juce::String();
    // Stores the name, saves it at once in the standalone, loads the scheme and tells the
    // editor, which recolours everything, this overlay included.
    processor.selectTheme(name);
}
