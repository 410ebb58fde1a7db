#pragma once

#include "SelectionReader.h"
#include "SelectionServer.h"
#include "X11Atoms.h"

#include "XlibHeaders.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // The clipboard's text as UTF-8. Another owner's text is taken in the best plain-text
    // form that it offers: UTF8_STRING, else COMPOUND_TEXT, else STRING. Nothing when there
    // is no text, and nothing when the read was abandoned: the owner let a second pass
    // without progress, the read took ten seconds in all, the text passed 16 MiB, or
    // memory ran out.
    std::optional<std::string> Text();
    // Whether the clipboard offers text, from the owner's TARGETS alone, within the same
    // bounds; an owner that does not answer them offers none.
    bool HasText();

    // Selection traffic for the text that we own; see SelectionServer.
    bool Wants(const XEvent& event) const { return m_server.Wants(event); }
    void HandleEvent(const XEvent& event) { m_server.HandleEvent(event); }

    // While we own CLIPBOARD, lets the text outlive the process: the clipboard manager
    // saves it if one runs, else a keeper process takes the selection over.
    void HandOver();

private:
    bool OwnsNow() const;
    // The owner's targets; nothing when it refused to list them or the read was abandoned.
    std::optional<std::vector<Atom>> OfferedTargets(SelectionReader& reader);
    std::optional<std::string> AsUtf8(ConvertedSelection converted) const;
    bool HandToManager();

    Display* m_display;
    const X11Atoms& m_atoms;
    Window m_window;
    SelectionServer m_server;
};

}
