#pragma once

namespace blanktext {

// What the process does when its connection to the X server breaks.
enum class ConnectionLoss {
    // The program ends normally with code 1: exit routines and static destructors run.
    EndProgram,
    // The process ends at once with code 1 (the clipboard keeper, a forked copy).
    EndAtOnce,
};

// Installs the process's Xlib error handlers. Protocol errors are ignored: they come from
// windows that vanished while we talked to them (a requestor gone mid-transfer, a window
// manager that restarted), and none of them leaves our own state broken.
void InstallErrorHandlers(ConnectionLoss on_loss);

}
