/*
 * Exercises the X11 host's event loop and desktop queries on the fixture's Xvfb display: repeating
 * and self-stopping timers, how long a waiting pump sleeps, quit codes posted directly or from a
 * timer, the single-monitor layout, and the double-click time. SettingsBuilder assembles an
 * _XSETTINGS_SETTINGS byte image so FindXSettingsInteger can be checked in both byte orders and on
 * every cut prefix. The same image is put on a window that owns _XSETTINGS_S0 before a fresh host
 * is opened. The last test runs in a death-test child with its own Xvfb, kills that server and
 * expects exit code 1.
 */
#include "X11TestSupport.h"

#include "host/x11/X11HostFactory.h"
#include "host/x11/XSettings.h"

#include <cstdint>
#include <vector>

namespace blanktext::testing {
namespace {

using X11HostLoopTest = X11HostTest;

TEST_F(X11HostLoopTest, RepeatingTimerFiresUntilStopped)
{
    int fired = 0;
    TimerId timer = m_host->StartTimer(5, [&] { ++fired; });
    ASSERT_TRUE(PumpUntil(*m_host, [&] { return fired >= 3; }));
    m_host->StopTimer(timer);
    int fired_when_stopped = fired;
    int other = 0;
    // The witness's two 20 ms ticks give a still-live 5 ms timer time to fire several more times,
    // so an unchanged count shows the stop held.
    TimerId witness = m_host->StartTimer(20, [&] { ++other; });
    ASSERT_TRUE(PumpUntil(*m_host, [&] { return other >= 2; }));
    m_host->StopTimer(witness);
    EXPECT_EQ(fired, fired_when_stopped);
}

TEST_F(X11HostLoopTest, WaitingPumpSleepsUntilTheTimerIsDue)
{
    // A pump that waits returns once the timer has fired; one that spun instead of sleeping
    // would come back many times before.
    bool fired = false;
    TimerId timer = m_host->StartTimer(100, [&] { fired = true; });
    int pumps = 0;
    while (!fired && pumps < 50) {
        m_host->Pump(Host::WaitMode::Wait);
        ++pumps;
    }
    m_host->StopTimer(timer);
    EXPECT_TRUE(fired);
    // A pump that blocks until the 100 ms timer is due needs about one call; the limit of 3 leaves
    // room for a pump or two that returns early.
    EXPECT_LE(pumps, 3);
}

TEST_F(X11HostLoopTest, TimerCallbackMayStopItselfAndStartAnother)
{
    int first = 0;
    int second = 0;
    // Declared before the lambda captures it by reference, so the callback reads the id assigned
    // on the next line when it later runs.
    TimerId first_id = 0;
    first_id = m_host->StartTimer(5, [&] {
        ++first;
        m_host->StopTimer(first_id);
        m_host->StartTimer(5, [&] { ++second; });
    });
    // `second` reaching 2 shows the timer started inside the callback repeats, while `first`
    // staying 1 shows the self-stop took effect.
    ASSERT_TRUE(PumpUntil(*m_host, [&] { return second >= 2; }));
    EXPECT_EQ(first, 1);
}

TEST_F(X11HostLoopTest, PostQuitIsReturnedByTheNextPumpOnce)
{
    m_host->PostQuit(7);
    EXPECT_EQ(m_host->Pump(Host::WaitMode::Wait), std::optional<int>(7));
    // Poll keeps this call from blocking, since nothing else is pending once the quit code was
    // consumed.
    EXPECT_EQ(m_host->Pump(Host::WaitMode::Poll), std::nullopt);
}

TEST_F(X11HostLoopTest, QuitPostedByATimerEndsThatPump)
{
    TimerId timer = m_host->StartTimer(5, [&] { m_host->PostQuit(3); });
    std::optional<int> code;
    for (int pumps = 0; !code && pumps < 100; ++pumps)
        code = m_host->Pump(Host::WaitMode::Wait);
    m_host->StopTimer(timer);
    EXPECT_EQ(code, std::optional<int>(3));
}

TEST_F(X11HostLoopTest, OneMonitorIsTheDisplaysFullSize)
{
    const MonitorLayout monitors = m_host->Monitors();
    // 1280x1024 is XvfbServer's default screen.
    EXPECT_EQ(monitors.primary, (Rect{0, 0, 1280, 1024}));
    EXPECT_EQ(monitors.monitors, (std::vector<Rect>{{0, 0, 1280, 1024}}));
}

TEST_F(X11HostLoopTest, DoubleClickTimeIs500WithoutSettingsManager) { EXPECT_EQ(m_host->DoubleClickTime(), 500u); }

// --- XSETTINGS

// Builds an _XSETTINGS_SETTINGS value in the given byte order.
class SettingsBuilder {
public:
    // Layout: a byte-order byte (1 big-endian, 0 little) and three pad bytes, then the serial at
    // offset 4 and the setting count at offset 8.
    explicit SettingsBuilder(bool big_endian) : m_big_endian(big_endian)
    {
        m_data = {static_cast<std::uint8_t>(big_endian ? 1 : 0), 0, 0, 0};
        Card32(42); // serial
        Card32(0);  // count, filled in by each setting
    }
    SettingsBuilder& Integer(std::string_view name, std::int32_t value)
    {
        Header(0, name);
        Card32(static_cast<std::uint32_t>(value));
        return *this;
    }
    SettingsBuilder& String(std::string_view name, std::string_view value)
    {
        Header(1, name);
        Card32(static_cast<std::uint32_t>(value.size()));
        Padded(value);
        return *this;
    }
    SettingsBuilder& Colour(std::string_view name)
    {
        Header(2, name);
        // Eight bytes fill the colour value's four 16-bit channels.
        for (int i = 0; i < 8; ++i)
            m_data.push_back(0x11);
        return *this;
    }
    std::vector<std::uint8_t> Data() const { return m_data; }

private:
    // Each setting: type byte, pad byte, 2-byte name length, the name padded to 4 bytes, then a
    // serial. For "Other" that is 4 + 5 + 3 + 4 bytes before the value.
    void Header(std::uint8_t type, std::string_view name)
    {
        ++m_count;
        std::size_t count_at = 8;
        for (int i = 0; i < 4; ++i)
            m_data[count_at + i] = Byte(m_count, i, 4);
        m_data.push_back(type);
        m_data.push_back(0);
        m_data.push_back(Byte(static_cast<std::uint32_t>(name.size()), 0, 2));
        m_data.push_back(Byte(static_cast<std::uint32_t>(name.size()), 1, 2));
        Padded(name);
        Card32(7); // serial of the last change
    }
    void Card32(std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_data.push_back(Byte(value, i, 4));
    }
    void Padded(std::string_view text)
    {
        m_data.insert(m_data.end(), text.begin(), text.end());
        // Padding by the whole buffer's size equals padding the text, because every piece written
        // before it ends on a 4-byte boundary.
        while (m_data.size() % 4 != 0)
            m_data.push_back(0);
    }
    std::uint8_t Byte(std::uint32_t value, int index, int width) const
    {
        // For 0x01020304 at index 0 and width 4, big-endian shifts by 24 giving 0x01;
        // little-endian shifts by 0 giving 0x04.
        int shift = m_big_endian ? 8 * (width - 1 - index) : 8 * index;
        return static_cast<std::uint8_t>(value >> shift);
    }

    bool m_big_endian;
    std::uint32_t m_count = 0;
    std::vector<std::uint8_t> m_data;
};

TEST(XSettingsTest, FindsTheIntegerAmongOtherSettingsInEitherByteOrder)
{
    for (bool big_endian : {false, true}) {
        auto data = SettingsBuilder(big_endian)
                        .String("Net/ThemeName", "Adwaita")
                        .Colour("Gtk/Colour")
                        .Integer("Net/CursorBlinkTime", 1200)
                        .Integer("Net/DoubleClickTime", 321)
                        .Data();
        EXPECT_EQ(FindXSettingsInteger(data, "Net/DoubleClickTime"), std::optional<std::int32_t>(321)) << big_endian;
        EXPECT_EQ(FindXSettingsInteger(data, "Net/CursorBlinkTime"), std::optional<std::int32_t>(1200));
    }
}

TEST(XSettingsTest, GivesNothingForMissingWrongTypeOrCutData)
{
    // A string-typed setting with the wanted name must not be read as an integer.
    auto data = SettingsBuilder(false).String("Net/DoubleClickTime", "400").Integer("Other", 5).Data();
    EXPECT_EQ(FindXSettingsInteger(data, "Net/DoubleClickTime"), std::nullopt);
    EXPECT_EQ(FindXSettingsInteger(data, "Missing"), std::nullopt);

    auto whole = SettingsBuilder(false).Integer("Net/DoubleClickTime", 400).Data();
    // Every strict prefix, from empty up to one byte short, must give nothing; only the whole
    // image yields 400.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(length));
        EXPECT_EQ(FindXSettingsInteger(cut, "Net/DoubleClickTime"), std::nullopt) << length;
    }
    EXPECT_EQ(FindXSettingsInteger(whole, "Net/DoubleClickTime"), std::optional<std::int32_t>(400));
}

TEST_F(X11HostLoopTest, DoubleClickTimeComesFromTheSettingsManager)
{
    // A settings manager owns _XSETTINGS_S0 and keeps the settings on its window.
    Window manager = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    // The string setting comes first so the lookup has to skip over it.
    auto data = SettingsBuilder(false).String("Net/ThemeName", "Test").Integer("Net/DoubleClickTime", 321).Data();
    XChangeProperty(m_display, manager, XInternAtom(m_display, "_XSETTINGS_SETTINGS", False),
                    XInternAtom(m_display, "_XSETTINGS_SETTINGS", False), 8, PropModeReplace, data.data(),
                    static_cast<int>(data.size()));
    XSetSelectionOwner(m_display, XInternAtom(m_display, "_XSETTINGS_S0", False), manager, CurrentTime);
    // Makes the server apply the property and ownership before the new host connects.
    XSync(m_display, False);

    auto host = OpenX11Host();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->DoubleClickTime(), 321u);
    host.reset();
    XDestroyWindow(m_display, manager);
    XSync(m_display, False);
}

TEST_F(X11HostLoopTest, LostDisplayEndsTheProgramWithCodeOne)
{
    // The server is made inside the child, so killing it cuts only the child's host; the regex is
    // matched against the child's stderr.
    EXPECT_EXIT(
        {
            auto server = std::make_unique<XvfbServer>();
            setenv("DISPLAY", server->Name().c_str(), 1);
            auto host = OpenX11Host();
            server.reset();
            for (;;)
                host->Pump(Host::WaitMode::Wait);
        },
        ::testing::ExitedWithCode(1), "connection to the X server was lost");
}

}
}
