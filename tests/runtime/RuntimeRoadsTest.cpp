// The roads of the run time from start to end: the start order, event holding, the close
// road, the clean-up and the exit code on each road.

#include "host/headless/HeadlessHost.h"
#include "runtime/Memory.h"
#include "runtime/ProcessStart.h"
#include "runtime/Runtime.h"
#include "runtime/RuntimeState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace blanktext {
namespace {

// The same id as the window in kDesign, which Start opens by default.
constexpr WindowId kWindow = 0x52010001;

// A window with one button; its created, position-changed and size-changed events and the
// button's click record themselves.
constexpr std::string_view kDesign = R"({"windows": [{
    "id": "0x52010001", "unit": "0x06010000",
    "settings": {"left": 50, "top": 50, "width": 200, "height": 100, "position": 1, "esc_closes": true},
    "bindings": [{"event": 0, "handler": "Created"}, {"event": 3, "handler": "Moved"}, {"event": 4, "handler": "Sized"}],
    "units": [{"id": "0x16010002", "type": "ButtonEx", "name": "b", "place": [10, 10, 80, 24],
               "bindings": [{"event": 0, "handler": "Clicked"}]}]
}]})";

// The order in which the run's steps and events happened; SetUp clears it for each test.
std::vector<std::string> g_log;
// Captureless lambdas as plain function pointers; tests replace them to act inside the event, and
// SetUp resets them.
void (*g_on_created)() = [] {};
void (*g_on_clicked)() = [] {};
WindowId g_start_window = kWindow;

void Created()
{
    g_log.push_back("created");
    g_on_created();
}
void Moved() { g_log.push_back("moved"); }
void Sized() { g_log.push_back("sized"); }
void Clicked()
{
    g_log.push_back("clicked");
    g_on_clicked();
}
void Exit() { g_log.push_back("exit"); }

// The log entries mark where the run has reached in the start order. Exit is registered twice, yet
// the tests below expect at most one "exit" in the log.
int Start()
{
    InitialiseRuntime();
    g_log.push_back("globals");
    RegisterExitRoutine(Exit);
    RegisterExitRoutine(Exit);
    OpenStartWindow(g_start_window);
    // Records whether any window is left once the start window has opened; a window destroyed in
    // its created event leaves none.
    g_log.push_back(Runtime().windows.empty() ? "loop-with-no-window" : "loop");
    RunEventLoop();
    g_log.push_back("loop-returned");
    return 0;
}

// The names here match the "handler" strings of the bindings in kDesign.
const HandlerTable kHandlers = {
    {"Created", Created}, {"Moved", Moved}, {"Sized", Sized}, {"Clicked", Clicked},
};

class RuntimeRoads : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        g_on_created = [] {};
        g_on_clicked = [] {};
        g_start_window = kWindow;
    }

    // The design and the definition are kept as members so that they stay alive for the whole run.
    // The design is a string_view, so the caller's text must also live that long.
    int Run(std::string_view design = kDesign)
    {
        m_design = design;
        m_program = std::make_unique<ProgramDefinition>(ProgramDefinition{Start, m_design, kHandlers});
        return host.RunToExit([&] { return RunProcess(*m_program, host); });
    }

    HeadlessHost host{{1366, 768}};

private:
    std::string_view m_design;
    std::unique_ptr<ProgramDefinition> m_program;
};

TEST_F(RuntimeRoads, CreatedRunsWhileHiddenThenPositionAndSizeThenTheWindowShows)
{
    // Logged from inside the created event, so the window's visibility at that moment is the one
    // recorded.
    g_on_created = [] { g_log.push_back(Runtime().windows.at(kWindow)->window->Native().IsVisible() ? "shown" : "hidden"); };
    host.Queue([&] { host.PressKey(Key::Escape); });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"globals", "created", "hidden", "moved", "sized", "loop",
                                               "loop-returned", "exit"}));
}

TEST_F(RuntimeRoads, WindowIsCentredWithTruncatingDivision)
{
    struct Case {
        Size screen;
        Point expected;
    };
    // The place is (screen minus window) / 2 with truncation: (1920−200)/2 = 860 and (1080−100)/2
    // = 490, while (1365−200)/2 = 582.5 truncates to 582.
    for (const Case& c : {Case{{1920, 1080}, {860, 490}}, Case{{1365, 768}, {582, 334}}}) {
        host.SetScreenSize(c.screen);
        host.Queue([&] {
            EXPECT_EQ(host.MainWindow()->Place(), (Rect{c.expected.x, c.expected.y, 200, 100}));
            host.PressKey(Key::Escape);
        });
        EXPECT_EQ(Run(), 0);
    }
}

TEST_F(RuntimeRoads, WindowIsCentredOnThePrimaryMonitor)
{
    host.SetMonitors({{1920, 0, 1366, 768}, {{0, 0, 1920, 1080}, {1920, 0, 1366, 768}}});
    host.Queue([&] {
        // Centred on the monitor at x 1920 that is 1366 wide: 1920 + (1366−200)/2 = 2503, and
        // (768−100)/2 = 334.
        EXPECT_EQ(host.MainWindow()->Place(), (Rect{1920 + 583, 334, 200, 100}));
        host.PressKey(Key::Escape);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(RuntimeRoads, ClosingByTheWindowSystemEndsTheLoopWithCodeZeroAndRunsTheExitRoutineOnce)
{
    host.Queue([&] { host.RequestClose(); });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "exit"), 1);
    EXPECT_EQ(g_log.back(), "exit");
}

TEST_F(RuntimeRoads, TerminateProgramCleansUpAtOnceAndNothingRunsAfterIt)
{
    g_on_clicked = [] {
        // TerminateProgram must not return into the handler, so "after-terminate" never reaches
        // the log.
        TerminateProgram(0);
        g_log.push_back("after-terminate");
    };
    host.Queue([&] { host.Click({40, 20}); });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"globals", "created", "moved", "sized", "loop", "clicked", "exit"}));
    EXPECT_TRUE(host.Windows().empty());
}

TEST_F(RuntimeRoads, ASecondCleanUpRepeatsNothing)
{
    host.Queue([&] {
        // The second call must find nothing left to do; the exit routine stays at one run.
        CleanUp();
        CleanUp();
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "exit"), 1);
        EXPECT_TRUE(Runtime().windows.empty());
        // Events are held from the clean-up on.
        EXPECT_GT(Runtime().event_hold_count, 0);
        host.PostQuit(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "exit"), 1);
}

TEST_F(RuntimeRoads, AWindowDestroyedDuringItsCreatedEventSkipsTheRestAndTheLoopReturnsAtOnce)
{
    // No "moved" or "sized" follows, because the window is gone before them.
    g_on_created = [] { DestroyWindow(kWindow); };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"globals", "created", "loop-with-no-window", "loop-returned", "exit"}));
}

TEST_F(RuntimeRoads, UnreadableDesignShowsTheErrorBoxAndEndsWithMinusOneBeforeTheGlobals)
{
    // The design is read before Start runs, so nothing at all is logged.
    EXPECT_EQ(Run("{not json"), -1);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "运行时出错!\r\n\r\n错误信息：载入窗口模板数据段出错!\r\n");
    EXPECT_EQ(host.MessageBoxes()[0].title, "错误");
    EXPECT_EQ(host.MessageBoxes()[0].icon, MessageIcon::Error);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(RuntimeRoads, MissingStartWindowShowsTheErrorBoxAndSkipsTheExitRoutine)
{
    // An id that kDesign does not contain.
    g_start_window = 0x52010002;
    EXPECT_EQ(Run(), -1);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n");
    EXPECT_EQ(g_log, (std::vector<std::string>{"globals"}));
    EXPECT_TRUE(host.Windows().empty());
}

TEST_F(RuntimeRoads, RunningOutOfMemoryShowsTheByteCountAndEndsWithMinusOne)
{
    g_on_clicked = [] {
        SetBlockAllocator([](std::size_t) -> void* { return nullptr; });
        // "abcdef" plus its terminating zero makes the 7-byte request named in the box; this road
        // skips the exit routine.
        JoinTexts({"abcdef"});
    };
    host.Queue([&] { host.Click({40, 20}); });
    const int code = Run();
    // Cleared right after the run, before the ASSERT below can end the test early.
    SetBlockAllocator(nullptr);
    EXPECT_EQ(code, -1);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "运行时出错!\r\n\r\n错误信息：分配 7 字节内存失败!\r\n");
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "exit"), 0);
}

TEST_F(RuntimeRoads, ALostWindowSystemRunsTheCleanUpAndEndsWithOne)
{
    host.Queue([&] { host.LoseConnection(); });
    // A lost connection gives exit code 1 but still runs the clean-up.
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "exit"), 1);
    EXPECT_TRUE(host.Windows().empty());
}

TEST_F(RuntimeRoads, MemoryThatRunsOutOutsideTheKitEndsWithTheKitsBox)
{
    // The host's own work (serving the clipboard, say) fails to allocate.
    host.Queue([] { throw std::bad_alloc(); });
    // Thrown from a queued host task, outside any kit code.
    EXPECT_EQ(Run(), -1);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "内存不足");
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "exit"), 0);
    // That road ends the process without the clean-up; the window goes while its host exists.
    CleanUp();
}

}
}
