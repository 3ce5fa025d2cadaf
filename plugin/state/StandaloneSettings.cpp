// The standalone's own settings file: the user's display choices and the last preset,
// carried from one run to the next. Every other build leaves it unconfigured.
#include "plugin/processor/PluginProcessor.h"

#include "core/bindings/filesystem/NumberParsing.h"
#include "core/bindings/filesystem/SafeReaders.h"
#include "core/bindings/filesystem/Trash.h"
#include "managers/storage/StorageManager.h"

namespace
{

const char* const settingsFileName = "KorvelZQRMivo";
const char* const settingsFileSuffix = ".settings";
constexpr int saveDelayMs = 3000;

const char* const beatMonitorKey = "beat_monitor";
const char* const xyMapAnimationSettingKey = "xy_map_animation";
const char* const themeNameSettingKey = "theme_name";
const char* const lastPresetNameKey = "last_preset_name";
const char* const lastPresetCategoryKey = "last_preset_category";

// Loaded at the first start, and whenever no last preset is recorded.
const char* const startupPresetName = "[Factory] Init";

// The program's own settings file, or null when the processor has not set it up (every
// build other than the standalone). Asking an unconfigured juce::ApplicationProperties for
// its file would assert, so its options are checked first.
juce::PropertiesFile* userSettingsOf(juce::ApplicationProperties& properties)
{
    if (properties.getStorageParameters().applicationName.isEmpty())
        return nullptr;
    return properties.getUserSettings();
}

// On when the text's whole-number value is not 0 ("yes" is off); an absent key gives the
// fallback. The value saturates, so a long digit string never wraps round to 0.
bool readFlag(const juce::PropertiesFile& settings, const char* key, bool fallback)
{
    if (!settings.containsKey(key))
        return fallback;
    return core::bindings::filesystem::parseIntSaturating(settings.getValue(key)) != 0;
}

// Standalone only: a user's choice is saved at once, so that a crash never loses it.
void saveSetting(const KorvelZQRMivoProcessor& processor, juce::ApplicationProperties& properties,
                 const char* key, const juce::var& value)
{
    if (!processor.isStandalone())
        return;
    if (auto* settings = userSettingsOf(properties))
    {
        settings->setValue(key, value);
        settings->saveIfNeeded();
    }
}

} // namespace

void KorvelZQRMivoProcessor::readStandaloneSettings()
{
    juce::PropertiesFile::Options options;
    options.applicationName = settingsFileName;
    options.filenameSuffix = settingsFileSuffix;
    // On Linux JUCE puts a relative folder name under $HOME; the file belongs in the data
    // folder, so the folder is given whole.
    options.folderName = StorageManager::getInstance().getDataDirectory().getFullPathName();
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = saveDelayMs;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;

    // The framework's reader recurses once per nesting level and expands entities, so a
    // deeply nested file would crash every start. A file the safe reader refuses (too large,
    // too deep, not well-formed) is not one this program wrote: it goes to the Trash, so the
    // run starts with no keys and writes a fresh file, and nothing is lost. When it cannot
    // be moved, the run keeps no settings file at all.
    namespace files = core::bindings::filesystem;
    const auto file = options.getDefaultFile();
    if (files::readXmlFile(file).status == files::ReadStatus::unreadable && !files::moveToTrash(file).wasOk())
        return;

    appProperties.setStorageParameters(options);

    auto* settings = userSettingsOf(appProperties);
    if (settings == nullptr)
        return;

    beatMonitor.store(readFlag(*settings, beatMonitorKey, true) ? 1.0f : 0.0f);
    xyMapAnimation.store(readFlag(*settings, xyMapAnimationSettingKey, true));
    currentThemeName = settings->getValue(themeNameSettingKey, defaultThemeName);
}

void KorvelZQRMivoProcessor::loadStartupPreset()
{
    auto* settings = userSettingsOf(appProperties);
    if (settings == nullptr || presetManager == nullptr)
        return;

    // The outcome is ignored: when the recorded preset is gone the parameters keep their
    // defaults, and no other preset is tried in its place.
    const auto name = settings->getValue(lastPresetNameKey);
    if (name.isNotEmpty())
        presetManager->loadPreset(name, settings->getValue(lastPresetCategoryKey));
    else
        presetManager->loadPreset(startupPresetName, {});
}

void KorvelZQRMivoProcessor::saveLastPresetToStandaloneProperties()
{
    if (!isStandalone() || presetManager == nullptr)
        return;

    auto* settings = userSettingsOf(appProperties);
    if (settings == nullptr)
        return;

    settings->setValue(lastPresetNameKey, presetManager->currentPresetName);
    settings->setValue(lastPresetCategoryKey, presetManager->currentPresetCategory);
    settings->saveIfNeeded();
}

void KorvelZQRMivoProcessor::setBeatMonitorEnabled(bool enabled)
{
    beatMonitor.store(enabled ? 1.0f : 0.0f);
    saveSetting(*this, appProperties, beatMonitorKey, enabled);

    // Posted, so the editor hears of it after the toggle's own handling has finished.
    if (onBeatMonitorChanged)
        callAsyncWhileAlive(
            [enabled](KorvelZQRMivoProcessor& self)
            {
                if (self.onBeatMonitorChanged)
                    self.onBeatMonitorChanged(enabled);
            });
}

void KorvelZQRMivoProcessor::setXyMapAnimation(bool enabled)
{
    xyMapAnimation.exchange(enabled);
    saveSetting(*this, appProperties, xyMapAnimationKey, enabled);
}

void KorvelZQRMivoProcessor::selectTheme(const juce::String& name)
{
    if (name.isEmpty())
        return;
    currentThemeName = name;
    saveSetting(*this, appProperties, themeNameKey, name);
    applyCurrentTheme();
}
