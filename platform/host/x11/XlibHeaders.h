#pragma once

// Xlib for the host's files. X.h names a request class CursorShape, which the host
// interface uses for its pointer shapes; the host never asks for a best cursor size, so the
// macro goes. Every host file takes Xlib through this header, so that it is the first to
// include X.h.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#undef CursorShape
