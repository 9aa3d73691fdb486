// A window manager in name only: it says it supports _NET_REQUEST_FRAME_EXTENTS and then never
// answers one, nor manages any window. Ends with its X server.
//
// Usage: silent-window-manager
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <initializer_list>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "silent-window-manager: cannot open the display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  Window check = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  const Atom checkProperty = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  // The check window names itself, as the root names it: how clients tell a live window manager.
  for (const Window window : {check, root})
    XChangeProperty(display, window, checkProperty, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&check), 1);
  XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&request), 1);
  XSync(display, False);
  // Xlib ends the process when the connection is lost.
  for (XEvent event;;) XNextEvent(display, &event);
}
