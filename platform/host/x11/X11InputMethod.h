#pragma once

#include "canvas/Geometry.h"

#include "XlibHeaders.h"

#include <string>
#include <vector>

namespace blanktext {

// What a key press gives: its keysym (NoSymbol for text that the input method commits
// without a key) and the characters it produces.
struct KeyLookup {
    KeySym keysym = NoSymbol;
    std::u32string characters;
    // The characters are text committed by the input method, not one key's character.
    bool committed = false;
};

// The X input method and one input context per window. When the input-method server goes
// away the contexts go with it and keys fall back to plain lookups; when it comes back the
// method is opened again and every window gets a new context.
class X11InputMethod {
public:
    explicit X11InputMethod(Display* display) : m_display(display) {}
    ~X11InputMethod();
    X11InputMethod(const X11InputMethod&) = delete;
    X11InputMethod& operator=(const X11InputMethod&) = delete;

    // Opens the method, once, before the first key is filtered; windows attached before
    // then get their contexts now.
    void Start();

    // `event_mask` is what the window selects; the context's filter events are added to it.
    void Attach(Window window, long event_mask);
    void Detach(Window window);
    void SetFocus(Window window, bool focused);
    // Where the composition shows: the caret's bottom-left corner in window coordinates.
    void SetSpot(Window window, Point spot);

    KeyLookup LookUp(XKeyEvent& event);

private:
    struct Context {
        Window window;
        long event_mask;
        Point spot;
        XIC context;
    };

    void Open();
    void CreateContext(Context& entry);
    void WaitForServer();
    Context* Find(Window window);
    static void OnInstantiate(Display* display, XPointer client_data, XPointer call_data);
    static void OnDestroy(XIM method, XPointer client_data, XPointer call_data);

    Display* m_display;
    bool m_started = false;
    XIM m_method = nullptr;
    bool m_waiting = false;
    Window m_focused = None;
    std::vector<Context> m_contexts;
};

}
