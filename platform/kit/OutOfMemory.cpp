#include "OutOfMemory.h"

#include <cstdlib>

namespace blanktext {

void ReportOutOfMemory(Host& host)
{
    host.ShowMessageBox("内存不足", "error", MessageIcon::Error);
    host.ExitProcess(-1);
    // A host's ExitProcess never returns, but the compiler cannot see that through the
    // virtual call.
    std::abort();
}

}
