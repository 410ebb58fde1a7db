#pragma once

#include <cstddef>

namespace blanktext {

// Where AllocBlock takes its memory from; the process heap by default. Tests install one
// that fails to prove the out-of-memory road.
using BlockAllocator = void* (*)(std::size_t size);
void SetBlockAllocator(BlockAllocator allocator);
// The number of blocks handed out and not yet released.
std::size_t LiveBlockCount();

// Makes the process heap keep the memory of freed blocks for the next ones rather than give
// it back to the system: every pass of a text edit frees and allocates blocks the size of
// the whole text, and memory given back has to be faulted in again page by page.
void KeepFreedMemoryForReuse();

}
