// The notice of an offered update in the overlay's left column.
#include "gui/overlays/settings/SettingsOverlay.h"

#include "gui/look/Fonts.h"
#include "gui/platform/WebAddresses.h"
#include "gui/platform/WebPageOpener.h"
#include "plugin/processor/PluginProcessor.h"

#include <cmath>

namespace
{
// Wide enough that lines break only at their line feeds.
constexpr float noticeLayoutWidth = 100000.0f;
constexpr int noticeTextX = 5;
} // namespace

SettingsOverlay::UpdateNoticeText::UpdateNoticeText() = default;

// Both paint and layoutUpdateNotice build the text here, so the measured height matches what is
// drawn. The link part is appended in its own colour only when it is non-empty.
juce::AttributedString SettingsOverlay::UpdateNoticeText::buildString() const
{
    juce::AttributedString text;
    text.append(message, font, textColour);
    if (linkText.isNotEmpty())
        text.append(linkText, font, linkColour);
    text.setJustification(juce::Justification::topLeft);
    text.setLineSpacing(lineSpacing);
    return text;
}

void SettingsOverlay::UpdateNoticeText::setTextColour(juce::Colour colour)
{
    textColour = colour;
    repaint();
}

void SettingsOverlay::UpdateNoticeText::setLinkColour(juce::Colour colour)
{
    linkColour = colour;
    repaint();
}

// The text is laid out at the huge width so lines break only at line feeds, then drawn from x
// noticeTextX and y topInset.
void SettingsOverlay::UpdateNoticeText::paint(juce::Graphics& g)
{
    juce::TextLayout layout;
    layout.createLayout(buildString(), noticeLayoutWidth);
    layout.draw(g, juce::Rectangle<float>(static_cast<float>(noticeTextX), static_cast<float>(topInset),
                                          static_cast<float>(juce::jmax(getWidth() - noticeTextX, 0)),
                                          static_cast<float>(juce::jmax(getHeight() - topInset, 0))));
}

// The message is rebuilt only when an update is offered; otherwise the notice is just hidden.
// resized() lays the overlay out again after the visibility change.
void SettingsOverlay::refreshUpdateNotice()
{
    if (updateNotice == nullptr)
        return;
    const auto result = processor.getUpdateCheck().currentResult();
    if (result.updateAvailable)
    {
        updateNotice->message = "NEW VERSION " + result.version + " IS OUT\n" + "DOWNLOAD IT FREE AT\n";
        updateNotice->linkText = WebAddresses::makerHost;
        updateNotice->repaint();
    }
    updateNotice->setVisible(result.updateAvailable);
    resized();
}

// Requires updateNotice to exist. The line spacing makes each line exactly one row high, and
// topInset centres the first line in its row: with a row of 24 and a font height of 15, t is 4 and
// the inset 5, while a negative t gives an inset of 0.
void SettingsOverlay::layoutUpdateNotice(int width, int y)
{
    auto& notice = *updateNotice;
    const int r = rowHeight();
    notice.font = Fonts::fontBody(*this);
    notice.repaint();
    const float fontHeight = notice.font.getHeight();
    notice.lineSpacing = static_cast<float>(r) - fontHeight;
    const int t = static_cast<int>((static_cast<float>(r) - 1.0f - fontHeight) / 2.0f);
    notice.topInset = t < 0 ? 0 : t + 1;

    juce::TextLayout layout;
    layout.createLayout(notice.buildString(), noticeLayoutWidth);
    // The height is the inset plus the rounded-up text height, measured with the same text and
    // width that paint uses.
    const int height = notice.topInset + static_cast<int>(std::ceil(layout.getHeight()));
    notice.setBounds(margin, y, width, height);
}

// The address opens only when non-empty, but the offer is acknowledged and onUpdateNoticeClicked
// called either way.
void SettingsOverlay::noticePressed()
{
    auto& check = processor.getUpdateCheck();
    // Only an address fit for the browser is ever offered; the opener checks it once more.
    const auto result = check.currentResult();
    if (result.url.isNotEmpty())
        WebPageOpener::openWebPage(result.url);
    check.acknowledgeCurrentOffer();
    if (onUpdateNoticeClicked)
        onUpdateNoticeClicked();
}
