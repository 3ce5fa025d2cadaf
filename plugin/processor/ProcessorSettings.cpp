// Settings that other threads and the content managers change: each setter also raises what
// makes the change take effect, so no caller can forget it.
#include "plugin/processor/PluginProcessor.h"

#include <cmath>

void KorvelZQRMivoProcessor::setChaosMode(int mode)
{
    chaosMode.exchange(mode);
    parametersDirty.exchange(true);
}

void KorvelZQRMivoProcessor::setInternalTempo(float bpm)
{
    if (!std::isfinite(bpm))
        return;
    using Clock = core::modules::timing::InternalClockController;
    internalClockBpm.exchange(
        juce::jlimit(static_cast<float>(Clock::minBpm), static_cast<float>(Clock::maxBpm), bpm));
    parametersDirty.exchange(true);
}

void KorvelZQRMivoProcessor::applyCurrentTheme()
{
    if (themeManager == nullptr)
        return;
    themeManager->loadTheme(currentThemeName, colorScheme);
    if (onThemeChanged)
        onThemeChanged(currentThemeName);
}
