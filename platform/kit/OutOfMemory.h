#pragma once

#include "host/Host.h"

#include <new>
#include <utility>

namespace blanktext {

// Shows the kit's box for memory that ran out ("内存不足", titled "error", with the error
// icon) and ends the process with −1, the code that the run time's own allocation failure
// ends with, so that the failure never reads as success.
[[noreturn]] void ReportOutOfMemory(Host& host);

// Runs an operation of the kit. When memory runs out in it, the failure is reported and the
// process ends; without a host the failure goes on to the caller.
template <typename Operation>
decltype(auto) GuardMemory(Host* host, Operation&& operation)
{
    try {
        return std::forward<Operation>(operation)();
    } catch (const std::bad_alloc&) {
        if (!host)
            throw;
        ReportOutOfMemory(*host);
    }
}

}
