#pragma once

#include "gui/look/MivoLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The About card over the whole editor: icon, name, tagline, version, the product page's
// address and the scrolling acknowledgements. The version and the address open the product
// page; Escape, the cross or a press beside the card close it. The editor builds it once,
// hidden, and keeps it the size of its root component.
class AboutOverlay : public juce::Component
{
public:
    static constexpr const char* title = "Korvel ZQR Mivo";
    static constexpr const char* tagline = "Free Generative Drum Sequencer";
    static constexpr juce::uint8 dimAlpha = 0x80;
    static constexpr int minimumTextWidth = 20;

    enum Link
    {
        noLink = -1,
        versionLink = 0,
        webLink = 1,
    };

    // The acknowledgements, laid out by the card and painted as they were laid out.
    class AcknowledgementsContent : public juce::Component
    {
    public:
        void paint(juce::Graphics& g) override;

        juce::String text;
        juce::Font font{14.0f};
        juce::TextLayout layout;
    };

    explicit AboutOverlay(const ColorScheme& scheme);
    ~AboutOverlay() override;

    // Takes a new theme: the look-and-feel's colours, the scroll bar and the laid-out text,
    // without laying the text out again.
    void reapplyScheme(const ColorScheme& scheme);

    // Run after the card hid itself.
    std::function<void()> onClosed;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;

    // Places the acknowledgements under the header and, while showing, lays their text out.
    void layoutViewport();
    // A rectangle's top moved down by one body line: where the card's header starts.
    int headTop(juce::Rectangle<int> rect) const;

    // The card for the current size, computed afresh.
    juce::Rectangle<int> cardBounds() const;
    float cornerRadius() const;
    float iconSide() const;

    // The hit rectangles of the last paint; empty before the first.
    juce::Rectangle<int> getPaintedCard() const { return paintedCard; }
    juce::Rectangle<int> getVersionLinkArea() const { return versionLinkArea; }
    juce::Rectangle<int> getWebLinkArea() const { return webLinkArea; }
    juce::Rectangle<int> getCloseArea() const { return closeArea; }
    int getHoveredLink() const { return hoveredLink; }

    juce::Viewport& getViewport() { return viewport; }
    AcknowledgementsContent& getAcknowledgements() { return acknowledgements; }
    MivoLookAndFeel& getOwnLookAndFeel() { return ownLookAndFeel; }
    bool hasIcon() const { return icon != nullptr; }

    static juce::String versionText();

    // The embedded resources as the card reads them: no icon for data that is not a
    // drawable image, no text for missing data or data that starts with a zero byte.
    static std::unique_ptr<juce::Drawable> iconFrom(const void* data, size_t size);
    static juce::String acknowledgementsFrom(const char* data, int size);

private:
    void close();
    // The width of the editor's content, which scales the fonts and the card's measures.
    float contentWidth() const;
    juce::Rectangle<int> drawLink(juce::Graphics& g, const juce::String& text, int centreX, int y,
                                  bool underlined) const;
    void drawCloseCross(juce::Graphics& g, juce::Rectangle<int> area) const;
    void recolourText();

    MivoLookAndFeel ownLookAndFeel;
    std::unique_ptr<juce::Drawable> icon;
    juce::Viewport viewport;
    AcknowledgementsContent acknowledgements;
    juce::Rectangle<int> paintedCard, versionLinkArea, webLinkArea, closeArea;
    int hoveredLink = noLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AboutOverlay)
};
