#pragma once

#include <atomic>
#include <cstdint>

namespace core::bindings::midi
{

// Hands a pointer from one thread (the giver, which owns the objects) to another (the
// taker, the audio thread) through a single atomic word, so that the giver always knows
// whether the taker can still reach an object: an offer is either taken whole or replaced
// whole, never both. A null pointer is a valid offer ("use nothing").
//
// The giver learns from each new offer whether the previous one was ever taken; an object
// the taker never took can be deleted at once. Once every offer has been taken
// (isEverythingTaken), the taker has let go of every object it held before the latest one.
template <typename T>
class PointerHandOver
{
public:
    static_assert(alignof(T) >= 2, "the lowest address bit marks a waiting offer");

    struct Replaced
    {
        bool wasWaiting = false; // the previous offer was never taken and now never will be
        T* pointer = nullptr;    // that offer, when it was waiting
    };

    // Giver only.
    Replaced offer(T* pointer) noexcept
    {
        const auto previous = word.exchange(encode(pointer), std::memory_order_acq_rel);
        if (previous == nothingWaiting)
            return {};
        return {true, decode(previous)};
    }

    // Giver only: true when the taker has taken the latest offer (or none was made).
    bool isEverythingTaken() const noexcept { return word.load(std::memory_order_acquire) == nothingWaiting; }

    // Taker only: moves a waiting offer into `into` and returns true; false when none waits.
    bool take(T*& into) noexcept
    {
        const auto waiting = word.exchange(nothingWaiting, std::memory_order_acq_rel);
        if (waiting == nothingWaiting)
            return false;
        into = decode(waiting);
        return true;
    }

private:
    static constexpr std::uintptr_t nothingWaiting = 0;
    static constexpr std::uintptr_t waitingBit = 1;

    static std::uintptr_t encode(T* pointer) noexcept
    {
        return reinterpret_cast<std::uintptr_t>(pointer) | waitingBit;
    }
    static T* decode(std::uintptr_t value) noexcept { return reinterpret_cast<T*>(value & ~waitingBit); }

    std::atomic<std::uintptr_t> word{nothingWaiting};
};

} // namespace core::bindings::midi
