#pragma once

#include "X11Atoms.h"

#include "XlibHeaders.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace blanktext {

// A timestamp from the server: the time of a zero-length append to a property of `window`,
// which must have PropertyChangeMask selected. Selection ownership needs a real time.
// Nothing when the server's answer has not come within a second.
std::optional<Time> FetchServerTime(Display* display, Window window, Atom property);

// Owns the CLIPBOARD selection for a text and answers the requests of other clients:
// TARGETS, MULTIPLE, TIMESTAMP, and the text as UTF8_STRING, text/plain;charset=utf-8,
// STRING, TEXT and COMPOUND_TEXT, going in INCR chunks when it is too large for one
// property. The host and the clipboard keeper process both serve through it.
//
// Other clients get no hold on the program: a request that names a window of this
// connection as its requestor is ignored, no event selection that the program made for
// itself is changed, MULTIPLE is served for a bounded number of pairs, and a requestor
// that stops asking for chunks is dropped.
class SelectionServer {
public:
    // How long a requestor may take to ask for its next chunk before it is dropped.
    static constexpr std::chrono::milliseconds kDefaultIdleLimit{5000};

    // `window` must have PropertyChangeMask selected; it becomes the selection's owner.
    SelectionServer(Display* display, const X11Atoms& atoms, Window window,
                    std::chrono::milliseconds idle_limit = kDefaultIdleLimit);
    SelectionServer(const SelectionServer&) = delete;
    SelectionServer& operator=(const SelectionServer&) = delete;

    // Takes CLIPBOARD for the text; false, with the earlier text kept, when the server did
    // not hand the selection over.
    bool Take(std::shared_ptr<const std::string> text);
    // True from a successful Take until another client takes the selection.
    bool Owns() const { return m_owns; }
    const std::shared_ptr<const std::string>& Text() const { return m_text; }
    // True while an INCR transfer is under way.
    bool Busy() const { return !m_transfers.empty(); }
    // Forgets transfers whose requestor has stopped asking for chunks.
    void DropStaleTransfers();

    // True for the events that HandleEvent takes. Makes no Xlib call, so it may run as the
    // predicate of XCheckIfEvent.
    bool Wants(const XEvent& event) const;
    // Handles a SelectionRequest, a SelectionClear or a PropertyNotify of a transfer.
    void HandleEvent(const XEvent& event);

private:
    // The text as one target gives it: the property type and the bytes.
    struct Form {
        Atom type = None;
        std::shared_ptr<const std::string> bytes;
    };
    struct Transfer {
        Window requestor;
        Atom property;
        Form form;
        std::size_t offset;
        std::chrono::steady_clock::time_point last_activity;
    };

    void HandleRequest(const XSelectionRequestEvent& request);
    bool Convert(Window requestor, Atom target, Atom property);
    bool ConvertMultiple(Window requestor, Atom property);
    std::optional<Form> FormFor(Atom target);
    bool SendText(Window requestor, Atom property, const Form& form);
    bool WatchRequestor(Window requestor);
    void ContinueTransfer(const XPropertyEvent& event);
    void EndTransfer(std::vector<Transfer>::iterator transfer);

    Display* m_display;
    const X11Atoms& m_atoms;
    Window m_window;
    std::size_t m_chunk_size;
    std::chrono::milliseconds m_idle_limit;
    bool m_owns = false;
    Time m_owned_since = CurrentTime;
    std::shared_ptr<const std::string> m_text;
    // The older forms of the text that Xlib has converted so far, by target.
    std::vector<std::pair<Atom, Form>> m_converted;
    std::vector<Transfer> m_transfers;
    // Requestors whose property changes were selected for a transfer, to be unselected
    // after their last one.
    std::vector<Window> m_watched;
};

}
