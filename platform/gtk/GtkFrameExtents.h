// How far a window manager's frame will reach around a toplevel that is not mapped yet, so
// that the core can place the whole window (EWMH _NET_REQUEST_FRAME_EXTENTS).
#pragma once

#include <gdk/gdk.h>

#include "platform/Types.h"

// Left, Top, Right and Bottom margins of the frame around the realized window; zeros when no
// window manager frames it, or none answers in time (the client area is placed then), and for
// a window on Wayland.
TRect AskFrameExtents(GdkWindow* window);
