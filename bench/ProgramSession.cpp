/*
 * Drives the real program on a headless host for the benchmarks. RunInProgram queues the body and
 * then Esc, and runs the process until it exits. The accessors look controls up in the loaded main
 * window, so they work only while RunInProgram's body runs.
 */
#include "ProgramSession.h"

#include "Handlers.h"
#include "Program.h"
#include "runtime/RuntimeState.h"

#include <cstdio>
#include <cstdlib>

namespace blanktext::bench {

namespace {

LoadedWindow& MainWindow() { return *Runtime().windows.at(kMainWindow); }

}

void RunInProgram(const std::function<void(HeadlessHost&)>& body)
{
    HeadlessHost host;
    host.Queue([&] { body(host); });
    // Queued after the body, so the window closes and RunToExit returns once the body is done.
    host.Queue([&] { host.PressKey(Key::Escape); });
    const ProgramDefinition program{StartProgram, kMainWindowDesign, kProgramHandlers};
    const int exit_code = host.RunToExit([&] { return RunProcess(program, host); });
    if (exit_code != 0) {
        std::fprintf(stderr, "the program ended with exit code %d\n", exit_code);
        std::abort();
    }
}

EditboxEx& EditBox() { return static_cast<EditboxEx&>(*MainWindow().Find(kEditBox)->element); }

ComboboxEx& CountList() { return static_cast<ComboboxEx&>(*MainWindow().Find(kCountList)->element); }

Point CentreOf(ControlId control)
{
    const Rect& place = MainWindow().Find(control)->element->Place();
    // Uses integer halves: a control 5 wide at x 10 has its centre at x 12.
    return {place.x + place.width / 2, place.y + place.height / 2};
}

void WriteEditBox(const std::string& gbk)
{
    SetControlProperty(kMainWindow, kEditBox, kContentProperty, kWholeControl, PropertyValue::Text(gbk.c_str()), 0);
}

void SelectCount(int count)
{
    SetControlProperty(kMainWindow, kCountList, kContentProperty, kWholeControl, PropertyValue::Number(count), 0);
}

void FlushMainWindow() { MainWindow().window->FlushFrame(); }

}
