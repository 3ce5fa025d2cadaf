#include "tests/core/bindings/update/UpdateCheckTestSupport.h"

#include <atomic>
#include <memory>

namespace upd = core::bindings::update;
using mivo::test::LocalManifestServer;

namespace
{
class UpdateCheckThreads : public mivo::test::UpdateCheckFixture
{
};
} // namespace

// Destruction while the request waits for its answer: it returns without waiting for the
// network, and the answer that comes afterwards changes nothing.
TEST_F(UpdateCheckThreads, DestroyingDuringAFetchLeavesEverythingAsItWas)
{
    server.respondWithJson(offer("1.1"));
    auto called = std::make_shared<std::atomic<bool>>(false);
    auto check = makeCheck();
    check->onResult = [called](const upd::UpdateCheckResult&) { called->store(true); };

    server.holdAnswers(true);
    check->timerCallback();
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(check->getHoldsInstallFlagClaim());

    const auto start = juce::Time::getMillisecondCounter();
    check.reset();
    EXPECT_LT(juce::Time::getMillisecondCounter() - start,
              static_cast<juce::uint32>(upd::UpdateCheck::stopTimeoutMs));

    server.holdAnswers(false);
    ASSERT_TRUE(
        LocalManifestServer::pumpUntil([] { return upd::ManifestDownload::getNumRunning() == 0; }, 15000));
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);

    EXPECT_FALSE(called->load());
    EXPECT_FALSE(config.getChildFile(upd::cacheFileName).exists());
    EXPECT_EQ(markerText(), mivo::test::markerFalse);

    // The claim went with the destroyed check: the next one sends the flag.
    const auto next = makeCheck();
    runCheck(*next);
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_TRUE(server.requestLine(1).contains("&f=1 "));
}

// The fetch has ended and posted its result, but the check is destroyed before the message
// thread delivers it.
TEST_F(UpdateCheckThreads, AResultDeliveredAfterDestructionIsDropped)
{
    server.respondWithJson(offer("1.1"));
    auto called = std::make_shared<std::atomic<bool>>(false);
    auto check = makeCheck();
    check->onResult = [called](const upd::UpdateCheckResult&) { called->store(true); };

    check->timerCallback();
    while (check->isThreadRunning())
        juce::Thread::sleep(5);
    check.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);

    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(called->load());
    EXPECT_FALSE(config.getChildFile(upd::cacheFileName).exists());
    EXPECT_EQ(markerText(), mivo::test::markerFalse);
}
