/*
 * Turns parsed options into files: prepare applies the theme, preset and stored size to a freshly
 * built processor, then runSnapshot opens that processor's editor and snapshots it to --out,
 * and/or renders the knob and widget gallery plus the preset panel into --gallery. The processor
 * outlives both steps, so the gallery reads the colour scheme that the chosen theme loaded. A
 * failure in any step returns at once as a failed Result naming the cause, and later steps are not
 * run.
 */
#include "tools/mivo-snapshot/EditorSnapshot.h"

#include "gui/editor/KorvelZQRMivoEditor.h"
#include "plugin/processor/PluginProcessor.h"
#include "tools/mivo-snapshot/Gallery.h"
#include "tools/mivo-snapshot/PresetPanelImage.h"

namespace mivo::snapshot
{
namespace
{
// False when there is no theme manager, so prepare never reaches loadTheme through a null manager.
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
    // Relative names resolve against the working directory, so --out and --gallery follow the
    // shell's current folder.
    return juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(name));
}

juce::Result prepare(KorvelZQRMivoProcessor& processor, const SnapshotOptions& options)
{
    // Runs before the editor exists, so the editor opens already themed, on the preset and at the
    // stored size; an empty string means the option was not given.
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
    // Both are stored when either is nonzero, so --size 800x0 also stores a height of 0.
    if (options.width != 0 || options.height != 0)
    {
        processor.editorWidth.store(options.width);
        processor.editorHeight.store(options.height);
    }
    return juce::Result::ok();
}
} // namespace

juce::Result runSnapshot(const SnapshotOptions& options)
{
    // The wrapper type is read when the processor is constructed, and it is reset right after so
    // that later processors are built as Undefined again.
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
        // Overlays apply only when the editor is this project's type; the parser lets only
        // "presets" or "kits" through, so the else branch is kits.
        if (auto* mivoEditor = dynamic_cast<KorvelZQRMivoEditor*>(editor.get());
            mivoEditor && !options.overlay.empty())
        {
            if (options.overlay == "presets")
                mivoEditor->togglePresetBrowser();
            else
                mivoEditor->toggleKitMappingBrowser();
        }
        const auto image = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
        editor.reset();
        const auto written = writePng(image, fileNamed(options.outFile));
        if (written.failed())
            return written;
    }

    if (!options.galleryDir.empty())
    {
        auto images = renderGallery(processor->colorScheme);
        // The panel is added only when it rendered, which needs the processor to have a preset
        // manager.
        if (auto panel = renderPresetPanel(*processor); panel.isValid())
            images.push_back({"preset-panel", panel});
        const auto problem = writeGallery(images, fileNamed(options.galleryDir));
        if (problem.isNotEmpty())
            return juce::Result::fail(problem);
    }
    return juce::Result::ok();
}

} // namespace mivo::snapshot
