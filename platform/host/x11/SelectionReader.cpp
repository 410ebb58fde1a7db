#include "SelectionReader.h"

#include "X11Wait.h"

#include <algorithm>
#include <memory>

namespace blanktext {

namespace {

// The size of one item as Xlib hands it over: format-16 items as shorts, format-32 ones as
// longs.
std::size_t ItemSize(int format)
{
    switch (format) {
    case 16: return sizeof(short);
    case 32: return sizeof(long);
    default: return 1;
    }
}

}

std::vector<Atom> AtomsOf(const ConvertedSelection& converted)
{
    if (converted.format != 32)
        return {};
    std::vector<Atom> atoms(converted.data.size() / sizeof(long));
    std::copy_n(converted.data.data(), atoms.size() * sizeof(long), reinterpret_cast<char*>(atoms.data()));
    return atoms;
}

SelectionReader::SelectionReader(Display* display, const X11Atoms& atoms, SelectionServer& own_selection,
                                 const ExchangeBounds& bounds)
    : m_display(display), m_atoms(atoms), m_own_selection(own_selection), m_bounds(bounds),
      m_window(XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0)),
      m_end(std::chrono::steady_clock::now() + bounds.whole), m_last_progress(std::chrono::steady_clock::now()),
      m_bytes_left(bounds.max_bytes)
{
    XSelectInput(display, m_window, PropertyChangeMask);
}

SelectionReader::~SelectionReader() { XDestroyWindow(m_display, m_window); }

std::optional<ConvertedSelection> SelectionReader::Read(Atom target)
{
    if (!Ask(m_atoms.clipboard, target))
        return std::nullopt;
    auto reply = TakeProperty();
    if (!reply)
        return std::nullopt;
    ConvertedSelection converted{reply->type, reply->format, std::string(reply->Bytes())};
    if (converted.type != m_atoms.incr)
        return converted;

    // INCR: reading the announcement deleted it, which asks for the first chunk. Every new
    // value is the next chunk, and an empty one ends the text. The announced size is at
    // least the whole.
    auto announced = AtomsOf(converted);
    std::size_t size = announced.empty() ? 0 : announced.front();
    if (size > m_bytes_left) {
        Abandon();
        return std::nullopt;
    }
    ConvertedSelection whole;
    whole.data.reserve(size);
    for (;;) {
        auto changed = Await([&](const XEvent& event) {
            return event.type == PropertyNotify && event.xproperty.window == m_window &&
                   event.xproperty.atom == m_atoms.selection_property && event.xproperty.state == PropertyNewValue;
        });
        if (!changed)
            return std::nullopt;
        auto chunk = TakeProperty();
        if (m_abandoned)
            return std::nullopt;
        // A notice of a value that was read already (the announcement's own) finds the
        // property gone.
        if (!chunk)
            continue;
        if (chunk->size == 0)
            return whole;
        whole.type = chunk->type;
        whole.format = chunk->format;
        whole.data += chunk->Bytes();
    }
}

bool SelectionReader::SaveAtManager(const std::vector<Atom>& targets)
{
    XChangeProperty(m_display, m_window, m_atoms.selection_property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(targets.data()), static_cast<int>(targets.size()));
    return Ask(m_atoms.clipboard_manager, m_atoms.save_targets);
}

bool SelectionReader::Ask(Atom selection, Atom target)
{
    if (m_abandoned)
        return false;
    XConvertSelection(m_display, selection, target, m_atoms.selection_property, m_window, CurrentTime);
    auto notice = Await([&](const XEvent& event) {
        return event.type == SelectionNotify && event.xselection.requestor == m_window &&
               event.xselection.selection == selection;
    });
    return notice && notice->xselection.property != None;
}

std::optional<SelectionReader::TakenProperty> SelectionReader::TakeProperty()
{
    TakenProperty converted;
    unsigned long count = 0;
    unsigned long bytes_after = 0;
    unsigned char* data = nullptr;
    // The first look gives the type and the size; the second takes everything and deletes
    // the property, which for INCR asks for the next chunk. A failure is the server's or
    // Xlib's lack of memory.
    if (XGetWindowProperty(m_display, m_window, m_atoms.selection_property, 0, 0, False, AnyPropertyType,
                           &converted.type, &converted.format, &count, &bytes_after, &data) != Success) {
        Abandon();
        return std::nullopt;
    }
    if (data)
        XFree(data);
    if (converted.type == None)
        return std::nullopt;
    std::size_t units = (bytes_after + 3) / 4;
    std::size_t memory = converted.format == 32 ? units * sizeof(long) : bytes_after;
    if (memory > m_bytes_left) {
        Abandon();
        return std::nullopt;
    }
    data = nullptr;
    if (XGetWindowProperty(m_display, m_window, m_atoms.selection_property, 0, static_cast<long>(units), True,
                           AnyPropertyType, &converted.type, &converted.format, &count, &bytes_after,
                           &data) != Success) {
        Abandon();
        return std::nullopt;
    }
    converted.data.reset(data);
    // An owner that made the value larger between the two looks is not waited for.
    std::size_t size = data ? count * ItemSize(converted.format) : 0;
    if (bytes_after > 0 || size > m_bytes_left) {
        Abandon();
        return std::nullopt;
    }
    converted.size = size;
    m_bytes_left -= size;
    return converted;
}

std::optional<XEvent> SelectionReader::Await(const std::function<bool(const XEvent&)>& wanted)
{
    auto wanted_or_served = [&](const XEvent& event) { return m_own_selection.Wants(event) || wanted(event); };
    for (;;) {
        auto deadline = std::min(m_end, m_last_progress + m_bounds.silence);
        auto event = TakeEvent(m_display, wanted_or_served, deadline);
        if (!event) {
            Abandon();
            return std::nullopt;
        }
        bool served = m_own_selection.Wants(*event);
        if (served)
            m_own_selection.HandleEvent(*event);
        if (!served || m_bounds.serving_is_progress)
            m_last_progress = std::chrono::steady_clock::now();
        if (!served)
            return event;
    }
}

}
