#include "SelectionServer.h"

#include "X11Properties.h"

#include "XlibHeaders.h"

#include <algorithm>
#include <climits>

namespace blanktext {

namespace {

// Texts up to this size go in one property; larger ones go in INCR chunks of this size, so
// that no single request comes near the server's limit and a requestor gets its data
// in pieces that it can take.
constexpr std::size_t kPreferredChunkSize = 256 * 1024;

// A requestor that has not asked for its next chunk for this long has gone away.
constexpr std::chrono::seconds kTransferIdleLimit{10};

// The largest request the server takes, less room for the ChangeProperty header.
std::size_t ChunkSize(Display* display)
{
    long units = XExtendedMaxRequestSize(display);
    if (units == 0)
        units = XMaxRequestSize(display);
    auto request_bytes = static_cast<std::size_t>(units) * 4;
    return std::min(kPreferredChunkSize, request_bytes - 256);
}

Bool IsTimestampNotify(Display*, XEvent* event, XPointer argument)
{
    auto* wanted = reinterpret_cast<XPropertyEvent*>(argument);
    return event->type == PropertyNotify && event->xproperty.window == wanted->window &&
           event->xproperty.atom == wanted->atom;
}

}

Time FetchServerTime(Display* display, Window window, Atom property)
{
    XChangeProperty(display, window, property, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
    XPropertyEvent wanted{};
    wanted.window = window;
    wanted.atom = property;
    XEvent event;
    XIfEvent(display, &event, IsTimestampNotify, reinterpret_cast<XPointer>(&wanted));
    return event.xproperty.time;
}

SelectionServer::SelectionServer(Display* display, const X11Atoms& atoms, Window window)
    : m_display(display), m_atoms(atoms), m_window(window), m_chunk_size(ChunkSize(display))
{
}

bool SelectionServer::Take(std::shared_ptr<const std::string> text)
{
    Time time = FetchServerTime(m_display, m_window, m_atoms.timestamp_property);
    XSetSelectionOwner(m_display, m_atoms.clipboard, m_window, time);
    if (XGetSelectionOwner(m_display, m_atoms.clipboard) != m_window)
        return false;
    m_owns = true;
    m_owned_since = time;
    m_text = std::move(text);
    return true;
}

void SelectionServer::DropStaleTransfers()
{
    auto now = std::chrono::steady_clock::now();
    for (auto transfer = m_transfers.begin(); transfer != m_transfers.end();) {
        if (now - transfer->last_activity > kTransferIdleLimit) {
            EndTransfer(transfer);
            transfer = m_transfers.begin();
        } else {
            ++transfer;
        }
    }
}

bool SelectionServer::Wants(const XEvent& event) const
{
    switch (event.type) {
    case SelectionRequest:
        return event.xselectionrequest.owner == m_window;
    case SelectionClear:
        return event.xselectionclear.window == m_window;
    case PropertyNotify:
        return event.xproperty.state == PropertyDelete &&
               std::any_of(m_transfers.begin(), m_transfers.end(), [&](const Transfer& transfer) {
                   return transfer.requestor == event.xproperty.window && transfer.property == event.xproperty.atom;
               });
    default:
        return false;
    }
}

void SelectionServer::HandleEvent(const XEvent& event)
{
    switch (event.type) {
    case SelectionRequest:
        DropStaleTransfers();
        HandleRequest(event.xselectionrequest);
        break;
    case SelectionClear:
        // A clear older than our ownership belongs to an earlier round of it.
        if (event.xselectionclear.selection == m_atoms.clipboard && event.xselectionclear.time >= m_owned_since) {
            m_owns = false;
            m_text.reset();
        }
        break;
    case PropertyNotify:
        ContinueTransfer(event.xproperty);
        break;
    default:
        break;
    }
}

void SelectionServer::HandleRequest(const XSelectionRequestEvent& request)
{
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = m_display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = None;
    reply.xselection.time = request.time;

    // Obsolete requestors name no property; the target's name then serves as one.
    Atom property = request.property == None ? request.target : request.property;
    bool in_time = request.time == CurrentTime || request.time >= m_owned_since;
    if (m_owns && request.selection == m_atoms.clipboard && in_time) {
        bool converted = request.target == m_atoms.multiple ? ConvertMultiple(request.requestor, property)
                                                            : Convert(request.requestor, request.target, property);
        if (converted)
            reply.xselection.property = property;
    }
    // The requestor waits for this notification whatever the outcome.
    XSendEvent(m_display, request.requestor, False, NoEventMask, &reply);
}

bool SelectionServer::Convert(Window requestor, Atom target, Atom property)
{
    if (target == m_atoms.targets) {
        const Atom targets[] = {m_atoms.targets, m_atoms.multiple, m_atoms.timestamp, m_atoms.utf8_string,
                                m_atoms.text_plain_utf8};
        XChangeProperty(m_display, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), static_cast<int>(std::size(targets)));
        return true;
    }
    if (target == m_atoms.timestamp) {
        const long time = static_cast<long>(m_owned_since);
        XChangeProperty(m_display, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
        return true;
    }
    if (target == m_atoms.utf8_string || target == m_atoms.text_plain_utf8) {
        SendText(requestor, property, target);
        return true;
    }
    return false;
}

bool SelectionServer::ConvertMultiple(Window requestor, Atom property)
{
    std::vector<unsigned long> pairs = ReadLongProperty(m_display, requestor, property, AnyPropertyType);
    if (pairs.empty() || pairs.size() % 2 != 0)
        return false;
    // Each pair names a target and the property for it; a target that fails, or a nested
    // MULTIPLE, is replaced by None in the answer.
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        if (pairs[i] == m_atoms.multiple || !Convert(requestor, pairs[i], pairs[i + 1]))
            pairs[i] = None;
    }
    XChangeProperty(m_display, requestor, property, m_atoms.atom_pair, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(pairs.data()), static_cast<int>(pairs.size()));
    return true;
}

void SelectionServer::SendText(Window requestor, Atom property, Atom type)
{
    const std::string& text = *m_text;
    if (text.size() <= m_chunk_size) {
        XChangeProperty(m_display, requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        return;
    }
    // INCR: announce the size, then give a chunk each time the requestor deletes the
    // property, and end with an empty one. The requestor's property changes must reach
    // us before it can delete anything, so they are selected before the answer goes out.
    XSelectInput(m_display, requestor, PropertyChangeMask);
    const long size = static_cast<long>(std::min<std::size_t>(text.size(), LONG_MAX));
    XChangeProperty(m_display, requestor, property, m_atoms.incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    m_transfers.push_back({requestor, property, type, m_text, 0, std::chrono::steady_clock::now()});
}

void SelectionServer::ContinueTransfer(const XPropertyEvent& event)
{
    auto transfer = std::find_if(m_transfers.begin(), m_transfers.end(), [&](const Transfer& candidate) {
        return candidate.requestor == event.window && candidate.property == event.atom;
    });
    if (transfer == m_transfers.end() || event.state != PropertyDelete)
        return;
    const std::string& text = *transfer->text;
    std::size_t length = std::min(m_chunk_size, text.size() - transfer->offset);
    XChangeProperty(m_display, transfer->requestor, transfer->property, transfer->type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data() + transfer->offset),
                    static_cast<int>(length));
    transfer->offset += length;
    transfer->last_activity = std::chrono::steady_clock::now();
    // The empty chunk that ends the transfer has just gone out.
    if (length == 0)
        EndTransfer(transfer);
}

void SelectionServer::EndTransfer(std::vector<Transfer>::iterator transfer)
{
    Window requestor = transfer->requestor;
    m_transfers.erase(transfer);
    bool still_used = std::any_of(m_transfers.begin(), m_transfers.end(),
                                  [&](const Transfer& other) { return other.requestor == requestor; });
    if (!still_used)
        XSelectInput(m_display, requestor, NoEventMask);
}

}
