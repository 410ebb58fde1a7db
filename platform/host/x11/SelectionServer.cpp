#include "SelectionServer.h"

#include "OwnResources.h"
#include "X11Properties.h"
#include "X11TextForms.h"
#include "X11Wait.h"

#include "XlibHeaders.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <new>

namespace blanktext {

namespace {

// Texts up to this size go in one property; larger ones go in INCR chunks of this size, so
// that no single request comes near the server's limit and a requestor gets its data
// in pieces that it can take.
constexpr std::size_t kPreferredChunkSize = 256 * 1024;

// How long the server may take to report the time of a property change.
constexpr std::chrono::seconds kServerTimeLimit{1};

// MULTIPLE asks for a few forms at once; a longer list is refused unread.
constexpr std::size_t kMaxMultiplePairs = 64;

// Transfers running at once; a new one beyond this replaces the one idle the longest.
constexpr std::size_t kMaxTransfers = 16;

// The largest request the server takes, less room for the ChangeProperty header.
std::size_t ChunkSize(Display* display)
{
    long units = XExtendedMaxRequestSize(display);
    if (units == 0)
        units = XMaxRequestSize(display);
    auto request_bytes = static_cast<std::size_t>(units) * 4;
    return std::min(kPreferredChunkSize, request_bytes - 256);
}

}

std::optional<Time> FetchServerTime(Display* display, Window window, Atom property)
{
    XChangeProperty(display, window, property, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
    auto notify = TakeEvent(
        display,
        [&](const XEvent& event) {
            return event.type == PropertyNotify && event.xproperty.window == window && event.xproperty.atom == property;
        },
        std::chrono::steady_clock::now() + kServerTimeLimit);
    if (!notify)
        return std::nullopt;
    return notify->xproperty.time;
}

SelectionServer::SelectionServer(Display* display, const X11Atoms& atoms, Window window,
                                 std::chrono::milliseconds idle_limit)
    : m_display(display), m_atoms(atoms), m_window(window), m_chunk_size(ChunkSize(display)),
      m_idle_limit(idle_limit)
{
}

bool SelectionServer::Take(std::shared_ptr<const std::string> text)
{
    auto time = FetchServerTime(m_display, m_window, m_atoms.timestamp_property);
    if (!time)
        return false;
    XSetSelectionOwner(m_display, m_atoms.clipboard, m_window, *time);
    if (XGetSelectionOwner(m_display, m_atoms.clipboard) != m_window)
        return false;
    m_owns = true;
    m_owned_since = *time;
    m_text = std::move(text);
    m_converted.clear();
    return true;
}

void SelectionServer::DropStaleTransfers()
{
    auto now = std::chrono::steady_clock::now();
    for (auto transfer = m_transfers.begin(); transfer != m_transfers.end();) {
        if (now - transfer->last_activity > m_idle_limit) {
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
    DropStaleTransfers();
    switch (event.type) {
    case SelectionRequest:
        HandleRequest(event.xselectionrequest);
        break;
    case SelectionClear:
        // A clear older than our ownership belongs to an earlier round of it.
        if (event.xselectionclear.selection == m_atoms.clipboard && event.xselectionclear.time >= m_owned_since) {
            m_owns = false;
            m_text.reset();
            m_converted.clear();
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
    // No client that reads the answer names one of our own windows as the requestor, and
    // answering would write into them; such a request gets nothing, not even a refusal.
    if (IsOwnResource(m_display, request.requestor))
        return;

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
        bool converted = false;
        // A form that there is no memory for is refused; the program goes on.
        try {
            converted = request.target == m_atoms.multiple ? ConvertMultiple(request.requestor, property)
                                                           : Convert(request.requestor, request.target, property);
        } catch (const std::bad_alloc&) {
            converted = false;
        }
        if (converted)
            reply.xselection.property = property;
    }
    // The requestor waits for this notification whatever the outcome.
    XSendEvent(m_display, request.requestor, False, NoEventMask, &reply);
}

bool SelectionServer::Convert(Window requestor, Atom target, Atom property)
{
    if (target == m_atoms.targets) {
        const Atom targets[] = {m_atoms.targets,     m_atoms.multiple,        m_atoms.timestamp,
                                m_atoms.utf8_string, m_atoms.text_plain_utf8, m_atoms.compound_text,
                                m_atoms.text,        XA_STRING};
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
    auto form = FormFor(target);
    return form && SendText(requestor, property, *form);
}

bool SelectionServer::ConvertMultiple(Window requestor, Atom property)
{
    auto pairs = ReadLongPropertyUpTo(m_display, requestor, property, AnyPropertyType, 2 * kMaxMultiplePairs);
    if (!pairs || pairs->empty() || pairs->size() % 2 != 0)
        return false;
    // Each pair names a target and the property for it; a target that fails, or a nested
    // MULTIPLE, is replaced by None in the answer.
    for (std::size_t i = 0; i < pairs->size(); i += 2) {
        Atom target = (*pairs)[i];
        if (target == m_atoms.multiple || !Convert(requestor, target, (*pairs)[i + 1]))
            (*pairs)[i] = None;
    }
    XChangeProperty(m_display, requestor, property, m_atoms.atom_pair, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(pairs->data()), static_cast<int>(pairs->size()));
    return true;
}

std::optional<SelectionServer::Form> SelectionServer::FormFor(Atom target)
{
    if (target == m_atoms.utf8_string || target == m_atoms.text_plain_utf8)
        return Form{target, m_text};
    XICCEncodingStyle style;
    if (target == XA_STRING)
        style = XStringStyle;
    else if (target == m_atoms.compound_text)
        style = XCompoundTextStyle;
    else if (target == m_atoms.text)
        style = XStdICCTextStyle;
    else
        return std::nullopt;
    auto converted = std::find_if(m_converted.begin(), m_converted.end(),
                                  [&](const auto& entry) { return entry.first == target; });
    if (converted != m_converted.end())
        return converted->second;
    auto encoded = EncodeText(m_display, *m_text, style);
    if (!encoded)
        return std::nullopt;
    Form form{encoded->type, std::make_shared<const std::string>(std::move(encoded->bytes))};
    m_converted.emplace_back(target, form);
    return form;
}

bool SelectionServer::SendText(Window requestor, Atom property, const Form& form)
{
    const std::string& bytes = *form.bytes;
    if (bytes.size() <= m_chunk_size) {
        XChangeProperty(m_display, requestor, property, form.type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
        return true;
    }
    // INCR: announce the size, then give a chunk each time the requestor deletes the
    // property, and end with an empty one.
    if (!WatchRequestor(requestor))
        return false;
    if (m_transfers.size() >= kMaxTransfers) {
        EndTransfer(std::min_element(m_transfers.begin(), m_transfers.end(), [](const auto& a, const auto& b) {
            return a.last_activity < b.last_activity;
        }));
    }
    const long size = static_cast<long>(std::min<std::size_t>(bytes.size(), LONG_MAX));
    XChangeProperty(m_display, requestor, property, m_atoms.incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    m_transfers.push_back({requestor, property, form, 0, std::chrono::steady_clock::now()});
    return true;
}

bool SelectionServer::WatchRequestor(Window requestor)
{
    // The requestor's deletions must reach us before it can make one, so they are selected
    // before the answer goes out. A window of a running transfer has them already, and so
    // has one whose property changes we take for another purpose. A window that we take
    // other events from is refused: its selection is not ours to change.
    bool in_transfer = std::any_of(m_transfers.begin(), m_transfers.end(),
                                   [&](const Transfer& transfer) { return transfer.requestor == requestor; });
    if (in_transfer)
        return true;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, requestor, &attributes))
        return false;
    if (attributes.your_event_mask & PropertyChangeMask)
        return true;
    if (attributes.your_event_mask != NoEventMask)
        return false;
    XSelectInput(m_display, requestor, PropertyChangeMask);
    m_watched.push_back(requestor);
    return true;
}

void SelectionServer::ContinueTransfer(const XPropertyEvent& event)
{
    auto transfer = std::find_if(m_transfers.begin(), m_transfers.end(), [&](const Transfer& candidate) {
        return candidate.requestor == event.window && candidate.property == event.atom;
    });
    if (transfer == m_transfers.end() || event.state != PropertyDelete)
        return;
    const std::string& bytes = *transfer->form.bytes;
    std::size_t length = std::min(m_chunk_size, bytes.size() - transfer->offset);
    XChangeProperty(m_display, transfer->requestor, transfer->property, transfer->form.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data() + transfer->offset),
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
    auto watched = std::find(m_watched.begin(), m_watched.end(), requestor);
    if (!still_used && watched != m_watched.end()) {
        XSelectInput(m_display, requestor, NoEventMask);
        m_watched.erase(watched);
    }
}

}
