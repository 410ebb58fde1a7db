#pragma once

#include "host/Host.h"

#include <memory>

namespace blanktext {

// Connects to the X display named by DISPLAY and gives a host on it; null when no display
// can be opened or it offers no usable visual.
std::unique_ptr<Host> OpenX11Host();

}
