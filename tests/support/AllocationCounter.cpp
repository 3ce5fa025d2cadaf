/*
 * Replaces the global operator new and delete forms so that heap allocations can be counted on
 * each thread. Every form of new goes through allocate or allocateAligned, which add to the
 * thread-local count only while the thread-local flag is set. AllocationCounter takes a snapshot
 * of the count and turns the flag on when constructed, restores the earlier flag when destroyed,
 * and reports the growth since its snapshot. Every delete form hands the pointer to std::free,
 * matching the malloc and aligned_alloc used for allocation.
 */
#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

// Replacing the global allocation functions is the one portable way to see every
// allocation a piece of code makes, including those inside the standard library and JUCE.
namespace
{
// Both variables are thread-local, so allocations made on other threads never touch this thread's
// flag or count.
thread_local bool counting = false;
thread_local std::size_t allocations = 0;

void* allocate(std::size_t size)
{
    if (counting)
        ++allocations;
    // malloc(0) may return null, which the loop would treat as running out of memory. Asking for
    // one byte gives the non-null pointer operator new must return.
    if (size == 0)
        size = 1;
    while (true)
    {
        if (void* p = std::malloc(size))
            return p;
        // On failure the installed new handler is called, in the hope that it frees memory, and
        // the allocation is tried again. With no handler, bad_alloc is thrown.
        auto handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (counting)
        ++allocations;
    auto align = static_cast<std::size_t>(alignment);
    // The alignment is raised to at least pointer size, because aligned_alloc may reject smaller
    // alignments.
    if (align < sizeof(void*))
        align = sizeof(void*);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc requires. For
    // example, size 20 with alignment 16 gives (20+15)/16*16 = 32. Size 0 gives 0, which is
    // replaced by one alignment unit.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded == 0 ? align : rounded))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms turn any exception from allocate, including one thrown by a new handler,
    // into a null return.
    try
    {
        return allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}

// The sized and aligned arguments of the delete forms are ignored, because free needs neither.
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

namespace mivo::test
{

// The count is never reset. Each counter just records where the running count stood when it was
// made.
AllocationCounter::AllocationCounter()
    : startCount(allocations)
    , wasCounting(counting)
{
    counting = true;
}

AllocationCounter::~AllocationCounter()
{
    // The flag is restored rather than cleared, so an outer counter keeps counting after an inner
    // one ends.
    counting = wasCounting;
}

std::size_t AllocationCounter::count() const
{
    // Allocations made during a nested counter's life are included too, since all counters on a
    // thread share one running count.
    return allocations - startCount;
}

} // namespace mivo::test
