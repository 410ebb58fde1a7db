#pragma once

#include <cstddef>

// The memory test program allocates through a replaced operator new that a test can make
// fail, as it would when memory runs out. With nothing armed it behaves as the standard one.
namespace blanktext::testing {

// Every allocation above `size` bytes fails.
void FailAllocationsAbove(std::size_t size);
// Only the `count`-th allocation from now fails (1 is the next one).
void FailAllocationNumber(std::size_t count);
// Nothing fails any more.
void AllowAllAllocations();
// False where a memory checker such as valgrind has put its own allocator in place of the
// replaced one, so that allocations cannot be made to fail.
bool AllocationsCanFail();

}
