#include "runtime/Memory.h"

#include <climits>
#include <malloc.h>

namespace blanktext {

void KeepFreedMemoryForReuse()
{
    // Big blocks come from the heap too, not from mappings of their own that go back to the
    // system when freed, and the heap's free top is never trimmed: the heap stays at the
    // largest size the program has needed.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
}

}
