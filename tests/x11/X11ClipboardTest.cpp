#include "X11TestSupport.h"

#include "host/x11/X11HostFactory.h"

#include <algorithm>
#include <future>
#include <thread>

namespace blanktext::testing {
namespace {

using namespace std::chrono_literals;
using X11ClipboardTest = X11HostTest;

// A text that is not all ASCII: CR LF, an ideographic space, CJK and Latin-1 letters.
const std::string kSample = "字符数：\r\n\u3000\r\nhéllo";

// A text of `size` bytes whose content shows where a chunk went missing or came twice.
std::string LargeText(std::size_t size)
{
    std::string text;
    text.reserve(size);
    for (std::size_t line = 0; text.size() < size; ++line)
        text += std::to_string(line) + " \u3000 blank\r\n";
    text.resize(size);
    return text;
}

// Requests the clipboard from another connection while the host serves it.
SelectionReply RequestWhilePumping(Host& host, const std::string& display_name, const std::string& target)
{
    auto reply = std::async(std::launch::async, RequestClipboard, display_name, target);
    PumpUntil(host, [&] { return reply.wait_for(0s) == std::future_status::ready; });
    return reply.get();
}

std::vector<std::string> AtomNames(Display* display, const std::string& bytes_of_longs)
{
    std::vector<std::string> names;
    const auto* atoms = reinterpret_cast<const unsigned long*>(bytes_of_longs.data());
    for (std::size_t i = 0; i < bytes_of_longs.size() / sizeof(unsigned long); ++i) {
        char* name = XGetAtomName(display, atoms[i]);
        names.emplace_back(name);
        XFree(name);
    }
    return names;
}

Window ClipboardOwner(Display* display)
{
    return XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False));
}

bool WindowExists(Display* display, Window window)
{
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    bool found = std::find(children, children + count, window) != children + count;
    if (children)
        XFree(children);
    return found;
}

TEST_F(X11ClipboardTest, OtherClientsReadTheTextAsUtf8)
{
    ASSERT_TRUE(m_host->SetClipboardText(kSample));
    for (const char* target : {"UTF8_STRING", "text/plain;charset=utf-8"}) {
        SelectionReply reply = RequestWhilePumping(*m_host, DisplayName(), target);
        EXPECT_TRUE(reply.converted) << target;
        EXPECT_EQ(reply.type, target);
        EXPECT_EQ(reply.bytes, kSample) << target;
        EXPECT_FALSE(reply.incremental);
    }
}

TEST_F(X11ClipboardTest, TargetsAreListedAndUnknownTargetsRefused)
{
    ASSERT_TRUE(m_host->SetClipboardText(kSample));
    // TARGETS comes back as atoms, which the requestor's helper reads as format 32.
    Window window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    Atom property = XInternAtom(m_display, "TEST_TARGETS", False);
    XConvertSelection(m_display, XInternAtom(m_display, "CLIPBOARD", False), XInternAtom(m_display, "TARGETS", False),
                      property, window, CurrentTime);
    XFlush(m_display);
    ASSERT_TRUE(PumpUntil(*m_host, [&] {
        return !LongProperty(m_display, window, "TEST_TARGETS").empty();
    }));
    auto atoms = LongProperty(m_display, window, "TEST_TARGETS");
    std::string raw(reinterpret_cast<const char*>(atoms.data()), atoms.size() * sizeof(unsigned long));
    auto names = AtomNames(m_display, raw);
    for (const char* expected : {"TARGETS", "UTF8_STRING", "text/plain;charset=utf-8"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;

    SelectionReply refused = RequestWhilePumping(*m_host, DisplayName(), "image/png");
    EXPECT_FALSE(refused.converted);
}

TEST_F(X11ClipboardTest, LargeTextGoesInIncrementalChunks)
{
    std::string text = LargeText(3 * 1024 * 1024);
    ASSERT_TRUE(m_host->SetClipboardText(text));
    SelectionReply reply = RequestWhilePumping(*m_host, DisplayName(), "UTF8_STRING");
    EXPECT_TRUE(reply.converted);
    EXPECT_TRUE(reply.incremental);
    EXPECT_EQ(reply.type, "UTF8_STRING");
    EXPECT_EQ(reply.bytes.size(), text.size());
    EXPECT_TRUE(reply.bytes == text);
}

TEST_F(X11ClipboardTest, OwnTextIsReadBackAndReplacedBySetting)
{
    EXPECT_TRUE(m_host->SetClipboardText("first"));
    EXPECT_TRUE(m_host->SetClipboardText(kSample));
    EXPECT_EQ(m_host->ClipboardText(), std::optional<std::string>(kSample));
    EXPECT_TRUE(m_host->SetClipboardText(""));
    EXPECT_EQ(m_host->ClipboardText(), std::optional<std::string>(""));
}

TEST_F(X11ClipboardTest, NoOwnerGivesNoText)
{
    XSetSelectionOwner(m_display, XInternAtom(m_display, "CLIPBOARD", False), None, CurrentTime);
    XSync(m_display, False);
    EXPECT_EQ(m_host->ClipboardText(), std::nullopt);
}

TEST_F(X11ClipboardTest, ReadsTextThatAnotherProgramOwns)
{
    if (!ProgramInstalled("xclip"))
        GTEST_SKIP() << "xclip is not installed";
    // Small and large, the large one arriving in INCR chunks from xclip.
    for (const std::string& text : {kSample, LargeText(3 * 1024 * 1024)}) {
        int input[2];
        ASSERT_EQ(pipe(input), 0);
        Window before = ClipboardOwner(m_display);
        ChildProcess xclip({"sh", "-c", "exec xclip -quiet -loops 1 -selection clipboard -t UTF8_STRING -i <&" +
                                            std::to_string(input[0])},
                           input[0]);
        close(input[0]);
        ASSERT_EQ(write(input[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(input[1]);
        for (int i = 0; i < 500 && ClipboardOwner(m_display) == before; ++i)
            std::this_thread::sleep_for(10ms);
        ASSERT_NE(ClipboardOwner(m_display), before);
        auto read = m_host->ClipboardText();
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->size(), text.size());
        EXPECT_TRUE(*read == text);
    }
}

TEST_F(X11ClipboardTest, TextOutlivesTheHostInAKeeperProcess)
{
    std::string text = LargeText(1024 * 1024);
    ASSERT_TRUE(m_host->SetClipboardText(text));
    m_host.reset();

    Window keeper = ClipboardOwner(m_display);
    ASSERT_NE(keeper, None);
    SelectionReply reply = RequestClipboard(DisplayName(), "UTF8_STRING");
    EXPECT_TRUE(reply.converted);
    EXPECT_TRUE(reply.bytes == text);

    // Another client takes the clipboard: the keeper has nothing left to do and ends.
    Window taker = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(m_display, XInternAtom(m_display, "CLIPBOARD", False), taker, CurrentTime);
    XSync(m_display, False);
    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
        gone = !WindowExists(m_display, keeper);
        if (!gone)
            std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(gone);
}

TEST_F(X11ClipboardTest, ExitProcessLeavesTheTextBehindAndEndsWithTheCode)
{
    m_host.reset();
    EXPECT_EXIT(
        {
            auto host = OpenX11Host();
            host->SetClipboardText(kSample);
            host->ExitProcess(3);
        },
        ::testing::ExitedWithCode(3), "");
    SelectionReply reply = RequestClipboard(DisplayName(), "UTF8_STRING");
    EXPECT_TRUE(reply.converted);
    EXPECT_EQ(reply.bytes, kSample);
}

// A clipboard manager after the freedesktop protocol: on SAVE_TARGETS it reads the text
// from the clipboard's owner, then confirms.
class FakeClipboardManager {
public:
    explicit FakeClipboardManager(const std::string& display_name)
    {
        std::promise<void> ready;
        auto running = ready.get_future();
        m_thread = std::thread(
            [this, display_name, ready = std::move(ready)]() mutable { Serve(display_name, ready); });
        running.wait();
    }
    ~FakeClipboardManager()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    // Waits for the manager to finish and gives what it saved.
    std::optional<std::string> Saved()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_saved;
    }

private:
    void Serve(const std::string& display_name, std::promise<void>& ready)
    {
        Display* display = XOpenDisplay(display_name.c_str());
        Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        Atom manager = XInternAtom(display, "CLIPBOARD_MANAGER", False);
        XSetSelectionOwner(display, manager, window, CurrentTime);
        XSync(display, False);
        ready.set_value();
        XEvent event;
        for (int i = 0; i < 1000; ++i) {
            if (XCheckTypedEvent(display, SelectionRequest, &event))
                break;
            std::this_thread::sleep_for(5ms);
            event.type = 0;
        }
        if (event.type == SelectionRequest &&
            event.xselectionrequest.target == XInternAtom(display, "SAVE_TARGETS", False)) {
            SelectionReply reply = RequestSelection(display, window, XInternAtom(display, "CLIPBOARD", False),
                                                    "UTF8_STRING");
            if (reply.converted)
                m_saved = reply.bytes;
            XEvent notify{};
            notify.xselection.type = SelectionNotify;
            notify.xselection.requestor = event.xselectionrequest.requestor;
            notify.xselection.selection = manager;
            notify.xselection.target = event.xselectionrequest.target;
            notify.xselection.property = event.xselectionrequest.property;
            notify.xselection.time = event.xselectionrequest.time;
            XSendEvent(display, notify.xselection.requestor, False, NoEventMask, &notify);
        }
        XCloseDisplay(display);
    }

    std::thread m_thread;
    std::optional<std::string> m_saved;
};

TEST_F(X11ClipboardTest, RunningClipboardManagerSavesTheTextInsteadOfAKeeper)
{
    std::string text = LargeText(600 * 1024);
    ASSERT_TRUE(m_host->SetClipboardText(text));
    FakeClipboardManager manager(DisplayName());
    m_host.reset();
    auto saved = manager.Saved();
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(*saved == text);
    // The host handed over and no keeper took the clipboard: the fake manager keeps its
    // copy without owning CLIPBOARD, so it has no owner now.
    EXPECT_EQ(ClipboardOwner(m_display), static_cast<Window>(None));
}

}
}
