#pragma once

#include <cstdint>

// The MINSTD generator written out independently of the engine's own, so tests can tell
// which state the engines must have reached after a given number of draws.
namespace mivo::test
{
inline constexpr std::uint32_t minstdModulus = 2147483647u;

inline std::uint32_t minstdAfter(std::uint32_t state, int draws)
{
    for (int i = 0; i < draws; ++i)
        state = static_cast<std::uint32_t>(static_cast<std::uint64_t>(state) * 48271u % minstdModulus);
    return state;
}
} // namespace mivo::test
