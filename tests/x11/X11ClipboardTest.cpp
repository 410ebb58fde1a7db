#include "X11TestSupport.h"

#include "host/x11/SelectionServer.h"
#include "host/x11/X11Atoms.h"
#include "host/x11/X11HostFactory.h"
#include "support/TextPropertyText.h"

#include <algorithm>
#include <future>
#include <memory>
#include <thread>

namespace blanktext::testing {
namespace {

using namespace std::chrono_literals;
using X11ClipboardTest = X11HostTest;

// A text that is not all ASCII: CR LF, an ideographic space, CJK and Latin-1 letters.
const std::string kSample = "字符数：\r\n\u3000\r\nhéllo";

// A text of `size` bytes whose content shows where a chunk went missing or came twice.
std::string LargeText(std::size_t size, const std::string& filler = " \u3000 blank\r\n")
{
    std::string text;
    text.reserve(size);
    for (std::size_t line = 0; text.size() < size; ++line)
        text += std::to_string(line) + filler;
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

// The text of a reply in one of the older forms, as Xlib reads it.
std::string Decoded(Display* display, const SelectionReply& reply)
{
    return Utf8OfTextProperty(display, XInternAtom(display, reply.type.c_str(), False), reply.bytes);
}

TEST_F(X11ClipboardTest, OtherClientsReadTheTextInEveryPlainForm)
{
    struct Case {
        std::string text;
        const char* target;
        const char* type;
        std::string read;
    };
    const std::string large = LargeText(600 * 1024, " blank\r\n");
    const Case cases[] = {
        {kSample, "UTF8_STRING", "UTF8_STRING", kSample},
        {kSample, "text/plain;charset=utf-8", "text/plain;charset=utf-8", kSample},
        // Latin-1 holds only some of the characters; Xlib puts "?" for the others.
        {kSample, "STRING", "STRING", "????\r\n?\r\nh\u00e9llo"},
        // Compound text has no carriage return, so Xlib leaves it out.
        {kSample, "COMPOUND_TEXT", "COMPOUND_TEXT", "字符数：\n\u3000\nh\u00e9llo"},
        // TEXT comes as STRING when Latin-1 holds the text, else as compound text.
        {kSample, "TEXT", "COMPOUND_TEXT", "字符数：\n\u3000\nh\u00e9llo"},
        {"caf\u00e9", "TEXT", "STRING", "caf\u00e9"},
        // A text too large for one property goes in INCR chunks in the older forms too.
        {large, "STRING", "STRING", large},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_host->SetClipboardText(c.text));
        SelectionReply reply = RequestWhilePumping(*m_host, DisplayName(), c.target);
        EXPECT_TRUE(reply.converted) << c.target;
        EXPECT_EQ(reply.type, c.type) << c.target;
        EXPECT_EQ(reply.incremental, c.text.size() > 256 * 1024) << c.target;
        const bool older_form = reply.type == "STRING" || reply.type == "COMPOUND_TEXT";
        const std::string read = older_form ? Decoded(m_display, reply) : reply.bytes;
        EXPECT_TRUE(read == c.read) << c.target << ": " << read.substr(0, 100);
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
    for (const char* expected :
         {"TARGETS", "UTF8_STRING", "text/plain;charset=utf-8", "STRING", "TEXT", "COMPOUND_TEXT"})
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


// --- Requestors that try to take a hold on the host

long AllEventMasks(Display* display, Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    return attributes.all_event_masks;
}

long OwnEventMask(Display* display, Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    return attributes.your_event_mask;
}

bool HasProperty(Display* display, Window window, Atom property)
{
    int count = 0;
    Atom* properties = XListProperties(display, window, &count);
    bool found = std::find(properties, properties + count, property) != properties + count;
    if (properties)
        XFree(properties);
    return found;
}

// Asks for CLIPBOARD on the window of `display` while the host serves it; the property that
// the answer names, nothing when no answer came.
std::optional<Atom> ConvertWhilePumping(Host& host, Display* display, Window window, const char* target,
                                        Atom property)
{
    XConvertSelection(display, XInternAtom(display, "CLIPBOARD", False), XInternAtom(display, target, False),
                      property, window, CurrentTime);
    XFlush(display);
    XEvent event{};
    if (!PumpUntil(host, [&] { return XCheckTypedWindowEvent(display, window, SelectionNotify, &event) == True; }))
        return std::nullopt;
    return event.xselection.property;
}

TEST_F(X11ClipboardTest, RequestsThatNameOurOwnWindowsAreIgnoredAndChangeNoEventMask)
{
    RecordingClient client;
    const Rect place{100, 100, 200, 100};
    auto window = ShowWindow(place, client);
    const Window shown = FindShown(place).value();
    // Large enough for INCR, which would need the requestor's property changes.
    const std::string text = LargeText(1024 * 1024);
    ASSERT_TRUE(m_host->SetClipboardText(text));
    const Window owner = ClipboardOwner(m_display);
    const long shown_masks = AllEventMasks(m_display, shown);
    const long owner_masks = AllEventMasks(m_display, owner);

    const Atom property = XInternAtom(m_display, "TEST_HOLD", False);
    for (Window requestor : {shown, owner})
        XConvertSelection(m_display, XInternAtom(m_display, "CLIPBOARD", False),
                          XInternAtom(m_display, "UTF8_STRING", False), property, requestor, CurrentTime);
    XSync(m_display, False);
    // A request made after them is served whole, so the host has handled them by then.
    SelectionReply reply = RequestWhilePumping(*m_host, DisplayName(), "UTF8_STRING");
    EXPECT_TRUE(reply.converted && reply.bytes == text);

    EXPECT_EQ(AllEventMasks(m_display, shown), shown_masks);
    EXPECT_EQ(AllEventMasks(m_display, owner), owner_masks);
    EXPECT_FALSE(HasProperty(m_display, shown, property));
    EXPECT_FALSE(HasProperty(m_display, owner, property));
    // The owner's window still reports its property changes, which taking the clipboard needs.
    EXPECT_TRUE(m_host->SetClipboardText("again"));
}

TEST_F(X11ClipboardTest, MultipleIsServedForAFewPairsAndRefusedBeyond)
{
    ASSERT_TRUE(m_host->SetClipboardText(kSample));
    const Window window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    const Atom pairs_property = XInternAtom(m_display, "TEST_PAIRS", False);
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    const Atom png = XInternAtom(m_display, "image/png", False);
    const Atom first = XInternAtom(m_display, "TEST_FIRST", False);
    const Atom second = XInternAtom(m_display, "TEST_SECOND", False);

    std::vector<long> few = {static_cast<long>(utf8), static_cast<long>(first), static_cast<long>(png),
                             static_cast<long>(second)};
    XChangeProperty(m_display, window, pairs_property, XInternAtom(m_display, "ATOM_PAIR", False), 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(few.data()), static_cast<int>(few.size()));
    EXPECT_EQ(ConvertWhilePumping(*m_host, m_display, window, "MULTIPLE", pairs_property), pairs_property);
    EXPECT_EQ(TextProperty(m_display, window, "TEST_FIRST"), kSample);
    // The target that failed is marked None in the answer.
    auto answered = LongProperty(m_display, window, "TEST_PAIRS");
    ASSERT_EQ(answered.size(), 4u);
    EXPECT_EQ(answered[0], utf8);
    EXPECT_EQ(answered[2], static_cast<unsigned long>(None));

    std::vector<long> many;
    for (int i = 0; i < 100000; ++i)
        many.insert(many.end(), {static_cast<long>(utf8), static_cast<long>(first)});
    XChangeProperty(m_display, window, pairs_property, XInternAtom(m_display, "ATOM_PAIR", False), 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(many.data()), static_cast<int>(many.size()));
    EXPECT_EQ(ConvertWhilePumping(*m_host, m_display, window, "MULTIPLE", pairs_property),
              std::optional<Atom>(None));
}

TEST_F(X11ClipboardTest, AStalledRequestorHoldsUpNoOtherRequest)
{
    const std::string text = LargeText(1024 * 1024);
    ASSERT_TRUE(m_host->SetClipboardText(text));
    // This requestor takes the INCR announcement and never asks for a chunk.
    const Window stalled = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    const Atom property = XInternAtom(m_display, "TEST_STALLED", False);
    ASSERT_EQ(ConvertWhilePumping(*m_host, m_display, stalled, "UTF8_STRING", property), property);
    ASSERT_EQ(LongProperty(m_display, stalled, "TEST_STALLED").size(), 1u) << "the INCR announcement";

    SelectionReply reply = RequestWhilePumping(*m_host, DisplayName(), "UTF8_STRING");
    EXPECT_TRUE(reply.converted && reply.incremental && reply.bytes == text);
    EXPECT_TRUE(m_host->SetClipboardText("next"));
}

// A selection server on a connection of the test's own, whose events the test hands it.
class ServerConnection {
public:
    ServerConnection(const std::string& display_name, std::chrono::milliseconds idle_limit)
        : m_display(XOpenDisplay(display_name.c_str())), m_atoms(m_display),
          m_window(XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0))
    {
        XSelectInput(m_display, m_window, PropertyChangeMask);
        m_server = std::make_unique<SelectionServer>(m_display, m_atoms, m_window, idle_limit);
    }
    ~ServerConnection()
    {
        m_server.reset();
        XCloseDisplay(m_display);
    }
    Display* Connection() const { return m_display; }
    SelectionServer& Server() { return *m_server; }
    // Handles what has come in for the server, until the condition holds (two seconds at most).
    bool ServeUntil(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 200 && !condition(); ++i) {
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (m_server->Wants(event))
                    m_server->HandleEvent(event);
            }
            std::this_thread::sleep_for(10ms);
        }
        return condition();
    }

private:
    Display* m_display;
    X11Atoms m_atoms;
    Window m_window;
    std::unique_ptr<SelectionServer> m_server;
};

TEST_F(X11ClipboardTest, AStalledTransferIsDroppedAfterTheIdleLimitAndNoOtherEventSelectionChanges)
{
    ServerConnection owner(DisplayName(), 200ms);
    ASSERT_TRUE(owner.Server().Take(std::make_shared<const std::string>(LargeText(1024 * 1024))));
    // One requestor's window the server takes no events from; on the other it takes
    // structure events for a purpose of its own, which a transfer must not change.
    const Window plain = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    const Window watched = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    XSync(m_display, False);
    XSelectInput(owner.Connection(), watched, StructureNotifyMask);
    XSync(owner.Connection(), False);
    const Atom property = XInternAtom(m_display, "TEST_STALLED", False);
    for (Window requestor : {plain, watched})
        XConvertSelection(m_display, XInternAtom(m_display, "CLIPBOARD", False),
                          XInternAtom(m_display, "UTF8_STRING", False), property, requestor, CurrentTime);
    XSync(m_display, False);
    XEvent plain_answer{};
    XEvent watched_answer{};
    ASSERT_TRUE(owner.ServeUntil([&] {
        return (plain_answer.type || XCheckTypedWindowEvent(m_display, plain, SelectionNotify, &plain_answer)) &&
               (watched_answer.type || XCheckTypedWindowEvent(m_display, watched, SelectionNotify, &watched_answer));
    }));
    EXPECT_EQ(plain_answer.xselection.property, property) << "announced INCR";
    EXPECT_EQ(watched_answer.xselection.property, static_cast<Atom>(None)) << "refused";
    EXPECT_TRUE(owner.Server().Busy());
    EXPECT_EQ(OwnEventMask(owner.Connection(), plain), PropertyChangeMask);
    EXPECT_EQ(OwnEventMask(owner.Connection(), watched), StructureNotifyMask);

    std::this_thread::sleep_for(300ms);
    owner.Server().DropStaleTransfers();
    EXPECT_FALSE(owner.Server().Busy());
    EXPECT_EQ(OwnEventMask(owner.Connection(), plain), NoEventMask);
    EXPECT_EQ(OwnEventMask(owner.Connection(), watched), StructureNotifyMask);
}

// --- Owners that give their text in other forms, slowly, without end or not at all

// Another client that owns CLIPBOARD (the clipboard peer, see tests/tools) while it lives.
class PeerOwner {
public:
    PeerOwner(Display* display, const std::string& manner, const std::string& forms, const std::string& text)
    {
        const Window before = ClipboardOwner(display);
        m_process = std::make_unique<ChildProcess>(
            std::vector<std::string>{BLANKTEXT_CLIPBOARD_PEER, "serve", manner, forms, text});
        for (int i = 0; i < 500 && ClipboardOwner(display) == before; ++i)
            std::this_thread::sleep_for(10ms);
        m_owns = ClipboardOwner(display) != before;
    }
    bool Owns() const { return m_owns; }

private:
    std::unique_ptr<ChildProcess> m_process;
    bool m_owns = false;
};

TEST_F(X11ClipboardTest, TakesTheBestPlainFormThatTheOwnerOffers)
{
    struct Case {
        const char* forms;
        std::optional<std::string> read;
    };
    const std::string text = "字 caf\u00e9";
    const Case cases[] = {
        {"STRING,COMPOUND_TEXT,UTF8_STRING", text},
        {"STRING,COMPOUND_TEXT", text},
        {"STRING", "? caf\u00e9"},
        {"text/html", std::nullopt},
    };
    for (const Case& c : cases) {
        PeerOwner peer(m_display, "plain", c.forms, text);
        ASSERT_TRUE(peer.Owns()) << c.forms;
        EXPECT_EQ(m_host->ClipboardHasText(), c.read.has_value()) << c.forms;
        EXPECT_EQ(m_host->ClipboardText(), c.read) << c.forms;
    }
}

TEST_F(X11ClipboardTest, ReadsFromOwnersThatStallOrFloodAreAbandonedWithinTheBounds)
{
    struct Case {
        const char* manner;
        bool lists_text;
        std::chrono::milliseconds at_most;
    };
    // A silent owner is given up after a second without an answer; a flood of chunks at the
    // size bound, long before the ten seconds that a read may take in all.
    const Case cases[] = {{"silent", false, 3500ms}, {"flood", true, 6000ms}};
    for (const Case& c : cases) {
        PeerOwner peer(m_display, c.manner, "UTF8_STRING", "x");
        ASSERT_TRUE(peer.Owns()) << c.manner;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(m_host->ClipboardHasText(), c.lists_text) << c.manner;
        EXPECT_EQ(m_host->ClipboardText(), std::nullopt) << c.manner;
        EXPECT_LT(std::chrono::steady_clock::now() - start, c.at_most) << c.manner;
    }
}

}
}
