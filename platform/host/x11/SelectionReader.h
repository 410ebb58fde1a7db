#pragma once

#include "SelectionServer.h"
#include "X11Atoms.h"

#include "XlibHeaders.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace blanktext {

// How far another client may stretch one exchange with it.
struct ExchangeBounds {
    // The longest wait for the other client's next step.
    std::chrono::milliseconds silence;
    // The longest the whole exchange may take, however the other client goes on.
    std::chrono::milliseconds whole;
    // The most memory that its replies may take together.
    std::size_t max_bytes;
    // Whether serving our own selection meanwhile counts as a step of the exchange (it does
    // while a clipboard manager copies our text).
    bool serving_is_progress;
};

// A property that another client converted a selection to.
struct ConvertedSelection {
    Atom type = None;
    int format = 0;
    // Format 8: the bytes; format 32: the items as Xlib gives them, as longs.
    std::string data;
};

// One exchange with the owner of another selection: asks for targets and reads the
// answers, following INCR, within its bounds. It works through a requestor window of its
// own, so that an answer that comes late, or an owner that goes on after the exchange was
// abandoned, reaches nothing. Our own selection keeps being served while it waits; other
// events stay queued in order.
class SelectionReader {
public:
    SelectionReader(Display* display, const X11Atoms& atoms, SelectionServer& own_selection,
                    const ExchangeBounds& bounds);
    ~SelectionReader();
    SelectionReader(const SelectionReader&) = delete;
    SelectionReader& operator=(const SelectionReader&) = delete;

    // Converts CLIPBOARD to the target and reads the answer. Nothing when the owner refused
    // the target, or when the exchange was abandoned for time or memory; Abandoned() tells
    // which, and after abandoning every further read gives nothing.
    std::optional<ConvertedSelection> Read(Atom target);
    // Asks the clipboard manager to save these targets of our CLIPBOARD; true when it
    // confirmed.
    bool SaveAtManager(const std::vector<Atom>& targets);
    bool Abandoned() const { return m_abandoned; }

private:
    struct XFreeDeleter {
        void operator()(unsigned char* data) const { XFree(data); }
    };
    // A property's value as Xlib hands it over, read in one piece.
    struct TakenProperty {
        Atom type = None;
        int format = 0;
        std::unique_ptr<unsigned char, XFreeDeleter> data;
        std::size_t size = 0;
        std::string_view Bytes() const { return {reinterpret_cast<const char*>(data.get()), size}; }
    };

    // Asks the owner of the selection for the target and waits for its notice; true when
    // it converted.
    bool Ask(Atom selection, Atom target);
    // Reads and deletes the answer's property; nothing when it is not there. The value is
    // left in Xlib's buffer, so that a chunk of a long text is copied once, into the whole.
    std::optional<TakenProperty> TakeProperty();
    std::optional<XEvent> Await(const std::function<bool(const XEvent&)>& wanted);
    void Abandon() { m_abandoned = true; }

    Display* m_display;
    const X11Atoms& m_atoms;
    SelectionServer& m_own_selection;
    ExchangeBounds m_bounds;
    Window m_window;
    std::chrono::steady_clock::time_point m_end;
    std::chrono::steady_clock::time_point m_last_progress;
    std::size_t m_bytes_left;
    bool m_abandoned = false;
};

// The atoms of a TARGETS answer.
std::vector<Atom> AtomsOf(const ConvertedSelection& converted);

}
