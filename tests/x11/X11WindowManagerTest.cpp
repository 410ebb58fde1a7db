#include "X11TestSupport.h"

#include <algorithm>
#include <thread>

namespace blanktext::testing {
namespace {

using namespace std::chrono_literals;

// The host's windows under a real EWMH window manager.
class X11WindowManagerTest : public X11HostTest {
protected:
    void SetUp() override
    {
        X11HostTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!ProgramInstalled("openbox") || !ProgramInstalled("xdotool"))
            GTEST_SKIP() << "openbox or xdotool is not installed";
        m_window_manager = std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"});
        // The window manager is ready once it manages a window: a probe that it maps. Map
        // requests made while it starts up may be dropped, so the probe asks again.
        Window probe = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 10, 10, 0, 0, 0);
        bool managed = false;
        for (int i = 0; i < 500 && !managed; ++i) {
            XMapWindow(m_display, probe);
            XSync(m_display, False);
            std::this_thread::sleep_for(20ms);
            Window root = None;
            Window parent = None;
            Window* children = nullptr;
            unsigned count = 0;
            XQueryTree(m_display, probe, &root, &parent, &children, &count);
            if (children)
                XFree(children);
            managed = parent != root && IsShownOnScreen(m_display, probe);
        }
        XDestroyWindow(m_display, probe);
        XSync(m_display, False);
        ASSERT_TRUE(managed) << "openbox did not start";
    }

    void TearDown() override
    {
        X11HostTest::TearDown();
        m_window_manager.reset();
    }

    // A press of the left button on the window starts the window manager's move, as a
    // caption does.
    static void MoveOnLeftPress(RecordingClient& client, HostWindow& window)
    {
        client.on_pointer = [&window](const PointerEvent& event) {
            if (event.action == PointerAction::Press && event.button == PointerButton::Left)
                window.BeginInteractiveMove(event.position);
        };
    }

    std::unique_ptr<ChildProcess> m_window_manager;
};

TEST_F(X11WindowManagerTest, WindowKeepsItsPlaceAndGetsNoFrame)
{
    RecordingClient client;
    const Rect place{448, 392, 384, 240};
    auto window = ShowWindow(place, client);
    ASSERT_TRUE(FindShown(place).has_value());
    // Whatever frame the window manager puts around it has no border and no title.
    Window id = *FindShown(place);
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(m_display, id, &root, &parent, &children, &count);
    if (children)
        XFree(children);
    EXPECT_EQ(RootGeometry(m_display, parent), place);
    EXPECT_TRUE(PumpUntil(*m_host, [&] { return window->Place() == place; }));
}

TEST_F(X11WindowManagerTest, InteractiveMoveIsTheWindowManagers)
{
    RecordingClient client;
    const Rect place{100, 100, 200, 100};
    auto window = ShowWindow(place, client);
    ASSERT_TRUE(FindShown(place).has_value());
    MoveOnLeftPress(client, *window);
    RunCommand("xdotool mousemove 150 110 mousedown 1");
    ASSERT_TRUE(PumpUntil(*m_host, [&] { return !client.pointer.empty(); }));
    // The window manager takes the pointer over when it gets to the request; until then a
    // move of the pointer moves nothing, so the pointer goes there again until it does.
    const Rect expected{200, 150, 200, 100};
    bool moved = false;
    for (int attempt = 0; attempt < 50 && !moved; ++attempt) {
        RunCommand("xdotool mousemove 249 159 mousemove 250 160");
        moved = PumpUntil(*m_host, [&] { return FindShown(expected).has_value(); }, 200ms);
    }
    RunCommand("xdotool mouseup 1");
    ASSERT_TRUE(moved);
    EXPECT_TRUE(PumpUntil(*m_host, [&] { return window->Place() == expected; }));
}

// A click whose release reaches the window before the window manager has taken the pointer
// (here: pressed and released while the program was not looking) leaves no move running.
TEST_F(X11WindowManagerTest, ClickWhoseReleaseComesBackEndsTheMove)
{
    RecordingClient client;
    const Rect place{100, 100, 200, 100};
    auto window = ShowWindow(place, client);
    ASSERT_TRUE(FindShown(place).has_value());
    MoveOnLeftPress(client, *window);
    RunCommand("xdotool mousemove 150 110 mousedown 1 mouseup 1");
    ASSERT_TRUE(PumpUntil(*m_host, [&] {
        return std::any_of(client.pointer.begin(), client.pointer.end(),
                           [](const PointerEvent& event) { return event.action == PointerAction::Release; });
    }));
    for (int step = 1; step <= 5; ++step) {
        PumpUntil(*m_host, [] { return false; }, 50ms);
        RunCommand("xdotool mousemove " + std::to_string(150 + 20 * step) + " " + std::to_string(110 + 10 * step));
    }
    PumpUntil(*m_host, [] { return false; }, 200ms);
    EXPECT_EQ(RootGeometry(m_display, *FindShown(place)), place) << "the window followed the pointer";
}

// The window shows what the window manager reports: a maximize that it refuses (the window
// may not be maximized) changes nothing, one that it grants is reported.
TEST_F(X11WindowManagerTest, MaximizedStateIsTheWindowManagers)
{
    RecordingClient refused_client;
    auto refused = ShowWindow({100, 100, 200, 100}, refused_client);
    refused->Apply(WindowCommand::Maximize);
    PumpUntil(*m_host, [] { return false; }, 500ms);
    EXPECT_FALSE(refused->IsMaximized());
    EXPECT_TRUE(refused_client.maximized_reports.empty());

    RecordingClient granted_client;
    WindowSpec spec;
    spec.place = {400, 400, 200, 100};
    spec.maximizable = true;
    auto granted = m_host->CreateHostWindow(spec, granted_client);
    granted->Show();
    ASSERT_TRUE(PumpUntil(*m_host, [&] { return FindShown(spec.place).has_value(); }));
    granted->Apply(WindowCommand::Maximize);
    EXPECT_TRUE(PumpUntil(*m_host, [&] { return granted->IsMaximized(); }));
    EXPECT_EQ(granted_client.maximized_reports, std::vector<bool>{true});
}

TEST_F(X11WindowManagerTest, MinimizeAndRestoreGoThroughTheWindowManager)
{
    RecordingClient client;
    const Rect place{100, 100, 200, 100};
    auto window = ShowWindow(place, client);
    ASSERT_TRUE(FindShown(place).has_value());
    Window id = *FindShown(place);
    auto state = [&] {
        auto values = LongProperty(m_display, id, "WM_STATE");
        return values.empty() ? WithdrawnState : static_cast<int>(values.front());
    };
    window->Apply(WindowCommand::Minimize);
    EXPECT_TRUE(PumpUntil(*m_host, [&] { return state() == IconicState; }));
    window->Apply(WindowCommand::Restore);
    EXPECT_TRUE(PumpUntil(*m_host, [&] { return state() == NormalState && IsShownOnScreen(m_display, id); }));
}

}
}
