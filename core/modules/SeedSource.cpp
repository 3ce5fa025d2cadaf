/*
 * Keeps one process-wide seed provider behind a mutex, and falls back to a fresh
 * std::random_device for each draw while none is installed.
 */
#include "core/modules/SeedSource.h"

#include <mutex>
#include <random>
#include <utility>

namespace core::modules
{

namespace
{
std::mutex& providerMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<std::uint32_t()>& provider()
{
    static std::function<std::uint32_t()> current;
    return current;
}
} // namespace

std::uint32_t drawSeed()
{
    {
        // The provider runs while the lock is held, so a setSeedProvider call on another thread
        // cannot replace it in the middle of a call.
        std::lock_guard lock(providerMutex());
        if (provider())
            return provider()();
    }
    std::random_device device;
    return static_cast<std::uint32_t>(device());
}

void setSeedProvider(std::function<std::uint32_t()> newProvider)
{
    std::lock_guard lock(providerMutex());
    provider() = std::move(newProvider);
}

std::function<std::uint32_t()> makeSequentialSeedProvider(std::uint32_t first)
{
    return [next = first]() mutable { return next++; };
}

} // namespace core::modules
