#pragma once

namespace blanktext {

// SIGTERM, SIGINT and SIGHUP ask the program to end the way the window system's close does,
// so that the clean-up runs and the copied text is handed on. The handler itself only
// writes a byte to a pipe; the event loop polls the pipe's other end and does the rest.

// Installs the handlers once; gives the descriptor to poll, or -1 when no pipe could be made
// (the signals then keep their default action).
int InstallEndSignals();

// Whether one of the signals came since the last call; empties the pipe.
bool TakeEndSignals();

}
