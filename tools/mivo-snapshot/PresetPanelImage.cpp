/*
 * Draws the preset panel on its own. A root sized to the default editor window gives the layout
 * grid the panel's real bounds. As the root's child, the panel picks up the root's look-and-feel
 * with the scheme applied. The panel is then painted over the background into an image of its own
 * size.
 */
#include "tools/mivo-snapshot/PresetPanelImage.h"

#include "gui/editor/KorvelZQRMivoEditor.h"
#include "gui/editor/LayoutGrid.h"
#include "gui/look/Fonts.h"
#include "gui/look/MivoLookAndFeel.h"
#include "gui/widgets/PresetPanel.h"
#include "plugin/processor/PluginProcessor.h"

namespace mivo::snapshot
{

juce::Image renderPresetPanel(KorvelZQRMivoProcessor& processor)
{
    // Without a preset manager there is no panel to build, so callers test isValid on the result.
    if (processor.presetManager == nullptr)
        return {};

    MivoLookAndFeel look;
    look.applyScheme(processor.colorScheme);

    // A root of the default window size, so the corners and the text scale as in the editor.
    juce::Component root;
    root.setLookAndFeel(&look);
    root.setSize(KorvelZQRMivoEditor::defaultWidth, KorvelZQRMivoEditor::defaultHeight);
    PresetPanel panel(*processor.presetManager, processor.apvts);
    root.addAndMakeVisible(panel);
    panel.setBounds(LayoutGrid::forSize(root.getWidth(), root.getHeight()).presetPanel());
    panel.setFontHeight(Fonts::fontBody(panel).getHeight());

    juce::Image image(juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    {
        juce::Graphics g(image);
        g.fillAll(processor.colorScheme.background);
        panel.paintEntireComponent(g, false);
    }
    // The panel is detached and the look-and-feel cleared before the locals are destroyed in
    // reverse order.
    root.removeChildComponent(&panel);
    root.setLookAndFeel(nullptr);
    return image;
}

} // namespace mivo::snapshot
