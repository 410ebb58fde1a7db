#include "X11Clipboard.h"

#include "ClipboardKeeper.h"
#include "X11TextForms.h"
#include "XlibHeaders.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace blanktext {

namespace {

// What another owner may cost a read of its text or its targets.
constexpr ExchangeBounds kReadBounds{std::chrono::seconds(1), std::chrono::seconds(10), std::size_t{16} << 20, false};

// A clipboard manager must copy our text within these bounds when the program ends;
// serving it counts as its progress.
constexpr ExchangeBounds kHandOverBounds{std::chrono::seconds(1), std::chrono::seconds(10), 0, true};

Window CreateHiddenWindow(Display* display)
{
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(display, window, PropertyChangeMask);
    return window;
}

bool Contains(const std::vector<Atom>& atoms, Atom atom)
{
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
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
    // The user's text is worth more than the owner's: a read that runs out of memory is
    // abandoned like one that runs out of time.
    try {
        SelectionReader reader(m_display, m_atoms, m_server, kReadBounds);
        auto offered = OfferedTargets(reader);
        if (reader.Abandoned())
            return std::nullopt;
        // An owner that does not list its targets is asked for each form in turn.
        for (Atom target : {m_atoms.utf8_string, m_atoms.compound_text, Atom{XA_STRING}}) {
            if (offered && !Contains(*offered, target))
                continue;
            auto converted = reader.Read(target);
            if (reader.Abandoned())
                return std::nullopt;
            if (converted && converted->format == 8)
                return AsUtf8(std::move(*converted));
        }
    } catch (const std::bad_alloc&) {
    }
    return std::nullopt;
}

bool X11Clipboard::HasText()
{
    Window owner = XGetSelectionOwner(m_display, m_atoms.clipboard);
    if (owner == None)
        return false;
    if (owner == m_window && m_server.Owns())
        return !m_server.Text()->empty();
    try {
        SelectionReader reader(m_display, m_atoms, m_server, kReadBounds);
        auto offered = OfferedTargets(reader);
        return offered && (Contains(*offered, m_atoms.utf8_string) || Contains(*offered, m_atoms.compound_text) ||
                           Contains(*offered, XA_STRING));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::optional<std::vector<Atom>> X11Clipboard::OfferedTargets(SelectionReader& reader)
{
    auto converted = reader.Read(m_atoms.targets);
    if (!converted)
        return std::nullopt;
    return AtomsOf(*converted);
}

std::optional<std::string> X11Clipboard::AsUtf8(ConvertedSelection converted) const
{
    if (converted.type == XA_STRING || converted.type == m_atoms.compound_text)
        return DecodeText(m_display, converted.type, converted.data);
    return std::move(converted.data);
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
    // The manager converts these targets from us before it confirms.
    SelectionReader exchange(m_display, m_atoms, m_server, kHandOverBounds);
    return exchange.SaveAtManager({m_atoms.utf8_string, m_atoms.text_plain_utf8, m_atoms.compound_text, m_atoms.text,
                                   XA_STRING});
}

}
