#pragma once

#include "host/Host.h"

namespace blanktext {

// The kit's part of the program's start: it makes its default fonts, so that the first
// frame draws without waiting for them. A system without any usable face is told so.
void StartKit(Host& host);

}
