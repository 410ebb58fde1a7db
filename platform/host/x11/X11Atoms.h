#pragma once

#include "XlibHeaders.h"

namespace blanktext {

// The atoms that the host uses, interned together in one round trip.
struct X11Atoms {
    explicit X11Atoms(Display* display);

    Atom wm_protocols = None;
    Atom wm_delete_window = None;
    Atom wm_state = None;
    Atom net_wm_ping = None;
    Atom net_wm_name = None;
    Atom net_wm_pid = None;
    Atom net_wm_icon = None;
    Atom net_wm_window_type = None;
    Atom net_wm_window_type_normal = None;
    Atom net_wm_window_type_dialog = None;
    Atom net_wm_window_type_dropdown_menu = None;
    Atom net_wm_state = None;
    Atom net_wm_state_maximized_vert = None;
    Atom net_wm_state_maximized_horz = None;
    Atom net_wm_state_hidden = None;
    Atom net_wm_moveresize = None;
    Atom net_active_window = None;
    Atom net_supported = None;
    Atom net_supporting_wm_check = None;
    Atom motif_wm_hints = None;
    Atom utf8_string = None;
    Atom text_plain_utf8 = None;
    Atom compound_text = None;
    Atom text = None;
    Atom clipboard = None;
    Atom clipboard_manager = None;
    Atom save_targets = None;
    Atom targets = None;
    Atom multiple = None;
    Atom timestamp = None;
    Atom atom_pair = None;
    Atom incr = None;
    Atom xsettings_settings = None;
    // Properties on the host's own windows: the target of its selection requests and the
    // property that it appends to for a server timestamp.
    Atom selection_property = None;
    Atom timestamp_property = None;
};

}
