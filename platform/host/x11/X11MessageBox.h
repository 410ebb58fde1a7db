#pragma once

#include "host/HostEvents.h"

#include <string_view>

namespace blanktext {

class X11Host;

// Shows a modal message box centred on the screen and returns once the user has confirmed
// it: Enter, Esc, Space, a click on "确定" or the window manager's close.
void RunMessageBox(X11Host& host, std::string_view text, std::string_view title, MessageIcon icon);

}
