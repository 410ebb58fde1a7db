#pragma once

#include <functional>

namespace blanktext {

// What the process does when its connection to the X server breaks.
enum class ConnectionLoss {
    // The program ends with code 1 after the connection-lost action (its clean-up) has run.
    EndProgram,
    // The process ends at once with code 1 (the clipboard keeper, a forked copy).
    EndAtOnce,
};

// Installs the process's Xlib error handlers. Protocol errors are ignored: they come from
// windows that vanished while we talked to them (a requestor gone mid-transfer, a window
// manager that restarted), and none of them leaves our own state broken.
void InstallErrorHandlers(ConnectionLoss on_loss);

// What runs, once, when the connection breaks and the program is to end. Xlib turns every
// request into nothing from then on, so the action may still release windows.
void OnConnectionLost(std::function<void()> action);

}
