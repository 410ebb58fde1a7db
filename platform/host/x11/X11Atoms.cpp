/*
 * Interns every atom the host uses with one XInternAtoms call. A static table pairs each atom name
 * with a pointer to the X11Atoms member that receives it. The names are gathered into a mutable
 * array and passed together. The results come back in the same order and are written through the
 * member pointers. A new atom therefore needs only a member in the header and a row in the table.
 */
#include "X11Atoms.h"

#include <array>
#include <iterator>
#include <utility>

namespace blanktext {

X11Atoms::X11Atoms(Display* display)
{
    // Row order links each name to its member. The count and both arrays follow from the table's
    // size.
    static constexpr std::pair<const char*, Atom X11Atoms::*> kTable[] = {
        {"WM_PROTOCOLS", &X11Atoms::wm_protocols},
        {"WM_DELETE_WINDOW", &X11Atoms::wm_delete_window},
        {"WM_STATE", &X11Atoms::wm_state},
        {"_NET_WM_PING", &X11Atoms::net_wm_ping},
        {"_NET_WM_NAME", &X11Atoms::net_wm_name},
        {"_NET_WM_PID", &X11Atoms::net_wm_pid},
        {"_NET_WM_ICON", &X11Atoms::net_wm_icon},
        {"_NET_WM_WINDOW_TYPE", &X11Atoms::net_wm_window_type},
        {"_NET_WM_WINDOW_TYPE_NORMAL", &X11Atoms::net_wm_window_type_normal},
        {"_NET_WM_WINDOW_TYPE_DIALOG", &X11Atoms::net_wm_window_type_dialog},
        {"_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", &X11Atoms::net_wm_window_type_dropdown_menu},
        {"_NET_WM_STATE", &X11Atoms::net_wm_state},
        {"_NET_WM_STATE_MAXIMIZED_VERT", &X11Atoms::net_wm_state_maximized_vert},
        {"_NET_WM_STATE_MAXIMIZED_HORZ", &X11Atoms::net_wm_state_maximized_horz},
        {"_NET_WM_STATE_HIDDEN", &X11Atoms::net_wm_state_hidden},
        {"_NET_WM_MOVERESIZE", &X11Atoms::net_wm_moveresize},
        {"_NET_ACTIVE_WINDOW", &X11Atoms::net_active_window},
        {"_NET_SUPPORTED", &X11Atoms::net_supported},
        {"_NET_SUPPORTING_WM_CHECK", &X11Atoms::net_supporting_wm_check},
        {"_MOTIF_WM_HINTS", &X11Atoms::motif_wm_hints},
        {"UTF8_STRING", &X11Atoms::utf8_string},
        {"text/plain;charset=utf-8", &X11Atoms::text_plain_utf8},
        {"COMPOUND_TEXT", &X11Atoms::compound_text},
        {"TEXT", &X11Atoms::text},
        {"CLIPBOARD", &X11Atoms::clipboard},
        {"CLIPBOARD_MANAGER", &X11Atoms::clipboard_manager},
        {"SAVE_TARGETS", &X11Atoms::save_targets},
        {"TARGETS", &X11Atoms::targets},
        {"MULTIPLE", &X11Atoms::multiple},
        {"TIMESTAMP", &X11Atoms::timestamp},
        {"ATOM_PAIR", &X11Atoms::atom_pair},
        {"INCR", &X11Atoms::incr},
        {"_XSETTINGS_SETTINGS", &X11Atoms::xsettings_settings},
        {"_BLANKTEXT_SELECTION", &X11Atoms::selection_property},
        {"_BLANKTEXT_TIMESTAMP", &X11Atoms::timestamp_property},
    };
    constexpr std::size_t kCount = std::size(kTable);
    std::array<char*, kCount> names{};
    std::array<Atom, kCount> atoms{};
    for (std::size_t i = 0; i < kCount; ++i)
        names[i] = const_cast<char*>(kTable[i].first);
    // With only_if_exists False the server creates any atom not yet known, so the host's own
    // property names get atoms too. atoms[i] answers names[i].
    XInternAtoms(display, names.data(), static_cast<int>(kCount), False, atoms.data());
    for (std::size_t i = 0; i < kCount; ++i)
        this->*kTable[i].second = atoms[i];
}

}
