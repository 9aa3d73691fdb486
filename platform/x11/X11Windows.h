// The Xlib calls the X11 backend and the GTK module on X11 make on windows that are not theirs
// (a host's, the one that was active), and on the connection itself. Every call on another
// program's window id runs inside an error trap: a stale id is an answer, never the end of the
// program.
#pragma once

#include <X11/Xlib.h>

#include "platform/Types.h"

// While it exists, X errors are recorded instead of ending the program; Failed() makes sure
// the server has answered everything sent so far.
class TX11ErrorTrap {
 public:
  explicit TX11ErrorTrap(Display* display);
  ~TX11ErrorTrap();
  TX11ErrorTrap(const TX11ErrorTrap&) = delete;
  TX11ErrorTrap& operator=(const TX11ErrorTrap&) = delete;
  bool Failed();

 private:
  Display* FDisplay;
  int (*FPrevious)(Display*, XErrorEvent*);
};

// X window ids are 29-bit numbers; anything else names no window.
bool PlausibleWindowId(THandle id);
// The window's area in root coordinates; false when id names no window that could hold one of
// ours: none at all, one that shows nothing (an InputOnly window has no pixels of its own), or
// one on another screen of the display than the default one, where our windows live.
bool ForeignWindowRect(Display* display, THandle id, TRect& rect);
// _NET_ACTIVE_WINDOW when a window manager keeps it, else the input focus; 0 when none.
THandle ActiveWindowId(Display* display);
// Asks the window manager to activate the window, as a pager would.
void RequestActivation(Display* display, THandle id);
// When the X server goes away (stopped, the session ended), the program says so in one line
// on standard error and exits with status 1: nothing can be shown any more.
void ExitWhenDisplayLost(Display* display);
