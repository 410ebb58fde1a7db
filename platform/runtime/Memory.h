#pragma once

#include <cstddef>

namespace blanktext {

// Where AllocBlock takes its memory from; the process heap by default. Tests install one
// that fails to prove the out-of-memory road.
using BlockAllocator = void* (*)(std::size_t size);
void SetBlockAllocator(BlockAllocator allocator);
// The number of blocks handed out and not yet released.
std::size_t LiveBlockCount();

}
