#include "canvas/Font.h"
#include "kit/KitLibrary.h"
#include "kit/OutOfMemory.h"
#include "runtime/Memory.h"
#include "runtime/RuntimeErrors.h"
#include "runtime/RuntimeState.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <system_error>

namespace blanktext {

namespace {

// Records the program file's folder and name, and makes the folder the current directory.
void RecordProgramFolder(RuntimeState& runtime)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return;
    runtime.program_folder = program.parent_path().string();
    runtime.program_file = program.filename().string();
    std::filesystem::current_path(program.parent_path(), error);
}

// Ends the process through the host, which never comes back from it; the compiler cannot
// see that through the virtual call.
[[noreturn]] void EndProcess(Host& host, int exit_code)
{
    host.ExitProcess(exit_code);
    std::abort();
}

}

std::string RuntimeErrorText(std::string_view message)
{
    return "运行时出错!\r\n\r\n错误信息：" + std::string(message) + "\r\n";
}

void FailRuntime(std::string_view message)
{
    if (!HasRuntime()) {
        std::fprintf(stderr, "%s", RuntimeErrorText(message).c_str());
        std::_Exit(-1);
    }
    RuntimeState& runtime = Runtime();
    runtime.host->ShowMessageBox(RuntimeErrorText(message), "错误", MessageIcon::Error);
    runtime.exit_routines.clear();
    CleanUp();
    EndProcess(*runtime.host, -1);
}

void InitialiseRuntime()
{
    RuntimeState& runtime = Runtime();
    RecordProgramFolder(runtime);
    runtime.ui_thread = std::this_thread::get_id();
    // The core library needs nothing at start; the kit makes its fonts.
    runtime.libraries_started = true;
    StartKit(*runtime.host);
    runtime.design = ParseDesign(runtime.program->design);
    if (!runtime.design)
        FailRuntime("载入窗口模板数据段出错!");
}

void RegisterExitRoutine(Routine routine)
{
    std::vector<Routine>& routines = Runtime().exit_routines;
    if (std::find(routines.begin(), routines.end(), routine) == routines.end())
        routines.push_back(routine);
}

void RunEventLoop()
{
    RuntimeState& runtime = Runtime();
    runtime.loop_entered = true;
    if (runtime.windows.empty())
        return;
    while (true) {
        if (auto code = runtime.host->Pump(Host::WaitMode::Wait)) {
            runtime.quit_code = *code;
            return;
        }
    }
}

void CleanUp()
{
    RuntimeState& runtime = Runtime();
    ++runtime.event_hold_count;
    while (!runtime.windows.empty())
        DestroyWindow(runtime.windows.begin()->first);
    // Taken out first, so that a routine that ends the program cannot run them twice.
    std::vector<Routine> routines = std::move(runtime.exit_routines);
    runtime.exit_routines.clear();
    for (Routine routine : routines)
        routine();
    // Neither library has work to do at the end; each is told once. Last of all go the
    // text libraries' own data, which nothing draws with any more.
    if (runtime.libraries_started) {
        runtime.libraries_started = false;
        ReleaseTextLibraries();
    }
}

void TerminateProgram(int exit_code)
{
    CleanUp();
    EndProcess(*Runtime().host, exit_code);
}

int RunProcess(const ProgramDefinition& program, Host& host)
{
    KeepFreedMemoryForReuse();
    ResetRuntime(host, program);
    // A lost window system still gets the exit routines; the host ends the process after.
    host.SetConnectionLostAction(CleanUp);
    // The kit's windows and the run time's texts report memory that runs out in them; what
    // runs out anywhere else (in the host's own work) ends the program the kit's way.
    try {
        program.start();
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory(host);
    }
    CleanUp();
    // The run time's own teardown runs the clean-up again; it finds nothing left to do.
    CleanUp();
    return Runtime().quit_code;
}

int RunProcess(const ProgramDefinition& program, HostFactory open_host)
{
    std::unique_ptr<Host> host = open_host();
    if (!host) {
        std::fprintf(stderr, "blanktext: cannot open the display\n");
        return 1;
    }
    const int exit_code = RunProcess(program, *host);
    EndProcess(*host, exit_code);
}

}
