#pragma once

#include "X11Atoms.h"

#include "XlibHeaders.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace blanktext {

// A timestamp from the server: the time of a zero-length append to a property of `window`,
// which must have PropertyChangeMask selected. Selection ownership needs a real time.
Time FetchServerTime(Display* display, Window window, Atom property);

// Owns the CLIPBOARD selection for a text and answers the requests of other clients:
// TARGETS, MULTIPLE, TIMESTAMP, UTF8_STRING and text/plain;charset=utf-8, the text going in
// INCR chunks when it is too large for one property. The host and the clipboard keeper
// process both serve through it.
class SelectionServer {
public:
    // `window` must have PropertyChangeMask selected; it becomes the selection's owner.
    SelectionServer(Display* display, const X11Atoms& atoms, Window window);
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
    struct Transfer {
        Window requestor;
        Atom property;
        Atom type;
        std::shared_ptr<const std::string> text;
        std::size_t offset;
        std::chrono::steady_clock::time_point last_activity;
    };

    void HandleRequest(const XSelectionRequestEvent& request);
    bool Convert(Window requestor, Atom target, Atom property);
    bool ConvertMultiple(Window requestor, Atom property);
    void SendText(Window requestor, Atom property, Atom type);
    void ContinueTransfer(const XPropertyEvent& event);
    void EndTransfer(std::vector<Transfer>::iterator transfer);

    Display* m_display;
    const X11Atoms& m_atoms;
    Window m_window;
    std::size_t m_chunk_size;
    bool m_owns = false;
    Time m_owned_since = CurrentTime;
    std::shared_ptr<const std::string> m_text;
    std::vector<Transfer> m_transfers;
};

}
