/*
 * Holds the process's single run-time state in a function-local optional; ResetRuntime replaces it
 * with a fresh one for each run, Runtime dereferences it unchecked, and HasRuntime tells whether
 * it exists.
 */
#include "runtime/RuntimeState.h"

namespace blanktext {

namespace {

std::optional<RuntimeState>& Current()
{
    static std::optional<RuntimeState> state;
    return state;
}

}

const LoadedWindow::Control* LoadedWindow::Find(ControlId id) const
{
    auto it = controls.find(id);
    return it == controls.end() ? nullptr : &it->second;
}

RuntimeState& Runtime() { return *Current(); }

bool HasRuntime() { return Current().has_value(); }

void ResetRuntime(Host& host, const ProgramDefinition& program)
{
    Current().emplace();
    Current()->host = &host;
    Current()->program = &program;
}

}
