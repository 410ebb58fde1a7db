#include "OutOfMemory.h"

#include <cstdlib>

namespace blanktext {

void ReportOutOfMemory(Host& host)
{
    // The box needs a little memory of its own; when even that is gone the process still
    // ends with the same code, only without the box.
    try {
        host.ShowMessageBox("内存不足", "error", MessageIcon::Error);
    } catch (const std::bad_alloc&) {
    }
    host.ExitProcess(-1);
    // A host's ExitProcess never returns, but the compiler cannot see that through the
    // virtual call.
    std::abort();
}

}
