#pragma once

#include "kit/ElementWindow.h"
#include "runtime/Design.h"
#include "runtime/ProcessStart.h"
#include "runtime/Runtime.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace blanktext {

// A window of the design while it is open, with its controls by id.
struct LoadedWindow {
    struct Control {
        ElementType type;
        Element* element;
    };

    const WindowDesign* design = nullptr;
    std::unique_ptr<ElementWindow> window;
    std::map<ControlId, Control> controls;

    const Control* Find(ControlId id) const;
};

// Everything the run time keeps between calls, for one run of the program.
struct RuntimeState {
    Host* host = nullptr;
    const ProgramDefinition* program = nullptr;
    std::optional<Design> design;
    std::vector<Routine> exit_routines;
    bool loop_entered = false;
    // While above zero no event reaches a handler; events raised meanwhile are dropped.
    int event_hold_count = 0;
    int quit_code = 0;
    bool libraries_started = false;
    std::thread::id ui_thread;
    std::string program_folder;
    std::string program_file;
    std::map<WindowId, std::unique_ptr<LoadedWindow>> windows;
};

// The state of the current run; only valid inside RunProcess.
RuntimeState& Runtime();
bool HasRuntime();
// Starts a fresh run on the host.
void ResetRuntime(Host& host, const ProgramDefinition& program);

// Raises an event of a unit of a window: the handler that the design binds to it runs,
// unless events are held. False when the event was vetoed (no handler of the program vetoes).
bool RaiseEvent(WindowId window, std::uint32_t unit, int event_index);

// The shutdown clean-up, the same on every road; a second run repeats nothing.
void CleanUp();

// Destroys an open window of the design without raising its events.
void DestroyWindow(WindowId window);

// Tells each control of a window just built, from the last in the design's list to the
// first, and then the window itself, that the window's construction is complete.
void TellConstructionComplete(LoadedWindow& window);

}
