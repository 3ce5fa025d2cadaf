#pragma once

#include "core/bindings/update/ManifestDownload.h"
#include "core/bindings/update/ManifestFiles.h"
#include "core/bindings/update/UpdateCheck.h"
#include "tests/core/bindings/update/LocalManifestServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace mivo::test
{

// A configuration folder of its own and a local manifest server, with the update checks made
// against that server.
class UpdateCheckFixture : public testing::Test
{
protected:
    using UpdateCheck = core::bindings::update::UpdateCheck;

    ~UpdateCheckFixture() override
    {
        // The process must not end while a download helper still holds its stream.
        LocalManifestServer::pumpUntil(
            [] { return core::bindings::update::ManifestDownload::getNumRunning() == 0; }, 15000);
        root.deleteRecursively();
    }

    std::unique_ptr<UpdateCheck> makeCheck(const juce::File& folder) const
    {
        return std::make_unique<UpdateCheck>(server.address(), "1.0",
                                             juce::AudioProcessor::wrapperType_Standalone, false, folder);
    }
    std::unique_ptr<UpdateCheck> makeCheck() const { return makeCheck(config); }

    // Fires the check's timer and waits until its fetch (if any) has ended and its outcome
    // has reached the message thread.
    static void runCheck(UpdateCheck& check)
    {
        check.timerCallback();
        ASSERT_TRUE(LocalManifestServer::pumpUntil([&] { return !check.isThreadRunning(); }, 15000));
        juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
    }

    void writeCache(const core::bindings::update::CachedState& state) const
    {
        core::bindings::update::saveCacheFile(config, state);
    }

    static juce::String offer(const juce::String& version, bool critical = false)
    {
        return R"({"version": ")" + version + R"(", "url": "https://example.org/get", "critical": )" +
               (critical ? "true" : "false") + "}";
    }

    juce::String cacheText() const
    {
        return config.getChildFile(core::bindings::update::cacheFileName).loadFileAsString();
    }
    juce::String markerText() const
    {
        return config.getChildFile(core::bindings::update::markerFileName).loadFileAsString();
    }

    LocalManifestServer server;
    const juce::File root = juce::File::createTempFile("mivo-update");
    const juce::File config = root.getChildFile("Config");
};

inline const juce::String markerFalse = "{\r\n  \"install_flag_sent\": false\r\n}";
inline const juce::String markerTrue = "{\r\n  \"install_flag_sent\": true\r\n}";

} // namespace mivo::test
