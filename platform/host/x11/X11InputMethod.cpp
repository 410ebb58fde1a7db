/*
 * Keeps one X input method and one input context per attached window, and turns key presses into
 * keysyms and text. Start opens the method once; when no server answers, an instantiate callback
 * is registered and OnInstantiate opens the method when one appears. OnDestroy drops the method
 * and every context when the server leaves and starts waiting again. The entries in m_contexts
 * keep each window's event mask, spot and the focused window across these changes, so
 * CreateContext can rebuild a context from them. LookUp uses the window's context when it has one
 * and plain XLookupString otherwise.
 */
#include "X11InputMethod.h"

#include "X11Keys.h"

#include "XlibHeaders.h"

#include <algorithm>
#include <utility>

namespace blanktext {

namespace {

// Keysyms 0x01000100 and up carry a Unicode code point in their low bits.
constexpr KeySym kUnicodeKeysymBase = 0x01000000;

// Gives the code point of a Unicode-range keysym, for example 0x010020AC gives 0x20AC; any other
// keysym gives 0, which LookUp reads as "no character from the keysym".
char32_t CharacterOfKeysym(KeySym keysym)
{
    // The range starts at +0x100 because Latin-1 keysyms are not offset and are covered by
    // XLookupString's buffer.
    if (keysym >= kUnicodeKeysymBase + 0x100 && keysym <= kUnicodeKeysymBase + 0x10FFFF)
        return static_cast<char32_t>(keysym - kUnicodeKeysymBase);
    return 0;
}

}

X11InputMethod::~X11InputMethod()
{
    // Contexts are destroyed before the method that made them is closed.
    for (Context& entry : m_contexts) {
        if (entry.context)
            XDestroyIC(entry.context);
    }
    if (m_method)
        XCloseIM(m_method);
    // Unregistered with the same arguments as the registration; otherwise the callback could still
    // reach this object after it is gone.
    if (m_waiting)
        XUnregisterIMInstantiateCallback(m_display, nullptr, nullptr, nullptr, OnInstantiate,
                                         reinterpret_cast<XPointer>(this));
}

void X11InputMethod::Start()
{
    // std::exchange returns the old flag, so only the first call goes on.
    if (std::exchange(m_started, true))
        return;
    // What the windows have asked for goes to the server first, so that it is done while
    // the method reads its tables.
    XFlush(m_display);
    Open();
}

void X11InputMethod::Open()
{
    // A null method means no input method server is reachable yet.
    m_method = XOpenIM(m_display, nullptr, nullptr, nullptr);
    if (!m_method) {
        WaitForServer();
        return;
    }
    // The object travels as client data so that the static OnDestroy can find it again.
    XIMCallback destroy{reinterpret_cast<XPointer>(this), reinterpret_cast<XIMProc>(OnDestroy)};
    XSetIMValues(m_method, XNDestroyCallback, &destroy, nullptr);
    // Windows attached before Start, or while the server was away, get their contexts now.
    for (Context& entry : m_contexts)
        CreateContext(entry);
}

void X11InputMethod::WaitForServer()
{
    if (m_waiting)
        return;
    // m_waiting holds whether the registration succeeded, so a failed one is tried again on the
    // next call.
    m_waiting = XRegisterIMInstantiateCallback(m_display, nullptr, nullptr, nullptr, OnInstantiate,
                                               reinterpret_cast<XPointer>(this));
}

void X11InputMethod::OnInstantiate(Display*, XPointer client_data, XPointer)
{
    auto* self = reinterpret_cast<X11InputMethod*>(client_data);
    if (self->m_method)
        return;
    XUnregisterIMInstantiateCallback(self->m_display, nullptr, nullptr, nullptr, OnInstantiate, client_data);
    // Cleared before Open, because an Open that fails calls WaitForServer, which would otherwise
    // see the old flag and register nothing.
    self->m_waiting = false;
    self->Open();
}

void X11InputMethod::OnDestroy(XIM, XPointer client_data, XPointer)
{
    // The server has gone and taken the contexts with it: they must not be destroyed again.
    auto* self = reinterpret_cast<X11InputMethod*>(client_data);
    // With both cleared, LookUp, SetFocus and SetSpot see no context and take their fallbacks.
    self->m_method = nullptr;
    for (Context& entry : self->m_contexts)
        entry.context = nullptr;
    self->WaitForServer();
}

void X11InputMethod::CreateContext(Context& entry)
{
    // The composition is drawn by the input method itself; the spot tells it where the caret
    // is, so that its window can stand next to it.
    XPoint spot{static_cast<short>(entry.spot.x), static_cast<short>(entry.spot.y)};
    XVaNestedList preedit = XVaCreateNestedList(0, XNSpotLocation, &spot, nullptr);
    entry.context = XCreateIC(m_method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                              entry.window, XNFocusWindow, entry.window, XNPreeditAttributes, preedit, nullptr);
    XFree(preedit);
    // A failed context leaves the entry without one; that window keeps plain lookups and its
    // original event mask.
    if (!entry.context)
        return;
    long filter_events = 0;
    XGetICValues(entry.context, XNFilterEvents, &filter_events, nullptr);
    // Selecting replaces the window's selection, so the window's own mask from Attach is sent
    // together with the events the method wants to filter.
    XSelectInput(m_display, entry.window, entry.event_mask | filter_events);
    // A window that got focus while it had no context receives that focus now, since SetFocus had
    // no context to tell then.
    if (entry.window == m_focused)
        XSetICFocus(entry.context);
}

X11InputMethod::Context* X11InputMethod::Find(Window window)
{
    auto found = std::find_if(m_contexts.begin(), m_contexts.end(),
                              [&](const Context& entry) { return entry.window == window; });
    // Gives the first entry for the window; the pointer is into the vector and does not survive a
    // later Attach.
    return found == m_contexts.end() ? nullptr : &*found;
}

void X11InputMethod::Attach(Window window, long event_mask)
{
    // The spot starts as a default Point and the context stays null until a method is open.
    m_contexts.push_back({window, event_mask, {}, nullptr});
    if (m_method)
        CreateContext(m_contexts.back());
}

void X11InputMethod::Detach(Window window)
{
    // Destroyed once, before erase_if drops every entry for the window.
    if (Context* entry = Find(window); entry && entry->context)
        XDestroyIC(entry->context);
    std::erase_if(m_contexts, [&](const Context& entry) { return entry.window == window; });
    if (m_focused == window)
        m_focused = None;
}

void X11InputMethod::SetFocus(Window window, bool focused)
{
    // Focus is recorded even without a context, so CreateContext can apply it later.
    if (focused)
        m_focused = window;
    else if (m_focused == window)
        m_focused = None;
    Context* entry = Find(window);
    if (!entry || !entry->context)
        return;
    if (focused)
        XSetICFocus(entry->context);
    else
        XUnsetICFocus(entry->context);
}

void X11InputMethod::SetSpot(Window window, Point spot)
{
    Context* entry = Find(window);
    // An unchanged spot sends nothing; a new one is kept even without a context, for CreateContext
    // to use.
    if (!entry || entry->spot == spot)
        return;
    entry->spot = spot;
    if (!entry->context)
        return;
    XPoint location{static_cast<short>(spot.x), static_cast<short>(spot.y)};
    XVaNestedList preedit = XVaCreateNestedList(0, XNSpotLocation, &location, nullptr);
    XSetICValues(entry->context, XNPreeditAttributes, preedit, nullptr);
    XFree(preedit);
}

KeyLookup X11InputMethod::LookUp(XKeyEvent& event)
{
    KeyLookup lookup;
    Context* entry = Find(event.window);
    if (!entry || !entry->context) {
        // Without an input method: XLookupString gives Latin-1, and keysyms beyond it carry
        // their code point.
        char buffer[32];
        int length = XLookupString(&event, buffer, sizeof buffer, &lookup.keysym, nullptr);
        // The keysym's own code point wins over the buffer; otherwise each byte is a Latin-1 code
        // point, for example byte 0xE9 gives U+00E9.
        if (char32_t character = CharacterOfKeysym(lookup.keysym))
            lookup.characters.push_back(character);
        else
            for (int i = 0; i < length; ++i)
                lookup.characters.push_back(static_cast<unsigned char>(buffer[i]));
        return lookup;
    }
    std::string text(64, '\0');
    KeySym keysym = NoSymbol;
    Status status = XLookupNone;
    int length =
        Xutf8LookupString(entry->context, &event, text.data(), static_cast<int>(text.size()), &keysym, &status);
    // On overflow the length is the bytes needed: a 100-byte commit gives length 100, and the
    // second call with a 100-byte buffer fetches it.
    if (status == XBufferOverflow) {
        // A long commit: the method keeps it until it is fetched with room enough.
        text.resize(static_cast<std::size_t>(length));
        length = Xutf8LookupString(entry->context, &event, text.data(), length, &keysym, &status);
    }
    // The keysym is taken only when the status says it is valid; otherwise it stays NoSymbol.
    if (status == XLookupKeySym || status == XLookupBoth)
        lookup.keysym = keysym;
    if (status == XLookupChars || status == XLookupBoth) {
        // A negative length is clamped to 0 before resizing.
        text.resize(static_cast<std::size_t>(std::max(length, 0)));
        lookup.characters = DecodeUtf8(text);
    }
    // Only characters without a keysym count as a commit; a plain "a" comes as XLookupBoth and
    // goes out as a key with its character.
    lookup.committed = status == XLookupChars;
    return lookup;
}

}
