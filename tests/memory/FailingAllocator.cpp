/*
 * Replaces the global operator new and delete so that every allocation in the test program passes
 * through Allocate, which can refuse by size or refuse one chosen allocation by a countdown. The
 * throwing forms turn a refusal into std::bad_alloc, the nothrow forms hand back null, and every
 * delete form ends in std::free. Tests arm the two limits through the functions at the bottom.
 * AllocationsCanFail probes whether this replacement is the one actually in effect.
 */
#include "FailingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

// The largest size_t, so the size check in Allocate never rejects a request while this is set.
constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

std::atomic<std::size_t> g_largest_allowed{kNoLimit};
// Counts down with every allocation; the one that takes it from 1 to 0 fails.
std::atomic<std::size_t> g_until_failure{0};

void* Allocate(std::size_t size)
{
    // The size check comes first, so a request refused for its size does not use up the countdown.
    if (size > g_largest_allowed.load(std::memory_order_relaxed))
        return nullptr;
    std::size_t left = g_until_failure.load(std::memory_order_relaxed);
    // Decrements only while the count is above zero; a failed compare-exchange reloads `left` and
    // the loop retries. With FailAllocationNumber(2): the first call sees 2 and allocates, the
    // second sees 1 and returns null, and the third sees 0 and allocates.
    while (left > 0 && !g_until_failure.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
    }
    if (left == 1)
        return nullptr;
    // malloc(0) may return null, so a zero-byte request asks for one byte and is never taken for a
    // failure.
    return std::malloc(size == 0 ? 1 : size);
}

}

void* operator new(std::size_t size)
{
    if (void* block = Allocate(size))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The nothrow forms pass the refusal through as null instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
// GCC takes free() inside a replaced operator delete for a mismatch with operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
#pragma GCC diagnostic pop
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { operator delete(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { operator delete(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { operator delete(block); }

namespace blanktext::testing {

void FailAllocationsAbove(std::size_t size) { g_largest_allowed = size; }

void FailAllocationNumber(std::size_t count) { g_until_failure = count; }

void AllowAllAllocations()
{
    g_largest_allowed = kNoLimit;
    g_until_failure = 0;
}

bool AllocationsCanFail()
{
    // Arms the very next allocation, which is the probe's own new char[16].
    FailAllocationNumber(1);
    bool failed = false;
    try {
        delete[] new char[16];
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    // Disarms in both outcomes; if the probe succeeded under another allocator, the countdown
    // would otherwise still stand at 1.
    AllowAllAllocations();
    return failed;
}

}
