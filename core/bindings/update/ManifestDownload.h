#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <optional>

namespace core::bindings::update
{

// One GET of the manifest, run on a helper thread that holds nothing but this shared record.
// The network call may stay inside its 10 s connection timeout longer than the update check
// may wait when it is destroyed; the update check then abandons the download and goes, and
// the helper ends on its own without touching it.
class ManifestDownload
{
public:
    // Starts the transfer at once; a helper that cannot be started gives a finished download
    // with no body.
    static std::shared_ptr<ManifestDownload> start(const juce::URL& request);

    // True once the transfer has ended, waiting up to timeoutMs for that.
    bool waitUntilFinished(int timeoutMs);

    // The helper stops reading at its next chance and keeps no body.
    void abandon() noexcept { abandoned.store(true); }

    // After the transfer has ended: the body, when a stream was opened and read to its end
    // within the size limit; nothing otherwise.
    std::optional<juce::String> takeBody();

    // Helpers still running in this process (for tests that must not end the process while
    // a transfer is under way).
    static int getNumRunning() noexcept { return numRunning.load(); }

    ManifestDownload() = default;
    ManifestDownload(const ManifestDownload&) = delete;
    ManifestDownload& operator=(const ManifestDownload&) = delete;

private:
    void transfer(const juce::URL& request);
    std::optional<juce::String> readBody(juce::InputStream& stream) const;

    std::atomic<bool> abandoned{false};
    juce::WaitableEvent finished{true};
    // Written by the helper before it signals finished.
    std::optional<juce::String> body;

    static inline std::atomic<int> numRunning{0};
};

} // namespace core::bindings::update
