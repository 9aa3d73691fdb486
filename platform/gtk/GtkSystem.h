// The X11 calls behind the system functions: monitors and windows of other programs. Every
// call on a foreign window id runs inside an X error trap, so a stale id is an answer, not
// the end of the program.
#pragma once

#include <gdk/gdk.h>

#include <cstdint>

#include "platform/Types.h"

// The primary monitor's area (the first monitor when none is marked primary).
TRect PrimaryMonitorGeometry();
// A new reference to a GDK window for another program's window; nullptr when id names none.
GdkWindow* ForeignWindow(std::uintptr_t id);
std::uintptr_t ForeignWindowId(GdkWindow* window);
// _NET_ACTIVE_WINDOW when a window manager keeps it, else the input focus; 0 when none.
std::uintptr_t ActiveWindowId();
// Asks the window manager to activate the window, as a pager would.
void RequestActivation(std::uintptr_t id);
// The window's area in root coordinates; false when id names no window, or an InputOnly one,
// which shows nothing and can hold no window that does.
bool ForeignWindowRect(std::uintptr_t id, TRect& rect);
// When the X server goes away (it was stopped, the session ended) the program says so in one
// line on standard error and exits with status 1; nothing can be shown any more.
void ReportDisplayLoss();
// Makes window transient for no window again: GDK 3 itself cannot (a null parent crashes it).
void ClearTransientFor(GdkWindow* window);
