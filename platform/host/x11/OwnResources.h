#pragma once

#include "XlibHeaders.h"

namespace blanktext {

// True for a resource (a window) that this connection created: the server gives each client
// a range of identifiers of its own.
bool IsOwnResource(Display* display, XID resource);

}
