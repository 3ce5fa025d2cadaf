#include "plugin/PluginProcessor.h"

namespace
{

// The program's own settings file, or null when the processor has not set it up (every
// build other than the standalone). Asking an unconfigured juce::ApplicationProperties for
// its file would assert, so its options are checked first.
juce::PropertiesFile* userSettingsOf(juce::ApplicationProperties& properties)
{
    if (properties.getStorageParameters().applicationName.isEmpty())
        return nullptr;
    return properties.getUserSettings();
}

} // namespace

void KorvelZQRMivoProcessor::saveLastPresetToStandaloneProperties()
{
    if (!isStandalone() || presetManager == nullptr)
        return;

    auto* settings = userSettingsOf(appProperties);
    if (settings == nullptr)
        return;

    settings->setValue("last_preset_name", presetManager->currentPresetName);
    settings->setValue("last_preset_category", presetManager->currentPresetCategory);
    settings->saveIfNeeded();
}
