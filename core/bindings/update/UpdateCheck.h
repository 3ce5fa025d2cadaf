#pragma once

#include "core/bindings/update/ManifestRequest.h"
#include "core/bindings/update/SharedRecords.h"
#include "core/bindings/update/UpdateRecords.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <optional>

namespace core::bindings::update
{

// Asks the maker's server, at most about once a week, whether a newer version is offered,
// remembers the answer across runs and tells the editor. Everything runs on the message
// thread except the fetch, which runs on this object's thread and hands its outcome back
// through posted calls that find the object gone once it is destroyed. The check never logs
// and never shows an error: a failed fetch just leaves everything as it was.
class UpdateCheck : public juce::Thread, public juce::Timer, public juce::ChangeListener
{
public:
    using Manifest = UpdateManifest;

    // The delay after which an editor's opening starts the check (the timer is one-shot, and
    // a new start before it fires starts the delay again).
    static constexpr int startDelayMs = 4000;
    // A successful fetch that offered nothing is not repeated for this long.
    static constexpr juce::int64 checkIntervalMs = 7LL * 24 * 60 * 60 * 1000;
    // How long destruction waits for the thread.
    static constexpr int stopTimeoutMs = 5000;

    UpdateCheck(juce::String manifestAddress, juce::String runningVersion,
                juce::AudioProcessor::WrapperType wrapperType, bool isClap, juce::File configFolder);
    ~UpdateCheck() override;

    // Set by the editor; called on the message thread after a successful fetch and whenever an
    // acknowledgement of a critical offer changes the badge.
    std::function<void(const UpdateCheckResult&)> onResult;

    // The cached manifest's decision against the running version; the empty result when
    // nothing is cached.
    UpdateCheckResult currentResult() const;

    // Whether the settings button shows its download badge: an available offer that the user
    // has not acknowledged (a critical one only for the life of the process).
    bool shouldShowDownloadIcon() const;

    // The user opened the offered download: the offer no longer shows a badge.
    void acknowledgeCurrentOffer();

    static juce::String majorMinor(const juce::String& text);
    static UpdateCheckResult deriveResult(const Manifest& manifest, const juce::String& runningVersion);

    const juce::String& getManifestAddress() const { return manifestAddress; }
    const juce::String& getRunningVersion() const { return runningVersion; }
    juce::AudioProcessor::WrapperType getWrapperType() const { return wrapperType; }
    bool getIsClap() const { return isClap; }
    const juce::File& getConfigFolder() const { return configFolder; }
    const std::optional<Manifest>& getCachedManifest() const { return cachedManifest; }
    juce::int64 getLastCheckMs() const { return lastCheckMs; }
    const juce::String& getAcknowledgedVersion() const { return acknowledgedVersion; }
    bool getNeedsInstallFlag() const { return needsInstallFlag; }
    bool getHoldsInstallFlagClaim() const { return holdsInstallFlagClaim.load(); }

    void timerCallback() override;
    void run() override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

private:
    std::optional<Manifest> fetchManifest();
    void takeFetchedManifest(const Manifest& manifest, juce::int64 fetchTimeMs);
    void claimInstallFlag();
    void releaseInstallFlagClaim();
    void saveState(const Manifest& manifest, juce::int64 checkTimeMs);
    void writeMarker(bool sent);
    void notifyResult();
    juce::String configKey() const { return configFolder.getFullPathName(); }

    const juce::String manifestAddress;
    const juce::String runningVersion;
    const juce::AudioProcessor::WrapperType wrapperType;
    const bool isClap;
    const juce::File configFolder;

    std::optional<Manifest> cachedManifest;
    juce::int64 lastCheckMs = 0;
    juce::String acknowledgedVersion;
    bool needsInstallFlag = false;
    // Read by the thread; only destruction clears it while the thread may run.
    std::atomic<bool> holdsInstallFlagClaim{false};

    juce::SharedResourcePointer<CriticalAcknowledgements> criticalAcknowledgements;
    juce::SharedResourcePointer<InstallFlagGuard> installFlagGuard;

    // Made on the message thread before the thread first runs: JUCE creates a weak
    // reference's shared part lazily and without a lock, so the thread only copies this one.
    juce::WeakReference<UpdateCheck> weakThis;

    JUCE_DECLARE_WEAK_REFERENCEABLE(UpdateCheck)
    JUCE_DECLARE_NON_COPYABLE(UpdateCheck)
};

} // namespace core::bindings::update
