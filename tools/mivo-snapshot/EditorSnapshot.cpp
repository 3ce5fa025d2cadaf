#include "tools/mivo-snapshot/EditorSnapshot.h"

#include "gui/editor/KorvelZQRMivoEditor.h"
#include "gui/overlays/settings/SettingsOverlay.h"
#include "plugin/processor/PluginProcessor.h"
#include "tools/mivo-snapshot/Gallery.h"
#include "tools/mivo-snapshot/PresetPanelImage.h"

namespace mivo::snapshot
{
namespace
{
bool themeExists(const KorvelZQRMivoProcessor& processor, const juce::String& name)
{
    if (processor.themeManager == nullptr)
        return false;
    for (const auto& theme : processor.themeManager->getThemes())
        if (theme.name == name)
            return true;
    return false;
}

juce::File fileNamed(const std::string& name)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(name));
}

juce::Result prepare(KorvelZQRMivoProcessor& processor, const SnapshotOptions& options)
{
    if (!options.theme.empty())
    {
        const juce::String theme(options.theme);
        if (!themeExists(processor, theme))
            return juce::Result::fail("unknown theme: " + theme);
        processor.currentThemeName = theme;
        processor.themeManager->loadTheme(theme, processor.colorScheme);
    }
    if (!options.preset.empty())
    {
        const juce::String preset(options.preset);
        if (processor.presetManager == nullptr || !processor.presetManager->loadPreset(preset, {}))
            return juce::Result::fail("unknown preset: " + preset);
    }
    if (options.width != 0 || options.height != 0)
    {
        processor.editorWidth.store(options.width);
        processor.editorHeight.store(options.height);
    }
    return juce::Result::ok();
}

void showOverlay(KorvelZQRMivoEditor& editor, const KorvelZQRMivoProcessor& processor,
                 const std::string& overlay)
{
    if (overlay == "settings")
        editor.setSettingsOpen(true);
    else if (overlay == "presets")
        editor.togglePresetBrowser();
    else if (overlay == "kits")
        editor.toggleKitMappingBrowser();
    else if (overlay == "about")
        editor.showAboutOverlay();
    else if (overlay == "tutorial")
    {
        const auto* presets = processor.presetManager.get();
        if (presets != nullptr && presets->hasTutorialLayout)
            editor.showTutorialAfterBrowserClosed();
        else
            editor.showBuiltInTutorial();
    }
}

// The list of a settings row shown open, over the settings overlay.
juce::Result openSettingsList(KorvelZQRMivoEditor& editor, const SnapshotOptions& options)
{
    if (options.openList.empty())
        return juce::Result::ok();
    auto* dropdown = editor.getSettingsOverlay()->dropdownForRow(juce::String(options.openList));
    if (dropdown == nullptr || !dropdown->isVisible())
        return juce::Result::fail("no settings list named " + juce::String(options.openList));
    dropdown->showDropdown();
    return juce::Result::ok();
}
} // namespace

juce::Result runSnapshot(const SnapshotOptions& options)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin(options.plugin
                                                     ? juce::AudioProcessor::wrapperType_Undefined
                                                     : juce::AudioProcessor::wrapperType_Standalone);
    auto processor = std::make_unique<KorvelZQRMivoProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);

    const auto prepared = prepare(*processor, options);
    if (prepared.failed())
        return prepared;

    if (!options.outFile.empty())
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditor());
        auto& mivoEditor = dynamic_cast<KorvelZQRMivoEditor&>(*editor);
        showOverlay(mivoEditor, *processor, options.overlay);
        const auto opened = openSettingsList(mivoEditor, options);
        if (opened.failed())
            return opened;
        const auto image = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
        editor.reset();
        const auto written = writePng(image, fileNamed(options.outFile));
        if (written.failed())
            return written;
    }

    if (!options.galleryDir.empty())
    {
        auto images = renderGallery(processor->colorScheme);
        if (auto panel = renderPresetPanel(*processor); panel.isValid())
            images.push_back({"preset-panel", panel});
        const auto problem = writeGallery(images, fileNamed(options.galleryDir));
        if (problem.isNotEmpty())
            return juce::Result::fail(problem);
    }
    return juce::Result::ok();
}

} // namespace mivo::snapshot
