/*
 * Runs the manifest GET on a detached JUCE thread that shares ownership of the download record.
 * The thread stores the decoded body when the stream is read to its end within the size limit,
 * then signals a manual-reset event that the owner waits on or polls. abandon only sets a flag,
 * which the helper checks before and while reading.
 */
#include "core/bindings/update/ManifestDownload.h"

#include "core/bindings/filesystem/TextDecoding.h"
#include "core/bindings/update/ManifestFiles.h"
#include "core/bindings/update/ManifestRequest.h"

#include <utility>

namespace core::bindings::update
{

std::shared_ptr<ManifestDownload> ManifestDownload::start(const juce::URL& request)
{
    auto download = std::make_shared<ManifestDownload>();
    // Counted before launch, so getNumRunning covers the helper from the start; the failure branch
    // undoes the count.
    ++numRunning;
    const bool launched = juce::Thread::launch(juce::Thread::Priority::low,
                                               [download, request]
                                               {
                                                   // The lambda's copy of the shared pointer keeps the
                                                   // record alive after the caller has dropped its own.
                                                   download->transfer(request);
                                                   --numRunning;
                                               });
    if (!launched)
    {
        --numRunning;
        // Signalled so that waiters return at once; takeBody then yields nothing, because body was
        // never set.
        download->finished.signal();
    }
    return download;
}

bool ManifestDownload::waitUntilFinished(int timeoutMs)
{
    return finished.wait(timeoutMs);
}

std::optional<juce::String> ManifestDownload::takeBody()
{
    // A zero-timeout wait only tests the event, which stays signalled. exchange leaves nullopt
    // behind, so a second call returns nothing.
    if (!finished.wait(0))
        return std::nullopt;
    return std::exchange(body, std::nullopt);
}

void ManifestDownload::transfer(const juce::URL& request)
{
    // The status code is asked for but not looked at: only the body decides.
    int statusCode = 0;
    {
        const auto stream =
            request.createInputStream(juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
                                          .withExtraHeaders("Accept: application/json")
                                          .withConnectionTimeoutMs(connectionTimeoutMs)
                                          .withNumRedirectsToFollow(maxRedirects)
                                          .withStatusCode(&statusCode));
        // The stream is destroyed at the end of this scope, before finished is signalled, so a
        // waiter that sees the end finds the transfer fully closed.
        if (stream != nullptr && !abandoned.load())
            body = readBody(*stream);
    }
    finished.signal();
}

std::optional<juce::String> ManifestDownload::readBody(juce::InputStream& stream) const
{
    juce::MemoryOutputStream bytes;
    char buffer[4096];
    while (!abandoned.load())
    {
        const auto count = stream.read(buffer, static_cast<int>(sizeof(buffer)));
        if (count <= 0)
            return filesystem::decodeText(bytes.getData(), bytes.getDataSize());
        // Example: a response one byte over maxManifestBytes is refused on the read that crosses
        // the limit, before those bytes are kept.
        if (static_cast<juce::int64>(bytes.getDataSize()) + count > maxManifestBytes)
            return std::nullopt;
        bytes.write(buffer, static_cast<size_t>(count));
    }
    return std::nullopt;
}

} // namespace core::bindings::update
