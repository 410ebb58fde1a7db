#include "OwnResources.h"

// The connection's identifier range is kept in Xlib's display record; this file alone sees
// it, since the header also brings macros (min, max) that no other file should meet.
#include <X11/Xlibint.h>

namespace blanktext {

bool IsOwnResource(Display* display, XID resource)
{
    return resource != None && (resource & ~display->resource_mask) == display->resource_base;
}

}
