#pragma once

#include <cstddef>

namespace blanktext {

// A block for a new run-time text of `size` bytes, its terminating zero included.
char* NewTextBlock(std::size_t size);

}
