/*
 * Runs the update check for one processor: the timer decides whether a fetch is due, the thread
 * downloads and parses the manifest, and posted calls bring the outcome back to the message
 * thread, which writes the cache, the marker and the shared per-folder records. Within this
 * process the install flag is claimed by one instance at a time per configuration folder: the
 * claim is taken before the thread starts, the request carries "f" while it is held, and it is
 * dropped after a successful fetch marks the marker as sent or after a failed fetch.
 */
#include "core/bindings/update/UpdateCheck.h"

#include "core/bindings/update/ManifestDownload.h"
#include "core/bindings/update/ManifestFiles.h"
#include "core/bindings/update/ManifestRequest.h"
#include "core/bindings/update/VersionRules.h"

namespace core::bindings::update
{
namespace
{
// How often the waiting thread looks for a stop request.
constexpr int stopPollMs = 20;
} // namespace

UpdateCheck::UpdateCheck(juce::String address, juce::String version, juce::AudioProcessor::WrapperType type,
                         bool clap, juce::File folder)
    : juce::Thread("UpdateCheck")
    , manifestAddress(std::move(address))
    , runningVersion(std::move(version))
    , wrapperType(type)
    , isClap(clap)
    , configFolder(std::move(folder))
{
    weakThis = this;

    if (auto cached = loadCacheFile(configFolder))
    {
        cachedManifest = std::move(cached->manifest);
        lastCheckMs = cached->lastCheckMs;
        acknowledgedVersion = cached->acknowledgedVersion;
    }

    // A marker that is missing, or present but not a readable object, counts as not sent and is
    // replaced by one holding false.
    if (const auto sent = readMarkerFile(configFolder))
    {
        needsInstallFlag = !*sent;
    }
    else
    {
        needsInstallFlag = true;
        writeMarker(false);
    }

    criticalAcknowledgements->addChangeListener(this);
}

UpdateCheck::~UpdateCheck()
{
    // Teardown order: stop listening and release the claim, then stop the timer so it cannot start
    // a new fetch, wait for the thread, and finally clear the weak references so any call it
    // already posted finds nothing.
    criticalAcknowledgements->removeChangeListener(this);
    releaseInstallFlagClaim();
    stopTimer();
    stopThread(stopTimeoutMs);
    masterReference.clear();
}

UpdateCheckResult UpdateCheck::currentResult() const
{
    if (!cachedManifest)
        return {};
    return deriveResult(*cachedManifest, runningVersion);
}

bool UpdateCheck::shouldShowDownloadIcon() const
{
    if (!cachedManifest)
        return false;
    const auto result = currentResult();
    if (!result.updateAvailable)
        return false;

    if (result.critical)
    {
        const auto& acknowledged = criticalAcknowledgements->acknowledged;
        const auto entry = acknowledged.find(configKey());
        // A critical offer is hidden only by an acknowledgement made in this process for the same
        // folder and the exact same major.minor; the persisted acknowledgedVersion never hides it.
        return (entry == acknowledged.end() ? juce::String() : entry->second) != result.version;
    }
    // A non-critical offer stays hidden until a newer one appears: acknowledged "1.4" hides "1.4"
    // but shows "1.5".
    return acknowledgedVersion.isEmpty() || compareVersions(result.version, acknowledgedVersion) > 0;
}

void UpdateCheck::acknowledgeCurrentOffer()
{
    if (!cachedManifest)
        return;
    const auto result = currentResult();
    if (!result.updateAvailable)
        return;

    acknowledgedVersion = result.version;
    saveState(*cachedManifest, lastCheckMs);

    if (result.critical)
    {
        // The broadcast reaches every listening instance, this one included, so each calls
        // onResult with its own badge state.
        criticalAcknowledgements->acknowledged[configKey()] = result.version;
        criticalAcknowledgements->sendChangeMessage();
    }
}

juce::String UpdateCheck::majorMinor(const juce::String& text)
{
    return update::majorMinor(text);
}

UpdateCheckResult UpdateCheck::deriveResult(const Manifest& manifest, const juce::String& version)
{
    return update::deriveResult(manifest, version);
}

void UpdateCheck::timerCallback()
{
    stopTimer();
    if (isThreadRunning())
        return;

    // While an offer is available, or before any successful fetch, the interval is skipped and
    // every start fetches; otherwise a fetch within checkIntervalMs (604,800,000 ms) of the last
    // success is not repeated.
    if (!currentResult().updateAvailable && lastCheckMs > 0)
    {
        // Unsigned, so that a last check in the future (the clock was set back) is far away
        // and does not hold the check back.
        const auto elapsed = static_cast<juce::uint64>(juce::Time::currentTimeMillis()) -
                             static_cast<juce::uint64>(lastCheckMs);
        if (elapsed < static_cast<juce::uint64>(checkIntervalMs))
            return;
    }

    // The claim is taken before the thread starts, because fetchManifest reads it to decide
    // whether the request carries "f".
    claimInstallFlag();
    startThread(juce::Thread::Priority::low);
}

void UpdateCheck::run()
{
    auto manifest = fetchManifest();
    if (manifest)
    {
        const auto fetchTimeMs = juce::Time::currentTimeMillis();
        juce::MessageManager::callAsync(
            [self = weakThis, fetched = std::move(*manifest), fetchTimeMs]
            {
                if (auto* check = self.get())
                    check->takeFetchedManifest(fetched, fetchTimeMs);
            });
    }
    else if (holdsInstallFlagClaim.load())
    {
        // The guard set belongs to the message thread, so a failed fetch hands the release back
        // there; the last check time stays as it was, so the next start retries.
        juce::MessageManager::callAsync(
            [self = weakThis]
            {
                if (auto* check = self.get())
                    check->releaseInstallFlagClaim();
            });
    }
}

std::optional<UpdateCheck::Manifest> UpdateCheck::fetchManifest()
{
    // The override file is read anew on each fetch, so a change to it takes effect at the next
    // check.
    const auto request = buildRequestUrl(manifestAddressForFetch(configFolder, manifestAddress),
                                         runningVersion, wrapperType, isClap, holdsInstallFlagClaim.load());
    const auto download = ManifestDownload::start(request);
    while (!download->waitUntilFinished(stopPollMs))
    {
        if (threadShouldExit())
        {
            download->abandon();
            return std::nullopt;
        }
    }
    // A stop request can arrive just as the download finishes; checking again keeps a stopping
    // thread from parsing or posting a result.
    if (threadShouldExit())
        return std::nullopt;

    const auto body = download->takeBody();
    if (!body)
        return std::nullopt;
    return parseManifest(*body);
}

void UpdateCheck::takeFetchedManifest(const Manifest& manifest, juce::int64 fetchTimeMs)
{
    cachedManifest = manifest;
    lastCheckMs = fetchTimeMs;
    saveState(manifest, fetchTimeMs);

    if (holdsInstallFlagClaim.load())
    {
        // The marker becomes sent only here, after the server answered, so a failed request leaves
        // the flag to be sent next time.
        writeMarker(true);
        needsInstallFlag = false;
        releaseInstallFlagClaim();
    }
    notifyResult();
}

void UpdateCheck::claimInstallFlag()
{
    if (!needsInstallFlag || holdsInstallFlagClaim.load())
        return;

    // Another instance on this configuration folder may have sent the flag since this one read
    // the marker at construction.
    if (readMarkerFile(configFolder).value_or(false))
    {
        needsInstallFlag = false;
        return;
    }
    // insert reports false when another instance on the same folder already holds the claim; this
    // one then sends no flag but keeps needsInstallFlag, so a later check may try again.
    holdsInstallFlagClaim.store(installFlagGuard->claimed.insert(configKey()).second);
}

void UpdateCheck::releaseInstallFlagClaim()
{
    if (!holdsInstallFlagClaim.load())
        return;
    installFlagGuard->claimed.erase(configKey());
    holdsInstallFlagClaim.store(false);
}

void UpdateCheck::changeListenerCallback(juce::ChangeBroadcaster*)
{
    notifyResult();
}

void UpdateCheck::notifyResult()
{
    // A copy: the callback may replace itself while it runs.
    if (auto callback = onResult)
        callback(currentResult());
}

void UpdateCheck::saveState(const Manifest& manifest, juce::int64 checkTimeMs)
{
    saveCacheFile(configFolder, {manifest, checkTimeMs, acknowledgedVersion});
}

void UpdateCheck::writeMarker(bool sent)
{
    writeMarkerFile(configFolder, sent);
}

} // namespace core::bindings::update
