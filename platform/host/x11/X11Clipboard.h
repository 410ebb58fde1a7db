#pragma once

#include "SelectionServer.h"
#include "X11Atoms.h"

#include "XlibHeaders.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace blanktext {

// The host's side of the CLIPBOARD selection: owning it for a text, reading another
// owner's text, and handing the text on when the program ends. It works through a hidden
// window of its own, so that no visible window has to live as long as the content.
class X11Clipboard {
public:
    X11Clipboard(Display* display, const X11Atoms& atoms);
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    bool SetText(std::string_view utf8);
    std::optional<std::string> Text();

    // Selection traffic for the text that we own; see SelectionServer.
    bool Wants(const XEvent& event) const { return m_server.Wants(event); }
    void HandleEvent(const XEvent& event) { m_server.HandleEvent(event); }

    // While we own CLIPBOARD, lets the text outlive the process: the clipboard manager
    // saves it if one runs, else a keeper process takes the selection over.
    void HandOver();

private:
    struct Reply {
        Atom type = None;
        std::string bytes;
    };
    enum class Patience { FromStart, FromLastActivity };

    bool OwnsNow() const;
    std::optional<Reply> Request(Atom target);
    std::optional<Reply> ReadProperty();
    bool HandToManager();
    // Waits for an event that `wanted` accepts while serving our own selection; other
    // events stay queued in order. Gives nothing when the wait runs out.
    std::optional<XEvent> WaitFor(const std::function<bool(const XEvent&)>& wanted, Patience patience);

    Display* m_display;
    const X11Atoms& m_atoms;
    Window m_window;
    SelectionServer m_server;
};

}
