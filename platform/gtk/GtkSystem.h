// What the GTK backend asks GDK of the screen and of other programs' windows; the plain Xlib
// calls the X11 backend shares with this module are in platform/x11/X11Windows.h.
#pragma once

#include <X11/Xlib.h>
#include <gdk/gdk.h>

#include <cstdint>

#include "platform/Types.h"

// GDK's connection to the X server; nullptr when GDK opened another display (Wayland), where
// other programs' windows are out of reach.
Display* XDisplayOfGdk();
// The primary monitor's area (the first monitor when none is marked primary).
TRect PrimaryMonitorGeometry();
// The width of the narrowest monitor, where any window fits whichever monitor it shows on;
// G_MAXINT when GDK knows of none.
int NarrowestMonitorWidth();
// A new reference to a GDK window for another program's window; nullptr when id names none.
GdkWindow* ForeignWindow(THandle id);
// Makes window transient for no window again: GDK 3 itself cannot (a null parent crashes it).
void ClearTransientFor(GdkWindow* window);
