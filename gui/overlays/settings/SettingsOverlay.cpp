/*
 * Builds, colours, lays out and paints the settings overlay. The constructor runs buildRows to
 * make every label and dropdown, then colours them. Each dropdown's onChange writes to the
 * processor or to a parameter. addLabel files each label under rowNameLabels or accentLabels, and
 * those lists drive the colour and font passes. resized sets fonts and places rows on a grid of
 * slots under the header, in the second and third of three equal columns, with links in the first;
 * paint draws the panel, the title, the rename field's backing, the close cross and the dividers,
 * and paintOverChildren draws the rename button's glyph.
 */
#include "gui/overlays/settings/SettingsOverlay.h"

#include "gui/look/Fonts.h"
#include "gui/look/SchemeColourId.h"
#include "gui/look/SchemeColours.h"
#include "plugin/processor/PluginProcessor.h"

namespace
{
constexpr float settingsCornerRadius = 8.0f;
// Header height scales with the overlay's width over this width.
constexpr int settingsDesignWidth = 1050;
constexpr int settingsDesignHeaderHeight = 64;
constexpr int settingsMinimumHeaderHeight = 49;
// Floor for rowHeight when the body font is small.
constexpr int settingsMinimumRowHeight = 22;
// Left pad for clickable labels; link labels get no border.
constexpr int clickableLabelLeftBorder = 2;

using SettingsOptionList = std::vector<SettingsDropdown::Option>;

// Ids and labels are both 1 to 16; the channel onChange turns an id into a 0-based index.
SettingsOptionList settingsChannelOptions()
{
    SettingsOptionList options;
    for (int channel = 1; channel <= 16; ++channel)
        options.push_back({channel, juce::String(channel)});
    return options;
}

// Stroked glyph on a 24-unit grid centred on area, scaled by s per unit.
juce::PathStrokeType settingsGlyphStroke(float s)
{
    // Line width is 2 grid units scaled by s, with rounded joins and ends.
    return juce::PathStrokeType(2.0f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}
} // namespace

SettingsOverlay::SettingsOverlay(juce::AudioProcessorValueTreeState& state, KorvelZQRMivoProcessor& p)
    : processor(p)
    , parameters(state)
    , aboutText(juce::String(aboutTextPrefix) + programVersion)
{
    // Wants focus so its keyPressed can see keys; stays hidden until the editor opens it.
    setWantsKeyboardFocus(true);
    setVisible(false);
    buildRows();
    // Only after buildRows: applyColours dereferences every dropdown, the update notice and the
    // tempo display.
    applyColours(processor.colorScheme);
}

void SettingsOverlay::buildRows()
{
    closeButton.onClick = [this] { close(); };
    addAndMakeVisible(closeButton);

    // May be null; then the voice names come from CHANNEL_DISPLAY_NAMES and no name listener is
    // registered.
    auto* names = processor.midiMappingManager.get();
    for (int voice = 0; voice < 3; ++voice)
    {
        const auto name =
            names != nullptr ? names->getInstrumentName(voice) : juce::String(CHANNEL_DISPLAY_NAMES[voice]);
        // Component names "inst0".."inst2" and "rename0".."rename2" are what getLabel looks up.
        addLabel(voiceNames[voice], name, "inst" + juce::String(voice), LabelStyle::rowName);
        addLabel(renameLabels[voice], "RENAME", "rename" + juce::String(voice), LabelStyle::clickable);
    }

    addLabel(tutorialLink, "BUILT-IN TUTORIAL", "tutorial", LabelStyle::link);
    addLabel(manualLink, "ONLINE MANUAL", "manual", LabelStyle::link);
    addLabel(fullVersionLink, "GET KORVEL ZQR", "fullVersion", LabelStyle::link);

    // Made hidden; the overlay gets its presses as a mouse listener, and only the notice itself,
    // not its children, takes them.
    updateNotice = std::make_unique<UpdateNoticeText>();
    updateNotice->setInterceptsMouseClicks(true, false);
    updateNotice->addMouseListener(this, false);
    updateNotice->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    addChildComponent(*updateNotice);

    addLabel(aboutLink, aboutText, "about", LabelStyle::link);
    aboutLink->setMouseCursor(juce::MouseCursor::PointingHandCursor);

    // Empty component name; getRowName finds these by their displayed text instead.
    addLabel(beatMonitorName, "BEAT MONITOR", {}, LabelStyle::rowName);
    addLabel(beatMonitorValue, "ON", {}, LabelStyle::clickable);
    addLabel(animationName, "ANIMATION", {}, LabelStyle::rowName);
    addLabel(animationValue, "ON", {}, LabelStyle::clickable);
    addLabel(windowSizeName, "WINDOW SIZE", {}, LabelStyle::rowName);
    addLabel(windowSizeValue, "DEFAULT", {}, LabelStyle::clickable);

    addLabel(themeName, "THEME", {}, LabelStyle::rowName);
    // Starts with no options; populateThemeDropdown fills it.
    themeDropdown = makeDropdown({}, {});
    themeDropdown->onChange = [this](int id) { chooseTheme(id); };
    populateThemeDropdown();

    addLabel(linearGridName, "LINEAR GRID", {}, LabelStyle::rowName);
    // Ids are the parameter's choice indexes, listed in display order: "MIN" is index 5 but
    // appears first.
    linearGridDropdown =
        makeDropdown("LINEAR GRID", {{5, "MIN"}, {0, "64n"}, {1, "32n"}, {2, "16n"}, {3, "8n"}, {4, "4n"}});
    linearGridDropdown->onChange = [this](int id) { setParameterFromChoice(linearGridParameterId, id); };

    addLabel(chaosModeName, "CHAOS MODE", {}, LabelStyle::rowName);
    chaosModeDropdown = makeDropdown("CHAOS MODE", {{0, "ZQR"}, {1, "HARDWARE"}});
    // Any id other than 1 selects mode 0.
    chaosModeDropdown->onChange = [this](int id) { processor.setChaosMode(id == 1 ? 1 : 0); };

    addLabel(drumLengthName, "DRUM LENGTH", {}, LabelStyle::rowName);
    // Ids run downward (64n is 4, 4n is 0), so the list reads from shortest to longest.
    drumLengthDropdown =
        makeDropdown("DRUM LENGTH", {{4, "64n"}, {3, "32n"}, {2, "16n"}, {1, "8n"}, {0, "4n"}});
    drumLengthDropdown->onChange = [this](int id) { setParameterFromChoice(noteDurationParameterId, id); };

    addLabel(channelName, "OUT - CHANNEL", {}, LabelStyle::rowName);
    channelDropdown = makeDropdown("OUT - CHANNEL", settingsChannelOptions());
    channelDropdown->onChange = [this](int id)
    {
        // Out-of-range ids are clamped first: id 10 becomes index 9, id 20 becomes 15, and every
        // channel gets the same index.
        const int channelIndex = juce::jlimit(1, 16, id) - 1;
        for (auto& channel : processor.channels)
            channel.midiChannelIndex.store(channelIndex);
    };

    // Port and tempo rows start hidden and are shown only in the standalone build.
    addLabel(portName, "OUT - PORT", {}, LabelStyle::rowName, false);
    portDropdown = makeDropdown({}, {});
    portDropdown->setVisible(false);
    portDropdown->onChange = [this](int id) { chooseMidiOutput(id); };

    addLabel(tempoName, "BPM", {}, LabelStyle::rowName, false);
    tempoDisplay = std::make_unique<ScrollableBPMDisplay>();
    tempoDisplay->setJustification(juce::Justification::centredLeft);
    tempoDisplay->setTextInset(2.0f);
    tempoDisplay->onValueChanged = [this](int value)
    {
        // Clamps to 40..240: 30 becomes 40, 300 becomes 240.
        const float tempo = value < 40 ? 40.0f : static_cast<float>(juce::jmin(240, value));
        processor.setInternalTempo(tempo);
    };
    addChildComponent(*tempoDisplay);

    if (isStandaloneBuild())
    {
        portName->setVisible(true);
        portDropdown->setVisible(true);
        tempoName->setVisible(true);
        tempoDisplay->setVisible(true);
        updateMidiOutOptions();
        refreshTempoDisplay();
        // The port list is rebuilt only while the overlay is visible.
        processor.onMidiOutputChanged = [this]
        {
            if (isVisible())
                updateMidiOutOptions();
        };
    }

    // Registered last; the destructor removes it with the same null check.
    if (names != nullptr)
        names->addInstrumentNameListener(this);
}

SettingsOverlay::~SettingsOverlay()
{
    // The callback captures this, so it is cleared before the overlay goes away.
    processor.onMidiOutputChanged = nullptr;
    dismissRenameEditor();
    if (auto* names = processor.midiMappingManager.get())
        names->removeInstrumentNameListener(this);
}

bool SettingsOverlay::isStandaloneBuild() const
{
    return processor.isStandalone();
}

juce::Label& SettingsOverlay::addLabel(std::unique_ptr<juce::Label>& holder, const juce::String& text,
                                       const juce::String& name, LabelStyle style, bool shown)
{
    // name becomes the component name for getLabel; text is what is shown.
    holder = std::make_unique<juce::Label>(name, text);
    auto& label = *holder;
    label.setJustificationType(juce::Justification::centredLeft);
    if (style == LabelStyle::rowName)
    {
        // A name is read, never pressed: presses fall through to the overlay, which ignores them.
        label.setInterceptsMouseClicks(false, false);
        rowNameLabels.push_back(&label);
    }
    else
    {
        // Clickable values get the 2-pixel left pad; links none; both take presses and report them
        // to the overlay.
        if (style == LabelStyle::clickable)
            label.setBorderSize(juce::BorderSize<int>(0, clickableLabelLeftBorder, 0, 0));
        else
            label.setBorderSize(juce::BorderSize<int>(0));
        label.setInterceptsMouseClicks(true, false);
        label.addMouseListener(this, false);
        accentLabels.push_back(&label);
    }
    // shown false adds the label hidden, as for the port and tempo names.
    if (shown)
        addAndMakeVisible(label);
    else
        addChildComponent(label);
    return label;
}

std::unique_ptr<SettingsDropdown> SettingsOverlay::makeDropdown(const juce::String& title,
                                                                std::vector<SettingsDropdown::Option> options)
{
    // The title is only set when non-empty, so dropdowns made with {} keep the default title.
    auto dropdown = std::make_unique<SettingsDropdown>();
    dropdown->setOptions(std::move(options));
    if (title.isNotEmpty())
        dropdown->setTitle(title);
    addAndMakeVisible(*dropdown);
    return dropdown;
}

juce::Label* SettingsOverlay::getLabel(const juce::String& labelName) const
{
    // Searches direct children only, by component name; the first match wins.
    for (auto* child : getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child);
            label != nullptr && label->getName() == labelName)
            return label;
    return nullptr;
}

juce::Label* SettingsOverlay::getRowName(const juce::String& text) const
{
    // Matches displayed text, and only among row-name labels.
    for (auto* label : rowNameLabels)
        if (label->getText() == text)
            return label;
    return nullptr;
}

SettingsDropdown* SettingsOverlay::dropdownForRow(const juce::String& rowName)
{
    // Includes the port row even outside the standalone build, where it is hidden.
    const std::pair<juce::Label*, SettingsDropdown*> rows[] = {
        {themeName.get(), themeDropdown.get()},         {linearGridName.get(), linearGridDropdown.get()},
        {chaosModeName.get(), chaosModeDropdown.get()}, {drumLengthName.get(), drumLengthDropdown.get()},
        {channelName.get(), channelDropdown.get()},     {portName.get(), portDropdown.get()},
    };
    for (const auto& [name, dropdown] : rows)
        if (name->getText() == rowName)
            return dropdown;
    return nullptr;
}

void SettingsOverlay::reapplyColors()
{
    applyColours(processor.colorScheme);
}

void SettingsOverlay::applyColours(const ColorScheme& scheme)
{
    for (auto* label : rowNameLabels)
        label->setColour(juce::Label::textColourId, scheme.textPrimary);
    for (auto* label : accentLabels)
        label->setColour(juce::Label::textColourId, scheme.accent);
    updateNotice->setTextColour(scheme.textPrimary);
    updateNotice->setLinkColour(scheme.accent);
    // The port dropdown is coloured apart: textInactive while midiOutputMissing is set, accent
    // otherwise.
    for (auto* dropdown : {themeDropdown.get(), linearGridDropdown.get(), chaosModeDropdown.get(),
                           drumLengthDropdown.get(), channelDropdown.get()})
        dropdown->setTextColour(scheme.accent);
    portDropdown->setTextColour(processor.midiOutputMissing ? scheme.textInactive : scheme.accent);
    tempoDisplay->setTextColour(scheme.accent);
    // The rename button exists only while a name is being edited.
    if (renameButton != nullptr)
    {
        renameButton->setColour(juce::TextButton::buttonColourId, scheme.fill);
        renameButton->setColour(juce::TextButton::buttonOnColourId, scheme.fill);
    }
}

int SettingsOverlay::headerHeight() const
{
    // Ratio floors at 0.5 and the result at 49: width 1050 gives 64, width 1400 gives 85, width
    // 500 gives 32 and so 49.
    const double ratio = juce::jmax(static_cast<double>(getWidth()) / settingsDesignWidth, 0.5);
    return juce::jmax(settingsMinimumHeaderHeight, static_cast<int>(settingsDesignHeaderHeight * ratio));
}

int SettingsOverlay::rowHeight()
{
    // 1.5 times the body font's height, at least 22: a 16-pixel font gives 24.
    return juce::jmax(settingsMinimumRowHeight, static_cast<int>(1.5f * Fonts::fontBody(*this).getHeight()));
}

int SettingsOverlay::slotY(int slot)
{
    // Header 64, margin 12 and row 24 put slot 2 at 64 + 12 + 48 = 124.
    return headerHeight() + margin + slot * rowHeight();
}

void SettingsOverlay::resized()
{
    const int width = getWidth();
    const int header = headerHeight();
    const auto font = Fonts::fontBody(*this);

    // Fonts are set only when they differ from the current one.
    for (auto* label : rowNameLabels)
        if (label->getFont() != font)
            label->setFont(font);
    for (auto* label : accentLabels)
        if (label->getFont() != font)
            label->setFont(font);
    for (auto* dropdown : {themeDropdown.get(), linearGridDropdown.get(), chaosModeDropdown.get(),
                           drumLengthDropdown.get(), channelDropdown.get(), portDropdown.get()})
        dropdown->setFont(font);
    tempoDisplay->setFont(font);

    // 47 pixels from the right edge (39-pixel button plus 8) and centred vertically in the header.
    closeButton.setBounds(width - 47, (header - closeButtonSize) / 2, closeButtonSize, closeButtonSize);

    layoutColumnOne(width);

    // Voices take slots 0 to 2; slot 3 stays empty between them and the theme row.
    for (int voice = 0; voice < 3; ++voice)
        layoutRow(2, voice, voiceNames[voice].get(), renameLabels[voice].get(), width);
    layoutRow(2, 4, themeName.get(), themeDropdown.get(), width);
    layoutRow(2, 5, beatMonitorName.get(), beatMonitorValue.get(), width);
    layoutRow(2, 6, animationName.get(), animationValue.get(), width);
    layoutRow(2, 7, windowSizeName.get(), windowSizeValue.get(), width);

    // Standalone adds port and tempo above the channel row, leaving slot 3 empty; otherwise slot 1
    // is the gap.
    if (isStandaloneBuild())
    {
        layoutRow(3, 0, portName.get(), portDropdown.get(), width);
        layoutRow(3, 1, channelName.get(), channelDropdown.get(), width);
        layoutRow(3, 2, tempoName.get(), tempoDisplay.get(), width);
        layoutRow(3, 4, chaosModeName.get(), chaosModeDropdown.get(), width);
        layoutRow(3, 5, linearGridName.get(), linearGridDropdown.get(), width);
        layoutRow(3, 6, drumLengthName.get(), drumLengthDropdown.get(), width);
    }
    else
    {
        layoutRow(3, 0, channelName.get(), channelDropdown.get(), width);
        layoutRow(3, 2, chaosModeName.get(), chaosModeDropdown.get(), width);
        layoutRow(3, 3, linearGridName.get(), linearGridDropdown.get(), width);
        layoutRow(3, 4, drumLengthName.get(), drumLengthDropdown.get(), width);
    }
}

void SettingsOverlay::layoutColumnOne(int width)
{
    const int r = rowHeight();
    // A third of the width minus a margin on each side.
    const int columnWidth = width / 3 - 2 * margin;
    aboutLink->setBounds(margin, slotY(0), columnWidth, r);

    // The notice goes where the links would start, and the links follow one empty row below its
    // bottom.
    int y = slotY(2);
    if (updateNotice->isVisible())
    {
        layoutUpdateNotice(columnWidth, y);
        y = updateNotice->getBottom() + r;
    }
    for (auto* link : {tutorialLink.get(), manualLink.get(), fullVersionLink.get()})
    {
        link->setBounds(margin, y, columnWidth, r);
        y += r;
    }
}

void SettingsOverlay::layoutRow(int column, int slot, juce::Component* name, juce::Component* value,
                                int width)
{
    // Width 1050: third 350, sixth 175; column 2 puts the name at x 362, 175 wide, and the value
    // at x 537, 163 wide.
    const int third = width / 3;
    const int sixth = width / 6;
    const int left = (column - 1) * third;
    const int y = slotY(slot);
    const int r = rowHeight();
    name->setBounds(left + margin, y, sixth, r);
    value->setBounds(left + sixth + margin, y, sixth - margin, r);
}

void SettingsOverlay::paint(juce::Graphics& g)
{
    const auto colour = [this](int id) { return findSchemeColour(*this, id); };
    const int width = getWidth();
    const int height = getHeight();
    const int header = headerHeight();

    g.setColour(colour(SchemeColourId::background));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), settingsCornerRadius);

    g.setColour(colour(SchemeColourId::accent));
    g.setFont(Fonts::fontTitle(*this));
    g.drawText("SETTINGS", juce::Rectangle<int>(margin, 0, width / 2, header),
               juce::Justification::centredLeft, true);

    // A darkened rounded backing drawn behind the rename field while it shows.
    if (renameField != nullptr && renameField->isVisible())
    {
        // Each of red, green and blue times 1 / 1.03, truncated, as the framework darkens.
        const float darkening = 0.97087383f;
        const auto fill = colour(SchemeColourId::fill);
        const auto darker = [darkening](juce::uint8 c) { return static_cast<juce::uint8>(darkening * c); };
        g.setColour(juce::Colour(darker(fill.getRed()), darker(fill.getGreen()), darker(fill.getBlue()),
                                 fill.getAlpha()));
        g.fillRoundedRectangle(renameField->getBounds().toFloat(), 6.0f);
    }

    const auto cross = closeButton.getBounds().toFloat();
    // The cross fills 65% of the button's height on a 24-unit grid: two diagonals between (6,6)
    // and (18,18).
    const float s = cross.getHeight() * 0.65f / 24.0f;
    const auto box = juce::Rectangle<float>(24.0f * s, 24.0f * s).withCentre(cross.getCentre());
    juce::Path strokes;
    strokes.startNewSubPath(box.getX() + 18.0f * s, box.getY() + 6.0f * s);
    strokes.lineTo(box.getX() + 6.0f * s, box.getY() + 18.0f * s);
    strokes.startNewSubPath(box.getX() + 6.0f * s, box.getY() + 6.0f * s);
    strokes.lineTo(box.getX() + 18.0f * s, box.getY() + 18.0f * s);
    g.setColour(colour(SchemeColourId::textPrimary));
    g.strokePath(strokes, settingsGlyphStroke(s));

    // Fill-coloured separators: one under the header, two vertical lines at the thirds below it.
    g.setColour(colour(SchemeColourId::fill));
    if (width > 0)
        g.fillRect(0, header - 1, width, 1);
    if (height > header)
    {
        g.fillRect(width / 3, header, 1, height - header);
        g.fillRect(2 * (width / 3), header, 1, height - header);
    }

    g.setColour(colour(SchemeColourId::border));
    // Border on half-pixel coordinates so the 1-pixel stroke covers whole pixels.
    g.drawRoundedRectangle(juce::Rectangle<float>(0.5f, 0.5f, static_cast<float>(juce::jmax(width - 1, 0)),
                                                  static_cast<float>(juce::jmax(height - 1, 0))),
                           settingsCornerRadius, 1.0f);
}

void SettingsOverlay::paintOverChildren(juce::Graphics& g)
{
    // Drawn over the children so the glyph sits on top of the rename button.
    if (renameButton == nullptr || !renameButton->isVisible())
        return;
    const auto button = renameButton->getBounds().toFloat();
    // s = height / 48, so the 24-unit glyph spans half the button's height: a down arrow above a
    // base line.
    const float s = button.getHeight() / 48.0f;
    const auto box = juce::Rectangle<float>(24.0f * s, 24.0f * s).withCentre(button.getCentre());
    const auto at = [&](float x, float y)
    { return juce::Point<float>(box.getX() + x * s, box.getY() + y * s); };
    juce::Path glyph;
    glyph.startNewSubPath(at(12.0f, 17.0f));
    glyph.lineTo(at(12.0f, 3.0f));
    glyph.startNewSubPath(at(7.0f, 12.0f));
    glyph.lineTo(at(12.0f, 17.0f));
    glyph.lineTo(at(17.0f, 12.0f));
    glyph.startNewSubPath(at(19.0f, 21.0f));
    glyph.lineTo(at(5.0f, 21.0f));
    g.setColour(findSchemeColour(*this, SchemeColourId::textPrimary));
    g.strokePath(glyph, settingsGlyphStroke(s));
}
