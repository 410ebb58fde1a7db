#pragma once

#include "runtime/RuntimeState.h"

namespace blanktext {

// A control of an open window, or null when either is not there.
const LoadedWindow::Control* FindControl(WindowId window, ControlId control);

}
