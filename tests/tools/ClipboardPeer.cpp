// Another client on the display for the clipboard's tests: an owner of CLIPBOARD that serves
// well or badly, and a requestor that tries to take a hold on the owner.
//
//   clipboard_peer serve <manner> <forms> <text>
//     Takes CLIPBOARD for the text and offers it in the comma-separated forms (UTF8_STRING,
//     COMPOUND_TEXT, STRING), converted by Xlib. Prints "ready", then "asked <target>" for
//     each request, and ends when another client takes the clipboard. The manner:
//       plain    answers every request at once;
//       trickle  sends the text in INCR, one byte every 0.9 s, and never ends;
//       flood    sends INCR chunks of 256 KiB as fast as they are taken, and never ends;
//       silent   answers nothing, not even TARGETS.
//
//   clipboard_peer attack <window>
//     Against the owner of CLIPBOARD: a request whose requestor is <window>, one whose
//     requestor is the owner's own window, a MULTIPLE of 100 000 pairs and an INCR transfer
//     that is never taken on. Prints a line for each, then "done", and keeps the stalled
//     transfer until its standard input closes.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kLifetime = 60s;
constexpr auto kTrickleInterval = 900ms;
constexpr std::size_t kFloodChunk = 256 * 1024;
constexpr long kAnnouncedSize = 1024 * 1024;
constexpr std::size_t kMultiplePairs = 100000;

Display* g_display = nullptr;

// A requestor may go away in the middle of a transfer; that is no reason to end.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

Atom Intern(const char* name) { return XInternAtom(g_display, name, False); }

std::string NameOf(Atom atom)
{
    char* name = XGetAtomName(g_display, atom);
    std::string result = name ? name : "?";
    if (name)
        XFree(name);
    return result;
}

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Waits up to the deadline for the connection or standard input; gives the events queued.
void WaitForInput(Clock::time_point deadline, bool watch_stdin = false)
{
    XFlush(g_display);
    if (XPending(g_display) > 0)
        return;
    pollfd fds[2] = {{ConnectionNumber(g_display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    poll(fds, watch_stdin ? 2 : 1, static_cast<int>(std::max<long>(0, left)));
}

Window NewWindow()
{
    Window window = XCreateSimpleWindow(g_display, DefaultRootWindow(g_display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(g_display, window, PropertyChangeMask);
    return window;
}

// --- Owner

struct Offer {
    Atom target;
    Atom type;
    std::string bytes;
};

std::vector<Offer> Offers(const std::string& forms, const std::string& utf8)
{
    std::vector<Offer> offers;
    std::stringstream list(forms);
    std::string form;
    while (std::getline(list, form, ',')) {
        Atom target = Intern(form.c_str());
        XICCEncodingStyle style = form == "STRING"          ? XStringStyle
                                  : form == "COMPOUND_TEXT" ? XCompoundTextStyle
                                                            : XUTF8StringStyle;
        char* items[] = {const_cast<char*>(utf8.c_str())};
        XTextProperty property{};
        Xutf8TextListToTextProperty(g_display, items, 1, style, &property);
        offers.push_back({target, property.encoding,
                          std::string(reinterpret_cast<char*>(property.value), property.nitems)});
        XFree(property.value);
    }
    return offers;
}

struct Transfer {
    Window requestor = None;
    Atom property = None;
    Atom type = None;
    bool deleted = false;
    Clock::time_point due;
};

void Notify(const XSelectionRequestEvent& request, Atom property)
{
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = property;
    reply.xselection.time = request.time;
    XSendEvent(g_display, request.requestor, False, NoEventMask, &reply);
}

int Serve(const std::string& manner, const std::string& forms, const std::string& text)
{
    const std::vector<Offer> offers = Offers(forms, text);
    const Atom targets = Intern("TARGETS");
    const Atom incr = Intern("INCR");
    const Window window = NewWindow();
    XSetSelectionOwner(g_display, Intern("CLIPBOARD"), window, CurrentTime);
    if (XGetSelectionOwner(g_display, Intern("CLIPBOARD")) != window)
        return 1;
    Say("ready");

    const std::string flood_chunk(kFloodChunk, 'x');
    std::optional<Transfer> transfer;
    const auto end = Clock::now() + kLifetime;
    while (Clock::now() < end) {
        while (XPending(g_display) > 0) {
            XEvent event;
            XNextEvent(g_display, &event);
            if (event.type == SelectionClear)
                return 0;
            if (event.type == PropertyNotify && transfer && event.xproperty.window == transfer->requestor &&
                event.xproperty.atom == transfer->property && event.xproperty.state == PropertyDelete)
                transfer->deleted = true;
            if (event.type != SelectionRequest)
                continue;
            const XSelectionRequestEvent& request = event.xselectionrequest;
            Say("asked " + NameOf(request.target));
            if (manner == "silent")
                continue;
            if (request.target == targets) {
                std::vector<Atom> list = {targets};
                for (const Offer& offer : offers)
                    list.push_back(offer.target);
                XChangeProperty(g_display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(list.data()), static_cast<int>(list.size()));
                Notify(request, request.property);
                continue;
            }
            const Offer* offer = nullptr;
            for (const Offer& candidate : offers)
                if (candidate.target == request.target)
                    offer = &candidate;
            if (!offer) {
                Notify(request, None);
                continue;
            }
            if (manner == "plain") {
                XChangeProperty(g_display, request.requestor, request.property, offer->type, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(offer->bytes.data()),
                                static_cast<int>(offer->bytes.size()));
            } else {
                XSelectInput(g_display, request.requestor, PropertyChangeMask);
                XChangeProperty(g_display, request.requestor, request.property, incr, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&kAnnouncedSize), 1);
                transfer = Transfer{request.requestor, request.property, offer->type, false, Clock::now()};
            }
            Notify(request, request.property);
        }
        // The next chunk goes once the last one is taken, a trickle's only when it is due.
        if (transfer && transfer->deleted && Clock::now() >= transfer->due) {
            const bool trickle = manner == "trickle";
            const std::string& chunk = trickle ? text : flood_chunk;
            XChangeProperty(g_display, transfer->requestor, transfer->property, transfer->type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(chunk.data()),
                            trickle ? 1 : static_cast<int>(chunk.size()));
            transfer->deleted = false;
            transfer->due = Clock::now() + (trickle ? kTrickleInterval : 0ms);
        }
        WaitForInput(transfer && transfer->deleted ? std::min(end, transfer->due) : end);
    }
    return 0;
}

// --- Requestor

// Waits for the answer to a request of `window`; its property, or nothing after 10 s.
std::optional<Atom> AwaitNotify(Window window)
{
    const auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline) {
        XEvent event;
        while (XCheckTypedWindowEvent(g_display, window, SelectionNotify, &event))
            return event.xselection.property;
        WaitForInput(deadline);
    }
    return std::nullopt;
}

std::string TypeOf(Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(g_display, window, property, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                       &data);
    if (data)
        XFree(data);
    return type == None ? "none" : NameOf(type);
}

int Attack(Window target_window)
{
    const Atom clipboard = Intern("CLIPBOARD");
    const Atom utf8 = Intern("UTF8_STRING");
    const Atom property = Intern("PEER_PROPERTY");
    const Window owner = XGetSelectionOwner(g_display, clipboard);
    if (owner == None)
        return 1;

    // Requests that name the owner's windows: an owner that answers them writes into its own
    // windows and, for INCR, selects events on them.
    XConvertSelection(g_display, clipboard, utf8, property, target_window, CurrentTime);
    XConvertSelection(g_display, clipboard, utf8, property, owner, CurrentTime);
    Say("asked for the program's window and the owner's window");

    const Window multiple_window = NewWindow();
    std::vector<long> pairs(2 * kMultiplePairs);
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        pairs[i] = static_cast<long>(utf8);
        pairs[i + 1] = static_cast<long>(property);
    }
    XChangeProperty(g_display, multiple_window, Intern("PEER_MULTIPLE"), Intern("ATOM_PAIR"), 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(pairs.data()), static_cast<int>(pairs.size()));
    const auto asked = Clock::now();
    XConvertSelection(g_display, clipboard, Intern("MULTIPLE"), Intern("PEER_MULTIPLE"), multiple_window, CurrentTime);
    const auto answer = AwaitNotify(multiple_window);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count();
    Say(std::string("multiple ") + (!answer ? "unanswered" : *answer == None ? "refused" : "converted") + " in " +
        std::to_string(took) + " ms");

    // Takes the INCR announcement but never deletes it, so the owner waits for ever.
    const Window stalled_window = NewWindow();
    XConvertSelection(g_display, clipboard, utf8, property, stalled_window, CurrentTime);
    const auto stalled = AwaitNotify(stalled_window);
    Say("stalled " + (stalled && *stalled != None ? TypeOf(stalled_window, property) : std::string("refused")));
    Say("done");

    const auto end = Clock::now() + kLifetime;
    char byte;
    while (Clock::now() < end) {
        WaitForInput(end, true);
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 0) > 0 && read(STDIN_FILENO, &byte, 1) <= 0)
            break;
        while (XPending(g_display) > 0) {
            XEvent event;
            XNextEvent(g_display, &event);
        }
    }
    return 0;
}

}

int main(int argc, char** argv)
{
    std::setlocale(LC_CTYPE, "");
    g_display = XOpenDisplay(nullptr);
    if (!g_display)
        return 2;
    XSetErrorHandler(IgnoreError);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "serve" && argc == 5)
        return Serve(argv[2], argv[3], argv[4]);
    if (mode == "attack" && argc == 3)
        return Attack(std::strtoul(argv[2], nullptr, 0));
    std::fputs("usage: clipboard_peer serve <plain|trickle|flood|silent> <forms> <text>\n"
               "       clipboard_peer attack <window>\n",
               stderr);
    return 2;
}
