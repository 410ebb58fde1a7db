#pragma once

#include "host/Monitors.h"

#include "XlibHeaders.h"

namespace blanktext {

// The monitors as the server describes them: RandR 1.5's monitors (the primary one, else the
// first), else Xinerama's heads (the first one primary), else the whole screen.
MonitorLayout ReadMonitors(Display* display);

}
