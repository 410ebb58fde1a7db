#include "X11Clipboard.h"

#include "ClipboardKeeper.h"
#include "X11Wait.h"
#include "XlibHeaders.h"

#include <chrono>
#include <iterator>
#include <memory>

namespace blanktext {

namespace {

// How long another client may take to answer a request or to send its next chunk.
constexpr std::chrono::seconds kAnswerTimeout{1};

Window CreateHiddenWindow(Display* display)
{
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(display, window, PropertyChangeMask);
    return window;
}

std::string Latin1ToUtf8(std::string_view latin1)
{
    std::string utf8;
    utf8.reserve(latin1.size());
    for (char byte : latin1) {
        auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            utf8.push_back(static_cast<char>(code));
        } else {
            utf8.push_back(static_cast<char>(0xC0 | (code >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return utf8;
}

}

X11Clipboard::X11Clipboard(Display* display, const X11Atoms& atoms)
    : m_display(display), m_atoms(atoms), m_window(CreateHiddenWindow(display)), m_server(display, atoms, m_window)
{
}

X11Clipboard::~X11Clipboard() { XDestroyWindow(m_display, m_window); }

bool X11Clipboard::SetText(std::string_view utf8)
{
    return m_server.Take(std::make_shared<const std::string>(utf8));
}

bool X11Clipboard::OwnsNow() const
{
    return m_server.Owns() && XGetSelectionOwner(m_display, m_atoms.clipboard) == m_window;
}

std::optional<std::string> X11Clipboard::Text()
{
    Window owner = XGetSelectionOwner(m_display, m_atoms.clipboard);
    if (owner == None)
        return std::nullopt;
    if (owner == m_window && m_server.Owns())
        return *m_server.Text();
    if (auto reply = Request(m_atoms.utf8_string))
        return std::move(reply->bytes);
    // An owner that offers no UTF-8 may still offer Latin-1 text.
    if (auto reply = Request(XA_STRING))
        return Latin1ToUtf8(reply->bytes);
    return std::nullopt;
}

std::optional<X11Clipboard::Reply> X11Clipboard::Request(Atom target)
{
    XDeleteProperty(m_display, m_window, m_atoms.selection_property);
    XConvertSelection(m_display, m_atoms.clipboard, target, m_atoms.selection_property, m_window, CurrentTime);
    auto notify = WaitFor(
        [&](const XEvent& event) {
            return event.type == SelectionNotify && event.xselection.requestor == m_window &&
                   event.xselection.selection == m_atoms.clipboard;
        },
        Patience::FromStart);
    if (!notify || notify->xselection.property == None)
        return std::nullopt;
    auto reply = ReadProperty();
    if (!reply || reply->type != m_atoms.incr)
        return reply;

    // INCR: reading the announcement deleted it, which asks for the first chunk. Every new
    // value is the next chunk, and an empty one ends the text.
    Reply whole;
    for (;;) {
        auto changed = WaitFor(
            [&](const XEvent& event) {
                return event.type == PropertyNotify && event.xproperty.window == m_window &&
                       event.xproperty.atom == m_atoms.selection_property &&
                       event.xproperty.state == PropertyNewValue;
            },
            Patience::FromStart);
        if (!changed)
            return std::nullopt;
        auto chunk = ReadProperty();
        // A notification of a value that was read already (the announcement's own) finds
        // the property gone.
        if (!chunk)
            continue;
        if (chunk->bytes.empty())
            return whole;
        whole.type = chunk->type;
        whole.bytes += chunk->bytes;
    }
}

std::optional<X11Clipboard::Reply> X11Clipboard::ReadProperty()
{
    Reply reply;
    int format = 0;
    unsigned long count = 0;
    unsigned long bytes_after = 0;
    unsigned char* data = nullptr;
    // The first look gives the type and the size; the second takes everything and deletes
    // the property, which for INCR asks for the next chunk.
    if (XGetWindowProperty(m_display, m_window, m_atoms.selection_property, 0, 0, False, AnyPropertyType, &reply.type,
                           &format, &count, &bytes_after, &data) != Success)
        return std::nullopt;
    if (data)
        XFree(data);
    if (reply.type == None)
        return std::nullopt;
    long length = static_cast<long>((bytes_after + 3) / 4);
    data = nullptr;
    if (XGetWindowProperty(m_display, m_window, m_atoms.selection_property, 0, length, True, AnyPropertyType,
                           &reply.type, &format, &count, &bytes_after, &data) != Success)
        return std::nullopt;
    if (format == 8 && data)
        reply.bytes.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return reply;
}

void X11Clipboard::HandOver()
{
    if (!OwnsNow())
        return;
    if (HandToManager())
        return;
    StartClipboardKeeper(m_display, m_server.Text());
}

bool X11Clipboard::HandToManager()
{
    if (XGetSelectionOwner(m_display, m_atoms.clipboard_manager) == None)
        return false;
    // The property names the targets worth saving; the manager converts them from us.
    const Atom saved[] = {m_atoms.utf8_string, m_atoms.text_plain_utf8};
    XChangeProperty(m_display, m_window, m_atoms.selection_property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(saved), static_cast<int>(std::size(saved)));
    XConvertSelection(m_display, m_atoms.clipboard_manager, m_atoms.save_targets, m_atoms.selection_property,
                      m_window, CurrentTime);
    auto notify = WaitFor(
        [&](const XEvent& event) {
            return event.type == SelectionNotify && event.xselection.requestor == m_window &&
                   event.xselection.selection == m_atoms.clipboard_manager;
        },
        Patience::FromLastActivity);
    return notify && notify->xselection.property != None;
}

std::optional<XEvent> X11Clipboard::WaitFor(const std::function<bool(const XEvent&)>& wanted, Patience patience)
{
    struct Filter {
        const SelectionServer* server;
        const std::function<bool(const XEvent&)>* wanted;
    };
    Filter filter{&m_server, &wanted};
    auto matches = [](Display*, XEvent* event, XPointer argument) -> Bool {
        auto* filter = reinterpret_cast<Filter*>(argument);
        return filter->server->Wants(*event) || (*filter->wanted)(*event);
    };
    auto deadline = std::chrono::steady_clock::now() + kAnswerTimeout;
    for (;;) {
        XEvent event;
        while (XCheckIfEvent(m_display, &event, matches, reinterpret_cast<XPointer>(&filter))) {
            if (!m_server.Wants(event))
                return event;
            m_server.HandleEvent(event);
            if (patience == Patience::FromLastActivity)
                deadline = std::chrono::steady_clock::now() + kAnswerTimeout;
        }
        int left = MillisecondsUntil(deadline);
        if (left == 0)
            return std::nullopt;
        WaitForInput(m_display, left);
    }
}

}
