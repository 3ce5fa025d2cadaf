#pragma once

#include "core/modules/SeedSource.h"

namespace mivo::test
{

// Makes every seed drawn while it lives predictable: first, first + 1, ...
class ScopedSeedSequence
{
public:
    explicit ScopedSeedSequence(std::uint32_t first)
    {
        core::modules::setSeedProvider(core::modules::makeSequentialSeedProvider(first));
    }
    ~ScopedSeedSequence() { core::modules::setSeedProvider({}); }

    ScopedSeedSequence(const ScopedSeedSequence&) = delete;
    ScopedSeedSequence& operator=(const ScopedSeedSequence&) = delete;
};

} // namespace mivo::test
