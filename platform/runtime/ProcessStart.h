#pragma once

#include "host/Host.h"
#include "runtime/HandlerTable.h"

#include <memory>
#include <string_view>

namespace blanktext {

struct ProgramDefinition {
    int (*start)();               // the program's start routine
    std::string_view design;      // the window design (JSON)
    const HandlerTable& handlers; // the routines that the design binds by name
};

using HostFactory = std::unique_ptr<Host> (*)();

// The run time's process start-up: opens the window system, calls the start routine and,
// when it returns, cleans up. Gives the process exit code, the quit request's code at the
// normal end. The other ends (TerminateProgram, a start-up failure) leave through the
// host's ExitProcess and never return here.
int RunProcess(const ProgramDefinition& program, HostFactory open_host);
// The same on a host that the caller owns (tests drive a headless one).
int RunProcess(const ProgramDefinition& program, Host& host);

}
