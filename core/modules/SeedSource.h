#pragma once

#include <cstdint>
#include <functional>

namespace core::modules
{

// Every random generator of the program takes its seed from here, once, when it is built.
// By default each draw comes from the operating system's random device; tests and the
// offline renderer install a provider to make runs repeatable.
std::uint32_t drawSeed();

// An empty function restores the random device. Not for the audio thread.
void setSeedProvider(std::function<std::uint32_t()> provider);

// A provider that returns first, first + 1, first + 2, ... (wrapping at 2^32).
std::function<std::uint32_t()> makeSequentialSeedProvider(std::uint32_t first);

} // namespace core::modules
