#pragma once

#include <cstddef>

namespace mivo::test
{

// Counts calls of the global operator new made on the calling thread while an instance
// lives. Real-time code is checked by running it inside one and expecting zero.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    std::size_t count() const;

    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

private:
    std::size_t startCount;
    bool wasCounting;
};

} // namespace mivo::test
